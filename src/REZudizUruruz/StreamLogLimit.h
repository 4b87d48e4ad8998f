#pragma once
// A limit on log lines about what a peer sends or makes the server do: at most a number of lines a
// second; the rest are counted and summed up in one line when the next second begins, so that no
// client can fill the server's disk through its logs. The game server gives every connection from
// one address the address's limit, which outlives its connections: a client that connects again
// starts with what is left of it, and many connections behind one address write no more than one.
// A line within the address's limit then passes the budget that the lines about all addresses
// share, when one is given (zarn::PeerLineBudget).
#include "Engine/Core/LineLimit.h"

namespace vosk::zarn {
class Clock;
class PeerLineBudget;
}  // namespace vosk::zarn

namespace vosk::qv {

class StreamLogLimit {
public:
    static constexpr int kLinesPerSecond = 40;
    // The lines of the events sent to the peer (relayed from other peers among them) take at most
    // this share of a second's lines, so that they never crowd out the lines of the peer's own
    // doing.
    static constexpr int kSentLinesPerSecond = kLinesPerSecond / 2;

    // True when a line may be written now (within the address's limit and the shared budget). When
    // a new second begins and lines were held back in the last one, it first writes
    // "\nSTREAM_LOG: conn:<id> <n> more lines about this connection not logged" (within the shared
    // budget, which otherwise takes over the count). False, counting nothing, while the thread's
    // lines are silenced.
    bool allow(int connectionId, bool sentEvent = false);
    // The clock the seconds are read from: the one start-up handed to io::System unless one is set.
    void setClock(const zarn::Clock& clock) { mClock = &clock; }
    // The budget shared with the lines about other addresses (it reads the same clock); none: null.
    void share(zarn::PeerLineBudget* budget) { mShared = budget; }
    // Writes the summary of the lines held back so far, if any.
    void flush(int connectionId);
    int suppressed() const { return mLimit.heldBack(); }
    // The connections that share the limit (its lines a second stay the same however many they
    // are); a limit no connection uses can be forgotten.
    void addUser() { ++mUsers; }
    void removeUser() {
        if (mUsers > 0) --mUsers;
    }
    int users() const { return mUsers; }

    // The lines of one section (a block of a hundred events and more) read the clock once: while
    // a hold lasts, allow() takes the time read when it began.
    class Hold {
    public:
        explicit Hold(StreamLogLimit& limit) : mLimit(limit), mInner(limit.mHeld) {
            if (mInner) return;
            limit.mHeldSeconds = limit.now();
            limit.mHeld = true;
        }
        ~Hold() {
            if (!mInner) mLimit.mHeld = false;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        StreamLogLimit& mLimit;
        bool mInner;
    };

private:
    double now() const;
    int mUsers = 0;
    zarn::LineLimit mLimit{1.0};
    const zarn::Clock* mClock = nullptr;
    zarn::PeerLineBudget* mShared = nullptr;
    bool mHeld = false;
    double mHeldSeconds = 0.0;
};

}  // namespace vosk::qv
