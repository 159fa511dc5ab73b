#include "front/terminal/key_decoder.h"

#include <cstdint>
#include <optional>

namespace front::terminal {

namespace {

constexpr char ESC = '\x1b';

// PC scan codes of the keys a terminal sends as escape sequences.
constexpr std::uint8_t F1 = 0x3B;  // F1-F10 are 0x3B-0x44
constexpr std::uint8_t F11 = 0x85;
constexpr std::uint8_t F12 = 0x86;
constexpr std::uint8_t HOME = 0x47;
constexpr std::uint8_t UP = 0x48;
constexpr std::uint8_t PAGE_UP = 0x49;
constexpr std::uint8_t LEFT = 0x4B;
constexpr std::uint8_t KEYPAD_CENTRE = 0x4C;
constexpr std::uint8_t RIGHT = 0x4D;
constexpr std::uint8_t END = 0x4F;
constexpr std::uint8_t DOWN = 0x50;
constexpr std::uint8_t PAGE_DOWN = 0x51;
constexpr std::uint8_t INSERT = 0x52;
constexpr std::uint8_t DELETE = 0x53;
constexpr std::uint8_t SHIFT_TAB = 0x0F;

// How much of the input one step of the decoder used, and the key it gave.
struct Step {
    std::size_t used = 0;  // 0: incomplete, wait for more bytes
    std::optional<KeyEvent> key;
};

KeyEvent character(std::uint8_t code) { return {false, pc::characterKey(code)}; }
KeyEvent extended(std::uint8_t scanCode) { return {false, pc::extendedKey(scanCode)}; }

// The upper half of code page 437, as Unicode.
constexpr std::u16string_view CODE_PAGE_437_UPPER =
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

std::optional<KeyEvent> codePageKey(char32_t character)
{
    if (character > 0xFFFF) return std::nullopt;
    const std::size_t at = CODE_PAGE_437_UPPER.find(static_cast<char16_t>(character));
    if (at == std::u16string_view::npos) return std::nullopt;
    return KeyEvent{false, pc::characterKey(static_cast<std::uint8_t>(128 + at))};
}

// Final byte of a cursor-key sequence (ESC [ x or ESC O x) to its key.
std::optional<KeyEvent> cursorKey(char final)
{
    switch (final) {
    case 'A': return extended(UP);
    case 'B': return extended(DOWN);
    case 'C': return extended(RIGHT);
    case 'D': return extended(LEFT);
    case 'E': return extended(KEYPAD_CENTRE);
    case 'H': return extended(HOME);
    case 'F': return extended(END);
    case 'P': return extended(F1);
    case 'Q': return extended(F1 + 1);
    case 'R': return extended(F1 + 2);
    case 'S': return extended(F1 + 3);
    case 'Z': return extended(SHIFT_TAB);
    default: return std::nullopt;
    }
}

// ESC [ number ~ : the editing and function keys.
std::optional<KeyEvent> tildeKey(int number)
{
    switch (number) {
    case 1: case 7: return extended(HOME);
    case 2: return extended(INSERT);
    case 3: return extended(DELETE);
    case 4: case 8: return extended(END);
    case 5: return extended(PAGE_UP);
    case 6: return extended(PAGE_DOWN);
    case 23: return extended(F11);
    case 24: return extended(F12);
    default: break;
    }
    if (number >= 11 && number <= 15) return extended(static_cast<std::uint8_t>(F1 + number - 11));
    if (number >= 17 && number <= 21) return extended(static_cast<std::uint8_t>(F1 + 5 + number - 17));
    return std::nullopt;
}

// A control sequence: ESC [ parameters intermediates final.
Step controlSequence(std::string_view bytes)
{
    std::size_t at = 2;
    // The Linux console's F1-F5: ESC [ [ A-E.
    if (at < bytes.size() && bytes[at] == '[') {
        if (at + 1 >= bytes.size()) return {};
        const char final = bytes[at + 1];
        std::optional<KeyEvent> key;
        if (final >= 'A' && final <= 'E') key = extended(static_cast<std::uint8_t>(F1 + final - 'A'));
        return {at + 2, key};
    }
    int firstNumber = -1;
    bool firstDone = false;
    for (; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= '0' && byte <= '9') {
            if (!firstDone) firstNumber = (firstNumber < 0 ? 0 : firstNumber * 10) + (byte - '0');
            if (firstNumber > 1000) firstNumber = 1000;
        } else if (byte >= 0x3A && byte <= 0x3F) {
            firstDone = true;  // ';' and the like: what follows are modifiers
        } else if (byte >= 0x20 && byte <= 0x2F) {
            firstDone = true;  // intermediate bytes
        } else if (byte >= 0x40 && byte <= 0x7E) {
            const std::optional<KeyEvent> key = byte == '~' ? tildeKey(firstNumber) : cursorKey(static_cast<char>(byte));
            return {at + 1, key};
        } else {
            // Not a sequence after all: drop what was read of it.
            return {at, std::nullopt};
        }
    }
    return {};
}

// A character in UTF-8; bytes that are not UTF-8 are dropped one by one.
Step utf8Character(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0) return {1, std::nullopt};
    char32_t character = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return {};
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) return {i, std::nullopt};
        character = character << 6 | (next & 0x3F);
    }
    return {length, codePageKey(character)};
}

Step decodeOne(std::string_view bytes)
{
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte == static_cast<unsigned char>(ESC)) {
        if (bytes.size() < 2) return {};
        if (bytes[1] == '[') return controlSequence(bytes);
        if (bytes[1] == 'O') {
            if (bytes.size() < 3) return {};
            if (bytes[2] == 'M') return {3, character(13)};  // keypad Enter
            return {3, cursorKey(bytes[2])};
        }
        return {1, character(27)};  // Esc, and what follows is a key of its own (Alt+key)
    }
    if (byte == pc::BREAK_CODE) return {1, KeyEvent{true, {}}};
    if (byte == 0x7F) return {1, character(8)};   // Backspace
    if (byte == 0) return {1, extended(3)};       // Ctrl+@, as the PC gives it
    if (byte < 0x80) return {1, character(byte)};
    return utf8Character(bytes);
}

// Decodes as much of `bytes` as is complete; returns how much was used.
std::size_t decodeComplete(std::string_view bytes, std::vector<KeyEvent>& keys)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Step step = decodeOne(bytes.substr(at));
        if (step.used == 0) break;
        if (step.key) keys.push_back(*step.key);
        at += step.used;
    }
    return at;
}

// A sequence longer than this is noise, not a key: it is taken as it stands.
constexpr std::size_t LONGEST_PENDING = 32;

}  // namespace

void decodeKeys(KeyDecoder& decoder, std::string_view bytes, std::vector<KeyEvent>& keys)
{
    decoder.pending.append(bytes);
    const std::size_t used = decodeComplete(decoder.pending, keys);
    decoder.pending.erase(0, used);
    if (decoder.pending.size() > LONGEST_PENDING) flushKeys(decoder, keys);
}

void flushKeys(KeyDecoder& decoder, std::vector<KeyEvent>& keys)
{
    while (!decoder.pending.empty()) {
        const std::string rest = std::move(decoder.pending);
        decoder.pending.clear();
        // The first byte alone (an Esc, or the lead of a cut-off character),
        // then the rest decoded afresh.
        if (rest[0] == ESC) keys.push_back(character(27));
        const std::size_t used = decodeComplete(std::string_view(rest).substr(1), keys);
        decoder.pending = rest.substr(1 + used);
    }
}

}  // namespace front::terminal
