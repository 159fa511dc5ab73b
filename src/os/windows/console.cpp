#include "os/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace os {

namespace {

bool usable(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }

// A window program has no console of its own: started from one, it writes
// its closing lines there, unless its output goes to a file or a pipe.
void useTheParentsConsole()
{
    if (usable(GetStdHandle(STD_OUTPUT_HANDLE)) && usable(GetStdHandle(STD_ERROR_HANDLE))) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer or the Start menu
    if (!usable(GetStdHandle(STD_OUTPUT_HANDLE))) (void)std::freopen("CONOUT$", "w", stdout);
    if (!usable(GetStdHandle(STD_ERROR_HANDLE))) (void)std::freopen("CONOUT$", "w", stderr);
}

// The console as the program found it: it is the shell's, too, once the
// program has ended.
struct FoundConsole {
    HANDLE streams[2] = {nullptr, nullptr};
    DWORD modes[2] = {0, 0};
    UINT codePage = 0;
};
FoundConsole found;

void giveTheConsoleBack()
{
    // What is written so far is shown in the code page it was written for.
    std::fflush(stdout);
    std::fflush(stderr);
    for (int i = 1; i >= 0; --i)
        if (found.streams[i]) SetConsoleMode(found.streams[i], found.modes[i]);
    SetConsoleOutputCP(found.codePage);
}

}  // namespace

void prepareStandardStreams()
{
    useTheParentsConsole();
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Everything noted before anything is set: both streams may show one screen.
    const DWORD streams[2] = {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int i = 0; i < 2; ++i) {
        HANDLE handle = GetStdHandle(streams[i]);
        if (usable(handle) && GetConsoleMode(handle, &found.modes[i])) found.streams[i] = handle;
    }
    if (!found.streams[0] && !found.streams[1]) return;
    found.codePage = GetConsoleOutputCP();
    std::atexit(giveTheConsoleBack);
    for (int i = 0; i < 2; ++i)
        if (found.streams[i])
            SetConsoleMode(found.streams[i], found.modes[i] | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    SetConsoleOutputCP(CP_UTF8);
    // Written to a console in whole blocks: a C library that hands it a
    // character at a time (Wine's does) cuts the escape sequences of the
    // closing text's colours, which the console then shows as text.
    if (found.streams[0]) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
}

bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

}  // namespace os
