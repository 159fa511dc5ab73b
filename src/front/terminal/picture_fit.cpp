/*
 * Works out the largest centred 4:3 picture for a terminal size, in whole cells rounded down. The
 * row count comes first, and the columns, the margins and the choice of refusal message follow
 * from it.
 */
#include "front/terminal/picture_fit.h"

#include <algorithm>

#include "os/translation.h"

namespace front::terminal {

namespace {

// columns : (2 * rows) = 4 : 3, so columns = 8/3 rows.
int fittingRows(TerminalSize size) { return std::min(size.rows, size.columns * 3 / 8); }

}  // namespace

std::optional<PictureFit> fitPicture(TerminalSize size)
{
    // For 80 x 25 cells, min(25, 80 * 3 / 8 = 30) gives 25 rows, then 25 * 8 / 3 = 66 columns,
    // left 7 and top 0.
    const int rows = fittingRows(size);
    const int columns = rows * 8 / 3;
    if (rows < MIN_PICTURE_ROWS || columns < MIN_PICTURE_COLUMNS || rows > MAX_PICTURE_ROWS) return std::nullopt;
    return PictureFit{(size.columns - columns) / 2, (size.rows - rows) / 2, columns, rows};
}

bool tooLargeForPicture(TerminalSize size) { return fittingRows(size) > MAX_PICTURE_ROWS; }

// Meant for a size that fitPicture refused: one that is not too large is reported as too small.
std::string unfitReason(TerminalSize size)
{
    const std::string columns = std::to_string(size.columns), rows = std::to_string(size.rows);
    if (tooLargeForPicture(size)) {
        return os::translated("the terminal is too large for the picture (%s x %s characters; the picture takes at most %s x %s)",
                              {columns, rows, std::to_string(MAX_PICTURE_COLUMNS), std::to_string(MAX_PICTURE_ROWS)});
    }
    return os::translated("the terminal is too small for the picture (%s x %s characters; it needs at least %s x %s)",
                          {columns, rows, std::to_string(MIN_PICTURE_COLUMNS), std::to_string(MIN_PICTURE_ROWS)});
}

}  // namespace front::terminal
