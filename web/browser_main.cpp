// The browser build's entry points, called by the page: the key script and
// pace from the page's address, keys and breaks from its event handlers, and
// one run of the program on a fresh PC (again for "play again").
#include <emscripten/emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "browser_frontend.h"
#include "host/pace.h"
#include "host/run.h"
#include "page_frame_log.h"
#include "pc/key_script.h"
#include "show/entry.h"

namespace {

// What the page's address asked for; every run starts from it.
struct PageSettings {
    pc::KeyScript keyScript;
    double framesPerSecond = host::VGA_REFRESH_RATE;
    long maxFrames = 0;
    bool frameLog = false;
};

PageSettings settings;
web::BrowserFrontend* runningFrontend = nullptr;  // the run in progress, if any

std::optional<double> parsePace(std::string_view text)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(std::string(text), &used);
        if (used != text.size() || !(value >= 0)) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Applies one setting; false when its value is not one.
bool applySetting(std::string_view name, std::string_view value)
{
    if (name == "press") {
        const auto press = pc::parsePress(value);
        if (press) settings.keyScript.presses.emplace(press->first, press->second);
        return press.has_value();
    }
    if (name == "pretype") {
        const auto keys = pc::parseKeyList(value);
        if (keys) settings.keyScript.pretyped.insert(settings.keyScript.pretyped.end(), keys->begin(), keys->end());
        return keys.has_value();
    }
    if (name == "break") {
        const auto frame = pc::parseFrameNumber(value);
        if (frame) settings.keyScript.breaks.insert(*frame);
        return frame.has_value();
    }
    if (name == "max-frames") {
        const auto frame = pc::parseFrameNumber(value);
        if (frame) settings.maxFrames = *frame;
        return frame.has_value();
    }
    if (name == "fps") {
        const auto pace = parsePace(value);
        if (pace) settings.framesPerSecond = *pace;
        return pace.has_value();
    }
    if (name == "log") {
        settings.frameLog = value != "0";
        return true;
    }
    return false;
}

}  // namespace

extern "C" {

// One setting of the page's address, such as press=477: 0 when taken, 1 when
// the name is unknown or the value is not one.
EMSCRIPTEN_KEEPALIVE int verluhe_script(const char* name, const char* value)
{
    return applySetting(name, value) ? 0 : 1;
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
