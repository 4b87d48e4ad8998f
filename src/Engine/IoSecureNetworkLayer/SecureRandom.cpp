#include "Engine/IoSecureNetworkLayer/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace vosk::network {

bool SecureRandom::fill(void* buffer, std::size_t length) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        const ssize_t n = getrandom(out, length, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::memset(buffer, 0, static_cast<std::size_t>(out - static_cast<unsigned char*>(buffer)) + length);
            return false;
        }
        out += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

std::uint32_t SecureRandom::next32() {
    std::uint32_t value = 0;
    if (!fill(&value, sizeof value)) return 0;
    return value;
}

}  // namespace vosk::network
