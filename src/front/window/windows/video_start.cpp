#include "front/window/video_start.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace front::window {

// Windows has one desktop and SDL one driver for it.
void startVideo()
{
    // The picture is scaled by the program, not stretched by Windows on a monitor of high DPI.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
}

void dressWindow(SDL_Window*) {}

std::optional<look::Rect> wholeDesktop() { return std::nullopt; }

// Not read here: SDL's sizes are the monitor's pixels.
int desktopScale() { return 1; }

}  // namespace front::window
