// The Windows screensaver front-end, with Win32 and GDI: the show full
// screen over every monitor (the virtual screen), or in a child window of
// the Screen Saver Settings dialog's preview box.
// Implements: every presented frame at 4:3 (or square pixels), crisp by the
// window's rule (or the monitor's look), centred and letterboxed in black,
// fitted afresh to the window's size; the pace from the program's clock.
// Full screen: no cursor, topmost, ended by a key, a click or a real move
// of the mouse (a few pixels from where it was first seen). Preview: ended
// when the preview box goes away.
// Not implemented, on purpose: no text, no pause, no screenshot key.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "front/frontend_settings.h"
#include "front/pacer.h"
#include "host/host_controls.h"
#include "look/picture_layout.h"
#include "look/picture_maker.h"
#include "look/row_blend.h"
#include "look/screen_palette.h"
#include "pc/frontend.h"

namespace front::screensaver {

class ScreensaverFrontend : public pc::Frontend {
public:
    // Opens the window; throws std::runtime_error with a one-line reason.
    ScreensaverFrontend(const FrontendSettings& settings, host::HostControls& controls);
    ~ScreensaverFrontend() override;

    void modeChanged(pc::Pc& pc) override;
    void frameShown(pc::Pc& pc) override;
    void pollInput(pc::Pc& pc) override;
    bool waitForInput(pc::Pc& pc) override;
    void programEnded(pc::Pc& pc, int exitCode) override;

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void takeMessages(pc::Pc& pc);
    void draw(const pc::Vga& vga);
    void fitToWindow();
    void close();

    FrontendSettings settings_;
    host::HostControls& controls_;
    Pacer pacer_;
    HWND parent_ = nullptr;  // the preview box; none full screen
    HWND window_ = nullptr;
    bool fullScreen_ = false;
    bool cursorHidden_ = false;
    bool ended_ = false;  // input that ends a screensaver, or the preview box gone
    bool mouseSeen_ = false;
    POINT firstMouse_{};
    look::Size output_{};
    look::PictureLayout layout_{};
    look::BlendPlan scale_;
    look::PictureMaker crt_;
    HDC pictureDc_ = nullptr;
    HBITMAP picture_ = nullptr;
    std::uint32_t* pixels_ = nullptr;  // the picture's rows, top-down, 0x00RRGGBB
    look::ScreenPalette colours_{};
    std::vector<std::uint32_t> frame_;    // 320 x 200
    std::vector<std::uint32_t> widened_;  // the frame's rows at the picture's width
    std::vector<std::uint32_t> crtWork_;  // the monitor's look before its columns are repeated
};

}  // namespace front::screensaver
