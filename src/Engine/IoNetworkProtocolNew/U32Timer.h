#pragma once
// The transport's millisecond clock: elapsed time since reset() plus an offset. It runs on the
// monotonic clock so that wall-clock steps never fire or stall time-outs.
#include <cstdint>
#include <atomic>
#include <ctime>

namespace vosk::zarn::io {

class U32Timer {
public:
    U32Timer() { reset(); }
    void reset() {
        mOffset = 0;
        now(&mStartSec, &mStartUsec);
    }
    // Elapsed milliseconds without the offset.
    uint32_t getLocalTime() const {
        int64_t sec, usec;
        now(&sec, &usec);
        int64_t ms = (sec - mStartSec) * 1000 + (usec - mStartUsec) / 1000;
        return static_cast<uint32_t>(ms);
    }
    // Elapsed milliseconds plus the offset, modulo 2^32.
    uint32_t getTime() const { return getLocalTime() + mOffset; }
    void setOffset(uint32_t offset) { mOffset = offset; }
    void addOffset(uint32_t delta) { mOffset += delta; }
    int32_t getOffset() const { return static_cast<int32_t>(mOffset); }

private:
    static void now(int64_t* sec, int64_t* usec) {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        *sec = ts.tv_sec;
        *usec = ts.tv_nsec / 1000;
    }
    int64_t mStartSec = 0;
    int64_t mStartUsec = 0;
    std::atomic<uint32_t> mOffset{0};  // a signed offset kept modulo 2^32; the client thread moves it
};

}  // namespace vosk::zarn::io
