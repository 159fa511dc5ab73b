// What the terminal front-end costs over the whole show (a key after frame
// 477, 507 frames) at 160 x 60 cells: bytes and CPU time per frame when only
// the changed cells are written, against a full redraw of every cell (each
// cell with its colours), and against a full redraw through the same
// encoder (colours sent only where they change).
// Counters: bytes_per_frame, and core_share_at_70fps (the share of one core
// the terminal's work takes at the VGA's pace).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "front/terminal/cell_encoder.h"
#include "front/terminal/cell_picture.h"
#include "front/terminal/picture_fit.h"
#include "pc/machine.h"
#include "show/entry.h"

namespace {

using namespace front::terminal;

constexpr TerminalSize BENCH_TERMINAL{160, 60};

// Every presented frame of the show, as the VGA stood.
class FrameKeeper : public pc::FrameSink {
public:
    explicit FrameKeeper(std::vector<pc::Vga>& frames) : frames_(frames) {}
    void frameShown(const pc::Pc& pc) override { frames_.push_back(pc.vga); }

private:
    std::vector<pc::Vga>& frames_;
};

const std::vector<pc::Vga>& wholeShow()
{
    static const std::vector<pc::Vga> frames = [] {
        std::vector<pc::Vga> kept;
        kept.reserve(512);
        pc::Pc machine;
        machine.keyScript.presses.emplace(477, pc::characterKey(' '));
        machine.maxFrames = 20000;
        FrameKeeper keeper(kept);
        machine.frameSinks.push_back(&keeper);
        pc::runProgram(machine, show::verluheProgram);
        return kept;
    }();
    return frames;
}

enum class Redraw { ChangedCells, EveryCellColourRuns, EveryCell };

// Every cell with both its colours, row by row.
void redrawEveryCell(const CellPicture& picture, const PictureFit& fit, ColourDepth depth, std::string& out)
{
    char sequence[64];
    for (int row = 0; row < fit.rows; ++row) {
        out += "\x1b[" + std::to_string(fit.top + row + 1) + ";" + std::to_string(fit.left + 1) + "H";
        for (int column = 0; column < fit.columns; ++column) {
            const Cell& cell = picture[static_cast<std::size_t>(row * fit.columns + column)];
            const int length =
                depth == ColourDepth::TrueColour
                    ? std::snprintf(sequence, sizeof sequence, "\x1b[38;2;%u;%u;%u;48;2;%u;%u;%um\xe2\x96\x80", cell.upper >> 16,
                                    cell.upper >> 8 & 0xFF, cell.upper & 0xFF, cell.lower >> 16, cell.lower >> 8 & 0xFF, cell.lower & 0xFF)
                    : std::snprintf(sequence, sizeof sequence, "\x1b[38;5;%u;48;5;%um\xe2\x96\x80", cell.upper, cell.lower);
            out.append(sequence, static_cast<std::size_t>(length));
        }
    }
}

void encodeShow(benchmark::State& state, ColourDepth depth, Redraw redraw)
{
    const std::vector<pc::Vga>& frames = wholeShow();
    const PictureFit fit = *fitPicture(BENCH_TERMINAL);
    CellPicture picture, shown;
    std::string out;
    double bytes = 0, changed = 0;
    for (auto _ : state) {
        shown.clear();
        for (const pc::Vga& vga : frames) {
            out.clear();
            if (redraw != Redraw::ChangedCells) shown.clear();
            samplePicture(vga, fit, depth, picture);
            for (std::size_t i = 0; i < picture.size(); ++i) changed += shown.size() != picture.size() || !(shown[i] == picture[i]);
            if (redraw == Redraw::EveryCell) {
                redrawEveryCell(picture, fit, depth, out);
            } else {
                encodeChanges(picture, fit, depth, BENCH_TERMINAL.columns, shown, out);
            }
            bytes += static_cast<double>(out.size());
            benchmark::DoNotOptimize(out.data());
        }
    }
    const double framesEncoded = static_cast<double>(state.iterations()) * static_cast<double>(frames.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(framesEncoded));
    state.counters["frames_per_show"] = static_cast<double>(frames.size());
    state.counters["bytes_per_frame"] = bytes / framesEncoded;
    state.counters["cells_written_per_frame"] = changed / framesEncoded;
    // Seconds per 70 frames: time / (frames / 70).
    state.counters["core_share_at_70fps"] =
        benchmark::Counter(framesEncoded / 70, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void changedCellsTrueColour(benchmark::State& state) { encodeShow(state, ColourDepth::TrueColour, Redraw::ChangedCells); }
void fullRedrawTrueColour(benchmark::State& state) { encodeShow(state, ColourDepth::TrueColour, Redraw::EveryCell); }
void fullRedrawColourRunsTrueColour(benchmark::State& state) { encodeShow(state, ColourDepth::TrueColour, Redraw::EveryCellColourRuns); }
void changedCells256Colours(benchmark::State& state) { encodeShow(state, ColourDepth::Palette256, Redraw::ChangedCells); }
void fullRedraw256Colours(benchmark::State& state) { encodeShow(state, ColourDepth::Palette256, Redraw::EveryCell); }
void fullRedrawColourRuns256Colours(benchmark::State& state) { encodeShow(state, ColourDepth::Palette256, Redraw::EveryCellColourRuns); }
void changedCells16Colours(benchmark::State& state) { encodeShow(state, ColourDepth::Palette16, Redraw::ChangedCells); }

BENCHMARK(changedCellsTrueColour)->Unit(benchmark::kMillisecond);
BENCHMARK(fullRedrawTrueColour)->Unit(benchmark::kMillisecond);
BENCHMARK(fullRedrawColourRunsTrueColour)->Unit(benchmark::kMillisecond);
BENCHMARK(changedCells256Colours)->Unit(benchmark::kMillisecond);
BENCHMARK(fullRedraw256Colours)->Unit(benchmark::kMillisecond);
BENCHMARK(fullRedrawColourRuns256Colours)->Unit(benchmark::kMillisecond);
BENCHMARK(changedCells16Colours)->Unit(benchmark::kMillisecond);

// The sampling alone, the part every frame pays whatever changed; on a
// palette with the dithered colours of every entry made afresh.
void sampleShow(benchmark::State& state, ColourDepth depth)
{
    const std::vector<pc::Vga>& frames = wholeShow();
    const PictureFit fit = *fitPicture(BENCH_TERMINAL);
    CellPicture picture;
    std::size_t next = 0;
    for (auto _ : state) {
        samplePicture(frames[next], fit, depth, picture);
        next = (next + 1) % frames.size();
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetItemsProcessed(state.iterations());
}
void samplingOnly(benchmark::State& state) { sampleShow(state, ColourDepth::TrueColour); }
void samplingOnly256Colours(benchmark::State& state) { sampleShow(state, ColourDepth::Palette256); }
void samplingOnly16Colours(benchmark::State& state) { sampleShow(state, ColourDepth::Palette16); }
BENCHMARK(samplingOnly);
BENCHMARK(samplingOnly256Colours);
BENCHMARK(samplingOnly16Colours);

}  // namespace

BENCHMARK_MAIN();
