// The picture's hottest loops compiled twice on x86-64 Linux: for the
// processors every 64-bit PC has (two-byte-wide vectors of 16 bytes), and
// for those with AVX2 (32 bytes, and a gather), the one the processor has
// chosen when the code is loaded (the front-end's module: the program
// itself makes no picture). Both do the same whole-number arithmetic
// in the same order, so the pixels are the same either way. Elsewhere the
// loops are compiled once (look/vectors/once/wide_vectors.h): the build
// takes this folder or that one as where "wide_vectors.h" is found
// (CMakeLists.txt), where the system's loader picks a clone by the processor.
#pragma once

#define VERLUHE_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
