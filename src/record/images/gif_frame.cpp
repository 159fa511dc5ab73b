/*
 * Makes the pixels and colour tables of GIF images from the screen memory and palette. first()
 * codes the whole screen and fixes the file's table; next() codes one rectangle against that table
 * while it compares the pictures, and starts again with a table for that image alone if a drawn
 * colour is missing or there is no spare slot. Both share collectColours() and the member arrays,
 * which hold the state of the image being made.
 */
#include "record/images/gif_frame.h"

namespace record {

namespace {

constexpr int COLOUR_KEYS = 1 << 18;  // three 6-bit intensities

// Must stay below COLOUR_KEYS, as it indexes fileSlot_ and slotOf_: the brightest colour, 63 in
// each part, gives 262143, the last entry.
int colourKey(const pc::DacColour& colour) { return colour.red << 12 | colour.green << 6 | colour.blue; }

}  // namespace

int tableSize(int colours)
{
    // For 3 colours the size goes 2, 4. Any request above 256 still gives 256, so the caller must
    // compare sizes to learn whether a spare slot exists.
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
        // The first index with a colour claims the next slot, and later indices of the same colour
        // reuse it.
        if (slotOf_[key] < 0) {
            slotOf_[key] = static_cast<std::int16_t>(colours.size());
            colours.push_back(vga.dac[index]);
        }
        indexSlot_[index] = static_cast<std::uint8_t>(slotOf_[key]);
    }
    // slotOf_ must be all -1 between calls, or a colour of this image would seem to have a slot in
    // the next.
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
    // With 3 colours the table has 4 entries and slot 3 is the spare; with 256 there is none, and
    // each later image brings its own table.
    fileColours_.resize(static_cast<std::size_t>(tableSize(fileColourCount_ + 1)));
    for (int slot = 0; slot < fileColourCount_; ++slot) fileSlot_[colourKey(fileColours_[slot])] = static_cast<std::int16_t>(slot);
    // Recoded last, because marking and collecting the colours need the palette indices.
    for (std::uint8_t& pixel : frame.pixels) pixel = indexSlot_[pixel];
    return frame;
}

GifFrame GifFrameMaker::next(const ColourPicture& before, const ColourPicture& now, const pc::Vga& vga, const Rectangle& area)
{
    GifFrame frame;
    copyArea(vga, area, frame);

    // The common case in one pass: every drawn colour is in the file's table,
    // and pixels that kept their colour take the spare slot.
    std::array<std::int16_t, pc::PALETTE_ENTRIES> fileSlotOfIndex;
    // Looked up once per palette index, so that the pixel loop does not work out a colour key each
    // time.
    for (int index = 0; index < pc::PALETTE_ENTRIES; ++index) fileSlotOfIndex[index] = fileSlot_[colourKey(vga.dac[index])];
    const bool spare = fileColourCount_ < static_cast<int>(fileColours_.size());
    const auto spareSlot = static_cast<std::uint8_t>(fileColourCount_);
    bool fileServes = spare;
    kept_.resize(frame.pixels.size());
    drawn_.fill(false);
    std::size_t at = 0;
    for (int row = area.top; row < area.top + area.height; ++row) {
        const std::uint32_t* a = before.data() + row * pc::SCREEN_WIDTH + area.left;
        const std::uint32_t* b = now.data() + row * pc::SCREEN_WIDTH + area.left;
        for (int x = 0; x < area.width; ++x, ++at) {
            const std::uint8_t index = frame.pixels[at];
            const bool same = a[x] == b[x];
            kept_[at] = same;
            if (same) {
                // The index is overwritten in place, which is why the fallback below has to copy
                // the area again.
                frame.pixels[at] = spareSlot;
                continue;
            }
            drawn_[index] = true;
            const std::int16_t slot = fileSlotOfIndex[index];
            // The loop goes on after a missing colour, since a table of the image's own needs
            // drawn_ and kept_ complete.
            fileServes = fileServes && slot >= 0;
            // A slot of -1 becomes a meaningless number here, but fileServes is then false and
            // these pixels are discarded.
            frame.pixels[at] = static_cast<std::uint8_t>(slot);
        }
    }
    if (fileServes) {
        frame.transparentIndex = fileColourCount_;
        return frame;
    }

    // A table of its own: the pixels again, from the screen.
    copyArea(vga, area, frame);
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

    // With 256 colours there is no transparent slot; kept_ was cleared above, so this value is not
    // used.
    const auto transparent = static_cast<std::uint8_t>(frame.transparentIndex);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        frame.pixels[i] = kept_[i] ? transparent : indexSlot_[frame.pixels[i]];
    }
    return frame;
}

}  // namespace record
