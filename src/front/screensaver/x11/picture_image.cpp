#include "front/screensaver/x11/picture_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>
#include <stdexcept>

#include "front/screensaver/x11/x_errors.h"

namespace front::screensaver {

PictureImage::PictureImage(Display* display, Visual* visual, int depth, int width, int height) : display_(display)
{
    masks_ = {visual->red_mask, visual->green_mask, visual->blue_mask};
    if (XShmQueryExtension(display) && attachShared(visual, depth, width, height)) {
        shared_ = true;
    } else {
        image_ = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), 32, 0);
        if (!image_) throw std::runtime_error("cannot make an image of the window's visual");
        image_->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image_->bytes_per_line) * height));
        if (!image_->data) {
            XDestroyImage(image_);
            throw std::runtime_error("no memory for the picture");
        }
    }
    const bool hostOrder = (image_->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
    direct_ = image_->bits_per_pixel == 32 && hostOrder && packsAsRgb(masks_);
    if (!direct_) staging_.assign(static_cast<std::size_t>(width) * height, 0);
}

bool PictureImage::attachShared(Visual* visual, int depth, int width, int height)
{
    image_ = XShmCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment_, static_cast<unsigned>(width),
                             static_cast<unsigned>(height));
    if (!image_) return false;
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height, IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    image_->data = segment_.shmaddr;
    segment_.readOnly = False;
    const bool attached = segment_.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display_, &segment_);
    XSync(display_, False);  // a server on another machine refuses the segment here
    const bool refused = !takeXError(display_).empty();
    // Marked for removal at once: it goes when both sides let go, however the process ends.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (attached && !refused) return true;
    // A segment the server refused is none of its own: a detach would be
    // refused in turn, and that error blamed on the next request.
    if (segment_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
}

void PictureImage::forgetServer()
{
    if (!image_) return;
    if (shared_) {
        shmdt(segment_.shmaddr);
        image_->data = nullptr;
    }
    XDestroyImage(image_);  // the client's side only
    image_ = nullptr;
}

PictureImage::~PictureImage()
{
    if (!image_) return;
    if (shared_) {
        XShmDetach(display_, &segment_);
        XSync(display_, False);
        shmdt(segment_.shmaddr);
        image_->data = nullptr;
    }
    XDestroyImage(image_);  // frees the client's pixels with it
}

std::uint32_t* PictureImage::pixels() { return direct_ ? reinterpret_cast<std::uint32_t*>(image_->data) : staging_.data(); }

int PictureImage::pitchPixels() const { return direct_ ? image_->bytes_per_line / 4 : image_->width; }

void PictureImage::put(Drawable drawable, GC gc, int x, int y) { put(drawable, gc, x, y, {{0, 0, image_->width, image_->height}}); }

void PictureImage::put(Drawable drawable, GC gc, int x, int y, const std::vector<look::Rect>& parts)
{
    for (const look::Rect& part : parts) {
        // Xlib's buffer is no longer to be trusted once the connection broke
        // on its way out: a request more would write past it.
        if (displayLost()) return;
        if (!direct_) {
            for (int row = part.y; row < part.y + part.height; ++row) {
                const std::uint32_t* source = staging_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(image_->width);
                for (int column = part.x; column < part.x + part.width; ++column)
                    XPutPixel(image_, column, row, visualPixel(source[column], masks_));
            }
        }
        const auto width = static_cast<unsigned>(part.width), height = static_cast<unsigned>(part.height);
        if (shared_) {
            XShmPutImage(display_, drawable, gc, image_, part.x, part.y, x + part.x, y + part.y, width, height, False);
        } else {
            XPutImage(display_, drawable, gc, image_, part.x, part.y, x + part.x, y + part.y, width, height);
        }
    }
    XSync(display_, False);
}

std::size_t PictureImage::packedRoom() const { return static_cast<std::size_t>(pitchPixels()) * static_cast<std::size_t>(image_->height); }

void PictureImage::putPacked(Drawable drawable, GC gc, int x, int y, const std::vector<look::Rect>& parts)
{
    // The server takes a shared image's size and its place in the segment
    // from the image: each part is put as an image of its own, its pixels
    // where the part was packed.
    XImage part = *image_;
    std::size_t offset = 0;
    for (const look::Rect& packed : parts) {
        if (displayLost()) return;  // as in put
        part.width = packed.width;
        part.height = packed.height;
        part.bytes_per_line = packed.width * 4;
        part.data = image_->data + offset * 4;
        XShmPutImage(display_, drawable, gc, &part, 0, 0, x + packed.x, y + packed.y, static_cast<unsigned>(packed.width),
                     static_cast<unsigned>(packed.height), False);
        offset += static_cast<std::size_t>(packed.width) * static_cast<std::size_t>(packed.height);
    }
    XSync(display_, False);
}

}  // namespace front::screensaver
