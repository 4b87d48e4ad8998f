#pragma once
// Random test data for the secure-layer tests.
#include <cstddef>
#include <vector>

#include "Engine/IoSecureNetworkLayer/SecureRandom.h"

namespace korrin_test {

// n bytes from the system's secure random source.
inline std::vector<unsigned char> randomBytes(size_t n) {
    std::vector<unsigned char> b(n);
    vosk::network::SecureRandom::fill(b.data(), n);
    return b;
}

}  // namespace korrin_test
