// The picture's hottest loops compiled twice on x86-64 Linux: for the
// processors every 64-bit PC has (two-byte-wide vectors of 16 bytes), and
// for those with AVX2 (32 bytes, and a gather), the one the processor has
// chosen when the code is loaded (the front-end's module: the program
// itself makes no picture). Both do the same whole-number arithmetic
// in the same order, so the pixels are the same either way. Elsewhere the
// loops are compiled once, for the build's own processor. Which of the two
// the build is, the build says (VERLUHE_PROCESSOR_CHOOSES_VECTORS,
// CMakeLists.txt): where the system's loader picks a clone by the processor.
#pragma once

#if VERLUHE_PROCESSOR_CHOOSES_VECTORS
#define VERLUHE_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
// Code written for AVX2 itself, taken where the processor has it.
#define VERLUHE_AVX2_CODE 1
#else
#define VERLUHE_WIDE_VECTORS
#define VERLUHE_AVX2_CODE 0
#endif
