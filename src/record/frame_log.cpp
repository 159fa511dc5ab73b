#include "record/frame_log.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "host/write_all.h"
#include "pc/machine.h"
#include "record/output_file.h"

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

std::string pictureHash(const pc::Vga& vga)
{
    auto image = std::make_unique<host::RgbImage>();
    host::visibleImage(vga, *image);
    return sha256Hex(image->data(), image->size());
}

FrameLog::FrameLog(const std::string& path) : path_(path), image_(std::make_unique<host::RgbImage>())
{
    if (path == "-") {
        descriptor_ = STDOUT_FILENO;
        path_ = "(standard output)";
        return;
    }
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor_ < 0) throw writeError("frame log", path_, errno);
    ownsFile_ = true;
}

FrameLog::~FrameLog()
{
    if (ownsFile_ && descriptor_ >= 0) ::close(descriptor_);
}

void FrameLog::frameShown(const pc::Pc& pc)
{
    if (descriptor_ < 0) return;
    host::visibleImage(pc.vga, *image_);
    const std::string line =
        std::to_string(pc.frameNumber) + " " + std::to_string(pc.formation) + " " + sha256Hex(image_->data(), image_->size()) + "\n";
    // Written line by line, each as a whole: a log that an output cut short
    // ends after its last whole line, never in half of one.
    std::size_t written = 0;
    if (host::writeAll(descriptor_, line.data(), line.size(), written)) return;
    const int error = errno;
    struct stat status {};
    if (written > 0 && ::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode)) {
        const off_t end = ::lseek(descriptor_, 0, SEEK_CUR);
        if (end >= static_cast<off_t>(written)) (void)::ftruncate(descriptor_, end - static_cast<off_t>(written));
    }
    stop();
    throw writeError("frame log", path_, error);
}

void FrameLog::stop() noexcept
{
    if (ownsFile_ && descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

void FrameLog::finish()
{
    if (descriptor_ < 0 || !ownsFile_) return;
    const bool closed = ::close(descriptor_) == 0;
    descriptor_ = -1;
    if (!closed) throw writeError("frame log", path_, errno);
}

}  // namespace record
