/*
 * Moves and sizes an X11 window through Xlib itself, on the connection SDL already holds, once
 * property reads have shown that no window manager answers; under other video drivers it returns
 * false.
 */
#include "front/window/unmanaged_screen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace front::window {

namespace {

// A window manager that follows the desktop's rules names its own window on
// the root window, and that window names itself again.
bool windowManagerRuns(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const auto named = [&](Window on) -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        // Format 32 data arrives as unsigned long, 64 bits wide on a 64-bit system, hence the
        // cast.
        if (XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success && data &&
            items == 1 && format == 32)
            found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return found;
    };
    const Window manager = named(DefaultRootWindow(display));
    // A property left on the root window by a manager that has ended does not count: the window it
    // names must name itself.
    return manager != 0 && named(manager) == manager;
}

}  // namespace

bool placeWithoutWindowManager(SDL_Window* window, look::Rect place)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    if (windowManagerRuns(display) || place.width <= 0 || place.height <= 0) return false;
    XMoveResizeWindow(display, info.info.x11.window, place.x, place.y, static_cast<unsigned>(place.width),
                      static_cast<unsigned>(place.height));
    XRaiseWindow(display, info.info.x11.window);
    // Waits until the server has handled both requests; False keeps the queued events for SDL.
    XSync(display, False);
    return true;
}

}  // namespace front::window
