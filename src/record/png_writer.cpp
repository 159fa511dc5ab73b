/*
 * Turns the screen into an indexed PNG in memory, then puts the finished bytes into a file.
 * Encoding needs the palette and the scaled indices first; libpng then hands its output piece by
 * piece to a callback that appends to one vector. The file is opened only after encoding has
 * succeeded, so a libpng failure never touches the target.
 */
#include "record/png_writer.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <vector>

#include "host/visible_picture.h"
#include "record/output_file.h"
#include "record/png_library.h"

namespace record {

namespace {

const char* const WHAT = "PNG";

// libpng calls this for each piece of output; the I/O pointer is the vector that encodePng
// registered with png_set_write_fn.
void appendBytes(png_structp png, png_bytep bytes, png_size_t size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(pngLibrary().png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + size);
}

void noFlush(png_structp) {}

// Encodes into memory, so that every failure to write is the file's and can
// be named; false when libpng itself gives up.
bool encodePng(const pc::Vga& vga, const PngSize& size, int scale, std::vector<std::uint8_t>& out)
{
    png_color palette[pc::PALETTE_ENTRIES];
    for (int i = 0; i < pc::PALETTE_ENTRIES; ++i) {
        const host::Rgb8 colour = host::expandColour(vga.dac[i]);
        palette[i] = {colour.red, colour.green, colour.blue};
    }
    const std::vector<std::uint8_t> picture = scaledPicture(vga, scale);
    // The palette ends at the highest entry the picture uses: the rest would
    // be colours no pixel can show.
    const int entries = picture.empty() ? 1 : *std::max_element(picture.begin(), picture.end()) + 1;

    const PngLibrary& lib = pngLibrary();
    png_structp png = lib.png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = lib.png_create_info_struct(png);
    // An error inside libpng jumps back here and ends in the cleanup below. The palette and
    // picture are built before this point, so the jump skips no destructor of theirs.
    if (!info || setjmp(*lib.png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf)))) {
        lib.png_destroy_write_struct(&png, &info);
        return false;
    }
    lib.png_set_write_fn(png, &out, appendBytes, noFlush);
    lib.png_set_IHDR(png, info, static_cast<png_uint_32>(size.width), static_cast<png_uint_32>(size.height), 8, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    lib.png_set_PLTE(png, info, palette, entries);
    lib.png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);  // filters do not help indexed pictures
    lib.png_write_info(png, info);
    for (int row = 0; row < size.height; ++row) lib.png_write_row(png, picture.data() + static_cast<std::size_t>(row) * size.width);
    lib.png_write_end(png, info);
    lib.png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> pngBytes(const pc::Vga& vga, int scale)
{
    const PngSize size = pngSize(scale);
    std::vector<std::uint8_t> bytes;
    // Only a starting capacity, 16000 bytes for 320 x 200; the vector grows when the PNG needs
    // more.
    bytes.reserve(static_cast<std::size_t>(size.width) * size.height / 4);
    if (!encodePng(vga, size, scale < 1 ? 1 : scale, bytes)) throw std::runtime_error("libpng failed");
    return bytes;
}

void writePng(const std::string& path, const pc::Vga& vga, int scale)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = pngBytes(vga, scale);
    } catch (const std::runtime_error& fault) {
        throw std::runtime_error("cannot write PNG " + path + ": " + fault.what());
    }
    FileBeingWritten output(path, WHAT);
    std::FILE* file = output.open();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // errno is saved after each step because the calls that follow may overwrite it. The stream is
    // closed even when writing failed, and the first failure is the one reported.
    const int writeErrno = errno;
    const bool flushed = written && std::fflush(file) == 0;
    const int flushErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) throw writeError(WHAT, path, writeErrno);
    if (!flushed) throw writeError(WHAT, path, flushErrno);
    if (!closed) throw writeError(WHAT, path, errno);
    // Only after a successful close, when no bytes are left in the stream's buffer, may the file
    // take its final name.
    output.complete();
}

}  // namespace record
