#include "app/heap_setting.h"

#include <cerrno>
#include <cstdlib>

#include "pc/heap.h"

namespace app {

std::optional<std::size_t> heapCapacitySetting(const char* setting)
{
    if (!setting || !*setting) return pc::DEFAULT_HEAP_CAPACITY;
    // Digits only: strtoull would also take spaces, signs and wrap negative numbers round.
    for (const char* at = setting; *at; ++at) {
        if (*at < '0' || *at > '9') return std::nullopt;
    }
    errno = 0;
    const unsigned long long bytes = std::strtoull(setting, nullptr, 10);
    if (errno == ERANGE || bytes > static_cast<unsigned long long>(static_cast<std::size_t>(-1))) return std::nullopt;
    return static_cast<std::size_t>(bytes);
}

}  // namespace app
