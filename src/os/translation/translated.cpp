/*
 * Puts values into the %s places of a pattern, the pattern itself first going through the
 * one-argument translated when the caller wants that.
 */
#include "os/translation.h"

#include <vector>

namespace os {

std::string filledIn(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    const std::vector<std::string_view> given(values);
    std::string text;
    std::size_t next = 0;  // the value a plain %s takes
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%' || at + 1 == pattern.size()) {
            text += pattern[at];
            continue;
        }
        if (pattern[at + 1] == '%') {
            text += '%';
            ++at;
            continue;
        }
        std::size_t end = at + 1, number = 0;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9') number = number * 10 + (pattern[end++] - '0');
        std::size_t index = next;
        // Numbered places let a translation change the order: %2$s has number 2 and takes
        // given[1]. Digits without a $ are no number, so end goes back and %5s is kept as written.
        if (number > 0 && end + 1 < pattern.size() && pattern[end] == '$') {
            index = number - 1;
            ++end;
        } else {
            end = at + 1;
        }
        if (end < pattern.size() && pattern[end] == 's' && index < given.size()) {
            text += given[index];
            // Only a plain %s moves next on: "%2$s %s" with a and b gives "b a".
            if (end == at + 1) ++next;
            at = end;
        } else {
            text += '%';  // not a directive of ours: kept as written
        }
    }
    return text;
}

std::string translated(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    return filledIn(translated(pattern), values);
}

}  // namespace os
