// A stand-in for the Screen Saver Settings dialog's preview box: a window of
// its own, into which it starts the screensaver with /p HWND, then checks
// that the screensaver drew a child window fitted to the box, and that the
// screensaver ends once the box is destroyed.
// Usage: preview_parent SCR FRAME_LOG   (prints what it found; exit code 0 when all held)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int BOX_WIDTH = 152, BOX_HEIGHT = 112;  // the dialog's preview box

void pumpFor(DWORD milliseconds)
{
    const DWORD until = GetTickCount() + milliseconds;
    while (GetTickCount() < until) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

std::wstring wide(const char* text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), size);
    result.pop_back();
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview_parent SCR FRAME_LOG\n");
        return 2;
    }
    WNDCLASSW kind{};
    kind.lpfnWndProc = DefWindowProcW;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = L"PreviewBox";
    RegisterClassW(&kind);
    RECT frame{0, 0, BOX_WIDTH, BOX_HEIGHT};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND box = CreateWindowW(L"PreviewBox", L"Preview box", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, frame.right - frame.left,
                             frame.bottom - frame.top, nullptr, nullptr, kind.hInstance, nullptr);
    if (!box) return 1;
    pumpFor(300);

    const std::wstring handle = std::to_wstring(reinterpret_cast<std::uintptr_t>(box));
    std::wstring command = L"\"" + wide(argv[1]) + L"\" /p " + handle + L" --frame-log \"" + wide(argv[2]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        std::printf("FAIL: cannot start the screensaver (error %lu)\n", GetLastError());
        return 1;
    }
    int failures = 0;
    HWND child = nullptr;
    for (int tries = 0; tries < 100 && !child; ++tries) {
        pumpFor(100);
        child = FindWindowExW(box, nullptr, L"VerluheScreensaver", nullptr);
    }
    if (!child) {
        std::printf("FAIL: the screensaver made no child window in the box\n");
        ++failures;
    } else {
        RECT inside{};
        GetClientRect(child, &inside);
        std::printf("child window %ld x %ld\n", inside.right - inside.left, inside.bottom - inside.top);
        if (inside.right - inside.left != BOX_WIDTH || inside.bottom - inside.top != BOX_HEIGHT) {
            std::printf("FAIL: the child window is not fitted to the %d x %d box\n", BOX_WIDTH, BOX_HEIGHT);
            ++failures;
        }
    }
    pumpFor(1000);
    DestroyWindow(box);
    DWORD exitCode = 0;
    // The screensaver ends on its own once its box is gone.
    for (int tries = 0; tries < 200 && WaitForSingleObject(started.hProcess, 0) == WAIT_TIMEOUT; ++tries) pumpFor(50);
    if (WaitForSingleObject(started.hProcess, 0) == WAIT_TIMEOUT) {
        std::printf("FAIL: the screensaver still runs 10 s after its box was destroyed\n");
        TerminateProcess(started.hProcess, 1);
        ++failures;
    } else {
        GetExitCodeProcess(started.hProcess, &exitCode);
        std::printf("screensaver ended with exit code %lu\n", exitCode);
        if (exitCode != 0) ++failures;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return failures == 0 ? 0 : 1;
}
