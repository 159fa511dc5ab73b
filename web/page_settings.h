// The settings of the page's address (?press=477&fps=0 and so on), which
// every run of the page starts from; the page's recorder takes the same
// ones to play a run again. The run's own settings are read by the command
// line's parsers (the registry's, options/option_table.h); the frame log is the page's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "settings/run_settings.h"

namespace web {

struct PageSettings {
    settings::RunSettings run;  // pretype, press, break, fps, max-frames
    bool frameLog = false;      // log=1
};

// The longest value a setting of the page takes. The longest setting worth
// giving, a list of the 15 keys the keyboard holds each written ext:255, is
// 120 characters, and a press, a frame or a pace fewer than 30: anything
// much longer is no setting, and is refused before it is read.
constexpr std::size_t MAX_SETTING_LENGTH = 4096;

// Applies one setting (press, pretype, break, max-frames, fps, log). When
// the name is unknown or the value is not one, returns what the value had
// to be, to follow "?NAME=VALUE" in the page's one-line message; nothing is
// taken then.
std::optional<std::string> applySetting(PageSettings& settings, std::string_view name, std::string_view value);

// The page's pace: the one asked for, else the VGA's refresh.
double pagePace(const PageSettings& settings);

// The frame a run of the page stops after (0: none). A run with the frame
// log is bounded as a headless run of the command line is, so that the log,
// which the page keeps in memory, cannot grow without end.
long pageFrameBound(const PageSettings& settings);

}  // namespace web
