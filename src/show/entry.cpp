/*
 * Runs the show in graphics mode, then returns to text mode, prints the closing line and ends the
 * program.
 */
#include "show/entry.h"

#include "display/console.h"
#include "show/show_script.h"

namespace show {

void verluheProgram(pc::Pc& pc)
{
    ShowState show{Display{pc, nullptr, nullptr, nullptr, {}}, {}, {}, {}};
    initDisplay(show.display);
    Display& display = show.display;

    setVideoMode(display, pc::MODE_GRAPHICS);
    playShow(show);

    // The fade leaves a key that cut it short waiting, so the loop after this mode change takes
    // it.
    setVideoMode(display, pc::MODE_TEXT);
    while (keyWaiting(display)) takeKey(display);
    setTextColour(display, 9);
    writeText(display, CLOSING_LINE);
    endLine(display);
    setTextColour(display, 7);
    endLine(display);
    endLine(display);
    endProgram(display, 0);
}

}  // namespace show
