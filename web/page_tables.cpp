// The PC's tables as the program keeps them, for the page's tests to hold
// the page to (a program for node beside the page, never part of it; the
// page's own copy is written from the same tables at build time,
// web/pc_tables_module.cpp): the BIOS scan codes of the keys without a
// character (plain, Shift, Ctrl, Alt) and of Alt with a letter or digit, and
// code page 437 both ways.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "browser_keys.h"
#include "pc/code_page.h"
#include "pc/key_codes.h"

extern "C" {

// The name of extended key `index`, null past the last.
EMSCRIPTEN_KEEPALIVE const char* verluhe_extended_key_name(int index)
{
    if (index < 0 || index >= static_cast<int>(web::EXTENDED_KEYS.size())) return nullptr;
    return web::EXTENDED_KEYS[static_cast<std::size_t>(index)].name;
}

// The scan codes of extended key `index`, a byte each: plain, Shift << 8, Ctrl << 16, Alt << 24.
EMSCRIPTEN_KEEPALIVE std::uint32_t verluhe_extended_key_codes(int index)
{
    if (index < 0 || index >= static_cast<int>(web::EXTENDED_KEYS.size())) return 0;
    const pc::ExtendedCodes& codes = web::EXTENDED_KEYS[static_cast<std::size_t>(index)].codes;
    return codes.plain | (codes.shifted << 8) | (codes.withCtrl << 16) | (static_cast<std::uint32_t>(codes.withAlt) << 24);
}

// The scan code Alt gives with the key labelled `key` ('a'-'z', '0'-'9' as
// character codes), 0 for any other.
EMSCRIPTEN_KEEPALIVE int verluhe_alt_scan_code(int key) { return key > 0 && key < 128 ? pc::altScanCode(static_cast<char>(key)) : 0; }

// The Unicode code point of what a text-screen cell holding `code` (0-255) shows.
EMSCRIPTEN_KEEPALIVE int verluhe_code_page_glyph(int code)
{
    return code >= 0 && code < 256 ? static_cast<int>(pc::codePageGlyph(static_cast<std::uint8_t>(code))) : 0;
}

// The code page 437 code of the character with Unicode code point `codePoint`, 0 when the PC has none.
EMSCRIPTEN_KEEPALIVE int verluhe_code_of(int codePoint) { return pc::codePage437(static_cast<char32_t>(codePoint)); }
}
