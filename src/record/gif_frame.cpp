/*
 * Turns the screen into GIF images with small colour tables. first() takes the whole screen and
 * makes the file's table from its distinct colours; next() crops a rectangle, compares two
 * pictures pixel by pixel, and recodes the palette indices as slots of that table or, when a drawn
 * colour is missing there, of a table made for the one image. The marks and slot numbers are
 * members reused from image to image, so images are made one at a time.
 */
#include "record/gif_frame.h"

namespace record {

namespace {

constexpr int ROW_BYTES = pc::SCREEN_WIDTH * 3;
constexpr int COLOUR_KEYS = 1 << 18;  // three 6-bit intensities

// Packs a colour into one number below COLOUR_KEYS: red 1, green 2, blue 3 gives 4096 + 128 + 3 =
// 4227. An intensity above 63 would spill into its neighbour's bits or index past the lookup
// vectors.
int colourKey(const pc::DacColour& colour) { return colour.red << 12 | colour.green << 6 | colour.blue; }

}  // namespace

int tableSize(int colours)
{
    // Doubles until the colours fit, so 5 give 8. It stops at 256, so asking for 257 (256 and a
    // spare) also gives 256, with no spare.
    int size = 2;
    while (size < colours && size < pc::PALETTE_ENTRIES) size *= 2;
    return size;
}

GifFrameMaker::GifFrameMaker() : fileSlot_(COLOUR_KEYS, -1), slotOf_(COLOUR_KEYS, -1) {}

void GifFrameMaker::copyArea(const pc::Vga& vga, const Rectangle& area, GifFrame& frame) const
{
    frame.area = area;
    frame.pixels.resize(static_cast<std::size_t>(area.width) * area.height);
    std::uint8_t* out = frame.pixels.data();
    for (int row = area.top; row < area.top + area.height; ++row) {
        const std::uint8_t* in = vga.displayMemory.data() + row * pc::SCREEN_WIDTH + area.left;
        for (int x = 0; x < area.width; ++x) *out++ = in[x];
    }
}

int GifFrameMaker::collectColours(const pc::Vga& vga, std::vector<pc::DacColour>& colours)
{
    colours.clear();
    for (int index = 0; index < pc::PALETTE_ENTRIES; ++index) {
        if (!drawn_[index]) continue;
        const int key = colourKey(vga.dac[index]);
        // Palette indices that show the same colour share one slot, so the table has no
        // duplicates.
        if (slotOf_[key] < 0) {
            slotOf_[key] = static_cast<std::int16_t>(colours.size());
            colours.push_back(vga.dac[index]);
        }
        indexSlot_[index] = static_cast<std::uint8_t>(slotOf_[key]);
    }
    // Resets just the keys used, which leaves slotOf_ all -1 for the next call without clearing
    // 262144 entries.
    for (const pc::DacColour& colour : colours) slotOf_[colourKey(colour)] = -1;
    return static_cast<int>(colours.size());
}

GifFrame GifFrameMaker::first(const pc::Vga& vga)
{
    GifFrame frame;
    copyArea(vga, WHOLE_SCREEN, frame);
    drawn_.fill(false);
    for (const std::uint8_t index : frame.pixels) drawn_[index] = true;
    fileColourCount_ = collectColours(vga, fileColours_);
    // The extra one asks for a transparent slot: 5 colours give a table of 8, with slot 5 as the
    // spare.
    fileColours_.resize(static_cast<std::size_t>(tableSize(fileColourCount_ + 1)));
    for (int slot = 0; slot < fileColourCount_; ++slot) fileSlot_[colourKey(fileColours_[slot])] = static_cast<std::int16_t>(slot);
    for (std::uint8_t& pixel : frame.pixels) pixel = indexSlot_[pixel];
    return frame;
}

GifFrame GifFrameMaker::next(const front::RgbImage& before, const front::RgbImage& now, const pc::Vga& vga,
                             const Rectangle& area)
{
    GifFrame frame;
    copyArea(vga, area, frame);

    // Which pixels kept their colour, and which indices the others draw.
    kept_.resize(frame.pixels.size());
    drawn_.fill(false);
    std::size_t at = 0;
    for (int row = area.top; row < area.top + area.height; ++row) {
        const std::uint8_t* a = before.data() + row * ROW_BYTES + area.left * 3;
        const std::uint8_t* b = now.data() + row * ROW_BYTES + area.left * 3;
        for (int x = 0; x < area.width; ++x, ++at, a += 3, b += 3) {
            const bool same = a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
            kept_[at] = same;
            if (!same) drawn_[frame.pixels[at]] = true;
        }
    }

    // The file's table serves when it holds every colour drawn.
    bool fileServes = fileColourCount_ < static_cast<int>(fileColours_.size());
    for (int index = 0; index < pc::PALETTE_ENTRIES && fileServes; ++index) {
        if (drawn_[index]) {
            const int slot = fileSlot_[colourKey(vga.dac[index])];
            if (slot < 0) fileServes = false;
            // A slot of -1 is stored as 255 here, but the file's table is then rejected and
            // collectColours() sets the entry again.
            indexSlot_[index] = static_cast<std::uint8_t>(slot);
        }
    }
    if (fileServes) {
        frame.transparentIndex = fileColourCount_;
    } else {
        frame.ownTable = true;
        int count = collectColours(vga, frame.ownColours);
        if (count == pc::PALETTE_ENTRIES) {
            // No slot to spare: every pixel of the area is drawn.
            for (const std::uint8_t index : frame.pixels) drawn_[index] = true;
            count = collectColours(vga, frame.ownColours);
            kept_.assign(kept_.size(), 0);
        } else {
            frame.transparentIndex = count;
        }
        frame.ownColours.resize(static_cast<std::size_t>(tableSize(count + (frame.transparentIndex >= 0 ? 1 : 0))));
    }

    // Without a transparent slot this is 255, but kept_ is then all zero and it goes unused.
    const auto transparent = static_cast<std::uint8_t>(frame.transparentIndex);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        frame.pixels[i] = kept_[i] ? transparent : indexSlot_[frame.pixels[i]];
    }
    return frame;
}

}  // namespace record
