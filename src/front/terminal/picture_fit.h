// Where the picture sits in the terminal: as large as fits at 4:3, centred.
// A character cell shows two pixel rows (upper and lower half block), and a
// cell is about twice as tall as wide, so the half cells are about square.
#pragma once

#include <optional>
#include <string>

namespace front::terminal {

// The terminal's size in character cells.
struct TerminalSize {
    int columns = 0;
    int rows = 0;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The picture's place in cells, 0-based: it covers columns left..left+columns-1
// and rows top..top+rows-1, and holds columns x (2 * rows) picture points.
struct PictureFit {
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
    friend bool operator==(const PictureFit&, const PictureFit&) = default;
};

// The smallest picture worth seeing: 40 x 30 points, an eighth of the PC's screen.
constexpr int MIN_PICTURE_COLUMNS = 40;
constexpr int MIN_PICTURE_ROWS = 15;
// The largest: 1280 x 960 points, four times the PC's 4:3 picture each way,
// more than the largest screen shows in its smallest font. A terminal that
// would take a larger one says a size no one sees (a pseudo-terminal told
// anything, up to 65535 x 65535), and its picture's cells and bytes would
// grow with it without bound.
constexpr int MAX_PICTURE_COLUMNS = 1280;
constexpr int MAX_PICTURE_ROWS = 480;

// The largest 4:3 picture that fits, centred; nothing when it would be
// smaller than the smallest worth seeing or larger than the largest.
std::optional<PictureFit> fitPicture(TerminalSize size);

// Whether a terminal of this size is too large for the picture (else, when
// no picture fits, too small).
bool tooLargeForPicture(TerminalSize size);

// Why a terminal of this size cannot show the picture, in one line.
std::string unfitReason(TerminalSize size);

}  // namespace front::terminal
