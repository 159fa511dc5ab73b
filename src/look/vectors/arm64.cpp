// The vector code of 64-bit ARM Linux: the monitor's look in NEON
// (look/neon/), taken where the processor has it (os::processorHasNeon).
// The plain picture's blends are the compiler's own vector code.
#include "look/vector_code.h"
#include "os/processor.h"

namespace look {

namespace {

VectorCode chosen()
{
    if (!os::processorHasNeon()) return {};
    return {drawCrtLinesNeon, nullptr, nullptr, nullptr};
}

}  // namespace

const VectorCode& vectorCode()
{
    static const VectorCode code = chosen();
    return code;
}

}  // namespace look
