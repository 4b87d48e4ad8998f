#pragma once
// The transport's millisecond clock: elapsed time since reset() plus an offset, read from the clock
// start-up hands down (the monotonic clock unless one is set), so that wall-clock steps never fire
// or stall time-outs and tests can move time.
#include <atomic>
#include <cstdint>

#include "Engine/Core/Clock.h"

namespace vosk::zarn::io {

class U32Timer {
public:
    explicit U32Timer(const Clock& clock = monotonicClock()) : mClock(&clock) { reset(); }
    // Reads another clock from now on; the timer starts again.
    void setClock(const Clock& clock) {
        mClock = &clock;
        reset();
    }
    const Clock& clock() const { return *mClock; }
    void reset() {
        mOffset = 0;
        mStart = mClock->nanoseconds();
    }
    // Elapsed milliseconds without the offset.
    uint32_t getLocalTime() const { return static_cast<uint32_t>((mClock->nanoseconds() - mStart) / 1000000); }
    // Elapsed milliseconds plus the offset, modulo 2^32.
    uint32_t getTime() const { return getLocalTime() + mOffset; }
    void setOffset(uint32_t offset) { mOffset = offset; }
    void addOffset(uint32_t delta) { mOffset += delta; }
    int32_t getOffset() const { return static_cast<int32_t>(mOffset); }

private:
    const Clock* mClock;
    int64_t mStart = 0;
    std::atomic<uint32_t> mOffset{0};  // a signed offset kept modulo 2^32; the client thread moves it
};

}  // namespace vosk::zarn::io
