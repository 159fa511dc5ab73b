#include "record/frame_log.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "os/file_names.h"
#include "os/sha256.h"
#include "pc/machine.h"

namespace record {

std::string sha256Hex(const std::uint8_t* bytes, std::size_t size)
{
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : os::sha256(bytes, size)) {
        text.push_back(hex[byte >> 4]);
        text.push_back(hex[byte & 15]);
    }
    return text;
}

namespace {

std::runtime_error writeError(const std::string& path)
{
    return std::runtime_error("cannot write frame log " + path + ": " + std::strerror(errno));
}

}  // namespace

std::string pictureHash(const pc::Vga& vga)
{
    auto image = std::make_unique<host::RgbImage>();
    host::visibleImage(vga, *image);
    return sha256Hex(image->data(), image->size());
}

FrameLog::FrameLog(const std::string& path) : path_(path), image_(std::make_unique<host::RgbImage>())
{
    if (path == "-") {
        file_ = stdout;
        path_ = "(standard output)";
        return;
    }
    file_ = os::openForWriting(path);
    if (!file_) throw writeError(path);
    ownsFile_ = true;
}

FrameLog::~FrameLog()
{
    if (ownsFile_ && file_) std::fclose(file_);
}

void FrameLog::frameShown(const pc::Pc& pc)
{
    host::visibleImage(pc.vga, *image_);
    const std::string hash = sha256Hex(image_->data(), image_->size());
    if (std::fprintf(file_, "%ld %d %s\n", pc.frameNumber, pc.formation, hash.c_str()) < 0) throw writeError(path_);
}

void FrameLog::finish()
{
    if (!file_) return;
    const bool flushed = std::fflush(file_) == 0;
    if (ownsFile_) {
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed || !closed) throw writeError(path_);
    } else if (!flushed) {
        throw writeError(path_);
    }
}

}  // namespace record
