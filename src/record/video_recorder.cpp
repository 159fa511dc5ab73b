#include "record/video_recorder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "host/pace.h"
#include "host/visible_picture.h"
#include "host/write_all.h"
#include "pc/machine.h"
#include "record/output_file.h"

extern char** environ;

namespace record {

namespace {

const char* const WHAT = "video";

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
        return {"-c:v", "libx264", "-preset", "veryfast", "-tune", "animation", "-crf", "18",
                "-pix_fmt", "yuv420p", "-movflags", "+faststart"};
    case VideoFormat::Webm:
        return {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-row-mt", "1",
                "-crf", "30", "-b:v", "0", "-pix_fmt", "yuv420p"};
    case VideoFormat::Mkv:
    case VideoFormat::None:
        break;
    }
    return {"-c:v", "ffv1", "-level", "3", "-pix_fmt", "bgr0"};
}

}  // namespace

std::vector<std::string> ffmpegArguments(const std::string& path, VideoFormat format, double framesPerSecond)
{
    const std::string rate = framesPerSecondText(framesPerSecond);
    std::vector<std::string> arguments = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size", "320x200", "-framerate", rate, "-i", "pipe:0",
        "-vf", "scale=" + std::to_string(VIDEO_WIDTH) + ":" + std::to_string(VIDEO_HEIGHT) + ":flags=neighbor,setsar=1",
        "-r", rate};
    const std::vector<std::string> codec = codecArguments(format);
    arguments.insert(arguments.end(), codec.begin(), codec.end());
    // "file:" keeps a name that starts with a dash or names a protocol a file name.
    arguments.push_back("file:" + path);
    return arguments;
}

VideoRecorder::VideoRecorder(const std::string& path, VideoFormat format, double framesPerSecond)
    : path_(path), frame_(host::RGB_IMAGE_BYTES)
{
    checkWritable(path, WHAT);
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
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const std::vector<std::string> arguments = ffmpegArguments(path, format, framesPerSecond);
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
}

VideoRecorder::~VideoRecorder()
{
    if (pipe_ >= 0) ::close(pipe_);
    if (ffmpeg_ > 0) endFfmpeg();
    if (messages_) std::fclose(messages_);
}

// Closes ffmpeg's input and waits for it; its exit status, or -1 when it was killed.
int VideoRecorder::endFfmpeg()
{
    if (pipe_ >= 0) {
        ::close(pipe_);
        pipe_ = -1;
    }
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(ffmpeg_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    ffmpeg_ = -1;
    if (waited < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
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
    throw std::runtime_error("ffmpeg failed making video " + path_ + ": " + (message.empty() ? reason : message));
}

void VideoRecorder::frameShown(const pc::Pc& pc)
{
    if (pipe_ < 0) return;
    host::ExpandedPalette colours;
    host::expandPalette(pc.vga.dac, colours);
    unsigned char* out = frame_.data();
    for (const std::uint8_t index : pc.vga.displayMemory) {
        const host::Rgb8& colour = colours[index];
        *out++ = colour.red;
        *out++ = colour.green;
        *out++ = colour.blue;
    }
    if (!host::writeAll(pipe_, frame_.data(), frame_.size())) failed(std::strerror(errno));
}

void VideoRecorder::finish()
{
    if (ffmpeg_ <= 0) return;
    const int status = endFfmpeg();
    if (status != 0) failed(status < 0 ? "ffmpeg was killed" : "exit status " + std::to_string(status));
}

}  // namespace record
