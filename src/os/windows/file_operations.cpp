/*
 * Finds out what a name or a descriptor stands for, and opens, reads, shortens and duplicates
 * files. Names go through wideText to the Windows calls; descriptors reach them through the handle
 * the C library keeps beneath. examineTarget builds on existingAt and readOnly, and both ways to
 * an identity end in identityOfHandle. Failures come back as an errno value, as -1 or null with
 * errno set, or as an empty or shortened result, depending on the call.
 */
#include "os/file_operations.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "os/windows/errors.h"
#include "os/windows/wide_text.h"

namespace os {

namespace {

// The volume's serial number and the file's index on it make the identity, so two hard links to
// one file give equal text. The 64-bit index comes in halves: on volume 7, high 1 and low 5 give
// 4294967296 + 5, hence @7:4294967301. Pipes and consoles have no identity.
std::optional<FileIdentity> identityOfHandle(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information)) return std::nullopt;
    const unsigned long long index = (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return FileIdentity{"@" + std::to_string(information.dwVolumeSerialNumber) + ":" + std::to_string(index), !folder};
}

// A file marked read-only: Windows lets no one write or replace it. Its
// mark is looked at rather than left to the opening, which Wine run as root
// lets through.
bool readOnly(const std::string& name)
{
    const DWORD attributes = GetFileAttributesW(wideText(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace

Existing existingAt(const std::string& name)
{
    const DWORD attributes = GetFileAttributesW(wideText(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A device (NUL, CON) has no attributes of a file, but is there.
        HANDLE device = CreateFileW(wideText(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (device == INVALID_HANDLE_VALUE) return Existing::None;
        CloseHandle(device);
        return Existing::Other;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Existing::Folder : Existing::RegularFile;
}

int examineTarget(const std::string& name, Existing& existing)
{
    existing = existingAt(name);
    if (existing == Existing::None || existing == Existing::Folder) return 0;
    // existing is already set here, so with EACCES the caller still learns what is there.
    if (readOnly(name)) return EACCES;
    // An opening that changes nothing, made to see whether writing is allowed: readOnly sees
    // neither access rights nor another program's lock.
    HANDLE file = CreateFileW(wideText(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return errnoOf(GetLastError());
    if (GetFileType(file) != FILE_TYPE_DISK) existing = Existing::Other;
    CloseHandle(file);
    return 0;
}

std::optional<FileIdentity> identityOf(const std::string& name)
{
    // No access asked: only the file's information. Folders need backup semantics to be opened at all.
    HANDLE file = CreateFileW(wideText(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<FileIdentity> identity = identityOfHandle(file);
    CloseHandle(file);
    return identity;
}

std::optional<FileIdentity> identityOfStandardOutput()
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!out || out == INVALID_HANDLE_VALUE) return std::nullopt;
    return identityOfHandle(out);
}

int readSmallFile(const std::string& name, std::size_t limit, std::string& text, bool& regular)
{
    regular = false;
    text.clear();
    const DWORD attributes = GetFileAttributesW(wideText(name).c_str());
    // Said here because opening a folder without backup semantics fails with access denied, which
    // would be reported as EACCES.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return EISDIR;
    HANDLE file = CreateFileW(wideText(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return errnoOf(GetLastError());
    // Only a file on a disk is read: a pipe or a device could hold the start.
    regular = GetFileType(file) == FILE_TYPE_DISK;
    int error = 0;
    // One byte more than the limit shows a file that is too long: with limit 100, a text of 101
    // bytes means there was more than allowed, while 100 or fewer is the whole file.
    text.resize(limit + 1);
    std::size_t got = 0;
    while (regular && got < text.size()) {
        DWORD read = 0;
        if (!ReadFile(file, text.data() + got, static_cast<DWORD>(text.size() - got), &read, nullptr)) {
            error = errnoOf(GetLastError());
            break;
        }
        if (read == 0) break;
        got += read;
    }
    CloseHandle(file);
    // Cut to what was read: empty with error 0 for a pipe or a device, so the caller must look at
    // regular too.
    text.resize(got);
    return error;
}

int openToWrite(const std::string& name)
{
    if (readOnly(name)) {
        errno = EACCES;
        return -1;
    }
    return _wopen(wideText(name).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int closeDescriptor(int descriptor) { return _close(descriptor) == 0 ? 0 : errno; }

// Cuts at the descriptor's current place, which has to be the end of what was written: at 500 with
// count 20 the file becomes 480 bytes long. Pipes and consoles, which cannot be cut, are left
// alone, as is a file whose place is smaller than count.
void dropLastBytes(int descriptor, std::size_t count)
{
    HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (file == INVALID_HANDLE_VALUE || GetFileType(file) != FILE_TYPE_DISK) return;
    const long long end = _lseeki64(descriptor, 0, SEEK_CUR);
    if (end >= static_cast<long long>(count)) (void)_chsize_s(descriptor, end - static_cast<long long>(count));
}

std::FILE* openForWriting(const std::string& name)
{
    // "N": not inherited by children (ffmpeg), as POSIX's close-on-exec.
    return _wfopen(wideText(name).c_str(), L"wbN");
}

// The stream gets a duplicate of the descriptor, so fclose on it leaves the caller's own open;
// both share one place in the file.
std::FILE* secondStream(int descriptor)
{
    const int second = _dup(descriptor);
    std::FILE* file = second < 0 ? nullptr : _fdopen(second, "wb");
    if (!file && second >= 0) {
        // _close may change errno, and the caller needs the one from _fdopen.
        const int error = errno;
        _close(second);
        errno = error;
    }
    return file;
}

std::FILE* standardOutputStream()
{
    std::FILE* file = secondStream(_fileno(stdout));
    if (file) _setmode(_fileno(file), _O_BINARY);
    return file;
}

// The file systems Windows writes (NTFS, FAT, exFAT) take names of at most
// 255 UTF-16 units.
int nameFitsFolder(const std::string& name)
{
    constexpr std::size_t LONGEST_NAME = 255;
    const std::size_t start = name.find_last_of("/\\");
    // Only the last part counts, and in UTF-16 units, not bytes: out/a.txt is measured as a.txt, 5
    // units.
    const std::wstring own = wideText(name.substr(start == std::string::npos ? 0 : start + 1));
    return own.size() > LONGEST_NAME ? ENAMETOOLONG : 0;
}

std::size_t readFromStart(int descriptor, void* bytes, std::size_t count)
{
    HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (file == INVALID_HANDLE_VALUE) return 0;
    // A read at an offset moves the handle's place: it is put back after.
    LARGE_INTEGER here{}, none{};
    SetFilePointerEx(file, none, &here, FILE_CURRENT);
    std::size_t got = 0;
    while (got < count) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(got);
        DWORD read = 0;
        // At the end of the file a read with an OVERLAPPED fails rather than giving 0 bytes, so
        // end and error look alike: the returned count alone tells how many bytes are valid.
        if (!ReadFile(file, static_cast<char*>(bytes) + got, static_cast<DWORD>(count - got), &read, &at) || read == 0) break;
        got += read;
    }
    SetFilePointerEx(file, here, nullptr, FILE_BEGIN);
    return got;
}

}  // namespace os
