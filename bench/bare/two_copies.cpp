// A bare program that does per frame only what a headless run cannot leave
// out: the two 64,000-byte block copies of the show's frame (the background
// into the work buffer, the work buffer onto the screen), and with --hash
// what its frame log adds, the SHA-256 of the picture, its colours looked
// up as the log does (3 bytes a pixel), through the same library. What a
// whole headless run is measured against (process_bench).
// Usage: two_copies FRAMES [--hash]
#include <nettle/sha2.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    const long frames = argc > 1 ? std::atol(argv[1]) : 8850;
    const bool hashed = argc > 2 && std::strcmp(argv[2], "--hash") == 0;
    std::vector<std::uint8_t> background(64001, 1), work(64001), screen(64000), picture(64000 * 3);
    std::array<std::array<std::uint8_t, 3>, 256> colours{};
    for (std::size_t index = 0; index < colours.size(); ++index) {
        colours[index] = {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index * 3), static_cast<std::uint8_t>(index * 7)};
    }
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    unsigned checksum = 0;
    for (long frame = 0; frame < frames; ++frame) {
        background[static_cast<std::size_t>(frame % 64000)] = static_cast<std::uint8_t>(frame);
        std::memcpy(work.data(), background.data(), 64000);
        asm volatile("" ::: "memory");
        std::memcpy(screen.data(), work.data(), 64000);
        asm volatile("" ::: "memory");
        if (!hashed) {
            checksum += screen[static_cast<std::size_t>(frame % 64000)];
            continue;
        }
        std::size_t out = 0;
        for (const std::uint8_t index : screen) {
            picture[out++] = colours[index][0];
            picture[out++] = colours[index][1];
            picture[out++] = colours[index][2];
        }
        sha256_ctx context;
        sha256_init(&context);
        sha256_update(&context, picture.size(), picture.data());
        sha256_digest(&context, sizeof digest, digest);
        checksum += digest[0];
    }
    std::printf("%u\n", checksum);
}
