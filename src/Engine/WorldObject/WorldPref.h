#pragma once
// The world's running clock: the simulation's tick count and the world time in seconds.
#include <cstdint>

namespace vosk::zarn {

struct WorldPref {
    static inline uint32_t mTickCount = 0;
    static inline double mWorldTime = 0.0;
};

}  // namespace vosk::zarn
