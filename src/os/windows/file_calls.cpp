// The calls on files, on Windows: created with CREATE_NEW, flushed to the
// disk (FlushFileBuffers), then moved over the target (MoveFileEx with
// write-through) or linked to a new name (CreateHardLink), which never
// replaces a file.
#include "os/file_calls.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "os/new_file.h"
#include "os/windows/errors.h"
#include "os/windows/wide_text.h"

namespace os {

std::string followUserName(const std::string& name)
{
    const DWORD attributes = GetFileAttributesW(wideText(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return name;
    HANDLE file = CreateFileW(wideText(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return name;
    std::wstring path(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    CloseHandle(file);
    if (length == 0 || length >= path.size()) return name;
    path.resize(length);
    if (path.rfind(L"\\\\?\\", 0) == 0 && path.rfind(L"\\\\?\\UNC\\", 0) != 0) path.erase(0, 4);
    return narrowText(path);
}

namespace {

HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

// Windows keeps a folder that holds an open file from being renamed, so a
// folder is reached by its path: it is still the one the file was made in.
std::wstring wideName(const Folder& folder, const std::string& name) { return wideText(folder.path + name); }

class SystemCalls final : public FileCalls {
public:
    int openFolder(const std::string& path, Folder& folder) override
    {
        folder.path = path;
        folder.descriptor = -1;
        return 0;
    }

    void closeFolder(Folder&) noexcept override {}

    int createNew(const Folder& folder, const std::string& name, int& error) override
    {
        // Shared for writing too: a child (ffmpeg) writes the file by its name.
        HANDLE file =
            CreateFileW(wideName(folder, name).c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = errnoOf(GetLastError());
            return -1;
        }
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
        if (descriptor < 0) {
            error = errno;
            CloseHandle(file);
        }
        return descriptor;
    }

    int copyFile(int from, int to) override
    {
        if (_lseeki64(from, 0, SEEK_SET) < 0) return errno;
        char buffer[65536];
        for (;;) {
            const int got = _read(from, buffer, sizeof buffer);
            if (got < 0) return errno;
            if (got == 0) return 0;
            if (const int error = writeWhole(to, buffer, static_cast<std::size_t>(got))) return error;
        }
    }

    int syncFile(int descriptor) override
    {
        // A file on a system that cannot be flushed is no failure, as fsync's EINVAL.
        if (FlushFileBuffers(handleOf(descriptor)) || GetLastError() == ERROR_INVALID_FUNCTION) return 0;
        return errnoOf(GetLastError());
    }

    // A file's access is its folder's access list, which the new file inherits
    // as the one it replaces did; a read-only file is refused before the start.
    int keepPermissions(const Folder&, const std::string&, int) override { return 0; }

    int renameOver(const Folder& folder, const std::string& from, const std::string& to) override
    {
        const std::wstring target = wideName(folder, to);
        if (MoveFileExW(wideName(folder, from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
        const DWORD error = GetLastError();
        // A folder in the way is one, as rename says.
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return EISDIR;
        return errnoOf(error);
    }

    int linkNew(const Folder& folder, const std::string& existing, const std::string& name) override
    {
        return CreateHardLinkW(wideName(folder, name).c_str(), wideName(folder, existing).c_str(), nullptr) ? 0 : errnoOf(GetLastError());
    }

    // FAT and network drives have no hard links.
    bool noHardLinks(int error) const override { return error == ENOSYS || error == EACCES || error == EIO; }

    void removeName(const Folder& folder, const std::string& name) noexcept override { DeleteFileW(wideName(folder, name).c_str()); }

    // The move's write-through puts the folder's entry on the disk.
    void syncFolder(const Folder&) noexcept override {}
};

}  // namespace

FileCalls& systemFileCalls()
{
    static SystemCalls calls;
    return calls;
}

namespace calls {

std::size_t nameStart(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

unsigned long processId() { return GetCurrentProcessId(); }

}  // namespace calls

}  // namespace os
