/*
 * Shows the program's frames on the web page and feeds the page's input back to the PC. Each frame
 * is turned from palette indices into RGBA words and drawn, then come the wait, the queued input
 * and any pause. Page events only join the queue inputs_; pollInput later applies them to the PC
 * and the shared host controls. The waits hand control to the browser, which is when new events
 * can arrive.
 */
#include "browser_frontend.h"

#include <array>
#include <variant>

#include "host/pause_hold.h"
#include "host/visible_picture.h"
#include "page_bridge.h"
#include "pc/machine.h"

namespace web {

namespace {

// One 32-bit word a pixel, R G B A in memory order (WebAssembly is little-endian).
void drawPicture(const pc::Vga& vga, std::vector<std::uint32_t>& rgba)
{
    host::ExpandedPalette expanded;
    host::expandPalette(vga.dac, expanded);
    std::array<std::uint32_t, pc::PALETTE_ENTRIES> colours{};
    for (std::size_t index = 0; index < colours.size(); ++index) {
        const host::Rgb8& colour = expanded[index];
        // Red takes the lowest byte and alpha is fully opaque: red 255, green 128, blue 0 gives
        // 0xFF0080FF.
        colours[index] = colour.red | colour.green << 8 | colour.blue << 16 | 0xFFu << 24;
    }
    // There is no bounds check, so rgba must already hold a word for each byte of display memory.
    for (std::size_t pixel = 0; pixel < vga.displayMemory.size(); ++pixel) rgba[pixel] = colours[vga.displayMemory[pixel]];
    verluhe_page_draw(reinterpret_cast<const std::uint8_t*>(rgba.data()));
}

}  // namespace

BrowserFrontend::BrowserFrontend(double framesPerSecond, host::HostControls& controls)
    : controls_(controls), pace_(host::framePace(framesPerSecond)), rgba_(pc::DISPLAY_BYTES)
{}

void BrowserFrontend::frameShown(pc::Pc& pc)
{
    drawPicture(pc.vga, rgba_);
    waitForNextFrame();
    // Polled after the wait, so that a key arriving during it is handled before the program goes
    // on.
    pollInput(pc);
    holdWhilePaused(pc);
}

void BrowserFrontend::holdWhilePaused(pc::Pc& pc)
{
    host::PauseHold hold;
    // Polling inside the hold lets a queued command change the paused state; without it the pause
    // could not be lifted from the page.
    hold.waitForInput = [&] {
        verluhe_page_wait(1000.0 / host::VGA_REFRESH_RATE);
        pollInput(pc);
        return true;
    };
    host::holdWhilePaused(controls_, pace_, hold);
}

void BrowserFrontend::waitForNextFrame()
{
    // The page's clock is in milliseconds, the pace's in seconds.
    const double wait = host::waitBeforeNextFrame(pace_, verluhe_page_now() / 1000.0);
    verluhe_page_wait(wait * 1000.0);  // 0 still lets the browser draw and take events
}

void BrowserFrontend::pollInput(pc::Pc& pc)
{
    while (!inputs_.empty()) {
        const host::UserInput input = inputs_.front();
        inputs_.pop_front();
        const bool wasPaused = controls_.paused;
        // Asked before deliver, which can change the controls this answer depends on.
        if (host::reachesKeyboard(controls_, input)) {
            const pc::Key* key = std::get_if<pc::Key>(&input);
            verluhe_page_input_taken(pc.frameNumber, key ? key->character : 0, key ? key->scanCode : 0, key == nullptr);
        }
        host::deliver(pc, controls_, input);  // the page keeps fullscreen to itself
        if (controls_.paused != wasPaused) verluhe_page_paused(controls_.paused);
        if (controls_.screenshotRequested) {
            controls_.screenshotRequested = false;
            verluhe_page_screenshot(pc.frameNumber);
        }
    }
}

// With an interval of 0 it waits one VGA refresh, about 14.3 ms at 70.086 Hz, rather than
// spinning.
bool BrowserFrontend::waitForInput(pc::Pc& /*pc*/)
{
    // A key may come from the page at any time: give the browser a frame's time.
    verluhe_page_wait(pace_.interval > 0 ? pace_.interval * 1000.0 : 1000.0 / host::VGA_REFRESH_RATE);
    return true;
}

void BrowserFrontend::programEnded(pc::Pc& pc, int exitCode)
{
    std::array<std::uint16_t, pc::TEXT_COLUMNS * pc::TEXT_ROWS> cells{};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const pc::TextCell& cell = pc.textScreen.cells[i];
        // The unsigned char cast keeps codes above 127 from sign-extending over the attribute. 'A'
        // (65) with attribute 7 gives 0x0741.
        cells[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(cell.character) | cell.attribute << 8);
    }
    std::array<std::uint8_t, 16 * 3> textColours{};
    for (int colour = 0; colour < 16; ++colour) {
        const host::Rgb8 expanded = host::expandColour(pc::textColour(colour));
        const std::size_t at = static_cast<std::size_t>(colour) * 3;
        textColours[at] = expanded.red;
        textColours[at + 1] = expanded.green;
        textColours[at + 2] = expanded.blue;
    }
    verluhe_page_show_text(cells.data(), textColours.data(), pc.textScreen.cursorRow, pc.textScreen.cursorColumn);
    verluhe_page_ended(exitCode, pc.stopMessage.c_str());
}

}  // namespace web
