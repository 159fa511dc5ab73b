// The program's icon as the build renders it: the small sizes legible on a
// light and on a dark panel, and the mark whole inside the icon.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, unpremultiplied
};

Rgba readIcon(const fs::path& file)
{
    Rgba icon;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return icon;
    image.format = PNG_FORMAT_RGBA;
    icon.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, icon.pixels.data(), 0, nullptr)) {
        icon.width = static_cast<int>(image.width);
        icon.height = static_cast<int>(image.height);
    }
    png_image_free(&image);
    return icon;
}

// The relative luminance of an sRGB colour, 0 to 1.
double luminance(double red, double green, double blue)
{
    const auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Shown {
    std::vector<double> light;  // each pixel's luminance over the panel
    std::vector<bool> opaque;
};

Shown overPanel(const Rgba& icon, double panel)
{
    Shown shown;
    for (std::size_t i = 0; i < icon.pixels.size(); i += 4) {
        const double alpha = icon.pixels[i + 3] / 255.0;
        const double own = luminance(icon.pixels[i], icon.pixels[i + 1], icon.pixels[i + 2]);
        shown.light.push_back(alpha * own + (1 - alpha) * panel);  // blended as light adds up
        shown.opaque.push_back(icon.pixels[i + 3] >= 128);
    }
    return shown;
}

// A panel's light: a pale one and a dark one, as desktops draw them.
const double LIGHT_PANEL = luminance(242, 242, 242);
const double DARK_PANEL = luminance(30, 30, 30);

}  // namespace

TEST(Icon, SmallSizesAreLegibleOnLightAndDarkPanelsAndTheMarkIsWhole)
{
    const fs::path dir = freshTempDir("icon");
    const ChildResult made = runChild({VERLUHE_ICON_RENDERER, dir.string(), "16", "22", "24", "32"}, {});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    for (const int side : {16, 22, 24, 32}) {
        const Rgba icon = readIcon(dir / (std::to_string(side) + "x" + std::to_string(side)) / "apps" / "verluhe.png");
        ASSERT_EQ(icon.width, side);
        ASSERT_EQ(icon.height, side);
        for (const double panel : {LIGHT_PANEL, DARK_PANEL}) {
            const Shown shown = overPanel(icon, panel);
            const char* on = panel == LIGHT_PANEL ? " on a light panel" : " on a dark panel";
            // Its outline: the opaque pixels at the image's edge or beside a clear one.
            double outline = 0;
            int outlinePixels = 0;
            std::vector<double> inside;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * side + x;
                    if (!shown.opaque[at]) continue;
                    bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
                    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < side && ny < side && !shown.opaque[static_cast<std::size_t>(ny) * side + nx])
                            edge = true;
                    }
                    if (edge) {
                        outline += contrast(shown.light[at], panel);
                        ++outlinePixels;
                    } else {
                        inside.push_back(shown.light[at]);
                    }
                }
            }
            ASSERT_GT(outlinePixels, 0);
            EXPECT_GE(outline / outlinePixels, 3.0) << side << " px" << on << ": its outline is lost in the panel";
            // The mark against its ground: the brightest tenth of the inside against its darker half.
            std::sort(inside.begin(), inside.end());
            ASSERT_GT(inside.size(), 10u);
            const double ground = inside[inside.size() / 4], mark = inside[inside.size() - 1 - inside.size() / 20];
            EXPECT_GE(contrast(mark, ground), 7.0) << side << " px" << on << ": the mark is faint on its ground";
            // Whole: nothing of the icon's own as bright as the mark within two pixels of its edge.
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const std::uint8_t* pixel = icon.pixels.data() + (static_cast<std::size_t>(y) * side + x) * 4;
                    if (std::min({x, y, side - 1 - x, side - 1 - y}) >= 2 || pixel[3] == 0) continue;
                    EXPECT_LT(luminance(pixel[0], pixel[1], pixel[2]), (mark + ground) / 2)
                        << side << " px: the mark is cut at the edge at " << x << "," << y;
                }
            }
        }
    }
    fs::remove_all(dir);
}

// One drawing at every size: each size is the largest one shrunk to it (a
// plain mean of the pixels it covers), within a few levels; only the small
// sizes' ring of one whole pixel differs, and only at the edge.
TEST(Icon, EverySizeIsTheSameDrawing)
{
    const fs::path dir = freshTempDir("icon-sizes");
    const std::vector<int> sides = {16, 22, 24, 32, 48, 64, 128};
    std::vector<std::string> args = {VERLUHE_ICON_RENDERER, dir.string(), "256"};
    for (const int side : sides) args.push_back(std::to_string(side));
    const ChildResult made = runChild(args, {});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const Rgba largest = readIcon(dir / "256x256" / "apps" / "verluhe.png");
    ASSERT_EQ(largest.width, 256);
    for (const int side : sides) {
        const Rgba icon = readIcon(dir / (std::to_string(side) + "x" + std::to_string(side)) / "apps" / "verluhe.png");
        ASSERT_EQ(icon.width, side);
        double difference = 0;
        int compared = 0;
        for (int y = 2; y < side - 2; ++y) {
            for (int x = 2; x < side - 2; ++x) {
                // The largest's pixels this one covers, as light adds up (premultiplied).
                double shrunk[4] = {0, 0, 0, 0};
                int covered = 0;
                for (int ly = y * 256 / side; ly < (y + 1) * 256 / side; ++ly) {
                    for (int lx = x * 256 / side; lx < (x + 1) * 256 / side; ++lx) {
                        const std::uint8_t* p = largest.pixels.data() + (static_cast<std::size_t>(ly) * 256 + lx) * 4;
                        for (int c = 0; c < 3; ++c) shrunk[c] += p[c] * p[3] / 255.0;
                        shrunk[3] += p[3];
                        ++covered;
                    }
                }
                const std::uint8_t* own = icon.pixels.data() + (static_cast<std::size_t>(y) * side + x) * 4;
                for (int c = 0; c < 3; ++c) difference += std::abs(own[c] * own[3] / 255.0 - shrunk[c] / covered);
                compared += 3;
            }
        }
        EXPECT_LE(difference / compared, 6.0) << side << " px is another picture than 256 px";
    }
    fs::remove_all(dir);
}
