#include "record/video_recorder.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "host/pace.h"
#include "host/shown_text.h"
#include "host/visible_picture.h"
#include "pc/machine.h"
#include "record/output_file.h"

namespace record {

namespace {

const char* const WHAT = "video";

// How long ffmpeg may take to end when asked, before it is made to.
constexpr double END_GRACE_SECONDS = 0.3;
constexpr auto WAIT_SLICE = std::chrono::milliseconds(10);
constexpr int POLL_SLICE_MS = 50;

double secondsNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The container, said outright, since the file ffmpeg writes has a temporary name.
const char* muxerName(VideoFormat format)
{
    switch (format) {
    case VideoFormat::Mp4: return "mp4";
    case VideoFormat::Webm: return "webm";
    case VideoFormat::Mkv:
    case VideoFormat::None: break;
    }
    return "matroska";
}

// What a file of the container starts with, and where: an MP4's first box
// is 'ftyp' (after its 4-byte size); WebM and Matroska start with EBML's magic.
struct ContainerStart {
    std::size_t offset;
    std::string bytes;
    const char* name;
};

ContainerStart containerStart(VideoFormat format)
{
    if (format == VideoFormat::Mp4) return {4, "ftyp", "an MP4"};
    return {0, "\x1A\x45\xDF\xA3", format == VideoFormat::Webm ? "a WebM" : "a Matroska"};
}

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

std::string framesPerSecondText(double framesPerSecond)
{
    framesPerSecond = host::recordingPace(framesPerSecond);
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", framesPerSecond);
    return text;
}

std::vector<std::string> codecArguments(VideoFormat format)
{
    switch (format) {
    case VideoFormat::Mp4:
        return {"-c:v", "libx264", "-preset",  "veryfast", "-tune",     "animation",
                "-crf", "18",      "-pix_fmt", "yuv420p",  "-movflags", "+faststart"};
    case VideoFormat::Webm:
        return {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8",        "-row-mt",
                "1",    "-crf",       "30",        "-b:v",     "0",         "-pix_fmt", "yuv420p"};
    case VideoFormat::Mkv:
    case VideoFormat::None: break;
    }
    return {"-c:v", "ffv1", "-level", "3", "-pix_fmt", "bgr0"};
}

}  // namespace

std::vector<std::string> ffmpegArguments(const std::string& path, VideoFormat format, double framesPerSecond)
{
    const std::string rate = framesPerSecondText(framesPerSecond);
    std::vector<std::string> arguments = {
        "ffmpeg",      "-hide_banner",
        "-loglevel",   "error",
        "-nostdin",    "-y",
        "-f",          "rawvideo",
        "-pix_fmt",    "rgb24",
        "-video_size", "320x200",
        "-framerate",  rate,
        "-i",          "pipe:0",
        "-vf",         "scale=" + std::to_string(VIDEO_WIDTH) + ":" + std::to_string(VIDEO_HEIGHT) + ":flags=neighbor,setsar=1",
        "-r",          rate};
    const std::vector<std::string> codec = codecArguments(format);
    arguments.insert(arguments.end(), codec.begin(), codec.end());
    arguments.push_back("-f");
    arguments.push_back(muxerName(format));
    // "file:" keeps a name that starts with a dash or names a protocol a file name.
    arguments.push_back("file:" + path);
    return arguments;
}

VideoRecorder::VideoRecorder(const std::string& path, VideoFormat format, double framesPerSecond, double stallSeconds)
    : path_(path), format_(format), stallSeconds_(stallSeconds), output_(path, WHAT), frame_(host::RGB_IMAGE_BYTES)
{
    const int started = ffmpeg_.start(ffmpegArguments(output_.path(), format, framesPerSecond));
    if (started == ENOENT) throw std::runtime_error("cannot record video " + path + ": ffmpeg is not installed");
    if (started != 0) throw std::runtime_error("cannot record video " + path + ": cannot start ffmpeg: " + std::strerror(started));
}

VideoRecorder::~VideoRecorder()
{
    if (ffmpeg_.running()) endFfmpeg();
}

// Closes ffmpeg's input and waits for it to finish the video. The signal
// that ended the run lets it finish, for as long as a stall may last; a
// stuck ffmpeg, one that outlasts that, or one still busy when a further
// signal asks the run to hurry is asked to end (SIGTERM, after which it
// closes the file as far as it can) and then made to (SIGKILL).
void VideoRecorder::endFfmpeg()
{
    ffmpeg_.closeInput();
    const double closedAt = secondsNow();
    double askedAt = 0;
    bool asked = false, forced = false;
    if (stuck_ != Stuck::No) {
        ffmpeg_.askToEnd();
        asked = true;
        askedAt = closedAt;
    }
    while (!ffmpeg_.hasEnded()) {
        const double now = secondsNow();
        if (!asked) {
            if (pc::hurryAskedAfterTheEnd()) {
                hurried_ = true;
            } else if (pc::hostSignalNoted() && now - closedAt > stallSeconds_) {
                overdue_ = true;
            }
            if (hurried_ || overdue_) {
                ffmpeg_.askToEnd();
                asked = true;
                askedAt = now;
            }
        } else if (!forced && now - askedAt > END_GRACE_SECONDS) {
            ffmpeg_.makeEnd();
            forced = true;
        }
        std::this_thread::sleep_for(WAIT_SLICE);
    }
}

// The last line ffmpeg wrote on its standard error.
std::string VideoRecorder::ffmpegMessage() const
{
    std::string text = ffmpeg_.errorOutput();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    const std::size_t lineStart = text.find_last_of('\n');
    return lineStart == std::string::npos ? text : text.substr(lineStart + 1);
}

std::string VideoRecorder::dropped(const std::string& reason)
{
    if (ffmpeg_.running()) endFfmpeg();
    const std::string message = ffmpegMessage();
    output_.abandon();
    return "ffmpeg failed making video " + path_ + ": " + (message.empty() ? reason : message);
}

void VideoRecorder::failed(const std::string& reason) { throw std::runtime_error(dropped(reason)); }

void VideoRecorder::frameShown(const pc::Pc& pc)
{
    if (!ffmpeg_.running() || stuck_ != Stuck::No) return;
    host::ExpandedPalette colours;
    host::expandPalette(pc.vga.dac, colours);
    unsigned char* out = frame_.data();
    for (const std::uint8_t index : pc.vga.displayMemory) {
        const host::Rgb8& colour = colours[index];
        *out++ = colour.red;
        *out++ = colour.green;
        *out++ = colour.blue;
    }
    if (sendFrame()) return;
    const int error = errno;
    if (stuck_ == Stuck::Hurried) return;  // the run ends on its signals; finish() says what became of the video
    std::string reason;
    if (stuck_ == Stuck::Stalled) {
        reason = "ffmpeg took no frame for " + secondsText(stallSeconds_) + " seconds";
    } else if (error == EPIPE) {
        // ffmpeg has gone: say how it ended.
        endFfmpeg();
        reason = "ffmpeg " + ffmpeg_.ending();
    } else {
        reason = std::strerror(error);
    }
    if (!pc::hostSignalNoted()) failed(reason);
    // The run ends on its signal as it would have (a service manager may stop
    // ffmpeg with the same signal); the lost video is said all the same.
    std::fprintf(stderr, "verluhe: %s\n", host::shownText(dropped(reason)).c_str());
}

bool VideoRecorder::sendFrame()
{
    ++framesSent_;
    std::size_t sent = 0;
    double lastTaken = secondsNow();
    while (sent < frame_.size()) {
        const long written = ffmpeg_.writeSome(frame_.data() + sent, frame_.size() - sent);
        const double now = secondsNow();
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
            lastTaken = now;
            continue;
        }
        if (written < 0) return false;
        // The signal that ends the run lets the frame through as any other,
        // within the stall's deadline; a further one hurries the run.
        const bool hurried = pc::hurryAskedWhilePlaying();
        if (hurried || now - lastTaken > stallSeconds_) {
            stuck_ = hurried ? Stuck::Hurried : Stuck::Stalled;
            return false;
        }
        ffmpeg_.waitForRoom(POLL_SLICE_MS);  // a signal cuts it short
    }
    return true;
}

