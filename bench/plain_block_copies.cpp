// A plain program that makes only the block copies of N show frames: the
// floor that a long headless run is measured against (see headless_run.sh).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    const long frames = argc > 1 ? std::atol(argv[1]) : 20000;
    std::vector<unsigned char> background(64001, 1), work(64001), screen(64000);
    for (long frame = 0; frame < frames; ++frame) {
        background[static_cast<std::size_t>(frame % 64000)] = static_cast<unsigned char>(frame);
        std::memcpy(work.data(), background.data(), 64000);
        asm volatile("" ::: "memory");
        std::memcpy(screen.data(), work.data(), 64000);
        asm volatile("" ::: "memory");
    }
    std::printf("%d\n", screen[12345]);
}
