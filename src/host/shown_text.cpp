#include "host/shown_text.h"

#include <cstddef>

#include "host/utf8.h"

namespace host {

namespace {

// The length of the well-formed UTF-8 character at the start of `text`, and
// the character; 0 when the bytes there are not one (cut short, overlong, a
// surrogate, beyond U+10FFFF).
std::size_t characterAt(std::string_view text, char32_t& character)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const int length = utf8SequenceLength(lead);
    if (length == 0 || static_cast<std::size_t>(length) > text.size()) return 0;
    character = utf8LeadBits(lead, length);
    for (int at = 1; at < length; ++at) {
        const int bits = utf8ContinuationBits(static_cast<unsigned char>(text[static_cast<std::size_t>(at)]));
        if (bits < 0) return 0;
        character = character << 6 | static_cast<char32_t>(bits);
    }
    constexpr char32_t SHORTEST[] = {0, 0, 0x80, 0x800, 0x10000};  // the least character of each length
    if (character < SHORTEST[length] || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return 0;
    return static_cast<std::size_t>(length);
}

// What a terminal acts on or breaks a line at: C0 controls, DEL, C1 controls,
// the line and paragraph separators.
bool actedOn(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F) || character == 0x2028 || character == 0x2029;
}

void escape(std::string& shown, std::string_view bytes)
{
    static constexpr char HEX[] = "0123456789abcdef";
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        shown += {'\\', 'x', HEX[code >> 4], HEX[code & 15]};
    }
}

}  // namespace

std::string shownText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        char32_t character = 0;
        const std::size_t length = characterAt(text, character);
        if (length == 0) {
            escape(shown, text.substr(0, 1));  // one stray byte; what follows is looked at afresh
            text.remove_prefix(1);
            continue;
        }
        if (actedOn(character))
            escape(shown, text.substr(0, length));
        else
            shown += text.substr(0, length);
        text.remove_prefix(length);
    }
    return shown;
}

}  // namespace host
