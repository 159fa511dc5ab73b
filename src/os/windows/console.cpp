#include "os/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <initializer_list>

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

}  // namespace

void prepareStandardStreams()
{
    useTheParentsConsole();
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    for (const DWORD stream : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        HANDLE handle = GetStdHandle(stream);
        DWORD mode = 0;
        if (handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode))
            SetConsoleMode(handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

}  // namespace os
