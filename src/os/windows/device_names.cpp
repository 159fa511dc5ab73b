/*
 * Hands the path to windowsDeviceNamed and returns its answer unchanged.
 */
#include "os/device_names.h"

namespace os {

std::string deviceInPlaceOfFile(const std::string& path) { return windowsDeviceNamed(path); }

}  // namespace os
