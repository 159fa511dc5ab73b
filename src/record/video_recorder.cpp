#include "record/video_recorder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "host/pace.h"
#include "host/visible_picture.h"
#include "pc/machine.h"
#include "record/output_file.h"

extern char** environ;

namespace record {

namespace {

const char* const WHAT = "video";

// How long ffmpeg may take to accept the rest of a frame once a signal ends
// the run, and how long it may take to end when asked, before it is deemed
// stuck and ended harder.
constexpr double SIGNAL_GRACE_SECONDS = 0.3;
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

// How a child that did not exit normally ended, in words.
std::string endingOf(int status)
{
    if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "ended with exit status " + std::to_string(WEXITSTATUS(status));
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
    // A write to an ffmpeg that has gone must fail, not end this program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot record video " + path + ": " + std::strerror(errno));
    messages_ = std::tmpfile();
    if (!messages_) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        throw std::runtime_error("cannot record video " + path + ": " + std::strerror(error));
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(messages_), 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    sigaddset(&defaults, SIGQUIT);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const std::vector<std::string> arguments = ffmpegArguments(output_.path(), format, framesPerSecond);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&ffmpeg_, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (spawned != 0) {
        ffmpeg_ = -1;
        ::close(ends[1]);
        std::fclose(messages_);
        messages_ = nullptr;
        if (spawned == ENOENT) throw std::runtime_error("cannot record video " + path + ": ffmpeg is not installed");
        throw std::runtime_error("cannot record video " + path + ": cannot start ffmpeg: " + std::strerror(spawned));
    }
    pipe_ = ends[1];
    // Non-blocking, so that a wait for ffmpeg to make room gives way to a signal.
    ::fcntl(pipe_, F_SETFL, ::fcntl(pipe_, F_GETFL) | O_NONBLOCK);
}

VideoRecorder::~VideoRecorder()
{
    if (pipe_ >= 0) ::close(pipe_);
    if (ffmpeg_ > 0) endFfmpeg();
    if (messages_) std::fclose(messages_);
}

// Closes ffmpeg's input and waits for it to finish the video; its wait
// status. A stuck ffmpeg, or one still busy when a signal asks the run to
// hurry, is asked to end (SIGTERM, after which it closes the file as far as
// it can) and then made to (SIGKILL).
int VideoRecorder::endFfmpeg()
{
    if (pipe_ >= 0) {
        ::close(pipe_);
        pipe_ = -1;
    }
    int status = 0;
    double askedAt = 0;
    bool asked = false, forced = false;
    if (stuck_ != Stuck::No) {
        ::kill(ffmpeg_, SIGTERM);
        asked = true;
        askedAt = secondsNow();
    }
    for (;;) {
        const pid_t waited = ::waitpid(ffmpeg_, &status, WNOHANG);
        if (waited == ffmpeg_ || (waited < 0 && errno != EINTR)) break;
        if (!asked && pc::hostSignalNoted()) {
            ::kill(ffmpeg_, SIGTERM);
            asked = true;
            hurried_ = true;
            askedAt = secondsNow();
        } else if (asked && !forced && secondsNow() - askedAt > END_GRACE_SECONDS) {
            ::kill(ffmpeg_, SIGKILL);
            forced = true;
        }
        std::this_thread::sleep_for(WAIT_SLICE);
    }
    ffmpeg_ = -1;
    return status;
}

// The last line ffmpeg wrote on its standard error.
std::string VideoRecorder::ffmpegMessage() const
{
    if (!messages_) return {};
    std::string text;
    std::rewind(messages_);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, messages_)) > 0) text.append(buffer, got);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    const std::size_t lineStart = text.find_last_of('\n');
    return lineStart == std::string::npos ? text : text.substr(lineStart + 1);
}

void VideoRecorder::failed(const std::string& reason)
{
    if (ffmpeg_ > 0) endFfmpeg();
    const std::string message = ffmpegMessage();
    output_.abandon();
    throw std::runtime_error("ffmpeg failed making video " + path_ + ": " + (message.empty() ? reason : message));
}

void VideoRecorder::frameShown(const pc::Pc& pc)
{
    if (pipe_ < 0 || stuck_ != Stuck::No) return;
    host::ExpandedPalette colours;
    host::expandPalette(pc.vga.dac, colours);
    unsigned char* out = frame_.data();
    for (const std::uint8_t index : pc.vga.displayMemory) {
        const host::Rgb8& colour = colours[index];
        *out++ = colour.red;
        *out++ = colour.green;
        *out++ = colour.blue;
    }
    if (!sendFrame()) {
        if (stuck_ == Stuck::WhileSignalled) return;  // the run ends on the signal; finish() tells what became of the video
        if (stuck_ == Stuck::Stalled) failed("ffmpeg took no frame for " + secondsText(stallSeconds_) + " seconds");
        const int error = errno;
        if (error == EPIPE) {
            // ffmpeg has gone: say how it ended.
            const int status = endFfmpeg();
            failed("ffmpeg " + endingOf(status));
        }
        failed(std::strerror(error));
    }
}

bool VideoRecorder::sendFrame()
{
    std::size_t sent = 0;
    double lastTaken = secondsNow();
    double signalledAt = -1;
    while (sent < frame_.size()) {
        const ssize_t written = ::write(pipe_, frame_.data() + sent, frame_.size() - sent);
        const double now = secondsNow();
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
            lastTaken = now;
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        // A signal ends the run: the frame is finished if ffmpeg takes it
        // soon, else ffmpeg is not reading and the run must not wait for it.
        if (signalledAt < 0 && pc::hostSignalNoted()) signalledAt = now;
        const bool endingOnSignal = signalledAt >= 0 && now - signalledAt > SIGNAL_GRACE_SECONDS;
        if (endingOnSignal || now - lastTaken > stallSeconds_) {
            stuck_ = endingOnSignal ? Stuck::WhileSignalled : Stuck::Stalled;
            return false;
        }
        pollfd ready{pipe_, POLLOUT, 0};
        ::poll(&ready, 1, POLL_SLICE_MS);  // a signal cuts it short
    }
    return true;
}

void VideoRecorder::finish()
{
    if (ffmpeg_ <= 0) return;
    const bool stuck = stuck_ == Stuck::WhileSignalled;
    const int status = endFfmpeg();
    if (stuck || hurried_) {
        // Not a fault of the run, which ends on its signal as it would have.
        output_.abandon();
        std::fprintf(stderr, "verluhe: video %s not made: %s\n", path_.c_str(),
                     stuck ? "ffmpeg stopped reading its frames and was ended" : "a signal ended ffmpeg before it had finished");
        return;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed("ffmpeg " + endingOf(status));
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
