/*
 * Win32 messages only set flags in this object, and takeMessages turns them into a Quit for the
 * machine. Each shown frame takes messages, is drawn, waits for its time and takes messages again.
 * Drawing fits the layout and a GDI bitmap to the window, scales the machine's picture straight
 * into the bitmap's memory and copies that to the window. A null window_ is the shared sign that
 * there is nothing left to draw into or destroy.
 */
#include "front/screensaver/windows/screensaver_frontend.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "front/frontends.h"
#include "pc/machine.h"

namespace front::screensaver {

namespace {

const wchar_t* const WINDOW_CLASS = L"VerluheScreensaver";
// How far the mouse must move, in pixels, before it ends the screensaver:
// a nudge of the desk is no wish to stop.
constexpr int REAL_MOVE = 4;
// Longest sleep while waiting for input, so the preview box is looked at again even when no
// message comes.
constexpr DWORD WAIT_SLICE_MS = 50;

// Call this right after the failed call, since another Win32 call may replace the error number.
std::string windowsError(const char* what) { return std::string(what) + " (Windows error " + std::to_string(GetLastError()) + ")"; }

}  // namespace

ScreensaverFrontend::ScreensaverFrontend(const FrontendSettings& settings, host::HostControls& controls)
    : settings_(settings), controls_(controls), pacer_(settings.pace.framesPerSecond), fullScreen_(settings.targetWindow == 0)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = windowProcedure;
    kind.hInstance = instance;
    kind.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    kind.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    kind.lpszClassName = WINDOW_CLASS;
    // The class is not unregistered here, so a second front-end in the same process finds it
    // registered and uses it.
    if (!RegisterClassExW(&kind) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error(windowsError("cannot open the screensaver's window"));

    if (fullScreen_) {
        // The virtual screen's origin is negative when a monitor lies left of or above the primary
        // one, so (0, 0) would not do.
        const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WINDOW_CLASS, L"Verluhe 1995", WS_POPUP | WS_VISIBLE, x, y, width,
                                  height, nullptr, nullptr, instance, this);
    } else {
        parent_ = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(settings.targetWindow));
        if (!IsWindow(parent_))
            throw std::runtime_error("cannot draw into window " + std::to_string(settings.targetWindow) + ": there is no such window");
        RECT box{};
        GetClientRect(parent_, &box);
        // Being disabled, the child leaves mouse and keyboard input to the dialog around it.
        window_ = CreateWindowExW(0, WINDOW_CLASS, L"Verluhe 1995", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, box.right - box.left,
                                  box.bottom - box.top, parent_, nullptr, instance, this);
    }
    if (!window_) throw std::runtime_error(windowsError("cannot open the screensaver's window"));
    if (fullScreen_) {
        SetForegroundWindow(window_);
        // ShowCursor keeps a count, so this one hide needs exactly one show; cursorHidden_
        // remembers that it is owed.
        ShowCursor(FALSE);
        cursorHidden_ = true;
    }
    frame_.assign(pc::DISPLAY_BYTES, 0);
}

ScreensaverFrontend::~ScreensaverFrontend() { close(); }

// The object's address travels through CreateWindowExW's last argument and is stored with the
// window at WM_NCCREATE. Messages sent while the window is being created still find window_ null
// and get the default handling, as do those sent while close destroys it.
LRESULT CALLBACK ScreensaverFrontend::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<ScreensaverFrontend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->window_ == window) return self->handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT ScreensaverFrontend::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_XBUTTONDOWN:
        if (fullScreen_) ended_ = true;
        return 0;
    case WM_MOUSEMOVE:
        if (fullScreen_) {
            // The coordinates are signed 16-bit values: -3 arrives as 65533, and the cast to short
            // makes it -3 again.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // Windows can send a move without the mouse having moved, so the first one only sets
            // the reference point. Later ones are measured from there, not from the one before, so
            // a slow drift adds up. From (100, 100), a move to (102, 102) sums to 4 and is
            // ignored; (103, 102) sums to 5 and ends the show.
            if (!mouseSeen_) {
                mouseSeen_ = true;
                firstMouse_ = at;
            } else if (std::abs(at.x - firstMouse_.x) + std::abs(at.y - firstMouse_.y) > REAL_MOVE) {
                ended_ = true;
            }
        }
        return 0;
    case WM_SETCURSOR:
        if (fullScreen_) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    // The default handling would destroy the window at once; here it stays until close.
    case WM_CLOSE: ended_ = true; return 0;
    case WM_DESTROY:
        // The preview box went away, and its children with it.
        window_ = nullptr;
        ended_ = true;
        return 0;
    // Reports the background as erased, because draw paints the bars and the picture itself and an
    // erase in between would flicker.
    case WM_ERASEBKGND: return 1;
    default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void ScreensaverFrontend::takeMessages(pc::Pc& pc)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Asked directly as well, besides the child's own WM_DESTROY. Since ended_ is never reset,
    // each later call delivers Quit again.
    if (parent_ && !IsWindow(parent_)) ended_ = true;
    // Ended as a person who is done with the show: exit code 0, nothing more drawn.
    if (ended_) host::deliver(pc, controls_, host::HostCommand::Quit);
}

void ScreensaverFrontend::modeChanged(pc::Pc& pc)
{
    if (window_) draw(pc.vga);
}

// Messages come first so that draw knows of a destroyed window, and again after the wait so that
// input during it acts without a further frame's delay.
void ScreensaverFrontend::frameShown(pc::Pc& pc)
{
    takeMessages(pc);
    draw(pc.vga);
    pacer_.waitForNextFrame(pc.keyboard.breakRequested);
    takeMessages(pc);
}

