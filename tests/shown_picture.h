// What an X server shows of the show's picture, read back as the frame log
// hashes it, to compare a window's pixels with the logged frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/visible_picture.h"
#include "look/picture_layout.h"
#include "record/frame_log.h"
#include "window_x_server.h"

// The 6-bit intensity that the window shows as this 8-bit one, if any.
inline std::optional<std::uint8_t> sixBitOf(std::uint32_t eightBit)
{
    for (int six = 0; six < 64; ++six) {
        if (host::expandIntensity(static_cast<std::uint8_t>(six)) == eightBit) return static_cast<std::uint8_t>(six);
    }
    return std::nullopt;
}

// The 320 x 200 picture read back from the middle of each pixel's place in
// the window, as the frame log hashes it; empty when a colour is not exact.
inline std::string hashOfShownPicture(const XServer::Picture& shot, const look::Rect& place)
{
    std::vector<std::uint8_t> image;
    for (int y = 0; y < 200; ++y) {
        const int row = place.y + (2 * y + 1) * place.height / 400;
        for (int x = 0; x < 320; ++x) {
            const std::uint32_t pixel = shot.at(place.x + (2 * x + 1) * place.width / 640, row);
            for (const int shift : {16, 8, 0}) {
                const auto six = sixBitOf((pixel >> shift) & 0xFF);
                if (!six) return {};
                image.push_back(*six);
            }
        }
    }
    return record::sha256Hex(image.data(), image.size());
}
