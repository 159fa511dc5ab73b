// The files a run writes (the frame log, the recording, the screenshots)
// must be different files: two outputs on one file would write over each
// other, and standard output carrying one is no place for the closing lines. Names are compared by the file they lead to, so "./a.gif", a
// second link to it and "a.gif" are one file.
#pragma once

#include <optional>
#include <string>

#include "app/options.h"

namespace app {

// A one-line reason naming the two options when two outputs share a file.
std::optional<std::string> sharedOutput(const Options& options);

// Whether an output is written onto standard output (the frame log on "-",
// a recording onto /dev/stdout): then nothing else may be written there.
bool standardOutputTaken(const Options& options);

}  // namespace app
