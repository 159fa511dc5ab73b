/*
 * Composes frames off screen and shows them whole: restoreBackground copies the backdrop over
 * workBuffer, drawing goes on top, and presentFrame copies the result to display memory.
 * initDisplay must run first, since it allocates both buffers and installs the exit handler that
 * releases them.
 */
#include "display/display.h"

#include <cstring>

namespace show {

void initDisplay(Display& display)
{
    display.workBuffer = pc::allocateBlock(display.pc.heap, FRAME_BLOCK_BYTES);
    if (!display.workBuffer) pc::runtimeError(display.pc, 203, "initDisplay (workBuffer)");
    display.backgroundBuffer = pc::allocateBlock(display.pc.heap, FRAME_BLOCK_BYTES);
    if (!display.backgroundBuffer) pc::runtimeError(display.pc, 203, "initDisplay (backgroundBuffer)");
    clearWorkBuffer(display);
    display.screenBuffer = display.pc.vga.displayMemory.data();
    display.previousExitHandler = std::move(display.pc.exitHandlerSlot);
    // The handler holds a reference, so the Display must stay at its address for as long as the
    // slot keeps it.
    display.pc.exitHandlerSlot = [&display] { releaseDisplay(display); };
}

void releaseDisplay(Display& display)
{
    display.pc.exitHandlerSlot = std::move(display.previousExitHandler);
    pc::freeBlock(display.pc.heap, display.workBuffer);
    pc::freeBlock(display.pc.heap, display.backgroundBuffer);
    display.workBuffer = nullptr;
    display.backgroundBuffer = nullptr;
}

void setVideoMode(Display& display, std::uint16_t mode) { pc::setVideoMode(display.pc, static_cast<std::uint8_t>(mode & 0xFF)); }

void setPaletteEntry(Display& display, std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // The VGA takes the index once, then three data writes as red, green and blue; another order
    // would mix up the colours.
    pc::writePort(display.pc, pc::DAC_WRITE_INDEX_PORT, index);
    pc::writePort(display.pc, pc::DAC_DATA_PORT, red);
    pc::writePort(display.pc, pc::DAC_DATA_PORT, green);
    pc::writePort(display.pc, pc::DAC_DATA_PORT, blue);
}

// Copies 64,000 bytes, so a pixel stored in the spare byte at offset 64,000 never reaches the
// screen.
void copyFrame(const std::uint8_t* source, std::uint8_t* destination) { std::memcpy(destination, source, FRAME_BYTES); }

void zeroFrame(std::uint8_t* destination) { std::memset(destination, 0, FRAME_BYTES); }

void restoreBackground(Display& display) { copyFrame(display.backgroundBuffer, display.workBuffer); }

void presentFrame(Display& display)
{
    copyFrame(display.workBuffer, display.screenBuffer);
    pc::displayRefresh(display.pc);
}

void clearWorkBuffer(Display& display) { zeroFrame(display.workBuffer); }

void markFormation(Display& display, int formation)
{
    pc::writePort(display.pc, pc::DIAGNOSTIC_PORT, static_cast<std::uint8_t>(formation));
}

}  // namespace show
