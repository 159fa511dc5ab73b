// The picture's hottest loops compiled once, for the build's own processor:
// where the system's loader picks no clone by the processor (everywhere
// but x86-64 Linux, look/vectors/clones/wide_vectors.h; CMakeLists.txt
// takes one folder or the other as where "wide_vectors.h" is found).
#pragma once

#define VERLUHE_WIDE_VECTORS
