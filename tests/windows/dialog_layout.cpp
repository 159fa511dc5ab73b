// Looks at a dialog another program shows, as a user would see it laid
// out: every control inside the dialog, no two overlapping, and no text
// cut off at its control's edge (no ink in its last column or row, read
// back from the screen). Prints the dialog's client size and each control
// with its text (an edit field's too);
// exit code 0 when all held, 1 when not, 2 when no such dialog appeared
// within 30 s.
// Usage: dialog_layout TITLE
// The DPI calls of Windows 10, which the programs themselves do without.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Control {
    HWND window;
    RECT place;  // in the dialog's client coordinates
    std::wstring className;
    std::wstring text;
    LONG style;
};

std::wstring wide(const char* text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), size);
    result.pop_back();
    return result;
}

std::string narrow(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), size, nullptr, nullptr);
    result.pop_back();
    return result;
}

BOOL CALLBACK collect(HWND window, LPARAM list)
{
    auto& controls = *reinterpret_cast<std::vector<Control>*>(list);
    if (!IsWindowVisible(window)) return TRUE;
    Control control{window, {}, std::wstring(64, L'\0'), std::wstring(256, L'\0'), GetWindowLongW(window, GWL_STYLE)};
    control.className.resize(static_cast<std::size_t>(GetClassNameW(window, control.className.data(), 64)));
    // Asked of the control itself: GetWindowText gives no edit field's text across processes.
    control.text.resize(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(control.text.data()))));
    GetWindowRect(window, &control.place);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&control.place), 2);
    controls.push_back(control);
    return TRUE;
}

// The dialog's client area as the screen shows it, one 0x00RRGGBB pixel
// each, row by row.
std::vector<std::uint32_t> shownPixels(HWND dialog, const RECT& client)
{
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    const int width = client.right, height = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &format, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Whether a pixel is the ink of text: dark, where the dialog is light.
bool ink(std::uint32_t pixel)
{
    const unsigned red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
    return red + green + blue < 3 * 110;
}

// Whether text is cut off at the control's right or bottom edge: ink in its
// last column or its last row.
bool cutOff(const std::vector<std::uint32_t>& pixels, long width, const RECT& place)
{
    for (long y = place.top; y < place.bottom; ++y) {
        if (ink(pixels[static_cast<std::size_t>(y * width + place.right - 1)])) return true;
    }
    for (long x = place.left; x < place.right; ++x) {
        if (ink(pixels[static_cast<std::size_t>((place.bottom - 1) * width + x)])) return true;
    }
    return false;
}

bool overlap(const RECT& a, const RECT& b) { return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_layout TITLE\n");
        return 2;
    }
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    HWND dialog = nullptr;
    for (int tries = 0; tries < 300 && !dialog; ++tries) {
        dialog = FindWindowW(nullptr, wide(argv[1]).c_str());
        if (!dialog) Sleep(100);
    }
    if (!dialog) {
        std::printf("FAIL: no window '%s'\n", argv[1]);
        return 2;
    }
    Sleep(300);  // laid out and drawn
    RECT client{};
    GetClientRect(dialog, &client);
    std::printf("client %ld x %ld\n", client.right, client.bottom);
    std::vector<Control> controls;
    EnumChildWindows(dialog, collect, reinterpret_cast<LPARAM>(&controls));
    int faults = 0;
    const std::vector<std::uint32_t> pixels = shownPixels(dialog, client);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& control = controls[i];
        const RECT& place = control.place;
        std::printf("%s '%s' at %ld,%ld %ld x %ld\n", narrow(control.className).c_str(), narrow(control.text).c_str(), place.left,
                    place.top, place.right - place.left, place.bottom - place.top);
        if (place.left < 0 || place.top < 0 || place.right > client.right || place.bottom > client.bottom) {
            std::printf("FAIL: '%s' reaches out of the dialog\n", narrow(control.text).c_str());
            ++faults;
            continue;
        }
        // A push button's edges are drawn dark: its text is looked at by its labels' rule only.
        // An edit field's text scrolls: looked at by its labels' rule only.
        const bool edit = control.className == L"Edit";
        const bool pushButton = control.className == L"Button" && (control.style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
        if (!control.text.empty() && !pushButton && !edit && cutOff(pixels, client.right, place)) {
            std::printf("FAIL: '%s' is cut off at its control's edge\n", narrow(control.text).c_str());
            ++faults;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (overlap(place, controls[j].place)) {
                std::printf("FAIL: '%s' overlaps '%s'\n", narrow(control.text).c_str(), narrow(controls[j].text).c_str());
                ++faults;
            }
        }
    }
    return faults == 0 ? 0 : 1;
}
