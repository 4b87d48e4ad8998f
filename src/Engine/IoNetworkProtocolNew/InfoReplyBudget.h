#pragma once
// The budget of the transport's server-info replies: which requests are answered. A reply is many
// times the size of its request, so an unlimited answer is a reflection amplifier; and a request's
// sender may be forged, so the budget must leave a browser its answers whatever forged requests
// come beside it. Its rules:
// - Every sender is answered at most twice a second (kRepliesPerSourcePerSecond).
// - Known senders (a browser that asked while the server was calm) are answered first, each within
//   its own two a second and nothing else: forged requests from ever new addresses never take their
//   answers, and neither do addresses planted as known, whatever their number or rate, since each
//   one's share is its own. A sender is known once it was answered in a calm second (one in which
//   the strangers' first-come share below did not run out), until it has gone unanswered for
//   kKnownMemoryMs; the table holds kMaxKnownSources, and a full one keeps those it knows.
// - Strangers (every other sender) are answered first come up to kCalmRepliesPerSecond a second;
//   beyond that, each request has the same chance of an answer, 1 in kStrangerChance, whatever the
//   number of strangers, up to kStrangerRepliesPerSecond replies a second (when more strangers come,
//   the chance is what that total spreads evenly over the last second's). A browser that opens its
//   list during a flood is a stranger exactly like each forged request, so a fair share of each
//   request is all it can be given; and the chance bounds what a flood makes the server send to a
//   third of its datagrams.
// - A network (the addresses that share their first kNetworkBits bits) gets at most
//   kStrangerRepliesPerNetworkPerSecond of the strangers' replies: requests from ever new addresses
//   of one network leave the others their answers.
// So at most kMaxRepliesPerSecond (12,288) replies of 136 bytes leave a second in all, and 2 to any
// address.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Engine/Core/WindowedCount.h"
#include "Engine/IoNetwork/ISocket.h"

namespace vosk::zarn::io {

class InfoReplyBudget {
public:
    static constexpr uint32_t kWindowMs = 1000;
    static constexpr uint32_t kRepliesPerSourcePerSecond = 2;
    static constexpr uint32_t kCalmRepliesPerSecond = 128;
    static constexpr uint32_t kStrangerChance = 3;
    static constexpr uint32_t kStrangerRepliesPerSecond = 4096;
    static constexpr uint32_t kStrangerRepliesPerNetworkPerSecond = 64;
    static constexpr uint32_t kNetworkBits = 16;
    static constexpr uint32_t kKnownMemoryMs = 60000;
    static constexpr size_t kMaxKnownSources = 4096;
    static constexpr uint32_t kMaxRepliesPerSecond =
        kStrangerRepliesPerSecond + static_cast<uint32_t>(kMaxKnownSources) * kRepliesPerSourcePerSecond;

    // The strangers' chances are drawn from the system's secure source.
    InfoReplyBudget();
    // ... or from a fixed sequence of the seed (tests).
    explicit InfoReplyBudget(uint64_t seed);

    // Whether a request from `from` at `now` (the transport's milliseconds) is answered; it counts
    // against the budget when it is.
    bool allow(const vosk::network::ISocket::Address& from, uint32_t now) { return allow(from.ipv4(), now); }
    bool allow(uint32_t source, uint32_t now);

private:
    using Count = vosk::zarn::WindowedCount<uint32_t>;
    // A new one-second window from `now`: the strangers the last one answered become known if it
    // was calm; the senders and networks whose windows are over are forgotten.
    void startWindow(uint32_t now);
    bool allowStranger(uint32_t source, uint32_t now);
    // Whether the known sender's entry is still remembered at `now` (a forgotten one is removed).
    bool remembered(std::unordered_map<uint32_t, uint32_t>::iterator known, uint32_t now);
    // One draw: true with the strangers' chance.
    bool draw();
    uint32_t nextRandom();

    // The requests of the current window (its start is the window's), the strangers' replies in it,
    // the strangers' requests that went to the draw in it and in the one before, and whether one did.
    Count mRequests;
    uint32_t mStrangerReplies = 0, mDrawn = 0, mDrawnBefore = 0;
    bool mBusy = false;
    // The replies to each sender and to each network (strangers' only) in their own windows; only
    // those answered are held, at most two seconds' replies.
    std::unordered_map<uint32_t, Count> mPerSource, mPerNetwork;
    // The known senders with the time of each one's last answer, and the strangers the current
    // window answered while it was calm.
    std::unordered_map<uint32_t, uint32_t> mKnown;
    std::vector<uint32_t> mCandidates;
    // Random values, a batch at a time: from the secure source, or from the seed's sequence.
    static constexpr uint32_t kRandomBatch = 256;
    uint32_t mRandom[kRandomBatch] = {};
    uint32_t mRandomLeft = 0;
    bool mSeeded = false;
    uint64_t mSeed = 0;
};

}  // namespace vosk::zarn::io
