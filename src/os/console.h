// The standard streams made ready before anything is written: on Windows
// they carry bytes as they are (a frame log on standard output keeps its
// line ends), and a console shows the closing text's colours (its VT mode)
// and UTF-8. Nothing to do on POSIX. And whether a stream is a terminal
// (on Windows, a console).
#pragma once

#include <cstdio>

namespace os {

void prepareStandardStreams();

bool isTerminal(std::FILE* stream);

}  // namespace os
