#include "front/screensaver/x11/screensaver_frontend.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "front/frontends.h"
#include "front/screensaver/picture_place.h"
#include "front/screensaver/x11/x_errors.h"
#include "look/changed_tiles.h"
#include "pc/machine.h"

namespace front::screensaver {

namespace {

std::string nameOfWindow(unsigned long id)
{
    if (id == 0) return "the root window";
    char text[32];
    std::snprintf(text, sizeof text, "window 0x%lx", id);
    return text;
}

std::string displayName()
{
    const char* name = std::getenv("DISPLAY");
    return name && *name ? name : "";
}

}  // namespace

ScreensaverFrontend::ScreensaverFrontend(const FrontendSettings& settings)
    : settings_(settings), pacer_(settings.pace.framesPerSecond), windowName_(nameOfWindow(settings.targetWindow))
{
    const std::string where = displayName();
    if (where.empty()) throw std::runtime_error("cannot draw into " + windowName_ + ": no X display (DISPLAY is not set)");
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot draw into " + windowName_ + ": cannot open the display DISPLAY=" + where);
    keepXErrors(display_);

    auto open = [&] {
        window_ = settings.targetWindow != 0 ? settings.targetWindow : DefaultRootWindow(display_);
        // Told of the window's new size, its being uncovered and its end,
        // from before its size is first asked, so that no change is missed.
        XSelectInput(display_, window_, StructureNotifyMask | ExposureMask);
        XWindowAttributes attributes{};
        const bool found = XGetWindowAttributes(display_, window_, &attributes) != 0;
        const std::string error = takeXError(display_);
        if (!found || !error.empty()) {
            fault_ = "cannot draw into " + windowName_ + ": there is no such window on DISPLAY=" + where;
            return;
        }
        if (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) {
            fault_ = "cannot draw into " + windowName_ + ": its visual has no true colours";
            return;
        }
        visual_ = attributes.visual;
        depth_ = attributes.depth;
        root_ = attributes.root;
        output_ = {attributes.width, attributes.height};
        gc_ = XCreateGC(display_, window_, 0, nullptr);
        XSetForeground(display_, gc_, 0);  // black in every true-colour visual
    };
    try {
        guarded(open);
    } catch (...) {
        close();
        throw;
    }
    frame_.assign(pc::DISPLAY_BYTES, 0);
}

ScreensaverFrontend::~ScreensaverFrontend() { close(); }

template <typename Action>
void ScreensaverFrontend::guarded(Action& action)
{
    // A broken connection answers every request with nothing: whatever the
    // step made of that, the display is what was lost.
    if (!displayLost_) action();
    if (displayLost_ || displayLost()) {
        displayLost_ = true;
        fault_.clear();
        throw std::runtime_error("the display was lost");
    }
    if (!fault_.empty()) throw std::runtime_error(std::exchange(fault_, {}));
}

void ScreensaverFrontend::modeChanged(pc::Pc& pc)
{
    if (pc.vga.mode == pc::MODE_GRAPHICS) {
        present(pc.vga);
        return;
    }
    // Blacking the window when the show is over is a courtesy: a window the
    // daemon has taken away by then is no failure.
    try {
        present(pc.vga);
    } catch (const std::runtime_error&) {}
}

void ScreensaverFrontend::frameShown(pc::Pc& pc)
{
    present(pc.vga);
    pacer_.waitForNextFrame(pc.keyboard.breakRequested);
}

void ScreensaverFrontend::programEnded(pc::Pc& pc, int exitCode)
{
    close();
    // A signal is how the daemon ends a screensaver: no news to anyone.
    if (exitCode > 128 && exitCode < 255) pc.stopMessage.clear();
}

void ScreensaverFrontend::present(const pc::Vga& vga)
{
    auto step = [&] { draw(vga); };
    guarded(step);
}

void ScreensaverFrontend::draw(const pc::Vga& vga)
{
    takeEvents();
    if (!fault_.empty()) return;
    fitToWindow();
    if (!fault_.empty()) return;
    const bool showingPicture = vga.mode == pc::MODE_GRAPHICS && image_;
    if (windowStale_ || !showingPicture) drawBars(showingPicture);
    if (showingPicture) {
        look::convertPalette(vga.dac, colours_);
        // A packing image holds no whole picture to put again.
        const bool whole = imageStale_ || (windowStale_ && image_->packs());
        if (whole || !drawChanges(vga)) drawWhole(vga);
        lastMemory_ = vga.displayMemory;
        lastColours_ = colours_;
        imageStale_ = windowStale_ = false;
    } else {
        // Black all over: the picture, when it comes back, is put whole.
        XSync(display_, False);
        windowStale_ = true;
    }
    const std::string error = takeXError(display_);
    if (!error.empty()) fault_ = windowName_ + (windowExists() ? " cannot be drawn into any more: " + error : " is gone");
}

void ScreensaverFrontend::drawWhole(const pc::Vga& vga)
{
    const look::Rect whole{0, 0, layout_.picture.width, layout_.picture.height};
    look::convertFrame(vga.displayMemory, colours_, frame_.data(), pc::SCREEN_WIDTH * 4);
    look::makePicturePart(picture_, frame_.data(), whole, image_->pixels(), image_->pitchPixels() * 4);
    image_->put(window_, gc_, layout_.picture.x, layout_.picture.y);
}

bool ScreensaverFrontend::drawChanges(const pc::Vga& vga)
{
    const look::ChangedColours changed = look::changedColours(colours_, lastColours_);
    const std::vector<look::Rect> halves = look::changedHalfTiles(lastMemory_.data(), vga.displayMemory.data(), changed.orNull());
    // What is made again: each half tile's change on its own, joined with
    // its neighbour's where they overlap (no more than has to be).
    const std::vector<look::Rect> made = look::partsToMake(picture_, halves);
    const auto area = [](const look::Rect& part) { return static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height); };
    if (image_->packs()) {
        std::size_t packed = 0;
        for (const look::Rect& part : made) packed += area(part);
        if (packed > image_->packedRoom()) return false;
    }
    // Every changed part first: a part made again reads its neighbours' pixels too.
    for (const look::Rect& part : halves) look::convertFramePart(vga.displayMemory, colours_, frame_.data(), pc::SCREEN_WIDTH * 4, part);
    if (image_->packs()) {
        std::uintptr_t next = reinterpret_cast<std::uintptr_t>(image_->pixels());
        for (const look::Rect& part : made) {
            // The maker writes a part where it lies in the picture: the
            // picture's origin is given as if this part's lines, part.width
            // pixels apart, were the picture's. Only the part's own pixels,
            // inside the segment, are written.
            const std::uintptr_t origin = next - (static_cast<std::uintptr_t>(part.y) * static_cast<std::uintptr_t>(part.width) +
                                                  static_cast<std::uintptr_t>(part.x)) *
                                                     sizeof(std::uint32_t);
            look::makePicturePart(picture_, frame_.data(), part, reinterpret_cast<std::uint32_t*>(origin), part.width * 4);
            next += area(part) * sizeof(std::uint32_t);
        }
        image_->putPacked(window_, gc_, layout_.picture.x, layout_.picture.y, made);
        return true;
    }
    // The image holds the last picture: the parts are made again in it, and
    // the tiles side by side are put joined (fewer requests; what they cover
    // besides stands as it was).
    for (const look::Rect& part : made) look::makePicturePart(picture_, frame_.data(), part, image_->pixels(), image_->pitchPixels() * 4);
    if (windowStale_) {
        image_->put(window_, gc_, layout_.picture.x, layout_.picture.y);
        return true;
    }
    std::vector<look::Rect> put;
    for (const look::Rect& tiles : look::joinedTiles(halves)) {
        const look::Rect part = look::textureReach(picture_, tiles);
        if (part.width > 0) put.push_back(part);
    }
    image_->put(window_, gc_, layout_.picture.x, layout_.picture.y, put);
    return true;
}

