// The functions of libpng that the PNG writer calls, taken through a table:
// the Linux program opens the library the first time a PNG is made
// (posix/, os/system_library), the Windows program links it in (windows/).
#pragma once

#include <png.h>

namespace record {

#define VERLUHE_PNG_FUNCTIONS(F) \
    F(png_create_write_struct)   \
    F(png_create_info_struct)    \
    F(png_destroy_write_struct)  \
    F(png_set_longjmp_fn)        \
    F(png_set_write_fn)          \
    F(png_get_io_ptr)            \
    F(png_set_IHDR)              \
    F(png_set_PLTE)              \
    F(png_set_filter)            \
    F(png_write_info)            \
    F(png_write_row)             \
    F(png_write_end)

struct PngLibrary {
#define VERLUHE_PNG_MEMBER(name) decltype(&::name) name;
    VERLUHE_PNG_FUNCTIONS(VERLUHE_PNG_MEMBER)
#undef VERLUHE_PNG_MEMBER
};

// Throws std::runtime_error, in one line, when the library cannot be had.
const PngLibrary& pngLibrary();

}  // namespace record
