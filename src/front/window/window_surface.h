// The window shown through its own surface where the renderer draws on the
// CPU anyway: SDL's software renderer, or a GL that Mesa renders in software
// (llvmpipe, softpipe, swrast), as on a machine without a GPU driver. Such a
// GL clears and draws the whole window for every frame; the surface (shared
// memory on X11) takes the picture once and then only the rectangles that
// changed, as the screensaver puts them. The picture is the one the
// renderer shows: the same texture, its pixels repeated as its
// nearest-neighbour stretch repeats them.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "look/picture_layout.h"

namespace front::window {

// Whether this renderer draws on the CPU.
bool rendersInSoftware(SDL_Renderer* renderer);

// Whether the window's surface can be drawn into: a surface of 32-bit
// pixels, 0xRRGGBB (swapped: false) or 0xBBGGRR (swapped: true). SDL's own
// fallback for a window's surface, a texture of a renderer, is turned off.
SDL_Surface* windowSurface(SDL_Window* window, bool& swapped);

// Whether the window's surfaces are drawn into rather than a renderer: on
// X11 where the renderer draws on the CPU, or as VERLUHE_TEST_PRESENTER
// (surface, renderer) asks, for tests.
bool showsThroughSurface(SDL_Renderer* renderer);

// The part of a texture (`texture` pixels wide and tall, rows `width` apart)
// put into the surface where the picture lies, each pixel repeated over the
// picture's whole multiples of the texture; the rectangle of the surface it covers.
SDL_Rect putRepeated(SDL_Surface* surface, const look::Rect& picture, look::Size texture, const std::uint32_t* pixels,
                     const look::Rect& part);

// The whole surface black.
void clearSurface(SDL_Surface* surface);

}  // namespace front::window
