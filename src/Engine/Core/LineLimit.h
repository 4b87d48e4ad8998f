#pragma once
// The one limit on lines that a remote peer makes the server write: within each window of time at
// most a number of lines about the peer; the rest are counted, and the count is handed to whoever
// writes the summary. Each peer (a connection, an address) has one; the caller gives the time, read
// from the monotonic clock, so that tests can move it.
#include "Engine/Core/WindowedCount.h"

namespace vosk::zarn {

class LineLimit {
public:
    explicit LineLimit(double windowSeconds = 1.0) : mWindow(windowSeconds) {}

    // True when a line may be written at `now` (seconds): the window that `now` falls into holds
    // fewer than `limit` lines so far. A line held back is counted.
    bool allow(double now, int limit);
    // The same for a block of `lines` lines that are written together later (or not at all): true,
    // counting them in the window, when all of them fit; else all are held back.
    bool allowBlock(double now, int limit, int lines);
    // Whether the present window is over at `now`: the next allow opens a new one.
    bool windowOver(double now) const { return mLines.over(now, mWindow); }
    // The lines held back since the count was last taken; the count starts again at 0.
    int takeHeldBack() {
        const int held = mHeldBack;
        mHeldBack = 0;
        return held;
    }
    int heldBack() const { return mHeldBack; }
    // Lines left out elsewhere that this count takes over.
    void holdBack(int lines) {
        if (lines > 0) mHeldBack += lines;
    }

private:
    double mWindow;
    WindowedCount<double> mLines;
    int mHeldBack = 0;
};

}  // namespace vosk::zarn
