#pragma once
// The world's preferences that the engine's areas read.
namespace vosk::zarn {

class WorldPref {
public:
    // The duration of the current frame in seconds.
    static inline float mFrameTime = 0.0f;
};

}  // namespace vosk::zarn
