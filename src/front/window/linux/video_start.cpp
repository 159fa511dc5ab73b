#include "front/window/video_start.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "front/window/linux/video_drivers.h"
#include "front/window/window_geometry.h"
#include "front/window/window_icon_pixels.h"

namespace front::window {

// Starts SDL's video on the display the environment names, Wayland first
// (a native window, decorated through libdecor where the compositor wants
// it) and X11 after it; with neither, on the console through kernel mode
// setting (kmsdrm, the whole screen) where there is a DRM device; or on the
// driver SDL_VIDEODRIVER asks for. Never on a console driver while a
// display server is there: it would take the screen from it.
void startVideo()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    std::string where;  // the displays tried, for the message
    if (!asked || !*asked) {
        const VideoDrivers chosen = chooseVideoDrivers(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"), drmDevices());
        where = chosen.where;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, chosen.drivers.c_str());
    }
    // libdecor from the start: it asks the compositor for its title bar and
    // draws its own where there is none. SDL 2.26 left to itself turns to
    // libdecor only when the compositor answers, and a window that gets that
    // answer while it is first shown is never shown at all.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_PREFER_LIBDECOR, "1");
    // The X11 class and the Wayland app id are the menu entry's id, so that
    // docks and window switchers know the window as the program (SDL 2.26
    // reads both from the environment only; one the user set stands).
    ::setenv("SDL_VIDEO_X11_WMCLASS", VERLUHE_APP_ID, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", VERLUHE_APP_ID, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error("cannot open a window" + where + ": " + SDL_GetError());
}

void dressWindow(SDL_Window* window)
{
    // The menu entry's picture in every size the window is given, so that a
    // taskbar or a window switcher takes the one drawn for its size instead
    // of shrinking a larger one into a blur: _NET_WM_ICON holds them one
    // after another, each its width, its height and its ARGB pixels, one to
    // a long. SDL gives it one size only. (Wayland shows the desktop file's
    // icon instead.)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    std::vector<unsigned long> icons;
    const unsigned char* rgba = WINDOW_ICON_RGBA;
    for (const int side : WINDOW_ICON_SIDES) {
        icons.push_back(static_cast<unsigned long>(side));
        icons.push_back(static_cast<unsigned long>(side));
        for (int pixel = 0; pixel < side * side; ++pixel, rgba += 4)
            icons.push_back(static_cast<unsigned long>(rgba[3]) << 24 | static_cast<unsigned long>(rgba[0]) << 16 |
                            static_cast<unsigned long>(rgba[1]) << 8 | rgba[2]);
    }
    Display* display = info.info.x11.display;
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icons.data()), static_cast<int>(icons.size()));
    XFlush(display);
}

namespace {

bool onX11() { return std::string(SDL_GetCurrentVideoDriver()) == "x11"; }

}  // namespace

std::optional<look::Rect> wholeDesktop()
{
    if (!onX11()) return std::nullopt;
    // A connection of its own, for a moment: SDL hands out its own only for a window.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    const int screen = DefaultScreen(display);
    const look::Rect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    XCloseDisplay(display);
    return whole;
}

int desktopScale() { return onX11() ? desktopScaleOf(std::getenv("GDK_SCALE")) : 1; }

}  // namespace front::window
