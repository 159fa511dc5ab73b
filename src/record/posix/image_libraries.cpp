// libpng and giflib opened the first time a run makes a PNG or a GIF, by
// the file names the build found them under: each table's functions taken
// by name, in the table's order.
#include "os/system_library.h"
#include "record/gif_library.h"
#include "record/png_library.h"

#define VERLUHE_OPENED(name) opened.function<decltype(&::name)>(#name),

namespace record {

const PngLibrary& pngLibrary()
{
    static const PngLibrary library = [] {
        const os::SystemLibrary opened(VERLUHE_PNG_LIBRARY);
        return PngLibrary{VERLUHE_PNG_FUNCTIONS(VERLUHE_OPENED)};
    }();
    return library;
}

const GifLibrary& gifLibrary()
{
    static const GifLibrary library = [] {
        const os::SystemLibrary opened(VERLUHE_GIF_LIBRARY);
        return GifLibrary{VERLUHE_GIF_FUNCTIONS(VERLUHE_OPENED)};
    }();
    return library;
}

}  // namespace record
