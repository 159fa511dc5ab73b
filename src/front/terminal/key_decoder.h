// The terminal's keyboard as the PC's: the bytes a terminal sends for a key
// become the codes the BIOS would have put into its buffer. Characters give
// their code (on code page 437; others are left out); Backspace gives 8;
// the escape sequences of the cursor, Home, End, Page, Insert, Delete and
// function keys give 0 and the PC scan code (with Shift, Ctrl or Alt as
// the BIOS gave them, where the terminal tells); byte 3 (Ctrl+C) is a
// break request; Ctrl+Z and Ctrl+\ are the signals the terminal sends for
// them outside raw mode, a stop and a quit. A sequence may
// arrive split over several reads: its start waits for the rest. An Esc
// that nothing follows in time is the Esc key itself.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/host_command.h"

namespace front::terminal {

// A key the terminal would have turned into a signal, had it not been in
// raw mode: Ctrl+Z a stop (SIGTSTP), Ctrl+\ a quit (SIGQUIT).
struct SignalKey {
    enum Kind { Stop, Quit } kind = Stop;
    bool operator==(const SignalKey&) const = default;
};

// A key for the PC, a break (Ctrl+C) for the host, or a signal for the process.
using KeyEvent = std::variant<pc::Key, host::HostCommand, SignalKey>;

struct KeyDecoder {
    std::string pending;  // the start of a sequence, waiting for its rest
};

// Decodes bytes as they came from the terminal, appending the keys.
void decodeKeys(KeyDecoder& decoder, std::string_view bytes, std::vector<KeyEvent>& keys);

// No more bytes came in time: what is pending is taken as it stands (an Esc
// alone is the Esc key; the bytes after it are keys of their own).
void flushKeys(KeyDecoder& decoder, std::vector<KeyEvent>& keys);

}  // namespace front::terminal
