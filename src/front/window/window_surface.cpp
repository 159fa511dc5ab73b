/*
 * Decides whether the window is drawn through its own surface instead of a renderer, and does that
 * drawing. The choice rests on the names the renderer and its GL report, unless an environment
 * variable settles it. Pixels are copied as they stand, so the caller has to supply them in the
 * channel order that windowSurface reports through its flag. The drawing functions count on the
 * four-byte pixels that windowSurface insists on.
 */
#include "front/window/window_surface.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace front::window {

namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

}  // namespace

bool rendersInSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name == "software") return true;
    // A prefix test, so that "opengles2" passes as well as "opengl".
    if (name.rfind("opengl", 0) != 0) return false;
    // The renderer's context is the current one.
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time, so nothing here links against GL; without the function the answer is
    // false.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* glName = getString ? getString(GL_RENDERER_NAME) : nullptr;
    if (!glName) return false;
    const std::string gl = reinterpret_cast<const char*>(glName);
    for (const char* software : {"llvmpipe", "softpipe", "swrast"}) {
        if (gl.find(software) != std::string::npos) return true;
    }
    return false;
}

bool showsThroughSurface(SDL_Renderer* renderer)
{
    // Any other value, like none at all, falls through to the rule below.
    const char* asked = std::getenv("VERLUHE_TEST_PRESENTER");
    if (asked && std::string(asked) == "surface") return true;
    if (asked && std::string(asked) == "renderer") return false;
    // Wayland's surfaces are in the window's own units, not its real pixels at a scale above 1.
    return std::string(SDL_GetCurrentVideoDriver()) == "x11" && rendersInSoftware(renderer);
}

SDL_Surface* windowSurface(SDL_Window* window, bool& swapped)
{
    // Has to come before SDL_GetWindowSurface, since SDL reads the hint when it sets up the
    // window's framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4) return nullptr;
    const SDL_PixelFormat& format = *surface->format;
    if (format.Rmask == 0xFF0000u && format.Gmask == 0xFF00u && format.Bmask == 0xFFu) {
        swapped = false;
        return surface;
    }
    if (format.Rmask == 0xFFu && format.Gmask == 0xFF00u && format.Bmask == 0xFF0000u) {
        swapped = true;
        return surface;
    }
    return nullptr;
}

SDL_Rect putRepeated(SDL_Surface* surface, const look::Rect& picture, look::Size texture, const std::uint32_t* pixels,
                     const look::Rect& part)
{
    // Whole-number division: a 640 x 400 picture of a 320 x 200 texture gives 2 and 2, so a part
    // at 10,5 of size 4 x 3 covers 8 x 6 pixels, 20,10 from the picture's corner. Nothing is
    // clipped here: the part must lie within the texture and the picture within the surface.
    const int across = picture.width / texture.width, down = picture.height / texture.height;
    const SDL_Rect covered{picture.x + part.x * across, picture.y + part.y * down, part.width * across, part.height * down};
    auto* const base = static_cast<unsigned char*>(surface->pixels);
    for (int y = part.y; y < part.y + part.height; ++y) {
        const std::uint32_t* from = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width) + part.x;
        // The pitch counts bytes, so the row is found on the byte pointer and the column added in
        // pixels.
        auto* first =
            reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(picture.y + y * down) * surface->pitch) + covered.x;
        if (across == 1) {
            std::memcpy(first, from, static_cast<std::size_t>(part.width) * sizeof(std::uint32_t));
        } else {
            std::uint32_t* to = first;
            for (int x = 0; x < part.width; ++x) {
                for (int repeat = 0; repeat < across; ++repeat) *to++ = from[x];
            }
        }
        // The finished row is copied below itself; with down at 3, two copies follow.
        for (int repeat = 1; repeat < down; ++repeat) {
            std::memcpy(reinterpret_cast<unsigned char*>(first) + static_cast<std::ptrdiff_t>(repeat) * surface->pitch, first,
                        static_cast<std::size_t>(covered.w) * sizeof(std::uint32_t));
        }
    }
    return covered;
}

void clearSurface(SDL_Surface* surface)
{
    auto* const base = static_cast<unsigned char*>(surface->pixels);
    // Row by row over the visible width, as the pitch may be wider; zero is black in either
    // channel order.
    for (int y = 0; y < surface->h; ++y)
        std::memset(base + static_cast<std::ptrdiff_t>(y) * surface->pitch, 0, static_cast<std::size_t>(surface->w) * 4);
}

}  // namespace front::window