// Whether the window is still there: a drawing refused because its window was
// destroyed comes before the news of its end.
bool ScreensaverFrontend::windowExists()
{
    XWindowAttributes attributes{};
    const bool exists = XGetWindowAttributes(display_, window_, &attributes) != 0;
    takeXError(display_);
    return exists;
}

// The bars around the picture, or the whole window black when there is no picture.
void ScreensaverFrontend::drawBars(bool showingPicture)
{
    std::array<XRectangle, 4> bars{};
    int barCount = 0;
    const look::Rect whole{0, 0, laidOutFor_.width, laidOutFor_.height};
    for (const look::Rect& bar : showingPicture ? look::letterboxBars(laidOutFor_, layout_.picture) : std::vector<look::Rect>{whole}) {
        const auto part = drawablePart(bar);
        if (!part) continue;
        bars[static_cast<std::size_t>(barCount++)] = {static_cast<short>(part->x), static_cast<short>(part->y),
                                                      static_cast<unsigned short>(part->width), static_cast<unsigned short>(part->height)};
    }
    if (barCount > 0) XFillRectangles(display_, window_, gc_, bars.data(), barCount);
}

// What the server told of the window since the last frame: its size, its
// being uncovered (all it showed there is gone), its end.
void ScreensaverFrontend::takeEvents()
{
    while (XPending(display_) > 0) {
        XEvent event{};
        XNextEvent(display_, &event);
        if (event.type == ConfigureNotify && event.xconfigure.window == window_) {
            output_ = {event.xconfigure.width, event.xconfigure.height};
        } else if (event.type == Expose && event.xexpose.window == window_) {
            windowStale_ = true;
        } else if (event.type == DestroyNotify && event.xdestroywindow.window == window_) {
            fault_ = windowName_ + " is gone";
        }
    }
}

void ScreensaverFrontend::fitToWindow()
{
    if (output_ == laidOutFor_ && image_) return;
    laidOutFor_ = output_;
    // The screen's size as it is now (a screen can change its size): the
    // root window's. Unknown, it bounds nothing.
    look::Size screen{};
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(display_, root_, &root, &x, &y, &width, &height, &border, &depth)) {
        screen = {static_cast<int>(width), static_cast<int>(height)};
    } else {
        takeXError(display_);
    }
    layout_ = placePicture(output_, screen, settings_.integerScale, settings_.noAspect);
    picture_ = look::pictureMaker(layout_, settings_.crt, true);
    imageStale_ = windowStale_ = true;
    image_.reset();
    try {
        image_ = std::make_unique<PictureImage>(display_, visual_, depth_, layout_.picture.width, layout_.picture.height);
    } catch (const std::runtime_error& fault) {
        fault_ = std::string("cannot draw into ") + windowName_ + ": " + fault.what();
    }
}

void ScreensaverFrontend::close()
{
    if (!display_) return;
    if (displayLost_) {
        // Nothing may talk to a lost display: the process ends soon and takes the connection along.
        if (image_) image_->forgetServer();
        image_.reset();
        display_ = nullptr;
        return;
    }
    image_.reset();
    if (gc_) XFreeGC(display_, gc_);
    gc_ = nullptr;
    XCloseDisplay(display_);
    display_ = nullptr;
}

}  // namespace front::screensaver

namespace front::screensaver {

// The daemon ends an X screensaver, not the user's input: no host controls.
std::unique_ptr<pc::Frontend> makeFrontend(const FrontendSettings& settings, host::HostControls&)
{
    return std::make_unique<ScreensaverFrontend>(settings);
}

}  // namespace front::screensaver
