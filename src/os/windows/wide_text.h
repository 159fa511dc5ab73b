// Windows' own calls take UTF-16; the program's text is UTF-8.
#pragma once

#include <string>

namespace os {

std::wstring wideText(const std::string& text);
std::string narrowText(const std::wstring& text);

}  // namespace os
