#pragma once
// Random bytes for keys, challenges, nonces and padding from the system's one secure source
// (Engine/Core/Secrets.h). The game's rand() sequence is never touched.
#include <cstddef>
#include <cstdint>

namespace vosk::network {

class SecureRandom {
public:
    // Fills the whole buffer; false only when the kernel cannot give random bytes.
    static bool fill(void* buffer, std::size_t length);
    // Four random bytes as one number; 0 when the kernel fails.
    static std::uint32_t next32();
};

}  // namespace vosk::network
