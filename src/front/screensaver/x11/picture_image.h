// The picture's pixels on their way to the X server: an XImage of the
// picture's size, in memory shared with the server (MIT-SHM) where the
// server has it and can reach it, in the client's memory otherwise.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "front/screensaver/x11/visual_pixels.h"
#include "look/picture_layout.h"

namespace front::screensaver {

class PictureImage {
public:
    // Throws std::runtime_error with a one-line reason when the image cannot be had.
    PictureImage(Display* display, Visual* visual, int depth, int width, int height);
    ~PictureImage();
    PictureImage(const PictureImage&) = delete;
    PictureImage& operator=(const PictureImage&) = delete;

    // Where to write the picture as 0xAARRGGBB pixels, rows of pitchPixels().
    std::uint32_t* pixels();
    int pitchPixels() const;

    // Sends the picture to the drawable at (x, y), or only the given parts
    // of it (in the picture's own coordinates, each where it belongs), and
    // waits until the server has them, so that the next frame may be written.
    void put(Drawable drawable, GC gc, int x, int y);
    void put(Drawable drawable, GC gc, int x, int y, const std::vector<look::Rect>& parts);

    bool shared() const { return shared_; }

    // Whether parts can be packed: each made on its own into the shared
    // memory (its lines one after another, as wide as the part), one after
    // another from pixels() on, and put from there. What a frame changed
    // is then written in one stretch of memory, not line by line all over
    // the picture; the image holds no whole picture afterwards.
    bool packs() const { return shared_ && direct_; }
    // How many pixels the packed parts of one put may take together.
    std::size_t packedRoom() const;
    // Sends the packed parts, each to (x + part.x, y + part.y), and waits as put does.
    void putPacked(Drawable drawable, GC gc, int x, int y, const std::vector<look::Rect>& parts);

    // After the display was lost: frees what is this process's without a
    // word to the server; the image is gone then.
    void forgetServer();

private:
    bool attachShared(Visual* visual, int depth, int width, int height);

    Display* display_;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool shared_ = false;
    VisualMasks masks_;
    bool direct_ = false;                 // the image's own pixels are 0xAARRGGBB
    std::vector<std::uint32_t> staging_;  // the picture, when the visual packs it otherwise
};

}  // namespace front::screensaver
