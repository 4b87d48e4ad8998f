#pragma once
// The time that drives time-outs and pacing. Start-up creates one clock and hands it down (the
// transport, the remote console, the game server and the time base of io::System take it); the
// production clock is the only code that reads the system's monotonic clock. Tests and the soak
// program hand down a ManualClock and move it themselves. Dates for logs and file names are wall
// clock and do not come from here.
#include <atomic>
#include <cstdint>

namespace vosk::zarn {

class Clock {
public:
    // Nanoseconds since a fixed point of this clock; never goes back.
    virtual int64_t nanoseconds() const = 0;
    double seconds() const { return static_cast<double>(nanoseconds()) / 1e9; }
    int64_t milliseconds() const { return nanoseconds() / 1000000; }

protected:
    Clock() = default;
    ~Clock() = default;
};

// The system's monotonic clock. Use monotonicClock(), the process's one instance.
class MonotonicClock final : public Clock {
public:
    int64_t nanoseconds() const override;
};

// The production clock.
const MonotonicClock& monotonicClock();

// A clock that stands still until it is moved; any thread may read it while one moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t startNanoseconds = 0) : mNow(startNanoseconds) {}
    int64_t nanoseconds() const override { return mNow.load(std::memory_order_acquire); }
    void advanceNanoseconds(int64_t delta) {
        if (delta > 0) mNow.fetch_add(delta, std::memory_order_acq_rel);
    }
    void advanceMilliseconds(int64_t delta) { advanceNanoseconds(delta * 1000000); }
    void advanceSeconds(double delta) { advanceNanoseconds(static_cast<int64_t>(delta * 1e9)); }

private:
    std::atomic<int64_t> mNow;
};

}  // namespace vosk::zarn
