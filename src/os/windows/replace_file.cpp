// Files written whole or not at all, on Windows: created with CREATE_NEW,
// flushed to the disk (FlushFileBuffers), then moved over the target
// (MoveFileEx with write-through) or linked to a new name (CreateHardLink),
// which never replaces a file.
#include "os/replace_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>

#include "os/windows/errors.h"
#include "os/windows/wide_text.h"

namespace os {

namespace {

std::atomic<unsigned> temporaryCount{0};
constexpr int TEMPORARY_NAME_TRIES = 100;
constexpr std::size_t KEPT_NAME_LENGTH = 200;

struct SplitName {
    std::string folder;  // "" for the current folder, else ending in a separator
    std::string name;
};

SplitName splitName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

int syncFile(int descriptor)
{
    // A file on a system that cannot be flushed is no failure, as fsync's EINVAL.
    if (FlushFileBuffers(handleOf(descriptor)) || GetLastError() == ERROR_INVALID_FUNCTION) return 0;
    return errnoOf(GetLastError());
}

int writeWhole(int descriptor, const void* bytes, std::size_t size)
{
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        const unsigned part = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
        const int written = _write(descriptor, next, part);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Creates `name` only when no file has it: a descriptor, or -1 with the errno in `error`.
int createNew(const std::string& name, int& error)
{
    // Shared for writing too: a child (ffmpeg) writes the file by its name.
    HANDLE file = CreateFileW(wideText(name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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

int copyFile(int from, int to)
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

}  // namespace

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

NewFile::~NewFile() { remove(); }

int NewFile::create(const std::string& target)
{
    remove();
    const SplitName split = splitName(target);
    const std::string prefix =
        split.folder + "." + split.name.substr(0, KEPT_NAME_LENGTH) + ".verluhe-" + std::to_string(GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
        const std::string candidate = prefix + std::to_string(temporaryCount++);
        int error = 0;
        const int descriptor = createNew(candidate, error);
        if (descriptor >= 0) {
            path_ = candidate;
            descriptor_ = descriptor;
            return 0;
        }
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

int NewFile::write(const void* bytes, std::size_t size)
{
    if (descriptor_ < 0) return EBADF;
    return writeWhole(descriptor_, bytes, size);
}

int NewFile::closeSynced()
{
    int error = syncFile(descriptor_);
    if (_close(descriptor_) != 0 && error == 0) error = errno;
    descriptor_ = -1;
    return error;
}

int NewFile::replace(const std::string& target)
{
    if (descriptor_ < 0) return EBADF;
    if (const int error = closeSynced()) {
        remove();
        return error;
    }
    if (!MoveFileExW(wideText(path_).c_str(), wideText(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        remove();
        // A folder in the way is one, as rename says.
        const DWORD attributes = GetFileAttributesW(wideText(target).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return EISDIR;
        return errnoOf(error);
    }
    path_.clear();
    return 0;
}

int NewFile::placeAsNew(const std::string& name, NoReplace how)
{
    if (descriptor_ < 0) return EBADF;
    if (const int error = syncFile(descriptor_)) {
        remove();
        return error;
    }
    if (how == NoReplace::ByLink) {
        if (CreateHardLinkW(wideText(name).c_str(), wideText(path_).c_str(), nullptr)) {
            remove();
            return 0;
        }
        const int error = errnoOf(GetLastError());
        if (error == EEXIST) return EEXIST;
        // FAT and network drives have no hard links: the copy below.
        if (error != ENOSYS && error != EACCES && error != EIO) {
            remove();
            return error;
        }
    }
    int error = 0;
    const int made = createNew(name, error);
    if (made < 0) {
        if (error != EEXIST) remove();
        return error;
    }
    error = copyFile(descriptor_, made);
    if (error == 0) error = syncFile(made);
    if (_close(made) != 0 && error == 0) error = errno;
    if (error != 0) DeleteFileW(wideText(name).c_str());  // half a copy is no file of the user's
    remove();
    return error;
}

void NewFile::remove() noexcept
{
    if (descriptor_ >= 0) _close(descriptor_);
    descriptor_ = -1;
    if (!path_.empty()) DeleteFileW(wideText(path_).c_str());
    path_.clear();
}

}  // namespace os
