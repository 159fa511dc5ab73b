#include "os/device_names.h"

#include <array>

namespace os {

namespace {

char upper(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

std::string inCapitals(std::string_view text)
{
    std::string capitals(text);
    for (char& letter : capitals) letter = upper(letter);
    return capitals;
}

}  // namespace

std::string windowsDeviceNamed(std::string_view path)
{
    if (path.size() >= 4 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/') &&
        (path[2] == '.' || path[2] == '?') && (path[3] == '\\' || path[3] == '/')) {
        return {};
    }
    // The last part, after the folders and a drive's letter ("C:aux.gif").
    std::size_t start = path.find_last_of("/\\");
    start = start == std::string_view::npos ? (path.size() >= 2 && path[1] == ':' ? 2 : 0) : start + 1;
    const std::string_view last = path.substr(start);
    // The device's name is what comes before the extension (or a stream's
    // colon), less the spaces Windows drops at its end.
    std::string_view name = last.substr(0, last.find_first_of(".:"));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const std::string device = inCapitals(name);
    constexpr std::array<std::string_view, 4> PLAIN = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view plain : PLAIN) {
        if (device == plain) return device;
    }
    if (device.size() == 4 && (device.starts_with("COM") || device.starts_with("LPT")) && device[3] >= '1' && device[3] <= '9')
        return device;
    // COM¹, COM², COM³ and LPT¹ to LPT³: the digit is a superscript, two bytes in UTF-8.
    if (device.size() == 5 && (device.starts_with("COM") || device.starts_with("LPT")) && device[3] == '\xC2' &&
        (device[4] == '\xB9' || device[4] == '\xB2' || device[4] == '\xB3')) {
        return device;
    }
    // The console's own two, only as whole names.
    const std::string whole = inCapitals(last);
    if (whole == "CONIN$" || whole == "CONOUT$") return whole;
    return {};
}

}  // namespace os
