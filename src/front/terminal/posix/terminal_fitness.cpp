#include "front/terminal/posix/terminal_fitness.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "os/translation.h"

namespace front::terminal {

namespace {

// "utf8", "UTF-8" and "utf-8" name the same set.
bool namesUtf8(std::string name)
{
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.find("utf8") != std::string::npos;
}

}  // namespace

LocaleSetting userLocale()
{
    LocaleSetting locale{"C", false};
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            locale.name = value;
            break;
        }
    }
    // Asked of a locale object of its own, so that the program's locale stays "C".
    if (const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
        locale.utf8 = namesUtf8(nl_langinfo_l(CODESET, user));
        freelocale(user);
    } else {
        // Not installed on this machine: its name says what the terminal decodes.
        locale.utf8 = namesUtf8(locale.name);
    }
    return locale;
}

std::string whyPictureCannotShow(const char* term, const LocaleSetting& locale)
{
    // The picture's escapes are the terminal's own: without TERM saying which
    // terminal it is, nothing shows the user why the screen fills with them.
    const auto remedied = [](std::string_view why) {
        return os::translated("%s: set TERM to the terminal's type (such as TERM=xterm-256color) or try --headless", {why});
    };
    if (!term) return remedied(os::translated("TERM is not set, so the terminal's type is unknown"));
    if (!*term) return remedied(os::translated("TERM is empty, so the terminal's type is unknown"));
    if (std::strcmp(term, "dumb") == 0) return remedied(os::translated("TERM=dumb names a terminal that cannot show the picture"));
    if (!locale.utf8) {
        return os::translated(
            "the locale %s does not use UTF-8, which the picture is drawn in; set a UTF-8 locale (such as LANG=C.UTF-8) or try --headless",
            {locale.name});
    }
    return {};
}

ColourDepth colourDepthOf(const char* term, const char* colorterm)
{
    const std::string name = term ? term : "";
    const auto endsWith = [&](const std::string& end) {
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    if (endsWith("-16color")) return ColourDepth::Palette16;
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) return ColourDepth::TrueColour;
    if (endsWith("-direct")) return ColourDepth::TrueColour;
    return ColourDepth::Palette256;
}

}  // namespace front::terminal
