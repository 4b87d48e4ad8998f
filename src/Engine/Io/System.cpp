#include "Engine/Io/System.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace vosk::zarn::io {

namespace {

// The time base drives pacing and time-outs, so it follows the monotonic clock: a step of the
// wall clock must not stall or rush the frames. Whole seconds plus whole microseconds.
struct Stamp {
    long long sec = 0;
    long long usec = 0;
};
Stamp gTimeBase;

Stamp monotonicNow() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return Stamp{static_cast<long long>(ts.tv_sec), static_cast<long long>(ts.tv_nsec / 1000)};
}

}  // namespace

void System::resetExactTime() { gTimeBase = monotonicNow(); }

double System::getExactTime() {
    Stamp now = monotonicNow();
    double seconds = static_cast<double>(now.sec - gTimeBase.sec);
    double micro = static_cast<double>(now.usec - gTimeBase.usec);
    return seconds + micro / 1000000.0;
}

void System::sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace vosk::zarn::io
