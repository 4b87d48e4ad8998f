#pragma once
// The wall clock of the scheduler tests: io::System's time base moves a fixed step on every read
// and by whatever a test adds, so a slice ends after the same number of reads on any machine.
#include <atomic>
#include <cstdint>

#include "Engine/Core/Clock.h"
#include "Engine/Io/System.h"

namespace korrin_test {

class SteppingClock final : public vosk::zarn::Clock {
public:
    explicit SteppingClock(double stepSeconds) : mStep(int64_t(stepSeconds * 1e9)) {
        vosk::zarn::io::System::setClock(*this);
    }
    ~SteppingClock() { vosk::zarn::io::System::setClock(vosk::zarn::monotonicClock()); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

    int64_t nanoseconds() const override { return mNow.fetch_add(mStep) + mStep; }
    void pass(double seconds) const override { mNow.fetch_add(int64_t(seconds * 1e9)); }
    bool passesByItself() const override { return false; }

private:
    int64_t mStep;
    mutable std::atomic<int64_t> mNow{0};
};

}  // namespace korrin_test
