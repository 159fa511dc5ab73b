// What one show frame costs: plays the whole show (a key after frame 477)
// on fresh PCs with no front-end and no frame log, and prints the time per
// frame. Built natively and as WebAssembly for node, so the two can be set
// side by side (web/measure).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "pc/machine.h"
#include "show/entry.h"

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        auto pc = std::make_unique<pc::Pc>();
        pc->keyScript.presses.emplace(477, pc::characterKey(32));
        if (pc::runProgram(*pc, show::verluheProgram) != 0) {
            std::fprintf(stderr, "frame_cost: the show did not end normally\n");
            return 1;
        }
        frames += pc->frameNumber;
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    std::printf("%d runs, %ld frames, %.1f microseconds per frame\n", runs, frames, spent.count() / static_cast<double>(frames));
    return 0;
}
