// The whole program: reads the command line, then plays one run of the show
// on a fresh PC and returns its exit code, or ends by the signal that ended it. The program's entry and the
// Windows screensaver's (which first turns the screensaver protocol into
// the program's options) both call it.
#pragma once

#include <string>
#include <vector>

namespace app {

// `arguments`: the command line as UTF-8 text, the program's name first.
int runProgram(const std::vector<std::string>& arguments);

}  // namespace app
