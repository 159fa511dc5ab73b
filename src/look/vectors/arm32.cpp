// The vector code of 32-bit ARM Linux, whose baseline has no NEON: the
// monitor's look (look/neon/) and the plain picture's blends
// (look/neon_blends/) in NEON, taken where the processor has it
// (os::processorHasNeon).
#include "look/neon_blends/neon_blends.h"
#include "look/vector_code.h"
#include "os/processor.h"

namespace look {

namespace {

VectorCode chosen()
{
    if (!os::processorHasNeon()) return {};
    return {drawCrtLinesNeon, nullptr, blendLineNeon, blendRunNeon};
}

}  // namespace

const VectorCode& vectorCode()
{
    static const VectorCode code = chosen();
    return code;
}

}  // namespace look
