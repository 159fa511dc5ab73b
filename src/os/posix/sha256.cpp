#include "os/sha256.h"

#include <nettle/sha2.h>

namespace os {

Sha256Digest sha256(const std::uint8_t* bytes, std::size_t size)
{
    Sha256Digest digest{};
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, size, bytes);
    sha256_digest(&context, digest.size(), digest.data());
    return digest;
}

}  // namespace os