void VideoRecorder::finish()
{
    if (!ffmpeg_.running()) return;
    endFfmpeg();
    // A run that never showed a frame has nothing to record: the file there stays as it was.
    if (framesSent_ == 0) {
        output_.abandon();
        return;
    }
    if (stuck_ == Stuck::Hurried || hurried_ || overdue_) {
        // Not a fault of the run, which ends on its signal as it would have.
        output_.abandon();
        const std::string reason =
            overdue_ ? "ffmpeg had not finished " + secondsText(stallSeconds_) + " seconds after the run ended and was ended"
                     : "a signal ended ffmpeg before it had finished";
        std::fprintf(stderr, "verluhe: video %s not made: %s\n", host::shownText(path_).c_str(), reason.c_str());
        return;
    }
    if (!ffmpeg_.endedWell()) failed("ffmpeg " + ffmpeg_.ending());
    // An ffmpeg that says it succeeded may still have written nothing of use.
    const ContainerStart expected = containerStart(format_);
    if (const auto written = output_.beginning(expected.offset + expected.bytes.size())) {
        if (written->empty()) failed("ffmpeg ended well but wrote nothing");
        if (written->size() < expected.offset + expected.bytes.size() ||
            written->compare(expected.offset, expected.bytes.size(), expected.bytes) != 0) {
            failed(std::string("ffmpeg ended well but what it wrote is not ") + expected.name + " file");
        }
    }
    output_.complete();
}

}  // namespace record
