/*
 * Reads a window id from text in decimal or 0x-hex, and quotes such text for a message.
 */
#include "app/window_id.h"

#include <charconv>

#include "host/shown_text.h"
#include "os/desktop.h"

namespace app {

std::optional<unsigned long> parseWindowId(std::string_view text)
{
    // A bare "0x" fails the length test and is read as decimal, where parsing stops at the x and
    // end != last refuses it.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    unsigned long id = 0;
    const auto [end, error] = std::from_chars(first, last, id, hex ? 16 : 10);
    if (error != std::errc{} || end != last || first == last || id == 0 || id > os::largestWindowId()) return std::nullopt;
    return id;
}

std::string quotedWindowId(std::string_view text)
{
    constexpr std::size_t SHOWN = 24;  // an id is at most 10 characters
    return "'" + host::shownText(text.substr(0, SHOWN)) + (text.size() > SHOWN ? "...'" : "'");
}

}  // namespace app
