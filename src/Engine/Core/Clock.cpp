#include "Engine/Core/Clock.h"

#include <errno.h>
#include <time.h>

#include <cmath>

namespace vosk::zarn {

int64_t MonotonicClock::nanoseconds() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void MonotonicClock::pass(double seconds) const {
    if (!(seconds > 1e-9)) return;
    // Whole microseconds, rounded up, so that the clock has passed the end when the sleep ends.
    const long long micro = static_cast<long long>(std::ceil(seconds * 1e6)) + 1;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(micro / 1000000);
    ts.tv_nsec = static_cast<long>(micro % 1000000) * 1000;
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void ManualClock::advanceSeconds(double delta) const {
    if (delta > 0) advanceNanoseconds(static_cast<int64_t>(std::ceil(delta * 1e9)));
}

const MonotonicClock& monotonicClock() {
    static const MonotonicClock clock;
    return clock;
}

}  // namespace vosk::zarn
