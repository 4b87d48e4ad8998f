#pragma once
// The 16-bit check value that closes every encrypted datagram of the secure layer.
#include <cstdint>

namespace vosk::network::crypto {

class ChecksumFletchers {
public:
    // A Fletcher-style sum with 8-bit wrapping arithmetic; the high byte goes first on the wire.
    static std::uint16_t calc(const unsigned char* data, int length);
};

}  // namespace vosk::network::crypto
