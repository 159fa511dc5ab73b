/*
 * Hashes the block in one OpenSSL call and throws if that fails or the length is not the digest's.
 */
#include "os/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace os {

Sha256Digest sha256(const std::uint8_t* bytes, std::size_t size)
{
    Sha256Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes, size, digest.data(), &length, EVP_sha256(), nullptr) != 1 || length != digest.size()) {
        throw std::runtime_error("SHA-256 failed");
    }
    return digest;
}

}  // namespace os
