// The vector code written for a processor that the picture takes where the
// processor can run it: one file per processor the build can be for
// (look/vectors/x86.cpp, arm64.cpp, arm32.cpp, and plain.cpp elsewhere;
// CMakeLists.txt takes the one of the build's processor, with the folders
// of the code it names). Each path left empty is drawn by the plain loops.
#pragma once

#include <cstddef>
#include <cstdint>

#include "look/crt_line.h"
#include "look/row_blend.h"

namespace look {

using CrtLinesCode = void (*)(const CrtLinesJob& job);
using BlendColumnsCode = void (*)(const BlendPlan& plan, const std::uint32_t* rows, int count, std::uint32_t* wide, int pitchBytes,
                                  Span columns, int wideFirst);
using BlendLineCode = void (*)(const std::uint32_t* first, const std::uint32_t* second, std::uint32_t* line, std::size_t width, int weight);
using BlendRunCode = void (*)(const std::uint32_t* first, const std::uint32_t* second, const std::uint16_t* shares, std::uint32_t* line,
                              std::size_t width);

struct VectorCode {
    CrtLinesCode crtLines = nullptr;          // drawCrt's lines
    BlendColumnsCode blendColumns = nullptr;  // blendColumns
    BlendLineCode blendLine = nullptr;        // a line of blendRows, one share for the line
    BlendRunCode blendRun = nullptr;          // a run of blendColumns' gathered pixels, a share per byte
};

// This processor's, chosen the first time it is asked for.
const VectorCode& vectorCode();

// blendColumns' plain path (the AVX2 code takes it for the runs it cannot
// permute): the columns a run of COLUMN_RUN at a time.
constexpr int COLUMN_RUN = 256;
void blendColumnsGathered(const BlendPlan& plan, const std::uint32_t* rows, int count, std::uint32_t* wide, int pitchBytes, Span columns,
                          int wideFirst);

// The AVX2 code of the columns' blend (look/avx2/).
void blendColumnsAvx2(const BlendPlan& plan, const std::uint32_t* rows, int count, std::uint32_t* wide, int pitchBytes, Span columns,
                      int wideFirst);

}  // namespace look
