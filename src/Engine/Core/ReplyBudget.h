#pragma once
// The budget of every answer to a stranger's query: the transport's server-info replies and the
// server browsers' query ports. Which queries are answered. A reply is many times the size of its
// query, so an unlimited answer is a reflection amplifier; and a query's sender may be forged, so
// the budget must leave a browser its answers whatever forged queries come beside it. Its rules,
// each a figure of its Limits:
// - Every sender is answered at most `repliesPerSource` times a second (and, where bytes are
//   counted, sent at most `bytesPerSource` bytes a second).
// - Known senders (a browser that asked while the server was calm) are answered first, each within
//   its own share and nothing else: forged queries from ever new addresses never take their
//   answers, and neither do addresses planted as known (whatever their number or rate where bytes
//   are not counted, since each one's share is its own). A sender is known once it was answered in
//   a calm second (one in which the strangers' first-come share below did not run out), until it
//   has gone unanswered for `knownMemoryMs`; the table holds `maxKnownSources`, and a full one keeps
//   those it knows.
// - Strangers (every other sender) are answered first come up to `calmReplies` a second; beyond
//   that, each query has the same chance of an answer, 1 in `strangerChance`, whatever the number
//   of strangers, up to `strangerReplies` replies (and `strangerBytes` bytes) a second: when more
//   strangers come, the chance is what that total spreads evenly over the last second's (the bytes
//   at the last second's bytes a reply). A browser that opens its list during a flood is a stranger
//   exactly like each forged query, so a fair share of each query is all it can be given; and the
//   chance bounds what a flood makes the server send to a third of its datagrams.
// - A network (the addresses that share their first `networkBits` bits) gets at most
//   `strangerRepliesPerNetwork` of the strangers' replies a second: queries from ever new addresses
//   of one network leave the others their answers.
// - Where bytes are counted, no second sends more than `bytes` in all: the strangers' share below
//   it leaves the known senders the rest, which they share first come, each within its own.
// The game port's server-info replies (kServerInfo) count replies: at most maxRepliesPerSecond()
// (12,288) replies of 136 bytes leave a second in all, and 2 to any address. The query ports
// (kQueryPort) count bytes too, as their replies' sizes vary: 16,384 to an address and 131,072 in
// all a second.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Engine/Core/WindowedCount.h"

namespace vosk::zarn {

// The figures of a reply budget (see above).
struct ReplyBudgetLimits {
    uint32_t repliesPerSource;
    uint32_t calmReplies;
    uint32_t strangerChance;
    uint32_t strangerReplies;
    uint32_t strangerRepliesPerNetwork;
    uint32_t networkBits;
    uint32_t knownMemoryMs;
    uint32_t maxKnownSources;
    // Bytes a second (all three 0: bytes are not counted).
    uint32_t bytesPerSource = 0;
    uint32_t strangerBytes = 0;
    uint32_t bytes = 0;

    // The most replies any second sends: the strangers' total and each known sender's share.
    constexpr uint32_t maxRepliesPerSecond() const { return strangerReplies + maxKnownSources * repliesPerSource; }
};

class ReplyBudget {
public:
    static constexpr uint32_t kWindowMs = 1000;

    using Limits = ReplyBudgetLimits;
    static constexpr Limits kServerInfo{2, 128, 3, 4096, 64, 16, 60000, 4096};
    static constexpr Limits kQueryPort{16, 128, 3, 4096, 64, 16, 60000, 4096, 16384, 98304, 131072};

    // The strangers' chances are drawn from the system's secure source.
    explicit ReplyBudget(const Limits& limits);
    // ... or from a fixed sequence of the seed (tests).
    ReplyBudget(const Limits& limits, uint64_t seed);

    // Whether a query from `source` (an IPv4 address in host order) at `now` (monotonic wrapping
    // milliseconds) is answered; it counts as one reply when it is, and as a refusal when not.
    bool allow(uint32_t source, uint32_t now);
    // Counts the bytes of the reply that allow() just let go to `source`.
    void charge(uint32_t source, size_t bytes);
    // The number of queries refused since the last report, when there are some and a minute has
    // passed since that report (or none was made yet); 0 otherwise.
    uint64_t takeRefusalReport(uint32_t now);

private:
    using Count = WindowedCount<uint32_t>;
    // What one sender was sent in its own window.
    struct Sent {
        Count replies;
        uint64_t bytes = 0;
    };
    // allow() without counting a refusal.
    bool decide(uint32_t source, uint32_t now);
    // A new one-second window from `now`: the strangers the last one answered become known if it
    // was calm; the senders and networks whose windows are over are forgotten.
    void startWindow(uint32_t now);
    bool allowStranger(uint32_t source, uint32_t now);
    // Whether the known sender's entry is still remembered at `now` (a forgotten one is removed).
    bool remembered(std::unordered_map<uint32_t, uint32_t>::iterator known, uint32_t now);
    // One draw: true with the strangers' chance.
    bool draw();
    uint32_t nextRandom();

    Limits mLimits;
    // The requests of the current window (its start is the window's), the strangers' replies in it,
    // the strangers' requests that went to the draw in it and in the one before, and whether one did.
    Count mRequests;
    uint32_t mStrangerReplies = 0, mDrawn = 0, mDrawnBefore = 0;
    bool mBusy = false;
    // The bytes of the current window: to all, and to strangers; the strangers' replies and bytes of
    // the window before (their bytes a reply).
    uint64_t mBytes = 0, mStrangerBytes = 0, mStrangerBytesBefore = 0;
    uint32_t mStrangerRepliesBefore = 0;
    // Whether the last reply allowed went to a stranger (its bytes count as the strangers').
    bool mLastToStranger = false;
    // What each sender and each network (strangers' only) was sent in their own windows; only
    // those answered are held, at most two seconds' replies.
    std::unordered_map<uint32_t, Sent> mPerSource;
    std::unordered_map<uint32_t, Count> mPerNetwork;
    // The known senders with the time of each one's last answer, and the strangers the current
    // window answered while it was calm.
    std::unordered_map<uint32_t, uint32_t> mKnown;
    std::vector<uint32_t> mCandidates;
    // The refusals since the last report, and when that was.
    uint64_t mRefused = 0;
    bool mReported = false;
    uint32_t mReportMs = 0;
    // Random values, a batch at a time: from the secure source, or from the seed's sequence.
    static constexpr uint32_t kRandomBatch = 256;
    uint32_t mRandom[kRandomBatch] = {};
    uint32_t mRandomLeft = 0;
    bool mSeeded = false;
    uint64_t mSeed = 0;
};

}  // namespace vosk::zarn
