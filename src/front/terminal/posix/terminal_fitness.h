// Whether the terminal can show the picture at all, before it is taken:
// the picture is drawn with escape sequences (which a dumb terminal, or
// one that does not say what it is, cannot follow) in UTF-8 half blocks
// (which a terminal set to another character set shows as other glyphs;
// the locale says which set the user's terminal decodes).
#pragma once

#include <string>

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

}  // namespace front::terminal
