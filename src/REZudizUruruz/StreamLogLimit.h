#pragma once
// A per-connection limit on log lines about what a peer sends: at most a number of lines a
// second; the rest are counted and summed up in one line when the next second begins, so that no
// client can fill the server's disk through its logs.
#include <chrono>

namespace vosk::qv {

class StreamLogLimit {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kLinesPerSecond = 20;

    // True when a line may be written now. When a new second begins and lines were held back in
    // the last one, it first writes "\nSTREAM_LOG: conn:<id> <n> more received game events not
    // logged".
    bool allow(int connectionId) { return allowAt(connectionId, Clock::now()); }
    bool allowAt(int connectionId, Clock::time_point now);
    // Writes the summary of the lines held back so far, if any.
    void flush(int connectionId);
    int suppressed() const { return mSuppressed; }

private:
    Clock::time_point mWindowStart{};
    bool mStarted = false;
    int mLines = 0;
    int mSuppressed = 0;
};

}  // namespace vosk::qv
