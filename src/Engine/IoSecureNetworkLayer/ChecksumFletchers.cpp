/*
 * Computes a 16-bit, order-sensitive check value from two wrapping byte sums.
 */
#include "Engine/IoSecureNetworkLayer/ChecksumFletchers.h"

namespace vosk::network::crypto {

std::uint16_t ChecksumFletchers::calc(const unsigned char* data, int length) {
    std::uint8_t a = 0, b = 0;
    for (int i = 0; i < length; ++i) {
        a = static_cast<std::uint8_t>(a + data[i]);
        b = static_cast<std::uint8_t>(b + a);
    }
    // Bytes 1, 2 leave a = 3 and b = 4, so x = 248, y = 4 and the result is 0xF804; no bytes give
    // 0xFF00.
    const std::uint8_t x = static_cast<std::uint8_t>(255 - static_cast<std::uint8_t>(a + b));
    const std::uint8_t y = static_cast<std::uint8_t>(255 - static_cast<std::uint8_t>(a + x));
    return static_cast<std::uint16_t>(x << 8 | y);
}

}  // namespace vosk::network::crypto
