// 64-bit ARM Linux: the kernel tells a program the processor's features in
// its auxiliary vector (NEON is "ASIMD" there).
#include "os/processor.h"

#include <asm/hwcap.h>
#include <sys/auxv.h>

namespace os {

bool processorHasNeon() { return (getauxval(AT_HWCAP) & HWCAP_ASIMD) != 0; }

}  // namespace os
