/*
 * Passes shown frames through images_, which turns them into images with delays, and encodes these
 * with giflib into the file that output_ opens. giflib hands its bytes back to output(), which can
 * only note a failed write in writeErrno_; check() turns that into an exception once the giflib
 * call returns. The header goes out with the first frame, each image when it is complete, and the
 * last image and the trailer in finish(), which then completes or abandons the output.
 */
#include "record/gif_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/visible_picture.h"
#include "pc/machine.h"
#include "record/gif_library.h"
#include "record/output_file.h"

namespace record {

namespace {

const char* const WHAT = "GIF";

// Owns a giflib colour table for one scope. giflib copies the table it is given, so this one may
// go once the call returns; copying the owner is barred because both would free the same map.
struct ColourMap {
    ColorMapObject* map = nullptr;
    explicit ColourMap(const std::vector<pc::DacColour>& colours)
        : map(gifLibrary().GifMakeMapObject(static_cast<int>(colours.size()), nullptr))
    {
        if (!map) throw std::bad_alloc();
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const host::Rgb8 colour = host::expandColour(colours[i]);
            map->Colors[i] = {colour.red, colour.green, colour.blue};
        }
    }
    ~ColourMap() { gifLibrary().GifFreeMapObject(map); }
    ColourMap(const ColourMap&) = delete;
    ColourMap& operator=(const ColourMap&) = delete;
};

}  // namespace

int GifRecorder::output(GifFileType* gif, const unsigned char* bytes, int size)
{
    auto* recorder = static_cast<GifRecorder*>(gif->UserData);
    // With no frame shown, EGifCloseFile still sends its trailer; reporting the full size lets the
    // close succeed while nothing is written.
    if (recorder->discarding_) return size;
    const std::size_t written = std::fwrite(bytes, 1, static_cast<std::size_t>(size), recorder->file_);
    // The first failure is kept, as later ones may only follow from it. A zero errno becomes EIO,
    // because zero in writeErrno_ means no failure.
    if (written != static_cast<std::size_t>(size) && recorder->writeErrno_ == 0) recorder->writeErrno_ = errno ? errno : EIO;
    return static_cast<int>(written);
}

GifRecorder::GifRecorder(const std::string& path, double framesPerSecond) : output_(path, WHAT), images_(framesPerSecond)
{
    path_ = output_.shown();
    try {
        // Called here only to find out whether the library can be had, before the output is
        // opened.
        gifLibrary();
    } catch (const std::runtime_error& fault) {
        throw std::runtime_error("cannot write GIF " + path_ + ": " + fault.what());
    }
    file_ = output_.open();
    int error = 0;
    gif_ = gifLibrary().EGifOpen(this, output, &error);
    if (!gif_) {
        // The destructor does not run for a constructor that throws, so the file is closed here.
        std::fclose(file_);
        file_ = nullptr;
        throw std::runtime_error("cannot write GIF " + path_ + ": " + gifLibrary().GifErrorString(error));
    }
}

GifRecorder::~GifRecorder()
{
    try {
        finish();
    } catch (const std::exception&) {
        // The run has already been told; a destructor can only let go.
    }
}

void GifRecorder::check(int result)
{
    // A noted write error counts even when giflib reports success, and is reported in preference
    // to giflib's own message. failed_ makes later frames return at once and keeps finish() from
    // writing the last image.
    if (result != GIF_ERROR && writeErrno_ == 0) return;
    failed_ = true;
    if (writeErrno_ != 0) throw writeError(WHAT, path_, writeErrno_);
    throw std::runtime_error("cannot write GIF " + path_ + ": " + gifLibrary().GifErrorString(gif_->Error));
}

