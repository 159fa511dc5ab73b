// The window front-end: the PC's screen in an SDL2 window.
// Implements: every presented frame at 4:3 (or square pixels), crisp at any
// size (whole-multiple nearest-neighbour enlargement, then one smooth
// fractional step) or with a VGA monitor's scanlines and glow (--crt),
// letterboxed in black, of each frame only what changed made again and
// uploaded (look/changed_tiles); its size, place and fullscreen kept between runs;
// resizing, HiDPI, fullscreen at
// start and toggled with F11 or Alt+Enter; the pointer hidden over the
// window; the pace from the program's own clock; the keyboard as the PC's,
// a mouse button or a game controller's button as the space bar,
// Ctrl+C and Ctrl+Break as a break request, and closing the window as one
// too; a lost display as a one-line failure. At the end the window closes
// and the program's text is printed on the terminal it was started from.
// Not implemented: the text screen is not drawn in the window (the
// program's text is shown at the end, on the terminal).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "front/frontend_settings.h"
#include "front/pacer.h"
#include "front/window/kept_window.h"
#include "front/window/window_geometry.h"
#include "host/host_controls.h"
#include "look/picture_maker.h"
#include "look/screen_palette.h"
#include "pc/frontend.h"

namespace front::window {

class WindowFrontend : public pc::Frontend {
public:
    // Opens the window; throws std::runtime_error with a one-line reason.
    WindowFrontend(const FrontendSettings& settings, host::HostControls& controls);
    ~WindowFrontend() override;

    void modeChanged(pc::Pc& pc) override;
    void frameShown(pc::Pc& pc) override;
    void pollInput(pc::Pc& pc) override;
    bool waitForInput(pc::Pc& pc) override;
    void programEnded(pc::Pc& pc, int exitCode) override;

    // For tests and benchmarks: show the display memory, without pace or input.
    void present(const pc::Vga& vga);
    bool fullscreen() const;
    void placeWindow(look::Rect place);
    // For tests: the texture made and uploaded whole at the next frame, as after a resize.
    void redrawWhole() { wholeTexture_ = textureStale_ = surfaceStale_ = true; }
    // Whether the picture goes through the window's surface, not a renderer (see window_surface).
    bool throughSurface() const { return throughSurface_; }

private:
    struct Closer {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
        void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
    };
    using Controller = std::unique_ptr<SDL_GameController, Closer>;

    // Runs action, which talks to the display; a lost display or an SDL
    // failure inside it becomes std::runtime_error, a window destroyed
    // from outside a closed window.
    template <typename Action>
    void guarded(Action& action);
    void updateLayout();
    void takeFrame(const pc::Vga& vga);
    void takeChangedParts(const pc::Vga& vga);
    void fillTexture();
    void draw();
    void drawSurface();
    bool makesIntoSurface() const;
    static int noteSurfaceLost(void* frontend, SDL_Event* event);
    void takeEvents(pc::Pc& pc);
    void handleEvent(pc::Pc& pc, const SDL_Event& event);
    void deliver(pc::Pc& pc, const host::UserInput& input);
    void toggleFullscreen();
    look::Rect windowedPlace() const;
    void followControllers(const SDL_ControllerDeviceEvent& event);
    void answerScreenshot(const pc::Pc& pc);
    void holdWhilePaused(pc::Pc& pc);
    void leaveRoomForFrame();
    void notePlaced();
    WindowEnd windowEnd() const;
    void keepWindow();
    void close();

    FrontendSettings settings_;
    host::HostControls& controls_;
    Pacer pacer_;
    std::unique_ptr<SDL_Window, Closer> window_;
    std::unique_ptr<SDL_Renderer, Closer> renderer_;
    std::unique_ptr<SDL_Texture, Closer> frame_;    // 320 x 200, drawn nearest-neighbour
    std::unique_ptr<SDL_Texture, Closer> blended_;  // the picture's height, blended here, drawn nearest-neighbour
    std::vector<Controller> controllers_;           // the game controllers plugged in, whose buttons are keys
    look::Size output_{};
    look::PictureLayout layout_{};
    look::ScreenPalette colours_{};
    look::PictureMaker maker_{};                                // the picture blended here, or with the monitor's look
    std::vector<std::uint32_t> texture_;                        // what blended_ holds, made here
    std::vector<std::uint32_t> screen_;                         // the frame as 320 x 200 pixels
    std::array<std::uint8_t, pc::DISPLAY_BYTES> lastMemory_{};  // the display memory and colours of screen_
    look::ScreenPalette lastColours_{};
    std::vector<look::Rect> changedParts_;  // of screen_, not yet in the texture drawn
    bool textureStale_ = true;              // screen_ is not yet in the texture drawn
    bool wholeTexture_ = true;              // the texture is to be made and uploaded whole
    KeptWindow kept_{};                     // as it was kept when the window opened
    DesktopView desktop_{};                 // as it was when the window opened
    WindowStart start_{};
    std::optional<WindowPlaced> placed_;  // once seen out of fullscreen
    WindowEnd windowed_{};                // the window when last seen out of fullscreen
    bool displayLost_ = false;
    bool sdlStarted_ = false;
    bool showingPicture_ = false;  // graphics mode: the frame; text mode: black
    bool closeRequested_ = false;
    bool throughSurface_ = false;           // the window's surface, not the renderer (which is then none)
    SDL_Surface* surface_ = nullptr;        // the window's, while its size stays
    bool swapped_ = true;                   // the pixels 0xBBGGRR: the textures', or the surface's own
    bool surfaceStale_ = true;              // the surface to be put whole
    bool surfaceShowsPicture_ = false;      // what the surface was last put with
    bool madeHere_ = false;                 // the picture made here into texture_, not the frame's own pixels
    std::vector<look::Rect> surfaceParts_;  // of the texture, made but not yet put into the surface
    int skippedPresents_ = 0;               // frames in a row taken but not presented, behind the pace
    int presentDelay_ = 0;                  // for tests: milliseconds every present is made slower
    std::string fault_;                     // an SDL failure inside a step, thrown after it
};

// The window front-end's factory (see front/frontends.h).
std::unique_ptr<pc::Frontend> makeFrontend(const FrontendSettings& settings, host::HostControls& controls);

}  // namespace front::window
