// Which code makes a picture: the fastest this processor runs (vector code
// written for it, where the build has some and the processor can run it),
// or the plain loops that code must match, for comparing the two.
#pragma once

namespace look {

enum class LoopCode { fastest, plain };

}  // namespace look
