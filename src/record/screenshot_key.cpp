#include "record/screenshot_key.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "os/file_names.h"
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

std::filesystem::path keepScreenshot(const pc::Vga& vga, long frame, int scale, const std::filesystem::path& folder)
{
    // Written under a name of its own first, then linked to the first free
    // name: a link never replaces a file, and no one sees half a picture.
    const std::filesystem::path unfinished =
        folder / (".verluhe-" + std::to_string(os::processNumber()) + "-" + std::to_string(frame) + ".png");
    try {
        writePng(unfinished.string(), vga, scale);
    } catch (const std::runtime_error& fault) {
        std::error_code ignored;
        std::filesystem::remove(unfinished, ignored);
        const std::string reason = fault.what();  // "cannot write PNG NAME: REASON"
        throw std::runtime_error("cannot write a screenshot in " + folder.string() + reason.substr(reason.rfind(": ")));
    }
    const std::string stem = "verluhe-" + std::to_string(frame);
    for (int attempt = 1;; ++attempt) {
        const std::filesystem::path name = folder / (stem + (attempt > 1 ? "-" + std::to_string(attempt) : std::string()) + ".png");
        const int error = os::linkAsNew(unfinished.string(), name.string());
        if (error == 0) {
            os::removeFile(unfinished.string());
            return name;
        }
        if (error != EEXIST) {
            os::removeFile(unfinished.string());
            throw std::runtime_error("cannot write a screenshot in " + folder.string() + ": " + std::strerror(error));
        }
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
