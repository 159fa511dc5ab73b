/*
 * Reads decimal numbers strictly and puts already parsed values into a run's settings.
 * parseDecimalReal() holds the whole text to a narrow grammar before strtod() converts it.
 * parseSeconds() adds its own bound to that, while parsePace() goes through paceValue(), which
 * calls back into parseDecimalReal(). takeRunSetting() parses nothing: it stores a value only when
 * its type fits the setting.
 */
#include "settings/run_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "host/pace.h"

namespace settings {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips the digits at `at`; how many there were.
std::size_t skipDigits(std::string_view text, std::size_t& at)
{
    const std::size_t first = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at - first;
}

// Digits before and after the point are counted together, so "5." and ".5" pass but "." does not.
// An exponent needs a digit of its own, so "1e" and "1e+" fail.
bool isPlainDecimal(std::string_view text)
{
    std::size_t at = 0;
    std::size_t digits = skipDigits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += skipDigits(text, at);
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (skipDigits(text, at) == 0) return false;
    }
    return at == text.size();
}

}  // namespace

std::optional<double> parseDecimalReal(std::string_view text)
{
    if (!isPlainDecimal(text)) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    // The end check catches strtod() stopping early, as it does at the point under a locale with
    // another decimal mark; ERANGE turns away numbers too large for a double, such as 1e999.
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> parsePace(std::string_view text)
{
    const Parsed pace = paceValue(text, Limits{.least = host::SLOWEST_PACE});
    if (!pace.taken()) return std::nullopt;
    return std::get<double>(pace.value());
}

std::optional<double> parseSeconds(std::string_view text)
{
    const auto seconds = parseDecimalReal(text);
    if (!seconds || !(*seconds > 0)) return std::nullopt;
    return seconds;
}

void takeRunSetting(RunSettings& settings, RunSetting setting, const Value& value)
{
    // Each setting's parser gives its own kind of value; another is none of its.
    pc::KeyScript& script = settings.keyScript;
    // Each pointer is null unless the value holds exactly that type, so a mismatched value leaves
    // the settings unchanged.
    const auto* keys = std::get_if<std::vector<pc::Key>>(&value);
    const auto* press = std::get_if<std::pair<long, pc::Key>>(&value);
    const auto* whole = std::get_if<long>(&value);
    const auto* real = std::get_if<double>(&value);
    switch (setting) {
    case RunSetting::None: break;
    case RunSetting::Pretype:
        if (keys) script.pretyped.insert(script.pretyped.end(), keys->begin(), keys->end());
        break;
    case RunSetting::Press:
        if (press) script.presses.emplace(press->first, press->second);
        break;
    case RunSetting::Break:
        if (whole) script.breaks.insert(*whole);
        break;
    case RunSetting::Fps:
        if (real) settings.askedPace = *real;
        break;
    case RunSetting::MaxFrames:
        if (whole) settings.maxFrames = *whole;
        break;
    case RunSetting::Flicker:
        if (real) settings.flickerSeconds = *real;
        break;
    }
}

}  // namespace settings
