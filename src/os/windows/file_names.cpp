/*
 * Looks at, creates, links, moves and removes files by name, turning each name into wide text for
 * the Windows call. Calls that report success or failure give 0 or an errno value, which errnoOf
 * makes from GetLastError before another call can change it. followLinks instead falls back to the
 * name it was given.
 */
#include "os/file_names.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "os/windows/wide_text.h"

namespace os {

namespace {

int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED: return ENOSYS;
    default: return EIO;
    }
}

}  // namespace

std::string followLinks(const std::string& name)
{
    const DWORD attributes = GetFileAttributesW(wideText(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return name;
    HANDLE file = CreateFileW(wideText(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return name;
    wchar_t path[32768];
    const DWORD length = GetFinalPathNameByHandleW(file, path, 32768, FILE_NAME_NORMALIZED);
    CloseHandle(file);
    // On success length leaves out the terminating null; a buffer too small gives the size needed
    // with it, so 32768 or more means path was not filled.
    if (length == 0 || length >= 32768) return name;
    std::wstring resolved(path, length);
    if (resolved.rfind(L"\\\\?\\", 0) == 0 && resolved.rfind(L"\\\\?\\UNC\\", 0) != 0) resolved.erase(0, 4);
    return narrowText(resolved);
}

int examineTarget(const std::string& name, Existing& existing)
{
    existing = Existing::None;
    const std::wstring wide = wideText(name);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        existing = Existing::Folder;
        return 0;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) return EACCES;
    // Opened for writing only to learn whether that is allowed: OPEN_EXISTING neither creates nor
    // empties the file.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return errnoOf(GetLastError());
    existing = GetFileType(file) == FILE_TYPE_DISK ? Existing::RegularFile : Existing::Other;
    CloseHandle(file);
    return 0;
}

int createExclusively(const std::string& name)
{
    // CREATE_NEW makes the check and the creation one step, so of two programs only one gets the
    // name; the empty file stays behind.
    HANDLE file = CreateFileW(wideText(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return errnoOf(GetLastError());
    CloseHandle(file);
    return 0;
}

std::FILE* openForWriting(const std::string& name)
{
    // "N": not inherited by children (ffmpeg), as POSIX's close-on-exec.
    return _wfopen(wideText(name).c_str(), L"wbN");
}

int linkAsNew(const std::string& from, const std::string& to)
{
    // CreateHardLinkW takes the new name first, and fails if it exists already.
    if (CreateHardLinkW(wideText(to).c_str(), wideText(from).c_str(), nullptr)) return 0;
    return errnoOf(GetLastError());
}

int replaceWith(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, which errnoOf gives as EXDEV.
    if (MoveFileExW(wideText(from).c_str(), wideText(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return errnoOf(GetLastError());
}

int removeFile(const std::string& name)
{
    if (DeleteFileW(wideText(name).c_str())) return 0;
    const DWORD error = GetLastError();
    // A file already gone counts as removed; a missing folder (ERROR_PATH_NOT_FOUND) still gives
    // ENOENT.
    return error == ERROR_FILE_NOT_FOUND ? 0 : errnoOf(error);
}

long processNumber() { return static_cast<long>(GetCurrentProcessId()); }

}  // namespace os
