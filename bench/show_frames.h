// The frames of a whole show as a screensaver plays it again and again
// (the flicker 15 seconds long, then a key ends it), as display memory and
// palette after each presented frame: what a front-end is given to show,
// with as much of the picture changing from frame to frame as the show
// changes it.
#pragma once

#include <vector>

#include "pc/vga.h"
#include "show_run.h"

inline std::vector<pc::Vga> showFrames()
{
    std::vector<pc::Vga> frames;
    RunSetup setup = pressedAfter(437 + 15 * 70);
    setup.probe = [&](const pc::Pc& pc) { frames.push_back(pc.vga); };
    runShow(setup);
    return frames;
}
