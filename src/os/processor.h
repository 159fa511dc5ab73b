// What the processor can run beyond the build's baseline, asked of the
// system: on ARM, whether it has NEON, the 128-bit vectors the picture's
// hottest loops are also written for (look/neon/). Every 64-bit ARM
// processor has them; of the 32-bit ones most do (every ARMv7 Raspberry
// Pi), but the baseline the build may assume does not. One implementation
// per system that has NEON code (os/linux_arm/, os/linux_arm64/).
#pragma once

namespace os {

bool processorHasNeon();

}  // namespace os
