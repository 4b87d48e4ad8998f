#pragma once
// The world's preferences that the engine's areas read, and its running clock.
#include <cstdint>

namespace vosk::zarn {

class WorldPref {
public:
    // The duration of the current frame in seconds.
    static inline float mFrameTime = 0.0f;
    // The simulation's tick count and the world time in seconds.
    static inline uint32_t mTickCount = 0;
    static inline double mWorldTime = 0.0;
    // The world's extent along x and along z: the setup's world size once it set one.
    static inline float mWorldMapSizeX = 4096.0f;
    static inline float mWorldMapSizeZ = 4096.0f;
};

// The simulation rate in steps per second.
inline float g_simulationFps = 30.0f;

}  // namespace vosk::zarn
