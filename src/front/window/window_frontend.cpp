// The window front-end is not part of this build yet.
#include <stdexcept>

#include "front/frontends.h"

namespace front {

std::unique_ptr<pc::Frontend> makeWindowFrontend(const FrontendSettings&)
{
    throw std::runtime_error("the window front-end is not built in this version");
}

}  // namespace front
