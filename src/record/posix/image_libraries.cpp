// libpng and giflib opened the first time a run makes a PNG or a GIF, by
// the file names the build found them under.
#include "os/system_library.h"
#include "record/gif_library.h"
#include "record/png_library.h"

namespace record {

const PngLibrary& pngLibrary()
{
    static const PngLibrary library = [] {
        const os::SystemLibrary opened(VERLUHE_PNG_LIBRARY);
        PngLibrary calls{};
#define VERLUHE_PNG_OPENED(name) calls.name = reinterpret_cast<decltype(&::name)>(opened.function(#name));
        VERLUHE_PNG_FUNCTIONS(VERLUHE_PNG_OPENED)
#undef VERLUHE_PNG_OPENED
        return calls;
    }();
    return library;
}

const GifLibrary& gifLibrary()
{
    static const GifLibrary library = [] {
        const os::SystemLibrary opened(VERLUHE_GIF_LIBRARY);
        GifLibrary calls{};
#define VERLUHE_GIF_OPENED(name) calls.name = reinterpret_cast<decltype(&::name)>(opened.function(#name));
        VERLUHE_GIF_FUNCTIONS(VERLUHE_GIF_OPENED)
#undef VERLUHE_GIF_OPENED
        return calls;
    }();
    return library;
}

}  // namespace record
