#include "front/terminal/picture_fit.h"

#include <algorithm>

namespace front::terminal {

namespace {

// columns : (2 * rows) = 4 : 3, so columns = 8/3 rows.
int fittingRows(TerminalSize size) { return std::min(size.rows, size.columns * 3 / 8); }

}  // namespace

std::optional<PictureFit> fitPicture(TerminalSize size)
{
    const int rows = fittingRows(size);
    const int columns = rows * 8 / 3;
    if (rows < MIN_PICTURE_ROWS || columns < MIN_PICTURE_COLUMNS || rows > MAX_PICTURE_ROWS) return std::nullopt;
    return PictureFit{(size.columns - columns) / 2, (size.rows - rows) / 2, columns, rows};
}

bool tooLargeForPicture(TerminalSize size) { return fittingRows(size) > MAX_PICTURE_ROWS; }

std::string unfitReason(TerminalSize size)
{
    const std::string given = std::to_string(size.columns) + " x " + std::to_string(size.rows) + " characters";
    if (tooLargeForPicture(size)) {
        return "the terminal is too large for the picture (" + given + "; the picture takes at most " +
               std::to_string(MAX_PICTURE_COLUMNS) + " x " + std::to_string(MAX_PICTURE_ROWS) + ")";
    }
    return "the terminal is too small for the picture (" + given + "; it needs at least " + std::to_string(MIN_PICTURE_COLUMNS) + " x " +
           std::to_string(MIN_PICTURE_ROWS) + ")";
}

}  // namespace front::terminal
