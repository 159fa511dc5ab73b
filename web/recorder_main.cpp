// The page's recorder: plays a run's keys again on a fresh PC, unpaced and
// unseen, to keep it as a GIF (the very images and delays of the native
// recorder) or one of its frames as a PNG's 4:3 picture. It runs in a worker
// beside the page (recorder_worker.js, which writes the GIF; keep.js writes
// the PNG), loaded only when the visitor first asks for a file, so the
// page's first load stays small.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/pace.h"
#include "host/run.h"
#include "host/visible_picture.h"
#include "page_settings.h"
#include "pc/machine.h"
#include "record/images/gif_images.h"
#include "record/images/picture_scale.h"
#include "recorder_bridge.h"
#include "show/entry.h"

namespace {

web::PageSettings pageSettings;  // the run to play again
std::string failure;             // why the run played last failed, if it did

// The most images a GIF may hold that show nothing new, only to carry the
// rest of a delay longer than the delay field's 655 seconds. At the slowest
// pace a run may have, a frame needs 15 of them, so the whole show with a
// key in the flicker (477 frames) needs about 7,200; a run that needs more
// would make a GIF lasting months, most of it a standing picture, and is
// refused rather than made.
constexpr long long MAX_FILLER_IMAGES = 10000;

std::vector<std::uint8_t> expandedColours(const std::vector<pc::DacColour>& colours)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(colours.size() * 3);
    for (const pc::DacColour& colour : colours) {
        const host::Rgb8 expanded = host::expandColour(colour);
        bytes.insert(bytes.end(), {expanded.red, expanded.green, expanded.blue});
    }
    return bytes;
}

class GifImagesToPage : public pc::FrameSink {
public:
    explicit GifImagesToPage(double framesPerSecond) : images_(framesPerSecond) {}

    void frameShown(const pc::Pc& pc) override
    {
        const bool first = !images_.started();
        const std::optional<record::GifImage> completed = images_.frameShown(pc.vga);
        if (first) start();
        if (completed) hand(*completed);
        verluhe_recorder_progress(pc.frameNumber);
    }

    void finish() override
    {
        const bool first = !images_.started();
        const record::GifImage last = images_.finish();
        if (first) start();
        hand(last);
    }

private:
    void start()
    {
        const std::vector<std::uint8_t> colours = expandedColours(images_.fileColours());
        verluhe_recorder_gif_start(colours.data(), static_cast<int>(images_.fileColours().size()));
    }

    void hand(const record::GifImage& image)
    {
        const long long fillers = image.delay > record::MAX_GIF_DELAY ? (image.delay - 1) / record::MAX_GIF_DELAY : 0;
        if (fillers > MAX_FILLER_IMAGES - fillers_) {
            throw std::runtime_error("the GIF would need over " + std::to_string(MAX_FILLER_IMAGES) +
                                     " images that show nothing new: the run's pace is too slow for a GIF");
        }
        fillers_ += fillers;
        for (const record::GifImage& held : record::withinDelayField(image)) {
            const record::GifFrame& frame = held.frame;
            const std::vector<std::uint8_t> colours = frame.ownTable ? expandedColours(frame.ownColours) : std::vector<std::uint8_t>{};
            verluhe_recorder_gif_image(frame.area.left, frame.area.top, frame.area.width, frame.area.height, frame.pixels.data(),
                                       frame.transparentIndex, colours.data(),
                                       frame.ownTable ? static_cast<int>(frame.ownColours.size()) : 0, static_cast<double>(held.delay));
        }
    }

    record::GifImages images_;
    long long fillers_ = 0;  // images made so far that show nothing new
};

// Hands the page frame `frame` at 4:3, as --scale-png `scale` writes it.
class PictureToPage : public pc::FrameSink {
public:
    PictureToPage(long frame, int scale) : frame_(frame), scale_(scale) {}

    void frameShown(const pc::Pc& pc) override
    {
        if (pc.frameNumber != frame_) return;
        const record::PngSize size = record::pngSize(scale_);
        const std::vector<std::uint8_t> pixels = record::scaledPicture(pc.vga, scale_);
        host::ExpandedPalette palette;
        host::expandPalette(pc.vga.dac, palette);
        verluhe_recorder_picture(size.width, size.height, pixels.data(), reinterpret_cast<const std::uint8_t*>(palette.data()));
    }

private:
    long frame_;
    int scale_;
};

// Plays the run again with `sink` riding along, up to frame `lastFrame` (0: to its end).
int playAgain(pc::FrameSink& sink, long lastFrame)
{
    host::RunPlan plan;
    plan.program = show::verluheProgram;
    plan.keyScript = pageSettings.run.keyScript;
    plan.maxFrames = pageSettings.run.maxFrames;
    if (lastFrame > 0 && (plan.maxFrames == 0 || lastFrame < plan.maxFrames)) plan.maxFrames = lastFrame;
    if (plan.maxFrames == 0) plan.maxFrames = host::HEADLESS_FRAME_BOUND;  // a run without a key to end it
    plan.callerSinks.push_back(&sink);
    failure.clear();
    plan.report = [](const std::string& line) {
        if (failure.empty()) failure = line;
    };
    host::Run run(plan);
    const int exitCode = run.play();
    if (exitCode != host::EXIT_PORT_FAILURE) failure.clear();  // a stop after the last frame asked for is no failure
    return exitCode;
}

}  // namespace

static_assert(sizeof(host::ExpandedPalette) == pc::PALETTE_ENTRIES * 3, "the page takes the palette as bytes");

extern "C" {

// Forgets the run played last: the settings start afresh.
EMSCRIPTEN_KEEPALIVE void verluhe_recorder_reset() { pageSettings = web::PageSettings{}; }

// One setting of the run to play, as the page's address writes it, each
// given with its length in bytes: 0 when taken.
EMSCRIPTEN_KEEPALIVE int verluhe_recorder_setting(const char* name, int nameLength, const char* value, int valueLength)
{
    const auto refused = web::applySetting(pageSettings, std::string_view(name, static_cast<std::size_t>(nameLength)),
                                           std::string_view(value, static_cast<std::size_t>(valueLength)));
    return refused ? 1 : 0;
}

// Why the run played last failed (its exit code was 1), in one line; empty when it did not.
EMSCRIPTEN_KEEPALIVE const char* verluhe_recorder_failure() { return failure.c_str(); }

// The run up to frame `lastFrame` (0: the whole run) as the GIF's images; returns its exit code.
EMSCRIPTEN_KEEPALIVE int verluhe_recorder_gif(long lastFrame)
{
    GifImagesToPage sink(web::pagePace(pageSettings));
    return playAgain(sink, lastFrame);
}

// Frame `frame` of the run as a picture at `scale`; returns the run's exit code.
EMSCRIPTEN_KEEPALIVE int verluhe_recorder_frame(long frame, int scale)
{
    PictureToPage sink(frame, scale);
    return playAgain(sink, frame);
}

}  // extern "C"
