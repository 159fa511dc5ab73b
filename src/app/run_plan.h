// The run the command line asks for: the front-end it chooses, the frame
// log and the recordings, the key script, the frame bound.
#pragma once

#include <cstddef>

#include "app/options.h"
#include "host/run.h"

namespace app {

host::RunPlan planRun(const Options& options, std::size_t heapCapacity);

}  // namespace app
