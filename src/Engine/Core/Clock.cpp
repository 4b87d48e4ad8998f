#include "Engine/Core/Clock.h"

#include <time.h>

namespace vosk::zarn {

int64_t MonotonicClock::nanoseconds() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

const MonotonicClock& monotonicClock() {
    static const MonotonicClock clock;
    return clock;
}

}  // namespace vosk::zarn
