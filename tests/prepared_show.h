// A show on a fresh PC, ready for its frames: the display layer started, mode
// 13h set, the backdrop and the tables built. For tests and benchmarks of
// single formations and frames.
#pragma once

#include "display/background.h"
#include "show/show_state.h"

struct PreparedShow {
    pc::Pc machine;
    show::ShowState show{show::Display{machine, nullptr, nullptr, nullptr, {}}, {}, {}, {}};

    PreparedShow()
    {
        show::initDisplay(show.display);
        show::setVideoMode(show.display, pc::MODE_GRAPHICS);
        show::buildBackground(show.display);
        show::buildTrigTables(show.trig, show.display);
    }
    ~PreparedShow() { show::releaseDisplay(show.display); }
    PreparedShow(const PreparedShow&) = delete;
    PreparedShow& operator=(const PreparedShow&) = delete;
};
