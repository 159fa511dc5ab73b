// The animated GIF recording (giflib): lossless and looping. The first
// image is the whole screen; every later one holds only the rectangle that
// changed as the viewer sees it, with unchanged pixels transparent, and a
// colour table of its own when it draws colours the file's table lacks
// (see gif_images.h). A frame without a visible change lengthens the image
// before it, so an image is written only when the next one (or the end) is
// known. A run that never shows a frame leaves no GIF: the file there stays.
#pragma once

#include <cstdio>
#include <string>

#include "pc/frontend.h"
#include "record/images/gif_images.h"
#include "record/output_file.h"

struct GifFileType;

namespace record {

class GifRecorder : public pc::FrameSink {
public:
    // Opens the file at once; throws std::runtime_error naming it when it
    // cannot be written.
    GifRecorder(const std::string& path, double framesPerSecond);
    ~GifRecorder() override;

    void frameShown(const pc::Pc& pc) override;
    void finish() override;

private:
    void start();
    void writeImage(const GifImage& image);
    void check(int result);
    static int output(GifFileType* gif, const unsigned char* bytes, int size);

    FileBeingWritten output_;
    std::string path_;  // as messages name it
    std::FILE* file_ = nullptr;
    GifFileType* gif_ = nullptr;
    bool failed_ = false;
    bool discarding_ = false;  // nothing more is written: the recording is given up
    int writeErrno_ = 0;
    GifImages images_;
};

}  // namespace record
