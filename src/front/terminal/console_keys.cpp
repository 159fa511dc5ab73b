#include "front/terminal/console_keys.h"

namespace front::terminal {

namespace {

// The values of Windows' own constants (winuser.h, wincon.h), so that the
// translation is plain code that any system builds and tests.
constexpr std::uint32_t RIGHT_ALT = 0x0001, LEFT_ALT = 0x0002, RIGHT_CTRL = 0x0004, LEFT_CTRL = 0x0008, SHIFT = 0x0010;

constexpr std::uint16_t VK_TAB_KEY = 0x09, VK_CLEAR_KEY = 0x0C, VK_PRIOR_KEY = 0x21, VK_NEXT_KEY = 0x22, VK_END_KEY = 0x23,
                        VK_HOME_KEY = 0x24, VK_LEFT_KEY = 0x25, VK_UP_KEY = 0x26, VK_RIGHT_KEY = 0x27, VK_DOWN_KEY = 0x28,
                        VK_INSERT_KEY = 0x2D, VK_DELETE_KEY = 0x2E, VK_F1_KEY = 0x70, VK_F12_KEY = 0x7B;

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4.
int modifierParameter(std::uint32_t control)
{
    int parameter = 1;
    if (control & SHIFT) parameter += 1;
    if (control & (LEFT_ALT | RIGHT_ALT)) parameter += 2;
    if (control & (LEFT_CTRL | RIGHT_CTRL)) parameter += 4;
    return parameter;
}

// ESC [ final, or ESC [ 1 ; m final with modifiers; F1-F4 unmodified are ESC O final.
std::string finalKey(char final, int modifier, bool ss3)
{
    if (modifier > 1) return std::string("\x1b[1;") + std::to_string(modifier) + final;
    return std::string(ss3 ? "\x1bO" : "\x1b[") + final;
}

// ESC [ number ~, or ESC [ number ; m ~ with modifiers.
std::string tildeKey(int number, int modifier)
{
    std::string bytes = "\x1b[" + std::to_string(number);
    if (modifier > 1) bytes += ";" + std::to_string(modifier);
    return bytes + "~";
}

// The sequence of a key without a character; empty for any other key.
std::string sequence(std::uint16_t virtualKey, int modifier)
{
    switch (virtualKey) {
    case VK_UP_KEY: return finalKey('A', modifier, false);
    case VK_DOWN_KEY: return finalKey('B', modifier, false);
    case VK_RIGHT_KEY: return finalKey('C', modifier, false);
    case VK_LEFT_KEY: return finalKey('D', modifier, false);
    case VK_CLEAR_KEY: return finalKey('E', modifier, false);
    case VK_HOME_KEY: return finalKey('H', modifier, false);
    case VK_END_KEY: return finalKey('F', modifier, false);
    case VK_INSERT_KEY: return tildeKey(2, modifier);
    case VK_DELETE_KEY: return tildeKey(3, modifier);
    case VK_PRIOR_KEY: return tildeKey(5, modifier);
    case VK_NEXT_KEY: return tildeKey(6, modifier);
    default: break;
    }
    if (virtualKey >= VK_F1_KEY && virtualKey <= VK_F12_KEY) {
        const int n = virtualKey - VK_F1_KEY + 1;
        if (n <= 4) return finalKey(static_cast<char>('P' + n - 1), modifier, true);
        static constexpr int tildeNumbers[] = {15, 17, 18, 19, 20, 21, 23, 24};  // F5 to F12
        return tildeKey(tildeNumbers[n - 5], modifier);
    }
    return {};
}

void appendUtf8(char16_t character, std::string& bytes)
{
    const auto c = static_cast<std::uint32_t>(character);
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | c >> 6);
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | c >> 12);
        bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

void appendTerminalBytes(const ConsoleKey& key, std::string& bytes)
{
    if (!key.down) return;
    std::string one;
    const bool alt = key.controlKeys & (LEFT_ALT | RIGHT_ALT);
    const bool ctrl = key.controlKeys & (LEFT_CTRL | RIGHT_CTRL);
    if (key.virtualKey == VK_TAB_KEY && (key.controlKeys & SHIFT)) {
        one = "\x1b[Z";
    } else if (key.character != 0) {
        if (key.character >= 0xD800 && key.character <= 0xDFFF) return;  // half of a pair: no PC character
        // Alt with a character is an Esc before it; Ctrl+Alt is AltGr, whose character is the key.
        if (alt && !ctrl) one += '\x1b';
        appendUtf8(key.character, one);
    } else {
        one = sequence(key.virtualKey, modifierParameter(key.controlKeys));
    }
    for (std::uint16_t i = 0; i < (key.repeat ? key.repeat : 1); ++i) bytes += one;
}

}  // namespace front::terminal
