// The images of the animated GIF, worked out from the picture the viewer saw
// before and the one now. A colour table holds only the colours an image
// draws, so that the codes stay short, plus one spare slot for transparency.
// The first image's colours are the file's table; a later image draws with
// it when it has every colour the image needs, and brings a table of its
// own when the palette has changed to colours the file's table lacks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/vga.h"
#include "record/images/picture_change.h"

namespace record {

constexpr int NO_TRANSPARENT_INDEX = -1;

struct GifFrame {
    Rectangle area;
    std::vector<std::uint8_t> pixels;  // area.width x area.height indices, row by row
    int transparentIndex = NO_TRANSPARENT_INDEX;
    bool ownTable = false;                  // the table below goes with this image only
    std::vector<pc::DacColour> ownColours;  // a power of two of them, 2 to 256
};

class GifFrameMaker {
public:
    GifFrameMaker();

    // The first image: the whole screen, every pixel drawn. Its colours,
    // with a spare slot, become the file's table.
    GifFrame first(const pc::Vga& vga);

    // The image that shows `vga` where `now` differs from `before` inside
    // `area` (which holds every difference). Pixels that kept their colour
    // are transparent when the table has a spare slot.
    GifFrame next(const ColourPicture& before, const ColourPicture& now, const pc::Vga& vga, const Rectangle& area);

    // The file's table: a power of two of colours, 2 to 256.
    const std::vector<pc::DacColour>& fileColours() const { return fileColours_; }

private:
    void copyArea(const pc::Vga& vga, const Rectangle& area, GifFrame& frame) const;
    // The distinct colours of the marked indices, in index order, and which
    // table slot each index takes.
    int collectColours(const pc::Vga& vga, std::vector<pc::DacColour>& colours);

    std::vector<pc::DacColour> fileColours_;
    int fileColourCount_ = 0;             // slots in use; the next one is the spare
    std::vector<std::int16_t> fileSlot_;  // colour key -> slot of the file's table, -1 if absent
    std::vector<std::int16_t> slotOf_;    // colour key -> slot, scratch for one image
    std::array<bool, pc::PALETTE_ENTRIES> drawn_{};
    std::array<std::uint8_t, pc::PALETTE_ENTRIES> indexSlot_{};
    std::vector<std::uint8_t> kept_;
};

// A power of two from 2 to 256 with room for `colours` colours.
int tableSize(int colours);

}  // namespace record
