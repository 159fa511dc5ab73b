// The host commands by name, so that the page sends them by the program's
// own numbers and keeps no copy of them that could drift.
#include <emscripten/emscripten.h>

#include "host/host_command.h"

namespace {

// Each command's name as the page says it; a new command fails to compile
// here (-Wswitch) until it has one.
const char* commandName(host::HostCommand command)
{
    switch (command) {
    case host::HostCommand::Break: return "break";
    case host::HostCommand::Quit: return "quit";
    case host::HostCommand::Fullscreen: return "fullscreen";
    case host::HostCommand::Pause: return "pause";
    case host::HostCommand::Step: return "step";
    case host::HostCommand::Screenshot: return "screenshot";
    }
    return nullptr;
}

constexpr host::HostCommand LAST_COMMAND = host::HostCommand::Screenshot;

}  // namespace

extern "C" {

// The name of host command `number`, null past the last.
EMSCRIPTEN_KEEPALIVE const char* verluhe_command_name(int number)
{
    if (number < 0 || number > static_cast<int>(LAST_COMMAND)) return nullptr;
    return commandName(static_cast<host::HostCommand>(number));
}
}
