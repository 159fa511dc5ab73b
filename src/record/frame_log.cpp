/*
 * Turns each presented frame into one line of text ending in a picture hash and writes it straight
 * to a descriptor. checkFrameLog tries the target without opening a log; the FrameLog constructor
 * opens it, frameShown adds the lines, and finish closes it and reports a failed close. A negative
 * descriptor_ marks a log that is over, and frameShown, stop and finish all leave it alone.
 */
#include "record/frame_log.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "os/file_operations.h"
#include "os/sha256.h"
#include "os/write_all.h"
#include "pc/machine.h"
#include "record/output_file.h"

namespace record {

namespace {

const char* const WHAT = "frame log";

}  // namespace

std::string sha256Hex(const std::uint8_t* bytes, std::size_t size)
{
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : os::sha256(bytes, size)) {
        // The high four bits come first, so the byte 0x3A becomes "3a" and the 32 bytes of a hash
        // give 64 characters.
        text.push_back(hex[byte >> 4]);
        text.push_back(hex[byte & 15]);
    }
    return text;
}

std::string pictureHash(const pc::Vga& vga)
{
    auto image = std::make_unique<host::RgbImage>();
    host::visibleImage(vga, *image);
    return sha256Hex(image->data(), image->size());
}

void checkFrameLog(const std::string& path)
{
    if (path == "-") return;
    // A pipe or a device is opened when the log begins, and may wait for its reader there.
    if (os::existingAt(path) == os::Existing::Other) return;
    os::Existing existing = os::Existing::None;
    if (const int refused = os::examineTarget(path, existing)) throw writeError(WHAT, path, refused);
    if (existing == os::Existing::Folder) throw writeError(WHAT, path, EISDIR);
    if (existing == os::Existing::None) checkWritable(path, WHAT);
}

FrameLog::FrameLog(const std::string& path) : path_(path), image_(std::make_unique<host::RgbImage>())
{
    if (path == "-") {
        // Standard output is only borrowed: ownsFile_ stays false, so neither finish, stop nor the
        // destructor closes it.
        descriptor_ = fileno(stdout);
        path_ = "(standard output)";
        return;
    }
    descriptor_ = os::openToWrite(path);
    if (descriptor_ < 0) throw writeError(WHAT, path_, errno);
    ownsFile_ = true;
}

FrameLog::~FrameLog()
{
    if (ownsFile_ && descriptor_ >= 0) os::closeDescriptor(descriptor_);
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
    if (os::writeAll(descriptor_, line.data(), line.size(), written)) return;
    // Saved before the clean-up below, whose own system calls may change errno.
    const int error = errno;
    if (written > 0) os::dropLastBytes(descriptor_, written);
    stop();
    throw writeError(WHAT, path_, error);
}

void FrameLog::stop() noexcept
{
    if (ownsFile_ && descriptor_ >= 0) os::closeDescriptor(descriptor_);
    descriptor_ = -1;
}

void FrameLog::finish()
{
    if (descriptor_ < 0 || !ownsFile_) return;
    const int error = os::closeDescriptor(descriptor_);
    // Cleared before the throw, so that the destructor does not close the same descriptor again.
    descriptor_ = -1;
    if (error != 0) throw writeError(WHAT, path_, error);
}

}  // namespace record
