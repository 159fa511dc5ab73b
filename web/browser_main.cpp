// The browser build's entry points, called by the page: the key script and
// pace from the page's address, keys and breaks from its event handlers, and
// one run of the program on a fresh PC (again for "play again").
#include <emscripten/emscripten.h>

#include <memory>

#include "browser_frontend.h"
#include "host/run.h"
#include "page_frame_log.h"
#include "page_settings.h"
#include "show/entry.h"

namespace {

web::PageSettings settings;                       // what the page's address asked for; every run starts from it
web::BrowserFrontend* runningFrontend = nullptr;  // the run in progress, if any

}  // namespace

extern "C" {

// One setting of the page's address, such as press=477: 0 when taken, 1 when
// the name is unknown or the value is not one.
EMSCRIPTEN_KEEPALIVE int verluhe_script(const char* name, const char* value) { return web::applySetting(settings, name, value) ? 0 : 1; }

EMSCRIPTEN_KEEPALIVE void verluhe_key(int character, int scanCode)
{
    if (runningFrontend) runningFrontend->inputArrived(pc::Key{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scanCode)});
}

// A host command from the page, numbered as host::HostCommand (0 = break).
EMSCRIPTEN_KEEPALIVE void verluhe_command(int command)
{
    if (runningFrontend && command >= 0 && command <= static_cast<int>(host::HostCommand::Screenshot)) {
        runningFrontend->inputArrived(static_cast<host::HostCommand>(command));
    }
}

// Runs the program once on a fresh PC and returns its exit code; the page
// gets the text screen and the exit code before it returns.
EMSCRIPTEN_KEEPALIVE int verluhe_run()
{
    host::RunPlan plan;
    plan.program = verluheProgram;
    plan.keyScript = settings.keyScript;
    plan.maxFrames = settings.maxFrames;
    plan.makeFrontend = [](host::HostControls& controls) {
        auto frontend = std::make_unique<web::BrowserFrontend>(settings.framesPerSecond, controls);
        runningFrontend = frontend.get();
        return frontend;
    };
    plan.makeSinks = [] {
        std::vector<std::unique_ptr<pc::FrameSink>> sinks;
        if (settings.frameLog) sinks.push_back(std::make_unique<web::PageFrameLog>());
        return sinks;
    };
    host::Run run(plan);
    const int exitCode = run.play();
    runningFrontend = nullptr;
    return exitCode;
}

}  // extern "C"
