// The video recording: the ffmpeg program, started with an argument vector
// (never a shell), fed raw 8-bit RGB frames of 320 x 200 through a pipe. It
// scales them by whole multiples, 5 wide and 6 tall, to a crisp 4:3
// 1600 x 1200 picture and encodes H.264 in yuv420p (.mp4), VP9 (.webm) or
// lossless FFV1 (.mkv, for archiving exact frames), at the run's pace.
// ffmpeg runs in its own process group, so a Ctrl-C at the terminal reaches
// only this program, which then closes the video properly. The signal that
// ends the run lets ffmpeg finish the video, for as long as a stall may
// last; a further signal hurries it: ffmpeg is then ended and the video is
// not made. An ffmpeg that takes nothing for a while (ten seconds unless
// told), or takes longer than that to finish once a signal has ended the
// run, is ended rather than waited for.
// An ffmpeg that ends well is still checked: the file must start as its
// container does, or the run fails and the old file stays.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "os/child_with_pipe.h"
#include "pc/frontend.h"
#include "record/output_file.h"
#include "record/record_settings.h"
#include "record/record_target.h"

namespace record {

constexpr int VIDEO_WIDTH = 1600;
constexpr int VIDEO_HEIGHT = 1200;
// The fastest pace ffmpeg takes for its input, in frames per second.
constexpr double FASTEST_VIDEO_PACE = 1e6;

// ffmpeg's command line for a video of `format` at `framesPerSecond`
// (0: the VGA's refresh rate), reading frames from standard input.
std::vector<std::string> ffmpegArguments(const std::string& path, VideoFormat format, double framesPerSecond);

class VideoRecorder : public pc::FrameSink {
public:
    // Starts ffmpeg; throws std::runtime_error naming the file when it cannot
    // be written or ffmpeg cannot be started.
    VideoRecorder(const std::string& path, VideoFormat format, double framesPerSecond, double stallSeconds = DEFAULT_STALL_SECONDS);
    ~VideoRecorder() override;

    void frameShown(const pc::Pc& pc) override;
    void finish() override;

private:
    // Ends ffmpeg, drops the video and gives the line that says why.
    std::string dropped(const std::string& reason);
    [[noreturn]] void failed(const std::string& reason);
    std::string ffmpegMessage() const;
    bool sendFrame();
    void endFfmpeg();

    std::string path_;
    VideoFormat format_;
    double stallSeconds_;
    FileBeingWritten output_;  // ffmpeg writes the video under its temporary name
    // Whether the frames stopped going to ffmpeg: a further signal hurried the run, or ffmpeg took none for so long that it is hung.
    enum class Stuck { No, Hurried, Stalled };
    Stuck stuck_ = Stuck::No;
    bool hurried_ = false;      // a signal hurried ffmpeg while it was finishing, and it was ended
    bool overdue_ = false;      // ffmpeg outlasted the stall's deadline finishing after a signal, and was ended
    os::ChildWithPipe ffmpeg_;  // fed the frames on its standard input
    long framesSent_ = 0;       // frames begun on the pipe
    std::vector<unsigned char> frame_;
};

}  // namespace record
