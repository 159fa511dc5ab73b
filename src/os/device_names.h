// Names Windows keeps for its devices in every folder: CON, PRN, AUX, NUL,
// COM1 to COM9 and LPT1 to LPT9, in any letter case and with any extension
// ("aux.gif", "Com1.tar.gz"). A file given such a name opens the device
// instead, and what is written there is gone without a word.
#pragma once

#include <string>
#include <string_view>

namespace os {

// The device that the last part of `path` names by Windows' rule, in
// capitals ("AUX" for "videos/Aux.gif"); empty when it names none. A path
// in the device or the literal namespace (\\.\ or \\?\) names what it says
// and is not taken for one.
std::string windowsDeviceNamed(std::string_view path);

// The device that `path` would open on this system in place of a file:
// the names above on Windows, none on POSIX.
std::string deviceInPlaceOfFile(const std::string& path);

}  // namespace os
