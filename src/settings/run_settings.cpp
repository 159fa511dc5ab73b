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
    pc::KeyScript& script = settings.keyScript;
    switch (setting) {
    case RunSetting::None: break;
    case RunSetting::Pretype: {
        const auto& keys = std::get<std::vector<pc::Key>>(value);
        script.pretyped.insert(script.pretyped.end(), keys.begin(), keys.end());
        break;
    }
    case RunSetting::Press: {
        const auto& [frame, key] = std::get<std::pair<long, pc::Key>>(value);
        script.presses.emplace(frame, key);
        break;
    }
    case RunSetting::Break: script.breaks.insert(std::get<long>(value)); break;
    case RunSetting::Fps: settings.framesPerSecond = std::get<double>(value); break;
    case RunSetting::MaxFrames: settings.maxFrames = std::get<long>(value); break;
    case RunSetting::Flicker: settings.flickerSeconds = std::get<double>(value); break;
    }
}

}  // namespace settings
