// File names as the program keeps them, UTF-8 text, to and from
// std::filesystem::path. A path made from a plain string takes it in the
// system's narrow encoding, which on Windows is not UTF-8 (a settings folder
// under an accented user name would be another folder); made from UTF-8
// text it is the same name on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace os {

inline std::filesystem::path pathOf(std::string_view text)
{
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string textOf(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace os
