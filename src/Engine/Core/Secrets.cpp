#include "Engine/Core/Secrets.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vosk::zarn {

bool fillSecureRandom(void* buffer, std::size_t length) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    std::size_t have = 0;
    while (have < length) {
        const ssize_t n = getrandom(out + have, length - have, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::memset(buffer, 0, length);
            return false;
        }
        have += static_cast<std::size_t>(n);
    }
    return true;
}

bool sameSecret(std::string_view given, std::string_view own) {
    const std::size_t n = std::max(given.size(), own.size());
    unsigned difference = given.size() == own.size() ? 0u : 1u;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        const unsigned char b = i < own.size() ? static_cast<unsigned char>(own[i]) : 0;
        difference |= static_cast<unsigned>(a ^ b);
    }
    return difference == 0;
}

}  // namespace vosk::zarn