void GifRecorder::start()
{
    gifLibrary().EGifSetGifVersion(gif_, true);
    const ColourMap screenMap(images_.fileColours());
    check(gifLibrary().EGifPutScreenDesc(gif_, pc::SCREEN_WIDTH, pc::SCREEN_HEIGHT, 8, 0, screenMap.map));
    // Loop for ever.
    static const unsigned char netscape[] = "NETSCAPE2.0";
    static const unsigned char loopForever[] = {1, 0, 0};
    check(gifLibrary().EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    // 11 and 3 are the byte counts of the two arrays; the string's closing zero is left out.
    check(gifLibrary().EGifPutExtensionBlock(gif_, 11, netscape));
    check(gifLibrary().EGifPutExtensionBlock(gif_, 3, loopForever));
    check(gifLibrary().EGifPutExtensionTrailer(gif_));
}

void GifRecorder::writeImage(const GifImage& image)
{
    // The delay field has 16 bits, so an image held too long for it is written as several in a
    // row.
    for (const GifImage& held : withinDelayField(image)) {
        const GifFrame& frame = held.frame;
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = static_cast<int>(held.delay);
        control.TransparentColor = frame.transparentIndex;
        unsigned char extension[4];
        const size_t length = gifLibrary().EGifGCBToExtension(&control, extension);
        check(gifLibrary().EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));

        std::optional<ColourMap> ownMap;
        if (frame.ownTable) ownMap.emplace(frame.ownColours);
        const Rectangle& area = frame.area;
        if (!ownMap && gif_->Image.ColorMap) {
            // giflib forgets, without freeing it, the table of the image before an image without one.
            gifLibrary().GifFreeMapObject(gif_->Image.ColorMap);
            // Cleared so that giflib, which frees a table still set here when it closes, cannot
            // free this one again.
            gif_->Image.ColorMap = nullptr;
        }
        check(gifLibrary().EGifPutImageDesc(gif_, area.left, area.top, area.width, area.height, false, ownMap ? ownMap->map : nullptr));
        // giflib takes the pixels as non-const but only reads them.
        auto* pixels = const_cast<GifPixelType*>(frame.pixels.data());
        // Rows are packed at the area's width, not the screen's: in an area 50 wide, row 2 starts
        // at pixel 100.
        for (int row = 0; row < area.height; ++row) check(gifLibrary().EGifPutLine(gif_, pixels + row * area.width, area.width));
    }
}

void GifRecorder::frameShown(const pc::Pc& pc)
{
    if (failed_ || !gif_) return;
    // Read before images_ takes the frame, which start() needs done first because the screen's
    // table comes from images_.
    const bool first = !images_.started();
    const std::optional<GifImage> completed = images_.frameShown(pc.vga);
    if (first) start();
    if (completed) writeImage(*completed);
}

void GifRecorder::finish()
{
    if (!gif_) return;
    // A run that never showed a frame (one that failed to start, or was
    // ended at once) has nothing to record: the file there stays as it was.
    const bool nothingShown = !images_.started();
    discarding_ = nothingShown;
    std::exception_ptr fault;
    if (!failed_ && !nothingShown) {
        try {
            writeImage(images_.finish());
        } catch (const std::exception&) {
            fault = std::current_exception();
        }
    }
    // The trailer, written even after a fault, so that giflib lets go of everything.
    int error = 0;
    const bool closedGif = gifLibrary().EGifCloseFile(gif_, &error) == GIF_OK;
    // A second call, such as the destructor's after an explicit finish(), returns at the top.
    gif_ = nullptr;
    // Flushed apart from the close, so that each failure keeps its own errno.
    const bool flushed = std::fflush(file_) == 0;
    const int flushErrno = errno;
    const bool closedFile = std::fclose(file_) == 0;
    file_ = nullptr;
    const int closeErrno = errno;
    // Only a whole GIF takes the place of what was there.
    const bool whole = !fault && !failed_ && writeErrno_ == 0 && flushed && closedFile && closedGif;
    if (!whole || nothingShown) output_.abandon();
    if (nothingShown) return;
    if (fault) std::rethrow_exception(fault);
    // check() has already thrown this failure out of frameShown, so it is not reported twice.
    if (failed_) return;
    if (writeErrno_ != 0) throw writeError(WHAT, path_, writeErrno_);
    if (!flushed) throw writeError(WHAT, path_, flushErrno);
    if (!closedFile) throw writeError(WHAT, path_, closeErrno);
    if (!closedGif) throw std::runtime_error("cannot write GIF " + path_ + ": " + gifLibrary().GifErrorString(error));
    output_.complete();
}

}  // namespace record
