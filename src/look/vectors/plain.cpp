// The vector code of every other build (Windows, the page's): none written
// for the processor; the plain loops draw, compiled for the build's own.
#include "look/vector_code.h"

namespace look {

const VectorCode& vectorCode()
{
    static const VectorCode code;
    return code;
}

}  // namespace look
