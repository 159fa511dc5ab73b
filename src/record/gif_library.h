// The functions of giflib that the GIF recorder calls, taken through a
// table: the Linux program opens the library the first time a GIF is
// recorded (posix/, os/system_library), the Windows program links it in
// (windows/).
#pragma once

#include <gif_lib.h>

namespace record {

#define VERLUHE_GIF_FUNCTIONS(F) \
    F(GifMakeMapObject)          \
    F(GifFreeMapObject)          \
    F(GifErrorString)            \
    F(EGifOpen)                  \
    F(EGifCloseFile)             \
    F(EGifSetGifVersion)         \
    F(EGifPutScreenDesc)         \
    F(EGifPutExtensionLeader)    \
    F(EGifPutExtensionBlock)     \
    F(EGifPutExtensionTrailer)   \
    F(EGifGCBToExtension)        \
    F(EGifPutExtension)          \
    F(EGifPutImageDesc)          \
    F(EGifPutLine)

struct GifLibrary {
#define VERLUHE_GIF_MEMBER(name) decltype(&::name) name;
    VERLUHE_GIF_FUNCTIONS(VERLUHE_GIF_MEMBER)
#undef VERLUHE_GIF_MEMBER
};

// Throws std::runtime_error, in one line, when the library cannot be had.
const GifLibrary& gifLibrary();

}  // namespace record
