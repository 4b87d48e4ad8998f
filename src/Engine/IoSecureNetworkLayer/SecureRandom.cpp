/*
 * Draws secure random bytes through the engine's one source, with the 32-bit draw built on the
 * byte fill.
 */
#include "Engine/IoSecureNetworkLayer/SecureRandom.h"

#include "Engine/Core/Secrets.h"

namespace vosk::network {

bool SecureRandom::fill(void* buffer, std::size_t length) { return zarn::fillSecureRandom(buffer, length); }

std::uint32_t SecureRandom::next32() {
    std::uint32_t value = 0;
    if (!fill(&value, sizeof value)) return 0;
    return value;
}

}  // namespace vosk::network
