// The command line as Windows keeps it (GetCommandLineW), split into words
// by the shell's rules (CommandLineToArgvW), and the environment's UTF-16
// values (GetEnvironmentVariableW), each turned into UTF-8.
#include "os/program_text.h"

#include <windows.h>
// windows.h first: the shell's header uses its types.
#include <shellapi.h>

#include "os/windows/wide_text.h"

namespace os {

std::vector<std::string> programArguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) arguments.push_back(narrowText(words[i]));
    LocalFree(words);
    return arguments;
}

std::optional<std::string> environment(const char* name)
{
    const std::wstring wideName = wideText(name);
    // The size with the terminating null first, then the value; it may grow in between.
    std::wstring value(256, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (length < value.size()) {
            value.resize(length);
            return narrowText(value);
        }
        value.resize(length);
    }
}

}  // namespace os
