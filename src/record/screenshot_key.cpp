#include "record/screenshot_key.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "os/special_folders.h"
#include "record/png_writer.h"

namespace record {

namespace {

bool isFolder(const char* path)
{
    std::error_code error;
    return path && *path && std::filesystem::is_directory(path, error);
}

}  // namespace

std::filesystem::path picturesFolder(const char* xdgPicturesDir, const char* home)
{
    if (isFolder(xdgPicturesDir)) return xdgPicturesDir;
    if (home && *home) {
        const std::filesystem::path pictures = std::filesystem::path(home) / "Pictures";
        if (isFolder(pictures.string().c_str())) return pictures;
    }
    return ".";
}

std::filesystem::path keepScreenshot(const pc::Vga& vga, long frame, int scale, const std::filesystem::path& folder, os::NoReplace how)
{
    const auto failed = [&](const std::string& reason) {
        return std::runtime_error("cannot write a screenshot in " + folder.string() + ": " + reason);
    };
    const std::string stem = "verluhe-" + std::to_string(frame);
    const auto name = [&](int attempt) { return folder / (stem + (attempt > 1 ? "-" + std::to_string(attempt) : std::string()) + ".png"); };
    // Written under a name of its own first, then given the first free
    // name: no file is replaced, and no one sees half a picture.
    const std::vector<std::uint8_t> bytes = pngBytes(vga, scale);
    os::NewFile picture;
    int error = picture.create(name(1).string());
    if (error == 0) error = picture.write(bytes.data(), bytes.size());
    if (error != 0) throw failed(std::strerror(error));
    for (int attempt = 1;; ++attempt) {
        error = picture.placeAsNew(name(attempt).string(), how);
        if (error == 0) return name(attempt);
        if (error != EEXIST) throw failed(std::strerror(error));
    }
}

void answerScreenshotKey(const pc::Vga& vga, long frame, int scale)
{
    try {
        const os::UserFolders folders = os::userFolders();
        const std::filesystem::path kept =
            keepScreenshot(vga, frame, scale, picturesFolder(folders.pictures.c_str(), folders.home.c_str()));
        std::fprintf(stderr, "verluhe: frame %ld kept as %s\n", frame, kept.string().c_str());
    } catch (const std::runtime_error& fault) {
        std::fprintf(stderr, "verluhe: %s\n", fault.what());
    }
}

}  // namespace record
