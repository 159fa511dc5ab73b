// The GIF recording against ffmpeg making a GIF from the same raw frames:
// the whole show with a key after frame 477. Ours is timed with the show's
// own rendering included; ffmpeg is timed from the first raw byte to its
// exit. The counters give the file sizes and bytes per frame.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/pace.h"
#include "host/visible_picture.h"
#include "pc/machine.h"
#include "record/gif_recorder.h"
#include "show/entry.h"

namespace {

constexpr long KEY_AFTER = 477;

// Collects every frame as 8-bit RGB, the raw frames ffmpeg is fed.
class RawFrames : public pc::FrameSink {
public:
    // The palette is expanded anew for each frame, since it can change between frames. Each pixel
    // adds three bytes, which makes 320 x 200 x 3 = 192,000 bytes a frame. ffmpeg finds the frame
    // borders by that count alone, so one byte more or less would shift all later frames.
    void frameShown(const pc::Pc& pc) override
    {
        host::ExpandedPalette colours;
        host::expandPalette(pc.vga.dac, colours);
        for (const std::uint8_t index : pc.vga.displayMemory) {
            const host::Rgb8& colour = colours[index];
            bytes.insert(bytes.end(), {colour.red, colour.green, colour.blue});
        }
        ++frames;
    }
    std::vector<std::uint8_t> bytes;
    long frames = 0;
};

long runShowWith(pc::FrameSink& sink)
{
    pc::Pc machine;
    machine.keyScript.presses.emplace(KEY_AFTER, pc::characterKey(' '));
    machine.maxFrames = 20000;
    machine.frameSinks.push_back(&sink);
    pc::runProgram(machine, show::verluheProgram);
    return machine.frameNumber;
}

// A file that cannot be examined counts as 0 bytes, so a missing output gives a zero counter and
// does not stop the benchmark.
double fileBytes(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<double>(status.st_size) : 0;
}

const RawFrames& rawFrames()
{
    // Rendered on the first call and kept until the program ends, so both ffmpeg cases share one
    // copy. ffmpegGif asks for it before its loop, which keeps the rendering out of the time.
    static RawFrames raw = [] {
        RawFrames frames;
        runShowWith(frames);
        return frames;
    }();
    return raw;
}

void reportSize(benchmark::State& state, const std::string& path, long frames)
{
    state.counters["bytes"] = fileBytes(path);
    state.counters["bytes_per_frame"] = fileBytes(path) / static_cast<double>(frames);
    state.counters["frames"] = static_cast<double>(frames);
}

void ourGif(benchmark::State& state)
{
    const std::string path = "/tmp/verluhe-bench-ours.gif";
    long frames = 0;
    for (auto _ : state) {
        record::GifRecorder recorder(path, host::VGA_REFRESH_RATE);
        frames = runShowWith(recorder);
        recorder.finish();
    }
    reportSize(state, path, frames);
}

void ffmpegGif(benchmark::State& state, const std::string& filter, const std::string& path)
{
    const RawFrames& raw = rawFrames();
    const std::string command =
        "ffmpeg -loglevel error -nostdin -y -f rawvideo -pix_fmt rgb24 -s 320x200 -framerate 70.086 -i - " + filter + " " + path;
    for (auto _ : state) {
        FILE* ffmpeg = popen(command.c_str(), "w");
        if (!ffmpeg) {
            state.SkipWithError("cannot start ffmpeg");
            return;
        }
        std::fwrite(raw.bytes.data(), 1, raw.bytes.size(), ffmpeg);
        // pclose closes the pipe, which tells ffmpeg that the input has ended, and waits for its
        // exit. The time therefore covers the encoding, not just the writing.
        if (pclose(ffmpeg) != 0) {
            state.SkipWithError("ffmpeg failed (is it installed?)");
            return;
        }
    }
    reportSize(state, path, raw.frames);
}

void ffmpegPlainGif(benchmark::State& state) { ffmpegGif(state, "", "/tmp/verluhe-bench-ffmpeg-plain.gif"); }

void ffmpegBestGif(benchmark::State& state)
{
    // The single quotes are for the shell, which would otherwise end the command at the first
    // semicolon. The stream is split because palettegen has to read it whole before paletteuse can
    // use the palette.
    ffmpegGif(state, "-filter_complex '[0:v]split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=diff_mode=rectangle'",
              "/tmp/verluhe-bench-ffmpeg-best.gif");
}

}  // namespace

BENCHMARK(ourGif)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
// Real time is needed because ffmpeg works in a child process, whose CPU time is not counted in
// this one's.
BENCHMARK(ffmpegPlainGif)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ffmpegBestGif)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
