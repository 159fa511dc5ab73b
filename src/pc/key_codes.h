// What the PC's keyboard gives for a key: the BIOS scan codes of the keys
// without a character (plain and with Shift, Ctrl or Alt held), and the
// characters of code page 437. Every front-end that reads a real keyboard
// turns its keys into these.
#pragma once

#include <cstdint>

namespace pc {

struct ExtendedCodes {
    std::uint8_t plain, shifted, withCtrl, withAlt;
};

namespace keys {
constexpr ExtendedCodes UP{72, 72, 141, 152};
constexpr ExtendedCodes DOWN{80, 80, 145, 160};
constexpr ExtendedCodes LEFT{75, 75, 115, 155};
constexpr ExtendedCodes RIGHT{77, 77, 116, 157};
constexpr ExtendedCodes HOME{71, 71, 119, 151};
constexpr ExtendedCodes END{79, 79, 117, 159};
constexpr ExtendedCodes PAGE_UP{73, 73, 132, 153};
constexpr ExtendedCodes PAGE_DOWN{81, 81, 118, 161};
constexpr ExtendedCodes INSERT{82, 82, 146, 162};
constexpr ExtendedCodes DELETE{83, 83, 147, 163};
constexpr ExtendedCodes KEYPAD_CENTRE{76, 76, 143, 76};
constexpr ExtendedCodes SHIFT_TAB{15, 15, 15, 15};
}  // namespace keys

// F1 to F12 (n = 1 ... 12).
constexpr ExtendedCodes functionKey(int n)
{
    if (n == 11) return {133, 135, 137, 139};
    if (n == 12) return {134, 136, 138, 140};
    const auto at = static_cast<std::uint8_t>(n - 1);
    return {static_cast<std::uint8_t>(59 + at), static_cast<std::uint8_t>(84 + at), static_cast<std::uint8_t>(94 + at),
            static_cast<std::uint8_t>(104 + at)};
}

// The scan code with the modifiers held; Alt wins over Ctrl, Ctrl over Shift.
constexpr std::uint8_t scanCodeWith(const ExtendedCodes& codes, bool shift, bool ctrl, bool alt)
{
    return alt ? codes.withAlt : ctrl ? codes.withCtrl : shift ? codes.shifted : codes.plain;
}

// The code page 437 code of a printable character (32-126 and the upper
// half), or 0 when the PC cannot type it.
std::uint8_t codePage437(char32_t character);

}  // namespace pc
