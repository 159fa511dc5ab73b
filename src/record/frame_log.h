// The frame log: one line "N FORMATION SHA256" per presented frame, the hash
// taken over the picture the viewer sees. Each line is written whole as its
// frame is shown; when the output fails (a full disk), the log ends after
// its last whole line and is written no more.
#pragma once

#include <memory>
#include <string>

#include "host/visible_picture.h"
#include "pc/frontend.h"

namespace record {

// Lower-case hex SHA-256 of any bytes.
std::string sha256Hex(const std::uint8_t* bytes, std::size_t size);

// Lower-case hex SHA-256 of the picture as the viewer sees it now.
std::string pictureHash(const pc::Vga& vga);

// Throws std::runtime_error naming the file, as FrameLog would, when the
// log cannot be written, without opening (and so emptying) a file there: a
// regular file is tried for writing, a new one's folder for a new file.
void checkFrameLog(const std::string& path);

class FrameLog : public pc::FrameSink {
public:
    // "-" writes to standard output. Throws std::runtime_error naming the
    // file when it cannot be opened, and when a line cannot be written.
    explicit FrameLog(const std::string& path);
    ~FrameLog() override;

    void frameShown(const pc::Pc& pc) override;
    void finish() override;

private:
    void stop() noexcept;

    std::string path_;
    int descriptor_ = -1;
    bool ownsFile_ = false;
    std::unique_ptr<host::RgbImage> image_;
};

}  // namespace record
