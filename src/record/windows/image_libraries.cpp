// libpng and giflib linked into the Windows program.
#include "record/gif_library.h"
#include "record/png_library.h"

#define VERLUHE_LINKED(name) &::name,

namespace record {

const PngLibrary& pngLibrary()
{
    static const PngLibrary library{VERLUHE_PNG_FUNCTIONS(VERLUHE_LINKED)};
    return library;
}

const GifLibrary& gifLibrary()
{
    static const GifLibrary library{VERLUHE_GIF_FUNCTIONS(VERLUHE_LINKED)};
    return library;
}

}  // namespace record
