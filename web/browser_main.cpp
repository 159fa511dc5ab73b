// The browser build's entry points, called by the page: the key script and
// pace from the page's address, keys and breaks from its event handlers, and
// one run of the program on a fresh PC (again for "play again").
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <string_view>

#include "browser_frontend.h"
#include "host/run.h"
#include "page_formation.h"
#include "page_frame_log.h"
#include "page_settings.h"
#include "show/entry.h"

namespace {

web::PageSettings pageSettings;                   // what the page's address asked for; every run starts from it
web::BrowserFrontend* runningFrontend = nullptr;  // the run in progress, if any

}  // namespace

extern "C" {

// One setting of the page's address, such as press=477, each given with its
// length in bytes (a NUL in it is part of it, never its end): null when
// taken, else what the value had to be (see web::applySetting).
EMSCRIPTEN_KEEPALIVE const char* verluhe_script(const char* name, int nameLength, const char* value, int valueLength)
{
    static std::string expected;
    auto refused = web::applySetting(pageSettings, std::string_view(name, static_cast<std::size_t>(nameLength)),
                                     std::string_view(value, static_cast<std::size_t>(valueLength)));
    if (!refused) return nullptr;
    expected = std::move(*refused);
    return expected.c_str();
}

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
    plan.program = show::verluheProgram;
    plan.keyScript = pageSettings.run.keyScript;
    plan.maxFrames = web::pageFrameBound(pageSettings);
    plan.makeFrontend = [](host::HostControls& controls) {
        auto frontend = std::make_unique<web::BrowserFrontend>(web::pagePace(pageSettings), controls);
        runningFrontend = frontend.get();
        return frontend;
    };
    plan.makeSinks = [] {
        std::vector<std::unique_ptr<pc::FrameSink>> sinks;
        sinks.push_back(std::make_unique<web::PageFormation>());
        if (pageSettings.frameLog) sinks.push_back(std::make_unique<web::PageFrameLog>());
        return sinks;
    };
    host::Run run(plan);
    const int exitCode = run.play();
    runningFrontend = nullptr;
    return exitCode;
}

}  // extern "C"
