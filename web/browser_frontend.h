// The browser front-end: the page's canvas, keyboard and clock.
// Implements: every frame drawn on the canvas through the DAC, the pace
// (70.086 Hz by default) from the page's own clock with the browser given
// control after every frame, keys and host commands from the page (each key
// and break that reaches the keyboard buffer told back to the page with its
// frame, so that the page can link to the run), Pause (no frame drawn while
// paused, the pace afresh after it), a screenshot asked of the page's
// recorder, and the text screen shown on the page at the end.
// Does not implement: the terminal's closing transcript (the page shows the
// text screen itself) or host signals (a page has none).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "host/host_controls.h"
#include "host/pace.h"
#include "pc/frontend.h"

namespace web {

class BrowserFrontend : public pc::Frontend {
public:
    BrowserFrontend(double framesPerSecond, host::HostControls& controls);

    void frameShown(pc::Pc& pc) override;
    void pollInput(pc::Pc& pc) override;
    bool waitForInput(pc::Pc& pc) override;
    void programEnded(pc::Pc& pc, int exitCode) override;

    // From the page's event handlers, while the program waits for its next frame.
    void inputArrived(const host::UserInput& input) { inputs_.push_back(input); }

private:
    void waitForNextFrame();
    void holdWhilePaused(pc::Pc& pc);

    host::HostControls& controls_;
    host::FramePace pace_;
    std::deque<host::UserInput> inputs_;
    std::vector<std::uint32_t> rgba_;  // the picture for the canvas, a word a pixel
};

}  // namespace web
