// The vector code of x86-64 Linux: AVX2's (look/avx2/), taken where the
// processor has it; the plain loops are compiled for it too (wide_vectors.h).
#include "look/vector_code.h"

namespace look {

namespace {

VectorCode chosen()
{
    if (!__builtin_cpu_supports("avx2")) return {};
    return {drawCrtLinesAvx2, blendColumnsAvx2, nullptr, nullptr};
}

}  // namespace

const VectorCode& vectorCode()
{
    static const VectorCode code = chosen();
    return code;
}

}  // namespace look