void ScreensaverFrontend::pollInput(pc::Pc& pc) { takeMessages(pc); }

bool ScreensaverFrontend::waitForInput(pc::Pc& pc)
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, WAIT_SLICE_MS, QS_ALLINPUT);
    takeMessages(pc);
    return true;
}

void ScreensaverFrontend::programEnded(pc::Pc& pc, int exitCode)
{
    close();
    // A screensaver shows no text, and its end is no news to anyone.
    (void)exitCode;
    pc.stopMessage.clear();
}

void ScreensaverFrontend::fitToWindow()
{
    RECT client{};
    GetClientRect(window_, &client);
    const look::Size output{client.right - client.left, client.bottom - client.top};
    // Without a bitmap the layout is worked out again on each call, so a window that had no area
    // recovers once it gets one.
    if (output == output_ && picture_) return;
    output_ = output;
    layout_ = look::layoutPicture(output, settings_.integerScale, settings_.noAspect);
    // Just one of crt_ and scale_ is filled, and draw chooses between them by the same setting.
    if (settings_.crt) {
        crt_ = look::pictureMaker(layout_, true);
    } else {
        scale_.texture = {layout_.picture.width, layout_.picture.height};
        scale_.columns = look::linearTaps(pc::SCREEN_WIDTH, layout_.prescaleX, layout_.picture.width);
        scale_.rows = look::linearTaps(pc::SCREEN_HEIGHT, layout_.prescaleY, layout_.picture.height);
    }
    if (picture_) DeleteObject(picture_);
    picture_ = nullptr;
    pixels_ = nullptr;
    // With pixels_ left null, draw paints the whole window black.
    if (layout_.picture.width <= 0 || layout_.picture.height <= 0) return;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = layout_.picture.width;
    format.bmiHeader.biHeight = -layout_.picture.height;  // top-down rows
    format.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, so draw can count on rows exactly width * 4 bytes apart.
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    picture_ = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!picture_) throw std::runtime_error(windowsError("cannot draw the screensaver's picture"));
    // This memory belongs to picture_ and goes with it.
    pixels_ = static_cast<std::uint32_t*>(bits);
    if (!pictureDc_) pictureDc_ = CreateCompatibleDC(nullptr);
    SelectObject(pictureDc_, picture_);
}

void ScreensaverFrontend::draw(const pc::Vga& vga)
{
    if (!window_) return;
    fitToWindow();
    HDC screen = GetDC(window_);
    if (!screen) return;
    const bool showingPicture = vga.mode == pc::MODE_GRAPHICS && pixels_;
    const look::Rect whole{0, 0, output_.width, output_.height};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (const look::Rect& bar : showingPicture ? look::letterboxBars(output_, layout_.picture) : std::vector<look::Rect>{whole}) {
        const RECT area{bar.x, bar.y, bar.x + bar.width, bar.y + bar.height};
        FillRect(screen, &area, black);
    }
    if (showingPicture) {
        look::convertPalette(vga.dac, colours_);
        look::convertFrame(vga.displayMemory, colours_, frame_.data(), pc::SCREEN_WIDTH * 4);
        const int width = layout_.picture.width;
        if (settings_.crt) {
            // The look is made at the texture's width, whose columns the picture repeats.
            const look::Size texture = crt_.plan.texture;
            crtWork_.resize(static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height));
            look::makePicture(crt_, frame_.data(), crtWork_.data(), texture.width * 4);
            // Rows are copied one to one and only columns repeat: a texture 640 wide in a picture
            // 1280 wide gives 2, so each pixel is written twice. The picture's width must be a
            // whole multiple of the texture's, or the rows would not be filled.
            const int multiple = width / texture.width;
            for (int y = 0; y < texture.height; ++y) {
                const std::uint32_t* line = crtWork_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width);
                std::uint32_t* row = pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
                for (int x = 0; x < texture.width; ++x) {
                    for (int k = 0; k < multiple; ++k) *row++ = line[x];
                }
            }
        } else {
            // Columns are blended first, while there are only 200 rows: a picture 1280 wide needs
            // 256,000 pixels here, whatever its height.
            widened_.resize(static_cast<std::size_t>(width) * pc::SCREEN_HEIGHT);
            look::blendColumns(scale_, frame_.data(), pc::SCREEN_HEIGHT, widened_.data(), width * 4);
            look::blendRows(scale_, widened_.data(), pixels_, width * 4);
        }
        GdiFlush();
        BitBlt(screen, layout_.picture.x, layout_.picture.y, width, layout_.picture.height, pictureDc_, 0, 0, SRCCOPY);
    }
    ReleaseDC(window_, screen);
}

// Runs from programEnded and again from the destructor; each handle is cleared once released, so a
// second call does nothing.
void ScreensaverFrontend::close()
{
    if (window_) {
        HWND window = window_;
        // Cleared first because DestroyWindow sends WM_DESTROY before it returns, and handle would
        // take that for the preview box going away.
        window_ = nullptr;
        DestroyWindow(window);
    }
    // The DC goes before the bitmap, which should not be deleted while selected into it.
    if (pictureDc_) DeleteDC(pictureDc_);
    pictureDc_ = nullptr;
    if (picture_) DeleteObject(picture_);
    picture_ = nullptr;
    if (cursorHidden_) ShowCursor(TRUE);
    cursorHidden_ = false;
}

}  // namespace front::screensaver

namespace front {

// On Windows, --root is the whole virtual screen and --window-id a window to play in as its child.
std::unique_ptr<pc::Frontend> makeScreensaverFrontend(const FrontendSettings& settings, host::HostControls& controls)
{
    return std::make_unique<screensaver::ScreensaverFrontend>(settings, controls);
}

}  // namespace front
