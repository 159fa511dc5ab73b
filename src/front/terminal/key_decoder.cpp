#include "front/terminal/key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "host/utf8.h"
#include "pc/code_page.h"
#include "pc/key_codes.h"

namespace front::terminal {

namespace {

constexpr char ESC = '\x1b';
constexpr unsigned char SUSPEND_CODE = 0x1A;  // Ctrl+Z
constexpr unsigned char QUIT_CODE = 0x1C;     // Ctrl+\ (a backslash)

using pc::ExtendedCodes;
using pc::functionKey;
using namespace pc::keys;

// The modifier parameter of a sequence (ESC [ 1 ; m A): 1 + Shift 1, Alt 2, Ctrl 4.
// Alt wins over Ctrl, Ctrl over Shift, as on the PC.
std::uint8_t withModifiers(const ExtendedCodes& codes, int modifier)
{
    const int held = modifier > 1 ? modifier - 1 : 0;
    return pc::scanCodeWith(codes, held & 1, held & 4, held & 2);
}

// How much of the input one step of the decoder used, and the key it gave.
struct Step {
    std::size_t used = 0;  // 0: incomplete, wait for more bytes
    std::optional<KeyEvent> key;
};

KeyEvent character(std::uint8_t code) { return KeyEvent{pc::characterKey(code)}; }
KeyEvent extended(const ExtendedCodes& codes, int modifier = 1) { return KeyEvent{pc::extendedKey(withModifiers(codes, modifier))}; }

std::optional<KeyEvent> codePageKey(char32_t character)
{
    const std::uint8_t code = pc::codePage437(character);
    if (code < 128) return std::nullopt;  // only the upper half arrives as UTF-8
    return KeyEvent{pc::characterKey(code)};
}

// Final byte of a cursor-key sequence (ESC [ x or ESC O x) to its key.
std::optional<ExtendedCodes> cursorKey(char final)
{
    switch (final) {
    case 'A': return UP;
    case 'B': return DOWN;
    case 'C': return RIGHT;
    case 'D': return LEFT;
    case 'E': return KEYPAD_CENTRE;
    case 'H': return HOME;
    case 'F': return END;
    case 'P': return functionKey(1);
    case 'Q': return functionKey(2);
    case 'R': return functionKey(3);
    case 'S': return functionKey(4);
    case 'Z': return SHIFT_TAB;
    default: return std::nullopt;
    }
}

// ESC [ number ~ : the editing and function keys.
std::optional<ExtendedCodes> tildeKey(int number)
{
    switch (number) {
    case 1:
    case 7: return HOME;
    case 2: return INSERT;
    case 3: return DELETE;
    case 4:
    case 8: return END;
    case 5: return PAGE_UP;
    case 6: return PAGE_DOWN;
    case 23: return functionKey(11);
    case 24: return functionKey(12);
    default: break;
    }
    if (number >= 11 && number <= 15) return functionKey(1 + number - 11);
    if (number >= 17 && number <= 21) return functionKey(6 + number - 17);
    return std::nullopt;
}

std::optional<KeyEvent> extendedEvent(const std::optional<ExtendedCodes>& codes, int modifier)
{
    if (!codes) return std::nullopt;
    return extended(*codes, modifier);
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
        if (final >= 'A' && final <= 'E') key = extended(functionKey(1 + final - 'A'));
        return {at + 2, key};
    }
    // The first two numbers: the key's (or 1) and the modifiers.
    int numbers[2] = {-1, -1};
    std::size_t which = 0;
    for (; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= '0' && byte <= '9') {
            if (which < 2) numbers[which] = std::min(1000, (numbers[which] < 0 ? 0 : numbers[which] * 10) + (byte - '0'));
        } else if (byte == ';') {
            ++which;
        } else if ((byte >= 0x3A && byte <= 0x3F) || (byte >= 0x20 && byte <= 0x2F)) {
            which = 2;  // private markers and intermediate bytes: no numbers of ours
        } else if (byte >= 0x40 && byte <= 0x7E) {
            const int modifier = numbers[1] < 0 ? 1 : numbers[1];
            const std::optional<ExtendedCodes> codes = byte == '~' ? tildeKey(numbers[0]) : cursorKey(static_cast<char>(byte));
            return {at + 1, extendedEvent(codes, modifier)};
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
    const int sequence = host::utf8SequenceLength(lead);
    if (sequence < 2) return {1, std::nullopt};
    const auto length = static_cast<std::size_t>(sequence);
    char32_t character = host::utf8LeadBits(lead, sequence);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return {};
        const int bits = host::utf8ContinuationBits(static_cast<unsigned char>(bytes[i]));
        if (bits < 0) return {i, std::nullopt};
        character = character << 6 | static_cast<char32_t>(bits);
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
            return {3, extendedEvent(cursorKey(bytes[2]), 1)};
        }
        return {1, character(27)};  // Esc, and what follows is a key of its own (Alt+key)
    }
    if (byte == pc::BREAK_CODE) return {1, KeyEvent{host::HostCommand::Break}};
    if (byte == SUSPEND_CODE) return {1, KeyEvent{SignalKey{SignalKey::Stop}}};
    if (byte == QUIT_CODE) return {1, KeyEvent{SignalKey{SignalKey::Quit}}};
    if (byte == 0x7F) return {1, character(8)};               // Backspace
    if (byte == 0) return {1, KeyEvent{pc::extendedKey(3)}};  // Ctrl+@, as the PC gives it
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
