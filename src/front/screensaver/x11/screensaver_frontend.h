// The screensaver front-end: the PC's screen drawn into an X window that
// another program owns (a screensaver daemon's window, its preview box, or
// the root window), with Xlib.
// Implements: every presented frame at 4:3 (or square pixels), crisp by the
// window's rule, centred and letterboxed in black, fitted afresh whenever
// the window's size changes (as the server reports it) and never larger than
// the window's screen (front/screensaver/picture_place); of each frame only
// the tiles that changed made again and put (look/changed_tiles), the whole
// picture and the bars after a resize or when the window was uncovered;
// MIT-SHM where the server has it, plain XPutImage where not; the pace from
// the program's own clock; a lost display or a vanished window as a one-line
// failure.
// Not implemented, on purpose: it reads no keyboard or mouse (the daemon
// ends it), never changes the window's attributes, shows no cursor and no
// text, and prints nothing when a signal ends it.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "front/frontend_settings.h"
#include "front/pacer.h"
#include "front/screensaver/x11/picture_image.h"
#include "host/host_controls.h"
#include "look/picture_layout.h"
#include "look/picture_maker.h"
#include "look/screen_palette.h"
#include "pc/frontend.h"

namespace front::screensaver {

class ScreensaverFrontend : public pc::Frontend {
public:
    // Opens the display and finds the window; throws std::runtime_error with a one-line reason.
    explicit ScreensaverFrontend(const FrontendSettings& settings);
    ~ScreensaverFrontend() override;

    void modeChanged(pc::Pc& pc) override;
    void frameShown(pc::Pc& pc) override;
    void programEnded(pc::Pc& pc, int exitCode) override;

    // For tests and benchmarks: show the display memory, without pace.
    void present(const pc::Vga& vga);
    bool sharedMemory() const { return image_ && image_->shared(); }

private:
    template <typename Action>
    void guarded(Action& action);
    void draw(const pc::Vga& vga);
    // The whole picture made and put.
    void drawWhole(const pc::Vga& vga);
    // Only what changed since the last frame made and put; false, with
    // nothing drawn, when there is too much of it to pack.
    bool drawChanges(const pc::Vga& vga);
    void takeEvents();
    void fitToWindow();
    void drawBars(bool showingPicture);
    bool windowExists();
    void close();

    FrontendSettings settings_;
    Pacer pacer_;
    Display* display_ = nullptr;
    Window window_ = 0;
    Window root_ = 0;
    std::string windowName_;  // for messages: "window 0x1a00004" or "the root window"
    Visual* visual_ = nullptr;
    int depth_ = 0;
    GC gc_ = nullptr;
    look::Size output_{};      // the window's size, as the server last reported it
    look::Size laidOutFor_{};  // the window's size that layout_ and image_ were made for
    look::PictureLayout layout_{};
    look::PictureMaker picture_;  // the picture at its full width, plain or with the monitor's look
    std::unique_ptr<PictureImage> image_;
    look::ScreenPalette colours_{};
    std::vector<std::uint32_t> frame_;                          // the frame that image_ holds, 320 x 200, 0xAARRGGBB
    std::array<std::uint8_t, pc::DISPLAY_BYTES> lastMemory_{};  // the display memory and colours of that frame
    look::ScreenPalette lastColours_{};
    bool imageStale_ = true;   // image_ holds no frame yet: made whole
    bool windowStale_ = true;  // the window shows less than image_ and its bars: put whole
    bool displayLost_ = false;
    std::string fault_;  // a failure inside a step, thrown after it
};

// The screensaver front-end's factory (see front/frontends.h).
std::unique_ptr<pc::Frontend> makeFrontend(const FrontendSettings& settings, host::HostControls& controls);

}  // namespace front::screensaver
