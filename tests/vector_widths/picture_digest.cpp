// The pictures the looks make of two stretches of the show (a fade, the
// formations moving and the key's effect), digested line by line: at sizes
// with a smooth step, whole multiples, a shrunk preview and room for
// scanlines, plain and with the monitor's look, made whole and made again
// only where the frames changed. The picture's hottest loops are compiled
// for two widths of vector (look/vectors/clones/wide_vectors.h), and for NEON on ARM
// (look/neon/); run on a processor of each, this prints the same
// (tests/vector_widths/compare, tests/cross/pictures_test).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "look/changed_tiles.h"
#include "look/picture_layout.h"
#include "look/picture_maker.h"
#include "look/screen_palette.h"
#if defined(__arm__) || defined(__aarch64__)
#include "os/processor.h"
#endif
#include "show_run.h"

namespace {

std::uint64_t digest(const std::vector<std::uint32_t>& pixels)
{
    std::uint64_t hash = 14695981039346656037u;
    for (const std::uint32_t pixel : pixels) hash = (hash ^ pixel) * 1099511628211u;
    return hash;
}

bool kept(long frame) { return frame <= 24 || (frame >= 430 && frame <= 470); }

}  // namespace

int main()
{
#if defined(__x86_64__) && defined(__GNUC__)
    std::fprintf(stderr, "wide vectors: %d\n", __builtin_cpu_supports("avx2") ? 1 : 0);
#endif
#if defined(__arm__) || defined(__aarch64__)
    std::fprintf(stderr, "neon: %d\n", os::processorHasNeon() ? 1 : 0);
#endif
    std::vector<pc::Vga> frames;
    RunSetup setup = pressedAfter(437);
    setup.maxFrames = 470;
    setup.probe = [&](const pc::Pc& pc) {
        if (kept(pc.frameNumber)) frames.push_back(pc.vga);
    };
    runShow(setup);

    const struct {
        look::Size size;
        bool fullWidth;
    } sizes[] = {{{960, 720}, true}, {{1440, 1080}, true}, {{240, 180}, true}, {{1000, 600}, true}, {{1280, 960}, false}};
    for (const auto& [size, fullWidth] : sizes) {
        for (const bool crt : {false, true}) {
            const look::PictureLayout layout = look::layoutPicture(size, false, false);
            look::PictureMaker maker = look::pictureMaker(layout, crt, fullWidth);
            const look::Size texture = maker.plan.texture;
            const int pitch = texture.width * 4;
            std::vector<std::uint32_t> remade(static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height));
            std::vector<std::uint32_t> whole = remade, screen(pc::DISPLAY_BYTES);
            look::ScreenPalette colours{}, lastColours{};
            const pc::Vga* last = nullptr;
            for (std::size_t index = 0; index < frames.size(); ++index) {
                const pc::Vga& vga = frames[index];
                look::convertPalette(vga.dac, colours);
                look::convertFrame(vga.displayMemory, colours, screen.data(), pc::SCREEN_WIDTH * 4);
                if (!last) {
                    look::makePicture(maker, screen.data(), remade.data(), pitch);
                } else {
                    const auto halves = look::changedHalfTiles(last->displayMemory.data(), vga.displayMemory.data(),
                                                               look::changedColours(colours, lastColours).orNull());
                    for (const look::Rect& part : look::partsToMake(maker, halves))
                        look::makePicturePart(maker, screen.data(), part, remade.data(), pitch);
                }
                std::printf("%dx%d%s%s frame %zu: %016llx", size.width, size.height, fullWidth ? "" : " (320 wide)", crt ? " --crt" : "",
                            index, static_cast<unsigned long long>(digest(remade)));
                if (index % 8 == 0) {
                    look::makePicture(maker, screen.data(), whole.data(), pitch);
                    std::printf(" whole %016llx", static_cast<unsigned long long>(digest(whole)));
                }
                std::printf("\n");
                last = &vga;
                lastColours = colours;
            }
        }
    }
}
