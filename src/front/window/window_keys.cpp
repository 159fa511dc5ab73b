#include "front/window/window_keys.h"

#include <array>

#include "host/utf8.h"
#include "pc/code_page.h"
#include "pc/key_codes.h"

namespace front::window {

namespace {

// The keys that have no character, by SDL key.
struct ExtendedKey {
    SDL_Keycode key;
    pc::ExtendedCodes codes;
};

// clang-format off
constexpr std::array<ExtendedKey, 31> EXTENDED_KEYS{{
    {SDLK_UP, pc::keys::UP},         {SDLK_DOWN, pc::keys::DOWN},           {SDLK_LEFT, pc::keys::LEFT},
    {SDLK_RIGHT, pc::keys::RIGHT},   {SDLK_HOME, pc::keys::HOME},           {SDLK_END, pc::keys::END},
    {SDLK_PAGEUP, pc::keys::PAGE_UP}, {SDLK_PAGEDOWN, pc::keys::PAGE_DOWN}, {SDLK_INSERT, pc::keys::INSERT},
    {SDLK_DELETE, pc::keys::DELETE}, {SDLK_F1, pc::functionKey(1)},         {SDLK_F2, pc::functionKey(2)},
    {SDLK_F3, pc::functionKey(3)},   {SDLK_F4, pc::functionKey(4)},         {SDLK_F5, pc::functionKey(5)},
    {SDLK_F6, pc::functionKey(6)},   {SDLK_F7, pc::functionKey(7)},         {SDLK_F8, pc::functionKey(8)},
    {SDLK_F9, pc::functionKey(9)},   {SDLK_F10, pc::functionKey(10)},       {SDLK_F12, pc::functionKey(12)},
    // The keypad without Num Lock is a second set of cursor and editing keys.
    {SDLK_KP_8, pc::keys::UP},       {SDLK_KP_2, pc::keys::DOWN},           {SDLK_KP_4, pc::keys::LEFT},
    {SDLK_KP_6, pc::keys::RIGHT},    {SDLK_KP_7, pc::keys::HOME},           {SDLK_KP_1, pc::keys::END},
    {SDLK_KP_9, pc::keys::PAGE_UP},  {SDLK_KP_3, pc::keys::PAGE_DOWN},      {SDLK_KP_0, pc::keys::INSERT},
    {SDLK_KP_PERIOD, pc::keys::DELETE},
}};
// clang-format on

bool onKeypad(SDL_Keycode key) { return key >= SDLK_KP_1 && key <= SDLK_KP_PERIOD; }

// Alt with a letter or digit gives 0 and the key's scan code (by position,
// as the PC's keyboard sent it).
std::uint8_t altScanCode(SDL_Scancode position)
{
    static constexpr std::string_view DIGIT_ROW = "1234567890";  // SDL's order, from 1 to 0
    if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z) {
        return pc::altScanCode(static_cast<char>('a' + (position - SDL_SCANCODE_A)));
    }
    if (position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_0) return pc::altScanCode(DIGIT_ROW[position - SDL_SCANCODE_1]);
    return 0;
}

KeyAction code(std::uint8_t character) { return pc::characterKey(character); }
KeyAction extended(std::uint8_t scanCode) { return pc::extendedKey(scanCode); }

}  // namespace

KeyAction keyPressAction(const SDL_Keysym& keysym)
{
    const SDL_Keycode key = keysym.sym;
    const bool shift = keysym.mod & KMOD_SHIFT;
    const bool ctrl = keysym.mod & KMOD_CTRL;
    const bool alt = keysym.mod & KMOD_LALT;  // the right Alt is AltGr on many layouts
    const bool anyAlt = keysym.mod & KMOD_ALT;
    const bool returnKey = key == SDLK_RETURN || key == SDLK_KP_ENTER;

    if (key == SDLK_F11 || (returnKey && anyAlt)) return host::HostCommand::Fullscreen;
    if (ctrl && (key == SDLK_PAUSE || key == SDLK_c)) return host::HostCommand::Break;
    if (key == SDLK_PAUSE) return host::HostCommand::Pause;
    // The BIOS gave the program nothing for PrtSc; Ctrl+F5 is the PC
    // emulators' screenshot key, for desktops that keep PrtSc to themselves.
    if (key == SDLK_PRINTSCREEN || (ctrl && key == SDLK_F5)) return host::HostCommand::Screenshot;

    if (returnKey) return code(ctrl ? 10 : 13);
    if (key == SDLK_ESCAPE) return code(27);
    if (key == SDLK_BACKSPACE) return code(ctrl ? 127 : 8);
    if (key == SDLK_TAB) return shift ? extended(15) : code(9);

    for (const ExtendedKey& extendedKey : EXTENDED_KEYS) {
        if (extendedKey.key != key) continue;
        if (onKeypad(key) && (keysym.mod & KMOD_NUM)) return {};  // digits, typed as text
        return extended(pc::scanCodeWith(extendedKey.codes, shift, ctrl, alt));
    }
    if (alt) {
        const std::uint8_t scanCode = altScanCode(keysym.scancode);
        return scanCode ? extended(scanCode) : std::nullopt;
    }
    if (ctrl && key >= SDLK_a && key <= SDLK_z) return code(static_cast<std::uint8_t>(key - SDLK_a + 1));
    return {};
}

pc::Key buttonPressKey() { return pc::characterKey(' '); }

bool textCounts(std::uint16_t modifiers) { return !(modifiers & (KMOD_CTRL | KMOD_LALT)); }

std::vector<std::uint8_t> textCodes(std::string_view utf8)
{
    std::vector<std::uint8_t> codes;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const int length = host::utf8SequenceLength(lead);
        if (length == 0 || at + length > utf8.size()) break;  // not UTF-8: keep what came before
        char32_t character = host::utf8LeadBits(lead, length);
        for (int i = 1; i < length; ++i) character = (character << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += length;
        if (const std::uint8_t code = pc::codePage437(character)) codes.push_back(code);
    }
    return codes;
}

}  // namespace front::window
