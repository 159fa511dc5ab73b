// Whether the terminal can show the picture at all, before it is taken, and
// in which colours:
// the picture is drawn with escape sequences (which a dumb terminal, or
// one that does not say what it is, cannot follow) in UTF-8 half blocks
// (which a terminal set to another character set shows as other glyphs;
// the locale says which set the user's terminal decodes).
#pragma once

#include <string>

#include "front/terminal/cell_picture.h"

namespace front::terminal {

struct LocaleSetting {
    std::string name;  // as the environment names it: "C", "en_GB.UTF-8"
    bool utf8 = false;
};

// The locale for characters (LC_ALL, LC_CTYPE, LANG, as the C library reads them).
LocaleSetting userLocale();

// Why the picture cannot be shown on a terminal of this TERM (null: not
// set) in this locale, in one line; empty when it can.
std::string whyPictureCannotShow(const char* term, const LocaleSetting& locale);

// The colours a terminal of this TERM and COLORTERM (null: not set) takes:
// the 16 when TERM says so (a name ending in -16color, whatever COLORTERM
// says, as a terminal multiplexer of 16 colours passes on its host's
// COLORTERM); 24-bit when COLORTERM says "truecolor" or "24bit", or TERM
// names a direct-colour entry (ending in -direct, as xterm-direct); else the
// 256 colours, which every terminal of the last twenty years takes.
ColourDepth colourDepthOf(const char* term, const char* colorterm);

}  // namespace front::terminal
