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
std::atomic<bool> windowGone{false};   // for the next report
std::atomic<bool> windowEnded{false};  // for good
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
        windowGone = windowEnded = true;
    } else if (!faultNoted.exchange(true)) {
        XGetErrorText(display, error->error_code, faultText, sizeof faultText);
    }
    return 0;
}

// The server's notice that the window was destroyed, as SDL reads it: SDL
// reports no such event of its own, and a destroyed window is otherwise
// learned of only from the first request that fails, drawing included. The
// display's own events are looked at here and go no further; every other
// event is queued as before.
int onEvent(void*, SDL_Event* event)
{
    if (event->type != SDL_SYSWMEVENT) return 1;
    if (!event->syswm.msg || event->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& x = event->syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && watchedWindow != 0 && x.xdestroywindow.window == watchedWindow) windowGone = windowEnded = true;
    return 0;
}

}  // namespace

// Before the window is made: SDL drops every event it holds when a filter
// is set, and a close, move or resize the user made as the window first
// showed would go with them.
void watchEvents() { SDL_SetEventFilter(onEvent, nullptr); }

void watchDisplay(SDL_Window* window)
{
    windowGone = windowEnded = false;
    faultNoted = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watchedWindow = info.info.x11.window;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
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

bool windowUnreachable() { return windowEnded || connectionBroken; }

bool waylandConnectionBroken(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    return info.info.wl.display && wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace front::window
