#include "Engine/Io/System.h"

#include <atomic>
#include <cstdint>

#include "Engine/Core/Clock.h"

namespace vosk::zarn::io {

namespace {

// The time base drives pacing and time-outs, so it follows the clock start-up hands down, which is
// monotonic: a step of the wall clock must not stall or rush the frames.
std::atomic<const Clock*> gClock{nullptr};
std::atomic<int64_t> gTimeBase{0};

}  // namespace

void System::setClock(const Clock& clock) {
    gClock.store(&clock, std::memory_order_release);
    resetExactTime();
}

const Clock& System::clock() {
    const Clock* c = gClock.load(std::memory_order_acquire);
    return c != nullptr ? *c : monotonicClock();
}

void System::resetExactTime() { gTimeBase.store(clock().nanoseconds(), std::memory_order_release); }

double System::getExactTime() {
    return static_cast<double>(clock().nanoseconds() - gTimeBase.load(std::memory_order_acquire)) / 1e9;
}

void System::sleep(int milliseconds) {
    if (milliseconds > 0) clock().pass(milliseconds / 1000.0);
}

}  // namespace vosk::zarn::io
