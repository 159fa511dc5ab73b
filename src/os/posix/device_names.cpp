#include "os/device_names.h"

namespace os {

// Devices live in /dev, under names of their own.
std::string deviceInPlaceOfFile(const std::string&) { return {}; }

}  // namespace os
