#pragma once
// The AI's clock for benchmarks: the frame's update time is the steady clock's since it was made.
#include <chrono>

#include "AI/IAITimer.h"

namespace ai_bench {

struct SteadyAIClock final : vosk::qv::ai::IAITimer {
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

}  // namespace ai_bench
