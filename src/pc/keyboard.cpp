#include "pc/keyboard.h"

namespace pc {

bool pressKey(Keyboard& keyboard, Key key)
{
    if (keyboard.buffer.size() >= KEYBOARD_BUFFER_KEYS) return false;
    keyboard.buffer.push_back(key);
    return true;
}

void pressBreak(Keyboard& keyboard)
{
    // The zero key is stored like an extended key with scan code 0, but is
    // never read as one: the break request ends the program first.
    pressKey(keyboard, Key{0, 0});
    keyboard.breakRequested = true;
}

bool codeWaiting(const Keyboard& keyboard) { return keyboard.pendingScanCode.has_value() || !keyboard.buffer.empty(); }

std::uint8_t removeCode(Keyboard& keyboard)
{
    if (keyboard.pendingScanCode) {
        const std::uint8_t code = *keyboard.pendingScanCode;
        keyboard.pendingScanCode.reset();
        return code;
    }
    const Key key = keyboard.buffer.front();
    keyboard.buffer.pop_front();
    if (key.character == 0) {
        if (key.scanCode == 0) return BREAK_CODE;
        keyboard.pendingScanCode = key.scanCode;
    }
    return key.character;
}

void discardAllKeys(Keyboard& keyboard)
{
    keyboard.buffer.clear();
    keyboard.pendingScanCode.reset();
}

}  // namespace pc
