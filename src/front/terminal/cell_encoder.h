// Turns what the terminal shows into the next picture with as few bytes as
// it can: only cells that changed are written, the cursor jumps over the
// rest, and a colour is sent only when it differs from the one in force.
// Each cell is a half block (upper or lower, whichever needs fewer colour
// changes) or, when both halves agree, a blank in the background colour.
#pragma once

#include <string>

#include "front/terminal/cell_picture.h"
#include "front/terminal/picture_fit.h"

namespace front::terminal {

// Appends to `out` the bytes that turn `shown` (the cells on the terminal)
// into `picture` at `fit` on a terminal `terminalColumns` wide, and makes
// `shown` the picture. A `shown` of another size is unknown: every cell is
// written. The colours in force are unknown at the start of every call.
void encodeChanges(const CellPicture& picture, const PictureFit& fit, ColourDepth depth, int terminalColumns, CellPicture& shown,
                   std::string& out);

}  // namespace front::terminal
