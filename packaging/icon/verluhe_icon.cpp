// verluhe_icon: the program's icon (drawn_icon.h), drawn afresh in every
// size asked for as DIR/NxN/apps/verluhe.png, with the scalable icon as
// DIR/scalable/apps/verluhe.svg; or in several sizes as a C++ header of RGBA
// bytes, the window's own icon.
//
// Usage: verluhe_icon DIR SIZE...
//        verluhe_icon --header FILE SIZE...
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "drawn_icon.h"

namespace {

bool writeIcon(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels, int size)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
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

// WINDOW_ICON_SIDES and WINDOW_ICON_RGBA: each size's rows from the top,
// four bytes a pixel, one size after another.
bool writeHeader(const std::filesystem::path& path, const std::vector<int>& sizes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "verluhe_icon: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(file, "// The window's icon in several sizes, drawn by verluhe_icon; do not edit.\n#pragma once\n\n");
    std::fprintf(file, "namespace front::window {\n\ninline constexpr int WINDOW_ICON_SIDES[] = {");
    for (std::size_t i = 0; i < sizes.size(); ++i) std::fprintf(file, "%s%d", i ? ", " : "", sizes[i]);
    std::fprintf(file, "};\ninline constexpr unsigned char WINDOW_ICON_RGBA[] = {");
    std::size_t count = 0;
    for (const int size : sizes) {
        for (const std::uint8_t byte : icon::drawnIconPixels(size)) std::fprintf(file, "%s%u,", count++ % 24 == 0 ? "\n    " : "", byte);
    }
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
    if (argc < 3 || (header && argc < 4)) {
        std::fputs("usage: verluhe_icon DIR SIZE...\n       verluhe_icon --header FILE SIZE...\n", stderr);
        return 2;
    }
    std::vector<int> sizes;
    for (int i = header ? 3 : 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "verluhe_icon: '%s' is not an icon size\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    if (header) {
        const std::filesystem::path file = argv[2];
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
        return writeHeader(file, sizes) ? 0 : 1;
    }
    for (const int size : sizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
        std::filesystem::create_directories(folder);
        if (!writeIcon(folder / "verluhe.png", icon::drawnIconPixels(size), size)) return 1;
    }
    const std::filesystem::path scalable = std::filesystem::path(argv[1]) / "scalable" / "apps";
    std::filesystem::create_directories(scalable);
    return writeText(scalable / "verluhe.svg", icon::drawnIconSvg()) ? 0 : 1;
}
