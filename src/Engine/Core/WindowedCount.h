#pragma once
// The one windowed counter under the server's rate limits: a count of what happened within a window
// of time that opens at the first event after the last window ended. The caller gives the time and
// the window's length on every call (so that a table of many counters stores neither), in any
// unsigned or floating unit: the transport's wrapping milliseconds (uint32_t, compared by their
// difference, so the wrap is harmless) or the monotonic clock's seconds (double).
#include <cstdint>

namespace vosk::zarn {

template <typename Time>
class WindowedCount {
public:
    // Whether the window is over at `now` (or none was ever opened): the next event opens a new one.
    bool over(Time now, Time window) const { return !mOpen || now - mStart >= window; }
    // What the window that `now` falls into has counted so far.
    uint32_t count(Time now, Time window) const { return over(now, window) ? 0 : mCount; }
    // Whether that window holds `limit` events or more.
    bool full(Time now, Time window, int64_t limit) const { return count(now, window) >= limit; }
    // Counts one event at `now` when the window it falls into holds fewer than `limit` (a window
    // opens either way): true when it was counted.
    bool allow(Time now, Time window, int64_t limit) {
        open(now, window);
        if (mCount >= limit) return false;
        ++mCount;
        return true;
    }
    // Counts one event at `now`, whatever the window holds.
    void add(Time now, Time window) {
        open(now, window);
        ++mCount;
    }
    // When the present (or last) window opened.
    Time start() const { return mStart; }

private:
    void open(Time now, Time window) {
        if (!over(now, window)) return;
        mOpen = true;
        mStart = now;
        mCount = 0;
    }

    Time mStart{};
    uint32_t mCount = 0;
    bool mOpen = false;
};

}  // namespace vosk::zarn
