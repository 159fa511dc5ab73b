/*
 * Turns the two display variables and the list of DRM devices into SDL's driver hint and a
 * matching phrase for error messages; the console is reached only when neither variable holds
 * text.
 */
#include "front/window/linux/video_drivers.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <tuple>

namespace front::window {

VideoDrivers chooseVideoDrivers(const char* waylandDisplay, const char* x11Display, const std::vector<std::string>& drmDevices)
{
    VideoDrivers chosen;
    for (const auto& [variable, value, driver] :
         {std::tuple{"WAYLAND_DISPLAY", waylandDisplay, "wayland"}, std::tuple{"DISPLAY", x11Display, "x11"}}) {
        if (!value || !*value) continue;
        // With WAYLAND_DISPLAY=wayland-0 and DISPLAY=:0 this builds "wayland,x11" and " on
        // WAYLAND_DISPLAY=wayland-0 or DISPLAY=:0".
        chosen.drivers += std::string(chosen.drivers.empty() ? "" : ",") + driver;
        chosen.where += std::string(chosen.where.empty() ? " on " : " or ") + variable + "=" + value;
    }
    if (!chosen.drivers.empty()) return chosen;
    if (drmDevices.empty())
        throw std::runtime_error(
            "cannot open a window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set, and no DRM device in /dev/dri for the "
            "console)");
    // The console: SDL's kmsdrm driver opens the first device that drives a screen.
    return {"kmsdrm", " on the console (kmsdrm, " + drmDevices.front() + ")"};
}

std::vector<std::string> drmDevices()
{
    std::vector<std::string> devices;
    std::error_code error;
    // The error_code overloads keep a missing /dev/dri from throwing: the list is then empty, and
    // an error midway keeps the names found so far.
    for (std::filesystem::directory_iterator entry("/dev/dri", error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.rfind("card", 0) == 0) devices.push_back(entry->path().string());
    }
    // Directory order is unspecified; the sort is by text, so card10 comes before card2.
    std::sort(devices.begin(), devices.end());
    return devices;
}

}  // namespace front::window
