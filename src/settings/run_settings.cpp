/*
 * Turns a setting's name and text into a typed value in RunSettings. One table ties each name to
 * its setting and to the wording of a refusal, so finding a name, listing the names and explaining
 * a bad value all read the same rows. Real numbers pass a check of their form before they are
 * converted, and the pace and time parsers add their ranges on top; keys and frame numbers go to
 * the pc parsers. A value is stored only once its parser has accepted it.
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

// Walks one index over the text and accepts only when it stops exactly at the end, so a blank, a
// leading sign or a NUL makes it fail. Digits on both sides of the point are counted together:
// "5." and ".5" pass, "." does not.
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
        // An exponent needs a digit of its own: "1e" and "1e+" are refused.
        if (skipDigits(text, at) == 0) return false;
    }
    return at == text.size();
}

// Both texts view string literals, so what runSettingNames and takeRunSetting hand out stays valid
// for the whole run. A new setting needs a row here, or ruleOf falls back to the first row's
// wording.
struct Rule {
    std::string_view name;
    RunSetting setting;
    std::string_view expected;  // what a value must be, said after the value
};

// clang-format off
constexpr Rule rules[] = {
    {"pretype", RunSetting::Pretype, "is not a list of keys: give keys such as space,65,ext:72 with commas between"},
    {"press", RunSetting::Press, "is not N[:KEY]: give a frame number from 1 up, then a key such as :space, :65 or :ext:72 if need be"},
    {"break", RunSetting::Break, "is not a frame number: give a whole number from 1 up"},
    {"fps", RunSetting::Fps, "is not a pace: give 0 (as fast as the machine draws) or a number of frames a second from 0.0001 up"},
    {"max-frames", RunSetting::MaxFrames, "is not a frame number: give a whole number from 1 up"},
    {"flicker", RunSetting::Flicker, "is not a time: give a number of seconds above 0"},
};
// clang-format on

const Rule& ruleOf(RunSetting setting)
{
    for (const Rule& rule : rules) {
        if (rule.setting == setting) return rule;
    }
    return rules[0];  // every setting has its rule
}

}  // namespace

std::optional<double> parseDecimalReal(std::string_view text)
{
    // Checked first because strtod by itself would also take leading blanks, signs, hex, inf and
    // nan.
    if (!isPlainDecimal(text)) return std::nullopt;
    // strtod needs a terminating NUL, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtod does not clear errno on success, so an ERANGE left from earlier would refuse a good
    // number.
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> parsePace(std::string_view text)
{
    const auto pace = parseDecimalReal(text);
    // 0 passes by itself, "0.0" included; what lies between it and the slowest pace is refused.
    if (!pace || (*pace != 0 && !(*pace >= host::SLOWEST_PACE))) return std::nullopt;
    return pace;
}

std::optional<double> parseSeconds(std::string_view text)
{
    const auto seconds = parseDecimalReal(text);
    if (!seconds || !(*seconds > 0)) return std::nullopt;
    return seconds;
}

std::optional<RunSetting> runSettingNamed(std::string_view name)
{
    for (const Rule& rule : rules) {
        // The match is exact, case included: "FPS" finds nothing.
        if (rule.name == name) return rule.setting;
    }
    return std::nullopt;
}

std::vector<std::string_view> runSettingNames()
{
    std::vector<std::string_view> names;
    for (const Rule& rule : rules) names.push_back(rule.name);
    return names;
}

std::optional<std::string_view> takeRunSetting(RunSettings& settings, RunSetting setting, std::string_view value)
{
    pc::KeyScript& script = settings.keyScript;
    bool taken = false;
    switch (setting) {
    case RunSetting::Pretype:
        if (const auto keys = pc::parseKeyList(value)) {
            script.pretyped.insert(script.pretyped.end(), keys->begin(), keys->end());
            taken = true;
        }
        break;
    case RunSetting::Press:
        if (const auto press = pc::parsePress(value)) {
            script.presses.emplace(press->first, press->second);
            taken = true;
        }
        break;
    case RunSetting::Break:
        if (const auto frame = pc::parseFrameNumber(value)) {
            script.breaks.insert(*frame);
            taken = true;
        }
        break;
    case RunSetting::Fps:
        if (const auto pace = parsePace(value)) {
            settings.framesPerSecond = pace;
            taken = true;
        }
        break;
    case RunSetting::MaxFrames:
        if (const auto bound = pc::parseFrameNumber(value)) {
            settings.maxFrames = *bound;
            taken = true;
        }
        break;
    case RunSetting::Flicker:
        if (const auto seconds = parseSeconds(value)) {
            settings.flickerSeconds = seconds;
            taken = true;
        }
        break;
    }
    if (taken) return std::nullopt;
    return ruleOf(setting).expected;
}

}  // namespace settings
