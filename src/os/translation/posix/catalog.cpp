// The catalog through the C library's gettext (glibc's own libintl).
#include <libintl.h>
#include <locale.h>
#include <sys/stat.h>

#include "os/loadable_module.h"
#include "os/translation.h"

namespace os {

namespace {

constexpr const char* DOMAIN = "verluhe";

bool isFolder(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

void speakUsersLanguage()
{
    // The messages' category alone: LC_NUMERIC and LC_CTYPE stay "C", so
    // that numbers are read and written as before in every language.
    if (!setlocale(LC_MESSAGES, "")) return;
    // Found from the program's own file, as its modules are: installed, the
    // prefix's share/locale; in the build folder, its locale/ beside it.
    const std::string program = programFolder();
    if (program.empty()) return;
    const std::string installed = program + "/" VERLUHE_INSTALLED_LOCALE;
    const std::string built = program + "/locale";
    bindtextdomain(DOMAIN, isFolder(installed) ? installed.c_str() : built.c_str());
    // The program writes UTF-8 whatever LC_CTYPE says (it stays "C").
    bind_textdomain_codeset(DOMAIN, "UTF-8");
}

std::string translated(std::string_view english)
{
    const std::string message(english);
    return dgettext(DOMAIN, message.c_str());
}

}  // namespace os
