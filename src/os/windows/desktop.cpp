#include "os/desktop.h"

#include <windows.h>

namespace os {

bool graphicalDisplayAvailable()
{
    // A service's window station is invisible: its windows would show nowhere.
    USEROBJECTFLAGS flags{};
    HWINSTA station = GetProcessWindowStation();
    if (!station || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) return true;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

unsigned long largestWindowId() { return 0xFFFFFFFF; }

}  // namespace os
