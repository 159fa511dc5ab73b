#include "front/window/display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

#include <atomic>

namespace front::window {

namespace {

// What the handlers noted. Xlib calls them from inside whatever request
// failed, so they only note; the front-end acts after the step.
std::atomic<bool> connectionBroken{false};
std::atomic<bool> windowGone{false};
std::atomic<bool> faultNoted{false};
char faultText[256] = {};
XID watchedWindow = 0;

int onConnectionBroken(Display*)
{
    connectionBroken = true;
    return 0;
}

// Replaces Xlib's exit: the requests of a broken connection return empty
// from here on, and the run ends by its own path.
void onConnectionExit(Display*, void*) {}

int onRequestRefused(Display* display, XErrorEvent* error)
{
    const bool aboutWindow =
        error->error_code == BadWindow || error->error_code == BadDrawable || (watchedWindow != 0 && error->resourceid == watchedWindow);
    if (aboutWindow) {
        windowGone = true;
    } else if (!faultNoted.exchange(true)) {
        XGetErrorText(display, error->error_code, faultText, sizeof faultText);
    }
    return 0;
}

}  // namespace

void watchDisplay(SDL_Window* window)
{
    windowGone = false;
    faultNoted = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watchedWindow = info.info.x11.window;
    XSetErrorHandler(onRequestRefused);
    XSetIOErrorHandler(onConnectionBroken);
    XSetIOErrorExitHandler(info.info.x11.display, onConnectionExit, nullptr);
}

DisplayReport takeDisplayReport()
{
    if (connectionBroken) return {DisplayTrouble::Lost, {}};
    if (windowGone.exchange(false)) return {DisplayTrouble::WindowGone, {}};
    if (faultNoted.exchange(false)) return {DisplayTrouble::Fault, std::string("the display refused a request: ") + faultText};
    return {};
}

bool waylandConnectionBroken(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    return info.info.wl.display && wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace front::window
