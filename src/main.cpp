// verluhe: reads the command line, then plays one run of the program on a
// fresh PC and returns its exit code, or ends by the signal that ended it.
#include <cstdio>
#include <cstdlib>

#include "app/heap_setting.h"
#include "app/options.h"
#include "app/run_plan.h"
#include "app/signals.h"
#include "host/run.h"

int main(int argc, char** argv)
{
    auto parsed = app::parseOptions(argc, argv);
    if (const auto* early = std::get_if<app::EarlyExit>(&parsed)) return early->exitCode;
    const app::Options& options = std::get<app::Options>(parsed);

    const char* heapSetting = std::getenv("VERLUHE_HEAP_BYTES");
    const auto heapCapacity = app::heapCapacitySetting(heapSetting);
    if (!heapCapacity) {
        std::fprintf(stderr, "verluhe: VERLUHE_HEAP_BYTES: '%s' is not a number of bytes\n", heapSetting);
        return 2;
    }

    // Before anything starts, so that no signal finds a terminal taken and no one to give it back.
    app::installSignalHandlers();
    int exitCode = 0, endingSignal = 0;
    {
        host::Run run(app::planRun(options, *heapCapacity));
        exitCode = run.play();
        endingSignal = run.pc().endingSignal;
    }  // the run taken down: the screen, the terminal and every file as they should be left
    if (endingSignal) app::endBySignal(endingSignal);
    return exitCode;
}
