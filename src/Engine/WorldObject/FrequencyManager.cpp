/*
 * Turns a cycle time and the base frequency into update counts per level, then fills the frame
 * table from them. Counts stay local until every level has passed the limit, so a refusal changes
 * neither members nor table.
 */
#include "Engine/WorldObject/FrequencyManager.h"

#include <cmath>

#include "Engine/Core/Debug.h"

namespace vosk::zarn::world {

void FrequencyManager::getUpdateList(float cycleTime, std::vector<std::vector<float>>& out) {
    if (!(cycleTime > 0.0f) || !std::isfinite(cycleTime)) {
        streamWarning() << "FrequencyManager: refused cycle time " << cycleTime << ", it must be positive and finite";
        return;
    }
    // Every level from 1 up doubles its count until it runs at a third of its frequency.
    int64_t counts[Levels] = {1};
    long double h = mBaseFrequency;
    const long double rate = 1.0L / static_cast<long double>(cycleTime);
    for (int i = 1; i < Levels; ++i) {
        h = 2 * h;
        counts[i] = int64_t(1) << (i - 1);
        // At base 60 and a one-second cycle, level 1 needs 120 / 3 = 40 updates, so its count
        // doubles from 1 to 64; level 9 reaches 16384.
        while (static_cast<long double>(counts[i]) * rate < h / 3.0L) {
            counts[i] *= 2;
            if (counts[i] > MaxFrames) {
                streamWarning() << "FrequencyManager: refused cycle time " << cycleTime << " at base frequency "
                                << mBaseFrequency << ", the table would pass " << MaxFrames << " frames";
                return;
            }
        }
    }
    for (int i = 0; i < Levels; ++i) mLevelCounts[i] = static_cast<int32_t>(counts[i]);

    const int32_t frames = mLevelCounts[Levels - 1];
    out.resize(static_cast<size_t>(frames));
    for (float& a : mAccumulators) a = 0.0f;
    const auto step = static_cast<float>(static_cast<long double>(cycleTime) / frames);
    // Walking backwards makes each entry the time until that level's next update, or the cycle's
    // end. Frame 0 divides by every interval, so it flushes all levels.
    for (int32_t t = frames - 1; t >= 0; --t) {
        for (int l = Levels - 1; l >= 0; --l) {
            mAccumulators[l] += step;
            if (t % (frames / mLevelCounts[l]) == 0) {
                out[static_cast<size_t>(t)].push_back(mAccumulators[l]);
                mAccumulators[l] = 0.0f;
            }
        }
    }
}

}  // namespace vosk::zarn::world
