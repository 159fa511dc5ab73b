// The settings that decide a run (its keys, its pace, its bound, how long
// the flicker runs before the host presses space), taken from values read by
// their options' parsers, whether the text came from the command line
// (--NAME VALUE), the settings file (NAME VALUE) or the page's address
// (?NAME=VALUE); and the rules of the numbers those parsers read.
#pragma once

#include <optional>
#include <string_view>

#include "pc/key_script.h"
#include "settings/setting_value.h"

namespace settings {

struct RunSettings {
    pc::KeyScript keyScript;
    std::optional<double> askedPace;       // frames a second; unset: the front-end's default (host::runPace)
    long maxFrames = 0;                    // 0: no bound
    std::optional<double> flickerSeconds;  // unset: until a key (a loop: 15 s)
};

// The settings of a run, as the registry's rows name them (options/option_table.h).
enum class RunSetting { None, Pretype, Press, Break, Fps, MaxFrames, Flicker };

// Takes a value its option's parser read (settings/setting_value.h) for
// `setting`: keys, presses and breaks add to those taken before, a pace, a
// bound or a time replaces the one before.
void takeRunSetting(RunSettings& settings, RunSetting setting, const Value& value);

// A pace in frames a second: 0 (unpaced) or from host::SLOWEST_PACE up.
std::optional<double> parsePace(std::string_view text);

// A time in seconds, above 0.
std::optional<double> parseSeconds(std::string_view text);

// A real number as a person writes one: digits with at most one point, and
// an exponent (e or E, a sign, digits) if need be. Not blanks, a sign of its
// own, hex, inf or nan; finite.
std::optional<double> parseDecimalReal(std::string_view text);

}  // namespace settings
