#pragma once
// What the search tests share: an AI clock that moves a fixed step on every read (so a budget
// cuts a search at the same expansion on any machine), a path-finding service whose only use is
// its debug level, and a count of the shared generator's draws.
#include <cstdint>

#include "AI/IAIPathfinding.h"
#include "AI/IAITimer.h"
#include "Engine/Math/Random.h"

namespace korrin_test {

class SteppingAITimer final : public vosk::qv::ai::IAITimer {
public:
    explicit SteppingAITimer(double step = 1e-6) : mStep(step) {}
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 0.0f; }
    double getUpdateTime() const override {
        mNow += mStep;
        return mNow;
    }
    int reads() const { return int(mNow / mStep + 0.5); }

private:
    double mStep;
    mutable double mNow = 0.0;
};

class DebugLevelService final : public vosk::qv::ai::IAIPathfinding {
public:
    explicit DebugLevelService(unsigned level) : mLevel(level) {}
    bool reset() override { return true; }
    bool requireAStar(int& handle) override {
        handle = -1;
        return false;
    }
    void releaseAStar(int& handle) override { handle = -1; }
    unsigned int getDebugLevel() const override { return mLevel; }

private:
    unsigned mLevel;
};

// The draws made on the shared generator since `before`'s state (at most `limit`).
inline int drawsSince(vosk::zarn::Random before, int limit = 100000000) {
    const int32_t now = vosk::zarn::Rand.getState();
    int draws = 0;
    while (before.getState() != now && draws < limit) {
        before.getUniform();
        ++draws;
    }
    return draws;
}

}  // namespace korrin_test
