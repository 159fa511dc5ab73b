#include "browser_frontend.h"

#include <array>

#include "front/pacer.h"
#include "front/visible_image.h"
#include "page_bridge.h"
#include "pc/machine.h"

namespace web {

namespace {

// After a stall (a tab in the background) the pace picks up from now
// instead of rushing through the frames that were missed.
constexpr double STALL_FRAMES = 4;

// One 32-bit word a pixel, R G B A in memory order (WebAssembly is little-endian).
void drawPicture(const pc::Vga& vga, std::vector<std::uint32_t>& rgba)
{
    std::array<std::uint32_t, pc::PALETTE_ENTRIES> colours{};
    for (std::size_t index = 0; index < colours.size(); ++index) {
        const pc::DacColour& dac = vga.dac[index];
        colours[index] = front::expandIntensity(dac.red) | front::expandIntensity(dac.green) << 8
                       | front::expandIntensity(dac.blue) << 16 | 0xFFu << 24;
    }
    for (std::size_t pixel = 0; pixel < vga.displayMemory.size(); ++pixel) rgba[pixel] = colours[vga.displayMemory[pixel]];
    verluhe_page_draw(reinterpret_cast<const std::uint8_t*>(rgba.data()));
}

}  // namespace

BrowserFrontend::BrowserFrontend(double framesPerSecond) : rgba_(pc::DISPLAY_BYTES)
{
    if (framesPerSecond > 0) interval_ = 1000.0 / framesPerSecond;
}

void BrowserFrontend::frameShown(pc::Pc& pc)
{
    drawPicture(pc.vga, rgba_);
    waitForNextFrame();
    pollInput(pc);
}

void BrowserFrontend::waitForNextFrame()
{
    if (interval_ <= 0) {
        verluhe_page_wait(0);
        return;
    }
    const double now = verluhe_page_now();
    if (!started_) {
        started_ = true;
        nextFrame_ = now;
    }
    nextFrame_ += interval_;
    verluhe_page_wait(nextFrame_ > now ? nextFrame_ - now : 0);
    const double after = verluhe_page_now();
    if (after - nextFrame_ > STALL_FRAMES * interval_) nextFrame_ = after;
}

void BrowserFrontend::pollInput(pc::Pc& pc)
{
    while (!keys_.empty()) {
        pc::pressKey(pc.keyboard, keys_.front());
        keys_.pop_front();
    }
    if (breakPending_) {
        breakPending_ = false;
        pc::pressBreak(pc.keyboard);
    }
}

bool BrowserFrontend::waitForInput(pc::Pc& /*pc*/)
{
    // A key may come from the page at any time: give the browser a frame's time.
    verluhe_page_wait(interval_ > 0 ? interval_ : 1000.0 / front::VGA_REFRESH_RATE);
    return true;
}

void BrowserFrontend::programEnded(pc::Pc& pc, int exitCode)
{
    std::array<std::uint16_t, pc::TEXT_COLUMNS * pc::TEXT_ROWS> cells{};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const pc::TextCell& cell = pc.textScreen.cells[i];
        cells[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(cell.character) | cell.attribute << 8);
    }
    std::array<std::uint8_t, 16 * 3> textColours{};
    for (int colour = 0; colour < 16; ++colour) {
        const pc::DacColour& dac = pc::textColour(colour);
        const std::size_t at = static_cast<std::size_t>(colour) * 3;
        textColours[at] = front::expandIntensity(dac.red);
        textColours[at + 1] = front::expandIntensity(dac.green);
        textColours[at + 2] = front::expandIntensity(dac.blue);
    }
    verluhe_page_show_text(cells.data(), textColours.data(), pc.textScreen.cursorRow, pc.textScreen.cursorColumn);
    verluhe_page_ended(exitCode, pc.stopMessage.c_str());
}

}  // namespace web
