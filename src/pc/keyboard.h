// The BIOS keyboard buffer: keys as character code and scan code, the
// pending second code of an extended key, and the break request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace pc {

// One key as the BIOS stores it. A character of 0 marks an extended key
// (cursor and function keys), which the program reads as 0 and then scanCode.
struct Key {
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
    friend bool operator==(const Key&, const Key&) = default;
};

// The BIOS buffer holds 15 keys; further keys are dropped, as on the PC.
constexpr std::size_t KEYBOARD_BUFFER_KEYS = 15;

// The code takeKey returns for the zero key that Ctrl-Break leaves.
constexpr std::uint8_t BREAK_CODE = 3;

struct Keyboard {
    std::deque<Key> buffer;
    std::optional<std::uint8_t> pendingScanCode;  // second code of an extended key
    bool breakRequested = false;
};

inline Key characterKey(std::uint8_t code) { return {code, 0}; }
inline Key extendedKey(std::uint8_t scanCode) { return {0, scanCode}; }

// Puts a key into the buffer; false when the buffer was full and it was dropped.
bool pressKey(Keyboard& keyboard, Key key);

// Ctrl-Break: a zero key into the buffer, and the break request raised.
void pressBreak(Keyboard& keyboard);

bool codeWaiting(const Keyboard& keyboard);

// Removes one code; the buffer must not be empty (see codeWaiting).
std::uint8_t removeCode(Keyboard& keyboard);

void discardAllKeys(Keyboard& keyboard);

}  // namespace pc
