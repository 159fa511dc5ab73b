// libpng and giflib linked into the Windows program.
#include "record/gif_library.h"
#include "record/png_library.h"

namespace record {

const PngLibrary& pngLibrary()
{
#define VERLUHE_PNG_LINKED(name) &::name,
    static const PngLibrary library{VERLUHE_PNG_FUNCTIONS(VERLUHE_PNG_LINKED)};
#undef VERLUHE_PNG_LINKED
    return library;
}

const GifLibrary& gifLibrary()
{
#define VERLUHE_GIF_LINKED(name) &::name,
    static const GifLibrary library{VERLUHE_GIF_FUNCTIONS(VERLUHE_GIF_LINKED)};
#undef VERLUHE_GIF_LINKED
    return library;
}

}  // namespace record
