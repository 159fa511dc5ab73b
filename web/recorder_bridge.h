// What the page's recorder hands its page (recorder_library.js forwards each
// call to recorder_worker.js, which writes the GIF or hands the picture on).
#pragma once

#include <cstdint>

extern "C" {

// The GIF begins: its 320 x 200 screen and the file's colour table,
// `count` colours as 8-bit R, G, B.
void verluhe_recorder_gif_start(const std::uint8_t* colours, int count);

// Frame `frame` of the run has been played again for the GIF.
void verluhe_recorder_progress(long frame);

// One image of the GIF: `width` x `height` palette indices at (left, top),
// the index that stays transparent (-1: none), the image's own colour table
// (count 0: it draws with the file's), and how long it shows, in hundredths.
void verluhe_recorder_gif_image(int left, int top, int width, int height, const std::uint8_t* pixels, int transparentIndex,
                                const std::uint8_t* colours, int count, double delay);

// A picture of one frame: width x height palette indices and the 256
// colours of the DAC as 8-bit R, G, B.
void verluhe_recorder_picture(int width, int height, const std::uint8_t* pixels, const std::uint8_t* colours);
}
