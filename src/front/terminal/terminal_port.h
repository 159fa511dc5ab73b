// The terminal as the system hands it over, for the terminal front-end:
// what it is (its size, the colours it takes), writing the picture's bytes,
// the keyboard's bytes as a terminal sends them (see key_decoder.h), a wait
// for them with a deadline, and what the terminal does with a stop. Taken
// whole when the port is made and given back exactly as it was found when
// it ends, or earlier on request. One implementation per system, chosen by
// the build: posix/ (a terminal in raw mode through termios, job control)
// and windows/ (the console in its VT mode, its key events read as the
// bytes a terminal would have sent).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "front/terminal/cell_picture.h"
#include "front/terminal/key_decoder.h"
#include "front/terminal/picture_fit.h"

namespace front::terminal {

class TerminalPort {
public:
    // Takes the terminal that standard output shows, once it is known to be
    // able to show the picture. Throws std::runtime_error with a one-line
    // reason (not a terminal, one that cannot show the picture, too small or
    // too large, no raw input); the terminal is then as it was.
    TerminalPort();
    // Gives the terminal back, as restore() does.
    ~TerminalPort();
    TerminalPort(const TerminalPort&) = delete;
    TerminalPort& operator=(const TerminalPort&) = delete;

    ColourDepth depth() const;
    // The size now, in character cells; zero when it cannot tell.
    TerminalSize size() const;

    // Writes all of the bytes at once. Empty, or why the terminal is lost.
    std::string write(std::string_view bytes);
    // Appends what the keyboard sent since the last look. Empty, or why the
    // terminal is lost (the bytes that came before are appended).
    std::string read(std::string& bytes);
    // Sleeps until the keyboard sends something, for at most `milliseconds`;
    // a signal cuts the wait short.
    void waitForInput(int milliseconds);

    // Acts on a stop that was asked for, and on a continue: true when the
    // terminal was had by someone else meanwhile and has been taken again,
    // so that all of it must be drawn afresh. `lost` says why it could not.
    bool followStopAndContinue(std::string& lost);
    // Does what the terminal would have done with the key outside raw mode.
    void signalKey(SignalKey key);

    // Gives the terminal back as it was found; later calls do nothing.
    void restore() noexcept;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace front::terminal
