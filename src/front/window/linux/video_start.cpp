#include "front/window/video_start.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "front/window/linux/video_drivers.h"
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
    // The menu entry's picture; SDL makes it _NET_WM_ICON (Wayland shows the
    // desktop file's icon instead).
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(WINDOW_ICON_RGB), WINDOW_ICON_SIDE, WINDOW_ICON_SIDE,
                                                           24, WINDOW_ICON_SIDE * 3, SDL_PIXELFORMAT_RGB24);
    if (!icon) return;  // a window without its icon is still the window
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

namespace {

bool onX11() { return std::string(SDL_GetCurrentVideoDriver()) == "x11"; }

}  // namespace

std::optional<Rect> wholeDesktop()
{
    if (!onX11()) return std::nullopt;
    // A connection of its own, for a moment: SDL hands out its own only for a window.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    const int screen = DefaultScreen(display);
    const Rect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    XCloseDisplay(display);
    return whole;
}

int desktopScale() { return onX11() ? desktopScaleOf(std::getenv("GDK_SCALE")) : 1; }

}  // namespace front::window
