// The browser front-end: the page's canvas, keyboard and clock.
// Implements: every frame drawn on the canvas through the DAC, the pace
// (70.086 Hz by default) from the page's own clock with the browser given
// control after every frame, keys and break requests from the page, and the
// text screen shown on the page at the end.
// Does not implement: the terminal's closing transcript (the page shows the
// text screen itself) or host signals (a page has none).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "pc/frontend.h"
#include "pc/keyboard.h"

namespace web {

class BrowserFrontend : public pc::Frontend {
public:
    explicit BrowserFrontend(double framesPerSecond);

    void frameShown(pc::Pc& pc) override;
    void pollInput(pc::Pc& pc) override;
    bool waitForInput(pc::Pc& pc) override;
    void programEnded(pc::Pc& pc, int exitCode) override;

    // From the page's event handlers, while the program waits for its next frame.
    void keyPressed(pc::Key key) { keys_.push_back(key); }
    void breakPressed() { breakPending_ = true; }

private:
    void waitForNextFrame();

    double interval_ = 0;   // milliseconds per frame; 0: unpaced
    double nextFrame_ = 0;  // page clock of the next frame, once started
    bool started_ = false;
    std::deque<pc::Key> keys_;
    bool breakPending_ = false;
    std::vector<std::uint32_t> rgba_;  // the picture for the canvas, a word a pixel
};

}  // namespace web
