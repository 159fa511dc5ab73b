// A PC with the display layer started and the tables built, for tests of
// single frames.
#pragma once

#include "display/background.h"
#include "display/display.h"
#include "projection/trig_tables.h"

struct DisplayFixture {
    pc::Pc machine;
    show::Display display{machine, nullptr, nullptr, nullptr, {}};
    show::TrigTables trig;

    DisplayFixture()
    {
        show::initDisplay(display);
        show::setVideoMode(display, pc::MODE_GRAPHICS);
    }
    ~DisplayFixture()
    {
        if (display.workBuffer) show::releaseDisplay(display);
    }

    std::uint8_t work(int offset) const { return display.workBuffer[offset]; }
};
