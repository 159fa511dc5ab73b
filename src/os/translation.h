// What the program says on the terminal (its one-line messages, its notices
// and --help) in the user's language, from the catalogs made of po/. The
// Linux program reads them with the C library's gettext; the Windows program
// and the page speak English (the build picks the catalog: translation/posix/
// or translation/english/). Numbers are read and written as the C locale
// does, whatever the language.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace os {

// Takes the user's language for messages from the environment (LC_ALL,
// LC_MESSAGES, LANG, LANGUAGE) and finds the program's catalogs: installed
// under ../share/locale beside the program, else in the build's locale/
// folder beside it. Only the message category changes: numbers, characters
// and everything else stay the C locale's.
void speakUsersLanguage();

// `english`, a message of the catalog, in the user's language; itself when
// the catalog has no translation (or before speakUsersLanguage).
std::string translated(std::string_view english);

// The message `pattern` in the user's language with `values` put in place
// of its %s (in order) or %N$s (the Nth value), as the translation orders
// them; %% is a percent sign. Never passed to printf: a value or a
// translation with a % in it is only text.
std::string translated(std::string_view pattern, std::initializer_list<std::string_view> values);

// `pattern` with `values` put in place as above, untranslated.
std::string filledIn(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace os
