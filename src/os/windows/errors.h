// Windows' error codes as the errno values the rest of the program reports.
#pragma once

#include <windows.h>

namespace os {

int errnoOf(DWORD error);

}  // namespace os
