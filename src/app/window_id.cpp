/*
 * Parses a window id from text and quotes such text for messages.
 */
#include "app/window_id.h"

#include <charconv>
#include <cstdio>

#include "os/desktop.h"

namespace app {

std::optional<unsigned long> parseWindowId(std::string_view text)
{
    // A bare "0x" is too short to count as hex; it is read as decimal and refused at the 'x'.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    unsigned long id = 0;
    const auto [end, error] = std::from_chars(first, last, id, hex ? 16 : 10);
    // The end check refuses trailing text such as "12ab", and the first == last check refuses
    // empty input.
    if (error != std::errc{} || end != last || first == last || id == 0 || id > os::largestWindowId()) return std::nullopt;
    return id;
}

std::string quotedWindowId(std::string_view text)
{
    constexpr std::size_t SHOWN = 24;  // an id is at most 10 characters
    std::string quoted = "'";
    // The limit counts bytes before escaping; a newline, for one, grows to the four characters
    // \x0a.
    for (const char c : text.substr(0, SHOWN)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    if (text.size() > SHOWN) quoted += "...";
    return quoted + "'";
}

}  // namespace app
