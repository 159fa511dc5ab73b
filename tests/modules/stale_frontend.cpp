// A window front-end module left from another build: its entry describes a
// module of another ABI or version (STALE_ABI, STALE_VERSION), or one whose
// PC is of another size (STALE_PC_SIZE), and makes no front-end, as the
// program must never ask it to.
#include "front/frontend_module.h"

extern "C" __attribute__((visibility("default"))) const front::FrontendModule* verluhe_window_frontend_entry()
{
    static const front::FrontendModule module{STALE_ABI, STALE_VERSION, front::FrontendModuleShape{.pc = STALE_PC_SIZE}, nullptr};
    return &module;
}
