#pragma once
// Plans how often ten update levels run within a repeating cycle of frames: for every frame of the
// cycle, the time that each level updating in it has to cover, highest level first.
#include <cstdint>
#include <vector>

namespace vosk::zarn::world {

class FrequencyManager {
public:
    static constexpr int Levels = 10;
    // The longest cycle planned; a cycle time that asks for more frames is refused.
    static constexpr int64_t MaxFrames = int64_t(1) << 20;

    void setBaseFrequency(float frequency) { mBaseFrequency = frequency; }
    float getBaseFrequency() const { return mBaseFrequency; }

    // Level 0 updates once a cycle, levels 9 down to 1 every 1, 2, ..., 256 frames. Frames that
    // `out` already holds keep their values and get the new ones behind them. A cycle time that
    // is not positive and finite, or one whose table would pass MaxFrames, is refused with a
    // warning and `out` is left as it was.
    void getUpdateList(float cycleTime, std::vector<std::vector<float>>& out);

private:
    float mBaseFrequency = 60.0f;
    int32_t mLevelCounts[Levels] = {};
    float mAccumulators[Levels] = {};
};

}  // namespace vosk::zarn::world
