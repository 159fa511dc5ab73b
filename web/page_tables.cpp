// The program's own numbers for the page, so that the page keeps no copy
// of them that could drift: the host commands by name, the BIOS scan codes
// of the keys without a character (plain, Shift, Ctrl, Alt), and the code
// page 437 code of a typed character.
#include <emscripten/emscripten.h>

#include <string>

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
    return "";
}

constexpr host::HostCommand LAST_COMMAND = host::HostCommand::Screenshot;

void appendCodes(std::string& json, const char* key, const pc::ExtendedCodes& codes)
{
    if (json.back() != '{') json += ',';
    json += '"';
    json += key;
    json += "\":[" + std::to_string(codes.plain) + ',' + std::to_string(codes.shifted) + ',' + std::to_string(codes.withCtrl) + ',' +
            std::to_string(codes.withAlt) + ']';
}

std::string tables()
{
    std::string json = "{\"hostCommands\":{";
    for (int number = 0; number <= static_cast<int>(LAST_COMMAND); number += 1) {
        if (number > 0) json += ',';
        json += '"';
        json += commandName(static_cast<host::HostCommand>(number));
        json += "\":" + std::to_string(number);
    }
    // Named as the browser names the keys (KeyboardEvent.key).
    json += "},\"extendedKeys\":{";
    appendCodes(json, "ArrowUp", pc::keys::UP);
    appendCodes(json, "ArrowDown", pc::keys::DOWN);
    appendCodes(json, "ArrowLeft", pc::keys::LEFT);
    appendCodes(json, "ArrowRight", pc::keys::RIGHT);
    appendCodes(json, "Home", pc::keys::HOME);
    appendCodes(json, "End", pc::keys::END);
    appendCodes(json, "PageUp", pc::keys::PAGE_UP);
    appendCodes(json, "PageDown", pc::keys::PAGE_DOWN);
    appendCodes(json, "Insert", pc::keys::INSERT);
    appendCodes(json, "Delete", pc::keys::DELETE);
    for (int n = 1; n <= 12; n += 1) appendCodes(json, ("F" + std::to_string(n)).c_str(), pc::functionKey(n));
    json += "}}";
    return json;
}

}  // namespace

extern "C" {

// The tables above as JSON: {"hostCommands": {name: number}, "extendedKeys": {key: [plain, Shift, Ctrl, Alt]}}.
EMSCRIPTEN_KEEPALIVE const char* verluhe_page_tables()
{
    static const std::string json = tables();
    return json.c_str();
}

// The code page 437 code of the character with Unicode code point `codePoint`, 0 when the PC has none.
EMSCRIPTEN_KEEPALIVE int verluhe_code_of(int codePoint) { return pc::codePage437(static_cast<char32_t>(codePoint)); }
}
