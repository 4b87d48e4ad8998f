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
    // Lets the time pass: the production clock sleeps that long (at least), a manual clock moves
    // on at once.
    virtual void pass(double seconds) const = 0;
    // True for a clock whose time passes by itself (the production clock), so that waiting on a
    // socket lets it pass; a manual clock's time passes only when it is moved.
    virtual bool passesByItself() const = 0;

protected:
    Clock() = default;
    ~Clock() = default;
};

// The system's monotonic clock. Use monotonicClock(), the process's one instance.
class MonotonicClock final : public Clock {
public:
    int64_t nanoseconds() const override;
    void pass(double seconds) const override;
    bool passesByItself() const override { return true; }
};

// The production clock.
const MonotonicClock& monotonicClock();

// A clock that stands still until it is moved; any thread may read it while one moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t startNanoseconds = 0) : mNow(startNanoseconds) {}
    int64_t nanoseconds() const override { return mNow.load(std::memory_order_acquire); }
    void pass(double seconds) const override { advanceSeconds(seconds); }
    bool passesByItself() const override { return false; }
    void advanceNanoseconds(int64_t delta) const {
        if (delta > 0) mNow.fetch_add(delta, std::memory_order_acq_rel);
    }
    void advanceMilliseconds(int64_t delta) const { advanceNanoseconds(delta * 1000000); }
    // Whole nanoseconds, rounded up: a wait of `seconds` has passed its end when the move is done.
    void advanceSeconds(double delta) const;

private:
    mutable std::atomic<int64_t> mNow;
};

}  // namespace vosk::zarn
