#include "front/window/window_keys.h"

#include <array>

namespace front::window {

namespace {

// The BIOS scan codes of a key that has no character, plain and with Shift,
// Ctrl or Alt held.
struct ExtendedCodes {
    SDL_Keycode key;
    std::uint8_t plain, shifted, withCtrl, withAlt;
};

constexpr std::array<ExtendedCodes, 31> EXTENDED_KEYS{{
    {SDLK_UP, 72, 72, 141, 152},       {SDLK_DOWN, 80, 80, 145, 160},     {SDLK_LEFT, 75, 75, 115, 155},
    {SDLK_RIGHT, 77, 77, 116, 157},    {SDLK_HOME, 71, 71, 119, 151},     {SDLK_END, 79, 79, 117, 159},
    {SDLK_PAGEUP, 73, 73, 132, 153},   {SDLK_PAGEDOWN, 81, 81, 118, 161}, {SDLK_INSERT, 82, 82, 146, 162},
    {SDLK_DELETE, 83, 83, 147, 163},   {SDLK_F1, 59, 84, 94, 104},        {SDLK_F2, 60, 85, 95, 105},
    {SDLK_F3, 61, 86, 96, 106},        {SDLK_F4, 62, 87, 97, 107},        {SDLK_F5, 63, 88, 98, 108},
    {SDLK_F6, 64, 89, 99, 109},        {SDLK_F7, 65, 90, 100, 110},       {SDLK_F8, 66, 91, 101, 111},
    {SDLK_F9, 67, 92, 102, 112},       {SDLK_F10, 68, 93, 103, 113},      {SDLK_F12, 134, 136, 138, 140},
    // The keypad without Num Lock is a second set of cursor and editing keys.
    {SDLK_KP_8, 72, 72, 141, 152},     {SDLK_KP_2, 80, 80, 145, 160},     {SDLK_KP_4, 75, 75, 115, 155},
    {SDLK_KP_6, 77, 77, 116, 157},     {SDLK_KP_7, 71, 71, 119, 151},     {SDLK_KP_1, 79, 79, 117, 159},
    {SDLK_KP_9, 73, 73, 132, 153},     {SDLK_KP_3, 81, 81, 118, 161},     {SDLK_KP_0, 82, 82, 146, 162},
    {SDLK_KP_PERIOD, 83, 83, 147, 163},
}};

bool onKeypad(SDL_Keycode key) { return key >= SDLK_KP_1 && key <= SDLK_KP_PERIOD; }

// Alt with a letter or digit gives 0 and the key's scan code (by position,
// as the PC's keyboard sent it).
std::uint8_t altScanCode(SDL_Scancode position)
{
    static constexpr std::string_view LETTER_ROWS = "qwertyuiop....asdfghjkl.....zxcvbnm";
    if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z) {
        const char letter = static_cast<char>('a' + (position - SDL_SCANCODE_A));
        return static_cast<std::uint8_t>(16 + LETTER_ROWS.find(letter));
    }
    if (position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_0) return static_cast<std::uint8_t>(120 + (position - SDL_SCANCODE_1));
    return 0;
}

KeyAction code(std::uint8_t character) { return {KeyEffect::Code, pc::characterKey(character)}; }
KeyAction extended(std::uint8_t scanCode) { return {KeyEffect::Code, pc::extendedKey(scanCode)}; }

// The upper half of code page 437, as Unicode.
constexpr std::u16string_view CODE_PAGE_437_UPPER =
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

std::uint8_t codeOf(char32_t character)
{
    if (character >= 32 && character < 127) return static_cast<std::uint8_t>(character);
    if (character > 0xFFFF) return 0;
    const std::size_t at = CODE_PAGE_437_UPPER.find(static_cast<char16_t>(character));
    return at == std::u16string_view::npos ? 0 : static_cast<std::uint8_t>(128 + at);
}

}  // namespace

KeyAction keyPressAction(const SDL_Keysym& keysym)
{
    const SDL_Keycode key = keysym.sym;
    const bool shift = keysym.mod & KMOD_SHIFT;
    const bool ctrl = keysym.mod & KMOD_CTRL;
    const bool alt = keysym.mod & KMOD_LALT;  // the right Alt is AltGr on many layouts
    const bool anyAlt = keysym.mod & KMOD_ALT;
    const bool returnKey = key == SDLK_RETURN || key == SDLK_KP_ENTER;

    if (key == SDLK_F11 || (returnKey && anyAlt)) return {KeyEffect::ToggleFullscreen, {}};
    if (ctrl && (key == SDLK_PAUSE || key == SDLK_c)) return {KeyEffect::Break, {}};

    if (returnKey) return code(ctrl ? 10 : 13);
    if (key == SDLK_ESCAPE) return code(27);
    if (key == SDLK_BACKSPACE) return code(ctrl ? 127 : 8);
    if (key == SDLK_TAB) return shift ? extended(15) : code(9);

    for (const ExtendedCodes& codes : EXTENDED_KEYS) {
        if (codes.key != key) continue;
        if (onKeypad(key) && (keysym.mod & KMOD_NUM)) return {};  // digits, typed as text
        return extended(alt ? codes.withAlt : ctrl ? codes.withCtrl : shift ? codes.shifted : codes.plain);
    }
    if (alt) {
        const std::uint8_t scanCode = altScanCode(keysym.scancode);
        return scanCode ? extended(scanCode) : KeyAction{};
    }
    if (ctrl && key >= SDLK_a && key <= SDLK_z) return code(static_cast<std::uint8_t>(key - SDLK_a + 1));
    return {};
}

bool textCounts(std::uint16_t modifiers) { return !(modifiers & (KMOD_CTRL | KMOD_LALT)); }

std::vector<std::uint8_t> textCodes(std::string_view utf8)
{
    std::vector<std::uint8_t> codes;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || at + length > utf8.size()) break;  // not UTF-8: keep what came before
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) character = (character << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += length;
        if (const std::uint8_t code = codeOf(character)) codes.push_back(code);
    }
    return codes;
}

}  // namespace front::window
