#include "os/sha256.h"

#include <windows.h>
// windows.h first: bcrypt.h uses its types.
#include <bcrypt.h>

#include <stdexcept>

namespace os {

namespace {

// The provider is opened once and kept for the process: opening it is the slow part.
BCRYPT_ALG_HANDLE sha256Provider()
{
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return BCRYPT_ALG_HANDLE{};
        return opened;
    }();
    return provider;
}

}  // namespace

Sha256Digest sha256(const std::uint8_t* bytes, std::size_t size)
{
    const BCRYPT_ALG_HANDLE provider = sha256Provider();
    if (!provider) throw std::runtime_error("SHA-256 failed: no SHA-256 provider");
    Sha256Digest digest{};
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool done = BCRYPT_SUCCESS(BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0));
    // One call takes at most 4 GiB: the pictures are far smaller, but a block may come in parts.
    while (done && size > 0) {
        const ULONG part = size > 0x40000000u ? 0x40000000u : static_cast<ULONG>(size);
        done = BCRYPT_SUCCESS(BCryptHashData(hash, const_cast<PUCHAR>(bytes), part, 0));
        bytes += part;
        size -= part;
    }
    done = done && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0));
    if (hash) BCryptDestroyHash(hash);
    if (!done) throw std::runtime_error("SHA-256 failed");
    return digest;
}

}  // namespace os
