// What the PC's keyboard gives for a key: the BIOS scan codes of the keys
// without a character (plain and with Shift, Ctrl or Alt held), and of Alt
// with a letter or a digit (characters are their code page 437 codes,
// pc/code_page.h). Every front-end that reads a real keyboard turns its keys
// into these.
#pragma once

#include <cstdint>
#include <string_view>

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

// Alt with a letter or a digit gives 0 and the scan code of the key's place
// on the PC's keyboard, whatever the layout prints on it: `key` names the
// place by the US layout's label ('a'-'z', '0'-'9'). 0 for any other.
constexpr std::uint8_t altScanCode(char key)
{
    // The letter rows from Q, A and Z on, at scan codes 16, 30 and 44.
    constexpr std::string_view LETTER_ROWS = "qwertyuiop....asdfghjkl.....zxcvbnm";
    if (key >= 'a' && key <= 'z') return static_cast<std::uint8_t>(16 + LETTER_ROWS.find(key));
    if (key >= '1' && key <= '9') return static_cast<std::uint8_t>(120 + (key - '1'));
    return key == '0' ? 129 : 0;
}

}  // namespace pc
