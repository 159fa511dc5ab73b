// What the C++ side of the browser build asks of its page (page_library.js
// forwards each call to the page's own script, page.js).
#pragma once

#include <cstdint>

extern "C" {

// A 320 x 200 RGBA picture (8 bits a channel) to put on the canvas.
void verluhe_page_draw(const std::uint8_t* rgba);

// Frame `frame` of formation `formation`: the 6-bit RGB picture the frame
// log hashes (`size` bytes).
void verluhe_page_log_frame(long frame, int formation, const std::uint8_t* rgb, int size);

// From frame `frame` on, formation `formation` (1-14) of the show is on screen.
void verluhe_page_formation(long frame, int formation);

// The program's text screen at its end: 80 x 25 cells as character | attribute << 8,
// and the 16 text colours as 8-bit R, G, B.
void verluhe_page_show_text(const std::uint16_t* cells, const std::uint8_t* textColours, int cursorRow, int cursorColumn);

// A key (character, scan code) or a break (isBreak) has gone into the
// keyboard buffer right after frame `frame`.
void verluhe_page_input_taken(long frame, int character, int scanCode, bool isBreak);

// The show is held (paused) or goes on.
void verluhe_page_paused(bool paused);

// The visitor asked for a picture of frame `frame`, the one on screen.
void verluhe_page_screenshot(long frame);

// The run is over: its exit code, and why it was stopped from outside (or "").
void verluhe_page_ended(int exitCode, const char* stopMessage);

// The page's clock, performance.now(), in milliseconds.
double verluhe_page_now();

// Hands control to the browser for `milliseconds` (0: just long enough for
// it to draw and deliver events). The program resumes afterwards.
void verluhe_page_wait(double milliseconds);
}
