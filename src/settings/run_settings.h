// The settings that decide a run (its keys, its pace, its bound, how long
// the flicker runs before the host presses space), read from text by one set
// of rules, whether the text comes from the command line (--NAME VALUE) or
// from the page's address (?NAME=VALUE). A value is taken whole: no blanks
// around it, no sign or notation beyond the plain decimal one, and a NUL in
// it makes it no value, never the end of one.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "pc/key_script.h"

namespace settings {

struct RunSettings {
    pc::KeyScript keyScript;
    std::optional<double> framesPerSecond;  // unset: the front-end's default
    long maxFrames = 0;                     // 0: no bound
    std::optional<double> flickerSeconds;   // unset: until a key (a loop: 15 s)
};

enum class RunSetting { Pretype, Press, Break, Fps, MaxFrames, Flicker };

// The setting called `name` (pretype, press, break, fps, max-frames, flicker).
std::optional<RunSetting> runSettingNamed(std::string_view name);

// The names of every setting, as the command line's options have them without "--".
std::vector<std::string_view> runSettingNames();

// Takes `value` for `setting`: keys, presses and breaks add to those taken
// before, a pace, a bound or a time replaces the one before. When the value
// is not one, returns what it had to be, to follow the value in a one-line
// message ("'1e-10' is not a pace: give 0 ..."); nothing is taken then.
std::optional<std::string_view> takeRunSetting(RunSettings& settings, RunSetting setting, std::string_view value);

// A pace in frames a second: 0 (unpaced) or from host::SLOWEST_PACE up.
std::optional<double> parsePace(std::string_view text);

// A time in seconds, above 0.
std::optional<double> parseSeconds(std::string_view text);

// A real number as a person writes one: digits with at most one point, and
// an exponent (e or E, a sign, digits) if need be. Not blanks, a sign of its
// own, hex, inf or nan; finite.
std::optional<double> parseDecimalReal(std::string_view text);

}  // namespace settings
