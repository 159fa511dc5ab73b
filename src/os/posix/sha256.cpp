/*
 * Computes SHA-256 through three Nettle functions looked up at run time, in the fixed order init,
 * update, digest on a context local to each call.
 */
#include "os/sha256.h"

#include <nettle/sha2.h>

#include "os/system_library.h"

namespace os {

namespace {

// Nettle's SHA-256, opened the first time a hash is asked for.
struct NettleSha256 {
    // decltype only takes the types from Nettle's header, so nothing here links against the
    // library.
    decltype(&::nettle_sha256_init) init;
    decltype(&::nettle_sha256_update) update;
    decltype(&::nettle_sha256_digest) digest;
};

const NettleSha256& nettle()
{
    // Initialised once, even with several threads; if loading throws, the next call tries again.
    static const NettleSha256 calls = [] {
        const SystemLibrary library(VERLUHE_NETTLE_LIBRARY);
        return NettleSha256{library.function<decltype(&::nettle_sha256_init)>("nettle_sha256_init"),
                            library.function<decltype(&::nettle_sha256_update)>("nettle_sha256_update"),
                            library.function<decltype(&::nettle_sha256_digest)>("nettle_sha256_digest")};
    }();
    return calls;
}

}  // namespace

Sha256Digest sha256(const std::uint8_t* bytes, std::size_t size)
{
    const NettleSha256& calls = nettle();
    Sha256Digest digest{};
    sha256_ctx context;
    calls.init(&context);
    calls.update(&context, size, bytes);
    calls.digest(&context, digest.size(), digest.data());
    return digest;
}

}  // namespace os
