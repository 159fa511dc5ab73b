/*
 * Streams need no preparation here; isatty tells whether one is a terminal.
 */
#include "os/console.h"

#include <unistd.h>

namespace os {

void prepareStandardStreams() {}

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

}  // namespace os
