// verluhe_icon: the program's icon, rendered by the show itself. It plays the
// show headless on a fresh PC up to a frame of the banner, takes a square of
// the picture as a monitor showed it (4:3) around the banner's first letters,
// and writes it in every size asked for as DIR/NxN/apps/verluhe.png, or in
// one size as a C++ header of RGB bytes that the window shows as its icon.
// The smallest sizes, where the banner's dots blur, are drawn instead
// (drawn_icon.h), and the same drawing is the scalable icon,
// DIR/scalable/apps/verluhe.svg.
//
// Usage: verluhe_icon DIR SIZE...
//        verluhe_icon --header FILE SIZE
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "drawn_icon.h"
#include "host/run.h"
#include "host/visible_picture.h"
#include "show/entry.h"

namespace {

// The banner stands still on this frame, fully lit, over its reflection.
constexpr long BANNER_FRAME = 229;

// The square taken, in the units of a 320 x 240 monitor picture: the "Ve"
// that begins the banner, over the dark top of the backdrop.
constexpr double SQUARE_LEFT = 8.0;
constexpr double SQUARE_TOP = 52.0;
constexpr double SQUARE_SIDE = 84.0;

// Each icon pixel is the mean of this many samples across and down, so that
// the particles' dots blend into the small sizes instead of vanishing.
constexpr int SAMPLES = 16;

class BannerCapture : public pc::FrameSink {
public:
    void frameShown(const pc::Pc& pc) override
    {
        if (pc.frameNumber == BANNER_FRAME) host::visibleImage(pc.vga, picture);
    }
    host::RgbImage picture{};
};

// One icon of size x size pixels, RGB, from the 6-bit picture.
std::vector<png_byte> iconPixels(const host::RgbImage& picture, int size)
{
    std::vector<png_byte> pixels(static_cast<std::size_t>(size) * size * 3);
    const double step = SQUARE_SIDE / size / SAMPLES;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            long sum[3] = {0, 0, 0};
            for (int sy = 0; sy < SAMPLES; ++sy) {
                const double monitorY = SQUARE_TOP + (y * SAMPLES + sy + 0.5) * step;
                const int screenY = static_cast<int>(monitorY * pc::SCREEN_HEIGHT / 240.0);
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const int screenX = static_cast<int>(SQUARE_LEFT + (x * SAMPLES + sx + 0.5) * step);
                    const std::size_t at = (static_cast<std::size_t>(screenY) * pc::SCREEN_WIDTH + screenX) * 3;
                    for (int c = 0; c < 3; ++c) sum[c] += host::expandIntensity(picture[at + c]);
                }
            }
            for (int c = 0; c < 3; ++c) {
                pixels[(static_cast<std::size_t>(y) * size + x) * 3 + c] =
                    static_cast<png_byte>((sum[c] + SAMPLES * SAMPLES / 2) / (SAMPLES * SAMPLES));
            }
        }
    }
    return pixels;
}

bool writeIcon(const std::filesystem::path& path, const std::vector<png_byte>& pixels, int size, bool withAlpha)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) return true;
    std::fprintf(stderr, "verluhe_icon: cannot write %s: %s\n", path.c_str(), image.message);
    return false;
}

bool writeText(const std::filesystem::path& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && std::fclose(file) != 0) file = nullptr;
    if (written && file) return true;
    std::fprintf(stderr, "verluhe_icon: cannot write %s\n", path.c_str());
    return false;
}

// WINDOW_ICON_SIDE and WINDOW_ICON_RGB, rows from the top, three bytes a pixel.
bool writeHeader(const std::filesystem::path& path, const std::vector<png_byte>& pixels, int size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "verluhe_icon: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(file, "// The window's icon, rendered by verluhe_icon from the banner; do not edit.\n#pragma once\n\n");
    std::fprintf(file, "namespace front::window {\n\ninline constexpr int WINDOW_ICON_SIDE = %d;\n", size);
    std::fprintf(file, "inline constexpr unsigned char WINDOW_ICON_RGB[] = {");
    for (std::size_t i = 0; i < pixels.size(); ++i) std::fprintf(file, "%s%u,", i % 24 == 0 ? "\n    " : "", pixels[i]);
    std::fprintf(file, "\n};\n\n}  // namespace front::window\n");
    const bool written = std::ferror(file) == 0;
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "verluhe_icon: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool header = argc > 1 && std::string(argv[1]) == "--header";
    if (argc < 3 || (header && argc != 4)) {
        std::fputs("usage: verluhe_icon DIR SIZE...\n       verluhe_icon --header FILE SIZE\n", stderr);
        return 2;
    }
    BannerCapture capture;
    host::RunPlan plan;
    plan.program = show::verluheProgram;
    plan.maxFrames = BANNER_FRAME;
    plan.callerSinks = {&capture};
    host::Run run(std::move(plan));
    run.play();
    if (run.pc().frameNumber != BANNER_FRAME) {
        std::fprintf(stderr, "verluhe_icon: the show ended after frame %ld, before the banner\n", run.pc().frameNumber);
        return 1;
    }

    for (int i = header ? 3 : 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "verluhe_icon: '%s' is not an icon size\n", argv[i]);
            return 2;
        }
        if (header) {
            const std::filesystem::path file = argv[2];
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
            return writeHeader(file, iconPixels(capture.picture, size), size) ? 0 : 1;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
        std::filesystem::create_directories(folder);
        const bool drawn = size <= icon::LARGEST_DRAWN_SIDE;
        if (!writeIcon(folder / "verluhe.png", drawn ? icon::drawnIconPixels(size) : iconPixels(capture.picture, size), size, drawn))
            return 1;
    }
    const std::filesystem::path scalable = std::filesystem::path(argv[1]) / "scalable" / "apps";
    std::filesystem::create_directories(scalable);
    return writeText(scalable / "verluhe.svg", icon::drawnIconSvg()) ? 0 : 1;
}
