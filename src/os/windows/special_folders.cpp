/*
 * Asks Windows for the user's folders and for the program's own, and hands the paths on as UTF-8;
 * a lookup that fails gives an empty string instead of an error.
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
    // Needed after a failed call too; a null pointer does nothing here.
    CoTaskMemFree(path);
    return folder;
}

std::string environment(const wchar_t* name)
{
    wchar_t value[32768];
    const DWORD length = GetEnvironmentVariableW(name, value, 32768);
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed, so nothing usable was copied.
    return length == 0 || length >= 32768 ? std::string() : narrowText(std::wstring(value, length));
}

}  // namespace

UserFolders userFolders()
{
    std::string settings = knownFolder(FOLDERID_RoamingAppData);
    if (settings.empty()) settings = environment(L"APPDATA");
    return {knownFolder(FOLDERID_Pictures), settings, environment(L"USERPROFILE")};
}

std::string portableFolder()
{
    std::wstring program(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    // A path cut short returns the full buffer size, hence the test for equality.
    if (length == 0 || length >= program.size()) return {};
    program.resize(length);
    const std::size_t slash = program.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    const std::wstring folder = program.substr(0, slash);
    const DWORD marker = GetFileAttributesW((folder + L"\\portable").c_str());
    // Only a file named portable counts as the marker, not a directory.
    if (marker == INVALID_FILE_ATTRIBUTES || (marker & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return narrowText(folder);
}

}  // namespace os
