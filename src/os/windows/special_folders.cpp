/*
 * Finds the user's folders, asking the shell first and falling back to APPDATA for the settings; a
 * folder that cannot be found is an empty string.
 */
#include "os/special_folders.h"

#include <windows.h>
// windows.h first: the shell's headers use its types.
#include <knownfolders.h>
#include <shlobj.h>

#include "os/windows/wide_text.h"

namespace os {

namespace {

std::string knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) folder = narrowText(path);
    // Freed after a failure too; a null pointer is accepted.
    CoTaskMemFree(path);
    return folder;
}

std::string environment(const wchar_t* name)
{
    wchar_t value[32768];
    const DWORD length = GetEnvironmentVariableW(name, value, 32768);
    // When the buffer is too small, the length is the size needed and `value` holds no usable
    // text.
    return length == 0 || length >= 32768 ? std::string() : narrowText(std::wstring(value, length));
}

}  // namespace

UserFolders userFolders()
{
    std::string settings = knownFolder(FOLDERID_RoamingAppData);
    if (settings.empty()) settings = environment(L"APPDATA");
    return {knownFolder(FOLDERID_Pictures), settings, environment(L"USERPROFILE")};
}

}  // namespace os
