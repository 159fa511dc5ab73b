// The catalog of a build that speaks English only (Windows, the page).
#include "os/translation.h"

namespace os {

void speakUsersLanguage() {}

std::string translated(std::string_view english) { return std::string(english); }

}  // namespace os
