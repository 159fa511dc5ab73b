// The SDL the window module would load, told from its file: the loader
// takes the soname from LD_LIBRARY_PATH's folders first, then from the
// system's, where the build found it; the file the soname leads to is
// named with SDL's version (libSDL2-2.0.so.0.2600.5 is 2.26.5, and before
// 2.24 libSDL2-2.0.so.0.22.0 was 2.0.22).
#include <stdlib.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "front/frontends.h"

namespace front {

namespace {

// "2.26.5" from the real file's name after the soname, or empty.
std::string versionOfFile(std::string_view name, std::string_view soname)
{
    if (name.substr(0, soname.size()) != soname || name.size() <= soname.size() + 1 || name[soname.size()] != '.') return {};
    std::string_view rest = name.substr(soname.size() + 1);
    int numbers[2] = {};
    for (int& number : numbers) {
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        if (error != std::errc{}) return {};
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
    }
    if (numbers[0] >= 100) return "2." + std::to_string(numbers[0] / 100) + "." + std::to_string(numbers[1]);
    return "2.0." + std::to_string(numbers[0]);
}

}  // namespace

std::string windowLibraryVersion()
{
    std::vector<std::filesystem::path> folders;
    if (const char* paths = std::getenv("LD_LIBRARY_PATH")) {
        std::string_view list(paths);
        while (!list.empty()) {
            const std::size_t colon = std::min(list.find(':'), list.size());
            if (colon > 0) folders.emplace_back(std::string(list.substr(0, colon)));
            list.remove_prefix(std::min(colon + 1, list.size()));
        }
    }
    folders.emplace_back(VERLUHE_SDL_FOLDER);
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        const std::filesystem::path file = std::filesystem::canonical(folder / VERLUHE_SDL_LIBRARY, error);
        if (error) continue;
        const std::string version = versionOfFile(file.filename().string(), VERLUHE_SDL_LIBRARY);
        return version.empty() ? "SDL from " + file.string() : "SDL " + version;
    }
    return "SDL is not installed (no " VERLUHE_SDL_LIBRARY " in " VERLUHE_SDL_FOLDER ")";
}

}  // namespace front
