#include "app/program.h"

#include <cstdio>

#include "app/heap_setting.h"
#include "app/options.h"
#include "app/run_plan.h"
#include "host/run.h"
#include "host/shown_text.h"
#include "os/console.h"
#include "os/program_text.h"
#include "os/signals.h"
#include "os/translation.h"

namespace app {

int runProgram(const std::vector<std::string>& arguments)
{
    os::prepareStandardStreams();
    os::speakUsersLanguage();
    auto parsed = parseOptions(arguments);
    if (const auto* early = std::get_if<EarlyExit>(&parsed)) return early->exitCode;
    const Options& options = std::get<Options>(parsed);

    const std::optional<std::string> heapSetting = os::environment("VERLUHE_HEAP_BYTES");
    const auto heapCapacity = heapCapacitySetting(heapSetting ? heapSetting->c_str() : nullptr);
    if (!heapCapacity) {
        const std::string said = os::translated("VERLUHE_HEAP_BYTES: '%s' is not a number of bytes", {host::shownText(*heapSetting)});
        std::fprintf(stderr, "verluhe: %s\n", said.c_str());
        return 2;
    }

    // Before anything starts, so that no signal finds a terminal taken and no one to give it back.
    os::installSignalHandlers();
    int exitCode = 0, endingSignal = 0;
    {
        host::Run run(planRun(options, *heapCapacity));
        exitCode = run.play();
        endingSignal = run.pc().endingSignal;
    }  // the run taken down: the screen, the terminal and every file as they should be left
    if (endingSignal) os::endBySignal(endingSignal);
    return exitCode;
}

}  // namespace app
