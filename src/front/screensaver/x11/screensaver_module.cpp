// The screensaver front-end's module: its one entry, which the program
// looks up by name after loading it (front/frontend_module.h).
#include "front/frontend_module.h"
#include "front/screensaver/x11/screensaver_frontend.h"

extern "C" __attribute__((visibility("default"))) const front::FrontendModule* verluhe_screensaver_frontend_entry()
{
    static const front::FrontendModule module{front::FRONTEND_MODULE_ABI, VERLUHE_VERSION, front::FrontendModuleShape{},
                                              &front::screensaver::makeFrontend};
    return &module;
}
