#include "os/console.h"

namespace os {

void prepareStandardStreams() {}

}  // namespace os
