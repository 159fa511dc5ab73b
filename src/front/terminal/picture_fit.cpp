#include "front/terminal/picture_fit.h"

#include <algorithm>

namespace front::terminal {

std::optional<PictureFit> fitPicture(TerminalSize size)
{
    // columns : (2 * rows) = 4 : 3, so columns = 8/3 rows.
    const int rows = std::min(size.rows, size.columns * 3 / 8);
    const int columns = rows * 8 / 3;
    if (rows < MIN_PICTURE_ROWS || columns < MIN_PICTURE_COLUMNS) return std::nullopt;
    return PictureFit{(size.columns - columns) / 2, (size.rows - rows) / 2, columns, rows};
}

std::string tooSmallReason(TerminalSize size)
{
    return "the terminal is too small for the picture (" + std::to_string(size.columns) + " x " + std::to_string(size.rows) +
           " characters; it needs at least " + std::to_string(MIN_PICTURE_COLUMNS) + " x " + std::to_string(MIN_PICTURE_ROWS) + ")";
}

}  // namespace front::terminal
