// The window front-end's module: its one entry, which the program looks up
// by name after loading it (front/frontend_module.h).
#include "front/frontend_module.h"
#include "front/window/window_frontend.h"

extern "C" __attribute__((visibility("default"))) const front::FrontendModule* verluhe_window_frontend_entry()
{
    static const front::FrontendModule module{front::FRONTEND_MODULE_ABI, VERLUHE_VERSION, front::FrontendModuleShape{},
                                              &front::window::makeFrontend};
    return &module;
}
