/*
 * Turns key text into Key values and refuses malformed input with nullopt. Numbers go through one
 * strict decimal parser, and its callers add the range checks. Lists and presses split the text at
 * their separator and leave each key to parseKey.
 */
#include "pc/key_script.h"

#include <charconv>

namespace pc {

namespace {

template <typename Number>
std::optional<Number> parseDecimal(std::string_view text)
{
    Number value{};
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit, so last must equal end: 12x is
    // refused, not read as 12.
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || last != end) return std::nullopt;
    return value;
}

std::optional<std::uint8_t> parseCode(std::string_view text)
{
    const auto value = parseDecimal<int>(text);
    // Zero is excluded because a Key with both bytes 0 is the one Ctrl-Break leaves.
    if (!value || *value < 1 || *value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

struct Named {
    std::string_view name;
    Key key;
};
// clang-format off
constexpr Named names[] = {
    {"space", {32, 0}}, {"enter", {13, 0}}, {"esc", {27, 0}},
    {"up", {0, 72}},    {"down", {0, 80}},  {"left", {0, 75}}, {"right", {0, 77}},
};
// clang-format on

}  // namespace

std::vector<std::string_view> keyNames()
{
    std::vector<std::string_view> result;
    for (const Named& named : names) result.push_back(named.name);
    return result;
}

std::optional<Key> parseKey(std::string_view text)
{
    for (const Named& named : names) {
        if (text == named.name) return named.key;
    }
    constexpr std::string_view extended = "ext:";
    if (text.substr(0, extended.size()) == extended) {
        const auto scanCode = parseCode(text.substr(extended.size()));
        if (!scanCode) return std::nullopt;
        // ext:72 gives {0, 72}, the same key as up.
        return extendedKey(*scanCode);
    }
    const auto code = parseCode(text);
    if (!code) return std::nullopt;
    return characterKey(*code);
}

std::optional<std::vector<Key>> parseKeyList(std::string_view text)
{
    std::vector<Key> keys;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma, npos makes substr take the rest. An empty piece is no key, so a
        // trailing comma or an empty text refuses the whole list.
        const auto key = parseKey(text.substr(0, comma));
        if (!key) return std::nullopt;
        keys.push_back(*key);
        if (comma == std::string_view::npos) return keys;
        text.remove_prefix(comma + 1);
    }
}

std::optional<long> parseFrameNumber(std::string_view text)
{
    const auto frame = parseDecimal<long>(text);
    if (!frame || *frame < 1) return std::nullopt;
    return frame;
}

std::optional<std::pair<long, Key>> parsePress(std::string_view text)
{
    const std::size_t colon = text.find(':');
    const auto frame = parseFrameNumber(text.substr(0, colon));
    if (!frame) return std::nullopt;
    // A bare 5 means space after frame 5, while 5: with nothing behind the colon fails in
    // parseKey.
    if (colon == std::string_view::npos) return std::pair{*frame, characterKey(32)};
    const auto key = parseKey(text.substr(colon + 1));
    if (!key) return std::nullopt;
    return std::pair{*frame, *key};
}

}  // namespace pc
