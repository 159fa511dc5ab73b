#include "front/terminal/posix/terminal_fitness.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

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
    if (!term || !*term || std::strcmp(term, "dumb") == 0) return "this terminal cannot show the picture; try --headless";
    if (!locale.utf8) {
        return "the locale " + locale.name +
               " does not use UTF-8, which the picture is drawn in; set a UTF-8 locale (such as LANG=C.UTF-8) or try --headless";
    }
    return {};
}

}  // namespace front::terminal
