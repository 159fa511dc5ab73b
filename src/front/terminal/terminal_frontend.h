// The terminal front-end: the PC's screen in a text terminal, over SSH too.
// Implements: the picture in Unicode half blocks (two pixel rows a cell),
// in 24-bit colour when the terminal announces it (COLORTERM, or a TERM of
// direct colour), dithered on the 16 colours when TERM names them and on the
// 256-colour palette otherwise, as large as fits at 4:3 and centred,
// re-fitted when the terminal is resized; only the cells that changed are
// written, in one write per frame; the pace from the program's own clock;
// the keyboard in raw mode as the PC's (see key_decoder.h), with keys
// typed before the start waiting in the buffer and Ctrl+C as a break
// request; a stop (SIGTSTP, or Ctrl+Z) gives the terminal back until the
// program is continued, then it is taken again and drawn afresh; a quit
// (Ctrl+\, as SIGQUIT) ends the run. A terminal that cannot show the picture (TERM
// dumb or unset, a locale that is not UTF-8) is refused before it is
// taken. At the end the
// terminal is given back as it was found and the program's text is
// printed on it in colour, from the beginning of a line.
// What the system does (raw mode, the size, waiting for keys, a stop) is
// the terminal port's (terminal_port.h): on Windows the console in its VT
// mode, with no stop and no quit key.
// Not implemented: the text screen is not drawn while the program runs
// (it is only printed at the end), and there is no sound.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "front/pacer.h"
#include "front/terminal/cell_picture.h"
#include "front/terminal/key_decoder.h"
#include "front/terminal/picture_fit.h"
#include "front/terminal/terminal_port.h"
#include "host/host_controls.h"
#include "pc/frontend.h"

namespace front::terminal {

class TerminalFrontend : public pc::Frontend {
public:
    // Takes the terminal; throws std::runtime_error with a one-line reason
    // (too small or too large, no raw mode) before anything is drawn.
    TerminalFrontend(double framesPerSecond, host::HostControls& controls);

    void modeChanged(pc::Pc& pc) override;
    void frameShown(pc::Pc& pc) override;
    void pollInput(pc::Pc& pc) override;
    bool waitForInput(pc::Pc& pc) override;
    void programEnded(pc::Pc& pc, int exitCode) override;

private:
    using Clock = std::chrono::steady_clock;

    void draw(const pc::Vga& vga);
    void takeInput(pc::Pc& pc);
    void followStopAndContinue();
    void throwIfLost() const;

    host::HostControls& controls_;
    TerminalPort port_;
    ColourDepth depth_;
    Pacer pacer_;
    TerminalSize size_{};
    PictureFit fit_{};
    bool fits_ = false;
    CellPicture picture_;
    CellPicture shown_;  // what the terminal shows; empty: unknown
    std::string output_;
    std::string input_;
    KeyDecoder decoder_;
    std::vector<KeyEvent> keys_;
    Clock::time_point lastInput_{};
    std::string lost_;  // why the terminal is gone; thrown at the next call
};

}  // namespace front::terminal
