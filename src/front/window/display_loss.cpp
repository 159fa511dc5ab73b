#include "front/window/display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace front::window {

namespace {

// Where a broken connection resumes: inside the innermost talkToDisplay.
std::jmp_buf* resumeAfterLoss = nullptr;

// Xlib must not get control back from here: it would end the process.
int onConnectionBroken(Display*)
{
    if (resumeAfterLoss) std::longjmp(*resumeAfterLoss, 1);
    std::fputs("verluhe: the display was lost\n", stderr);
    std::_Exit(1);
}

}  // namespace

void watchForDisplayLoss() { XSetIOErrorHandler(onConnectionBroken); }

bool talkToDisplay(void (*step)(void*), void* context)
{
    // The frames between here and the handler's jump hold nothing to destroy:
    // a step keeps its state in the front-end, not on the stack.
    std::jmp_buf resume;
    std::jmp_buf* outer = resumeAfterLoss;
    if (setjmp(resume) != 0) {
        resumeAfterLoss = outer;
        return false;
    }
    resumeAfterLoss = &resume;
    try {
        step(context);
    } catch (...) {
        resumeAfterLoss = outer;
        throw;
    }
    resumeAfterLoss = outer;
    return true;
}

bool waylandConnectionBroken(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    return info.info.wl.display && wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace front::window
