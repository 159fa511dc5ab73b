// Shows the lines the program wrote on its text screen where the user is:
// plain, or with the text colours as ANSI colours.
#pragma once

#include <cstdio>
#include <string>

#include "pc/text_screen.h"

namespace host {

// The ANSI SGR code of a text colour 0-15 (9, light blue, is 94).
int ansiForeground(int textColour);

// The written lines, one per output line. With colour, each run of a colour
// other than light grey is wrapped in its ANSI colour and reset.
std::string transcriptText(const pc::TextScreen& screen, bool colour);

// Writes the transcript; throws std::runtime_error with a one-line reason
// when it cannot be written (a full disk, a closed pipe).
void printTranscript(std::FILE* out, const pc::TextScreen& screen, bool colour);

}  // namespace host
