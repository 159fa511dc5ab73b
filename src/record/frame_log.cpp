#include "record/frame_log.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "pc/machine.h"

namespace record {

std::string sha256Hex(const std::uint8_t* bytes, std::size_t size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes, size, digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 15]);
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
    file_ = std::fopen(path.c_str(), "w");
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
