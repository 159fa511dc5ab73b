// A frame like the show's for the benchmarks of what shows it: the black
// band, the blue ramp, and 247 particles.
#pragma once

#include <cstdint>
#include <random>

#include "pc/vga.h"

inline pc::Vga showLikeFrame()
{
    pc::Vga vga;
    pc::switchMode(vga, pc::MODE_GRAPHICS);
    for (int y = 50; y < 200; ++y) {
        vga.dac[y] = {0, 0, static_cast<std::uint8_t>((y - 50) / 4)};
        for (int x = 0; x < 320; ++x) vga.displayMemory[y * 320 + x] = static_cast<std::uint8_t>(y);
    }
    std::mt19937 random(1995);
    for (int particle = 0; particle < 247; ++particle) {
        const int x = 1 + static_cast<int>(random() % 318), y = 1 + static_cast<int>(random() % 198);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                vga.displayMemory[(y + dy) * 320 + x + dx] = static_cast<std::uint8_t>(10 + (dx != 0) + (dy != 0));
    }
    return vga;
}
