// Which of SDL's video drivers a window on Linux is opened with, when the
// user names none (SDL_VIDEODRIVER): the display servers the environment
// names, Wayland first, else the console's kernel mode setting (kmsdrm)
// where the kernel offers a DRM device. Never a console driver while a
// display server is there, which would take the screen from it.
#pragma once

#include <string>
#include <vector>

namespace front::window {

struct VideoDrivers {
    std::string drivers;  // SDL's driver hint: "wayland,x11", "x11", "kmsdrm"
    std::string where;    // for a failure's message: " on DISPLAY=:0", " on the console (kmsdrm, /dev/dri/card0)"
};

// From WAYLAND_DISPLAY and DISPLAY (null or empty when unset) and the DRM
// devices there are (/dev/dri/card*, sorted). Throws std::runtime_error
// with a one-line reason when there is nothing to open a window on.
VideoDrivers chooseVideoDrivers(const char* waylandDisplay, const char* x11Display, const std::vector<std::string>& drmDevices);

// The DRM devices of this machine: /dev/dri/card*, sorted.
std::vector<std::string> drmDevices();

}  // namespace front::window
