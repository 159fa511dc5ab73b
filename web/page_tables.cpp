// The program's own numbers for the page, so that the page keeps no copy
// of them that could drift: the host commands by name, the BIOS scan codes
// of the keys without a character (plain, Shift, Ctrl, Alt), and the code
// page 437 code of a typed character. Plain numbers and names, so that the
// page's first load carries no formatting code for them.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>

#include "host/host_command.h"
#include "pc/key_codes.h"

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

struct NamedKey {
    const char* name;  // as the browser names the key (KeyboardEvent.key)
    pc::ExtendedCodes codes;
};

constexpr std::array<NamedKey, 22> EXTENDED_KEYS{{
    {"ArrowUp", pc::keys::UP},    {"ArrowDown", pc::keys::DOWN}, {"ArrowLeft", pc::keys::LEFT}, {"ArrowRight", pc::keys::RIGHT},
    {"Home", pc::keys::HOME},     {"End", pc::keys::END},        {"PageUp", pc::keys::PAGE_UP}, {"PageDown", pc::keys::PAGE_DOWN},
    {"Insert", pc::keys::INSERT}, {"Delete", pc::keys::DELETE},  {"F1", pc::functionKey(1)},    {"F2", pc::functionKey(2)},
    {"F3", pc::functionKey(3)},   {"F4", pc::functionKey(4)},    {"F5", pc::functionKey(5)},    {"F6", pc::functionKey(6)},
    {"F7", pc::functionKey(7)},   {"F8", pc::functionKey(8)},    {"F9", pc::functionKey(9)},    {"F10", pc::functionKey(10)},
    {"F11", pc::functionKey(11)}, {"F12", pc::functionKey(12)},
}};

}  // namespace

extern "C" {

// The name of host command `number`, null past the last.
EMSCRIPTEN_KEEPALIVE const char* verluhe_command_name(int number)
{
    if (number < 0 || number > static_cast<int>(LAST_COMMAND)) return nullptr;
    return commandName(static_cast<host::HostCommand>(number));
}

// The name of extended key `index`, null past the last.
EMSCRIPTEN_KEEPALIVE const char* verluhe_extended_key_name(int index)
{
    if (index < 0 || index >= static_cast<int>(EXTENDED_KEYS.size())) return nullptr;
    return EXTENDED_KEYS[static_cast<std::size_t>(index)].name;
}

// The scan codes of extended key `index`, a byte each: plain, Shift << 8, Ctrl << 16, Alt << 24.
EMSCRIPTEN_KEEPALIVE std::uint32_t verluhe_extended_key_codes(int index)
{
    if (index < 0 || index >= static_cast<int>(EXTENDED_KEYS.size())) return 0;
    const pc::ExtendedCodes& codes = EXTENDED_KEYS[static_cast<std::size_t>(index)].codes;
    return codes.plain | (codes.shifted << 8) | (codes.withCtrl << 16) | (static_cast<std::uint32_t>(codes.withAlt) << 24);
}

// The code page 437 code of the character with Unicode code point `codePoint`, 0 when the PC has none.
EMSCRIPTEN_KEEPALIVE int verluhe_code_of(int codePoint) { return pc::codePage437(static_cast<char32_t>(codePoint)); }
}
