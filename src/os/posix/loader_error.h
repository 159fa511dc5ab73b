// What the system's loader last said went wrong (dlopen, dlsym), on one line.
#pragma once

#include <dlfcn.h>

#include <string>

namespace os {

inline std::string loaderError()
{
    const char* text = dlerror();
    std::string line = text ? text : "unknown reason";
    for (char& character : line) {
        if (character == '\n' || character == '\r') character = ' ';
    }
    return line;
}

}  // namespace os
