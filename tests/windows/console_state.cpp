// What a console is set to, as the next program in it finds it: the modes
// of its input and its screen, and its two code pages, on one line.
// Usage: console_state   (in the console to look at; its output may go to a file)
#include <windows.h>

#include <cstdio>

int main()
{
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD inputMode = 0, outputMode = 0;
    if (!GetConsoleMode(input, &inputMode) || !GetConsoleMode(output, &outputMode)) {
        std::fprintf(stderr, "console_state: no console\n");
        return 1;
    }
    std::printf("input mode 0x%lx, output mode 0x%lx, output code page %u, input code page %u\n", inputMode, outputMode,
                GetConsoleOutputCP(), GetConsoleCP());
    return 0;
}
