// pc_tables_module OUT.js: writes the PC's tables as a JavaScript module for
// the page's key map and text screen, from the program's own tables, so that
// the page keeps no copy of them: the scan codes of the keys without a
// character, those of Alt with a letter or digit, every code's glyph, and
// the show's formation that waits for a key.
// Run with node at build time (built for it, with the host's files).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "browser_keys.h"
#include "pc/code_page.h"
#include "pc/key_codes.h"
#include "show/show_script.h"

namespace {

void appendUtf8(std::string& text, char32_t character)
{
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

// A glyph inside a JavaScript string literal in single quotes: the quote and
// the backslash escaped, and the no-break space written out, to be seen.
void appendGlyph(std::string& text, char32_t glyph)
{
    if (glyph == '\'' || glyph == '\\') {
        text += '\\';
        text += static_cast<char>(glyph);
    } else if (glyph == 0xA0) {
        text += "\\u00A0";
    } else {
        appendUtf8(text, glyph);
    }
}

std::string tablesModule()
{
    std::string text =
        "// The PC's tables, written by the build from the program's own\n"
        "// (web/pc_tables_module.cpp).\n"
        "\n"
        "// The BIOS scan codes of the keys without a character, by the browser's\n"
        "// names for them: plain, with Shift, with Ctrl, with Alt.\n"
        "export const EXTENDED_KEYS = {\n";
    for (const web::NamedKey& key : web::EXTENDED_KEYS) {
        const pc::ExtendedCodes& codes = key.codes;
        text += "  " + std::string(key.name) + ": [" + std::to_string(codes.plain) + ", " + std::to_string(codes.shifted) + ", " +
                std::to_string(codes.withCtrl) + ", " + std::to_string(codes.withAlt) + "],\n";
    }
    text +=
        "};\n"
        "\n"
        "// The scan code Alt gives with a letter or digit key, by the key's US label.\n"
        "export const ALT_SCAN_CODES = {";
    for (const char* key = web::ALT_KEYS; *key; ++key) {
        text += std::string(key == web::ALT_KEYS ? " " : ", ") + *key + ": " + std::to_string(pc::altScanCode(*key));
    }
    text +=
        " };\n"
        "\n"
        "// Code page 437: what a text-screen cell holding each code 0-255 shows.\n"
        "export const CODE_PAGE_437 = '";
    for (int code = 0; code < 256; ++code) appendGlyph(text, pc::codePageGlyph(static_cast<std::uint8_t>(code)));
    return text +
           "';\n"
           "\n"
           "// The show's formation that waits for a key: the flicker.\n"
           "export const FLICKER_FORMATION = " +
           std::to_string(show::FLICKER_FORMATION) + ";\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pc_tables_module OUT.js\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << tablesModule();
    if (!out.flush()) {
        std::fprintf(stderr, "pc_tables_module: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
