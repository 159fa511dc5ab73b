#include "front/screensaver/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pc/vga.h"

namespace front::screensaver {

namespace {

constexpr int FULL_WEIGHT = 256;

std::uint32_t blend(std::uint32_t first, std::uint32_t second, int weight)
{
    // Red and blue in one multiplication, green in another; no field
    // overflows into the next. Alpha (opaque) comes along from the first.
    const std::uint32_t keep = static_cast<std::uint32_t>(FULL_WEIGHT - weight), take = static_cast<std::uint32_t>(weight);
    const std::uint32_t redBlue = ((first & 0xFF00FFu) * keep + (second & 0xFF00FFu) * take) >> 8;
    const std::uint32_t green = ((first & 0x00FF00u) * keep + (second & 0x00FF00u) * take) >> 8;
    return (first & 0xFF000000u) | (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
}

}  // namespace

std::vector<ScaleStep> axisSteps(int frameLength, int multiple, int outputLength)
{
    const int prescaled = frameLength * multiple;
    std::vector<ScaleStep> steps;
    steps.reserve(static_cast<std::size_t>(std::max(outputLength, 0)));
    for (int i = 0; i < outputLength; ++i) {
        if (prescaled == outputLength) {
            steps.push_back({i / multiple, i / multiple, 0});
            continue;
        }
        // The linear filter samples the prescaled frame at the output pixel's centre.
        const double at = std::clamp((i + 0.5) * prescaled / outputLength - 0.5, 0.0, prescaled - 1.0);
        const int left = static_cast<int>(at);
        const int right = std::min(left + 1, prescaled - 1);
        const int weight = static_cast<int>(std::lround((at - left) * FULL_WEIGHT));
        const int first = weight == FULL_WEIGHT ? right / multiple : left / multiple, second = right / multiple;
        if (first == second || weight == 0) {
            steps.push_back({first, first, 0});
        } else {
            steps.push_back({first, second, weight});
        }
    }
    return steps;
}

PictureScale pictureScale(const window::PictureLayout& layout)
{
    return {axisSteps(pc::SCREEN_WIDTH, layout.prescaleX, layout.picture.width),
            axisSteps(pc::SCREEN_HEIGHT, layout.prescaleY, layout.picture.height)};
}

void scalePicture(const PictureScale& scale, const std::uint32_t* frame, std::vector<std::uint32_t>& widened, std::uint32_t* out,
                  int pitchPixels)
{
    const std::size_t width = scale.columns.size();
    widened.resize(width * pc::SCREEN_HEIGHT);
    // Each frame row is widened once; output rows copy or blend two of them.
    std::vector<bool> done(pc::SCREEN_HEIGHT, false);
    const auto widenedRow = [&](int y) {
        std::uint32_t* row = widened.data() + width * static_cast<std::size_t>(y);
        if (!done[static_cast<std::size_t>(y)]) {
            const std::uint32_t* source = frame + static_cast<std::size_t>(y) * pc::SCREEN_WIDTH;
            for (std::size_t x = 0; x < width; ++x) {
                const ScaleStep& step = scale.columns[x];
                row[x] = step.weight == 0 ? source[step.first] : blend(source[step.first], source[step.second], step.weight);
            }
            done[static_cast<std::size_t>(y)] = true;
        }
        return row;
    };
    for (std::size_t y = 0; y < scale.rows.size(); ++y, out += pitchPixels) {
        const ScaleStep& step = scale.rows[y];
        const std::uint32_t* first = widenedRow(step.first);
        if (step.weight == 0) {
            std::memcpy(out, first, width * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* second = widenedRow(step.second);
        for (std::size_t x = 0; x < width; ++x) out[x] = blend(first[x], second[x], step.weight);
    }
}

}  // namespace front::screensaver
