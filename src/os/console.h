// The standard streams made ready before anything is written: on Windows
// they carry bytes as they are (a frame log on standard output keeps its
// line ends), and a console shows the closing text's colours (its VT mode)
// and UTF-8. Nothing to do on POSIX.
#pragma once

namespace os {

void prepareStandardStreams();

}  // namespace os
