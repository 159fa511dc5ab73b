// Reads recordings back for the tests: every image of a GIF composited as a
// viewer sees it, PNG pictures, and the pictures' hashes in the frame log's
// form, so that a recording can be held against the frames of its run.
#pragma once

#include <gif_lib.h>
#include <png.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/visible_picture.h"
#include "pc/machine.h"
#include "record/frame_log.h"

// An 8-bit intensity back on the DAC's 6-bit range (the inverse of expandIntensity).
inline std::uint8_t sixBit(std::uint8_t eightBit) { return static_cast<std::uint8_t>((eightBit * 63 + 127) / 255); }

using record::sha256Hex;

struct DecodedGif {
    bool valid = false;
    std::string error;
    bool loops = false;
    std::vector<std::string> hashes;  // of every image's composite, frame-log style
    std::vector<int> delays;          // hundredths
    std::vector<bool> ownTables;
    std::vector<int> transparentIndices;
};

inline DecodedGif decodeGif(const std::string& path)
{
    DecodedGif decoded;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        decoded.error = GifErrorString(error);
        return decoded;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        decoded.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return decoded;
    }
    decoded.valid = gif->SWidth == pc::SCREEN_WIDTH && gif->SHeight == pc::SCREEN_HEIGHT;
    // The loop block comes before the first image, so giflib files it with that image.
    const int blocks = gif->ImageCount > 0 ? gif->SavedImages[0].ExtensionBlockCount : 0;
    for (int i = 0; i < blocks; ++i) {
        const ExtensionBlock& block = gif->SavedImages[0].ExtensionBlocks[i];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0") {
            decoded.loops = true;
        }
    }
    host::RgbImage canvas{};
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& area = image.ImageDesc;
        for (int y = 0; y < area.Height; ++y) {
            for (int x = 0; x < area.Width; ++x) {
                const int index = image.RasterBits[y * area.Width + x];
                if (index == control.TransparentColor) continue;
                const GifColorType colour = map->Colors[index];
                std::uint8_t* pixel = canvas.data() + 3 * ((area.Top + y) * pc::SCREEN_WIDTH + area.Left + x);
                pixel[0] = sixBit(colour.Red);
                pixel[1] = sixBit(colour.Green);
                pixel[2] = sixBit(colour.Blue);
            }
        }
        decoded.hashes.push_back(sha256Hex(canvas.data(), canvas.size()));
        decoded.delays.push_back(control.DelayTime);
        decoded.ownTables.push_back(image.ImageDesc.ColorMap != nullptr);
        decoded.transparentIndices.push_back(control.TransparentColor);
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

struct DecodedPng {
    bool valid = false;
    bool indexed = false;
    int width = 0;
    int height = 0;
    int paletteEntries = 0;         // of an indexed picture
    std::vector<std::uint8_t> rgb;  // 8-bit
};

inline DecodedPng decodePng(const std::string& path)
{
    DecodedPng decoded;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return decoded;
    decoded.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    if (decoded.indexed) decoded.paletteEntries = static_cast<int>(image.colormap_entries);
    image.format = PNG_FORMAT_RGB;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    decoded.valid = png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return decoded;
}

// The frame-log hash of a 320 x 200 picture given in 8-bit RGB.
inline std::string hashOfEightBit(const std::uint8_t* rgb)
{
    host::RgbImage image;
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = sixBit(rgb[i]);
    return sha256Hex(image.data(), image.size());
}

// The hashes of a frame log file, in order.
inline std::vector<std::string> frameLogHashes(const std::string& path)
{
    std::vector<std::string> hashes;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) hashes.push_back(line.substr(line.rfind(' ') + 1));
    return hashes;
}

// The pictures as a GIF holds them: a run of equal pictures is one image.
inline std::vector<std::string> withoutRepeats(const std::vector<std::string>& hashes)
{
    std::vector<std::string> distinct;
    for (const std::string& hash : hashes) {
        if (distinct.empty() || distinct.back() != hash) distinct.push_back(hash);
    }
    return distinct;
}
