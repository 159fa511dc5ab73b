// The frame log of the browser build: every presented frame's picture, as
// the viewer sees it, handed to the page, which hashes it (WebCrypto
// SHA-256) into the line "N FORMATION SHA256" and keeps the lines for a
// test to read.
#pragma once

#include <memory>

#include "host/visible_picture.h"
#include "pc/frontend.h"

namespace web {

class PageFrameLog : public pc::FrameSink {
public:
    PageFrameLog() : image_(std::make_unique<host::RgbImage>()) {}
    void frameShown(const pc::Pc& pc) override;

private:
    std::unique_ptr<host::RgbImage> image_;
};

}  // namespace web
