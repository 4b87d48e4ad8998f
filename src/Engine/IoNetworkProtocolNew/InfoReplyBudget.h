#pragma once
// The budget of the transport's server-info replies: which requests are answered (a reply is many
// times the size of its request, so an unlimited answer is a reflection amplifier).
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Engine/IoNetwork/ISocket.h"

namespace vosk::zarn::io {

class InfoReplyBudget {
public:
    // Limits of server-info replies: per sender, per network (the senders whose addresses share
    // their first kNetworkBits bits) and for all. One network takes at most half of the shared
    // total, so requests from ever new addresses of one network leave the others (a browser
    // elsewhere) their answers, and a LAN's browsers together still get the 64 a second that all
    // senders had before. Beside them, the senders known from a calm second (one in which the
    // shared total did not run out: a browser that asked before a flood began) have a share of
    // their own, their networks not counted, until they have not been answered for kKnownMemoryMs:
    // requests forged from ever new addresses, spread over any networks, take only the shared
    // total, and a browser answered before keeps its answers through them. At most 256 replies of
    // 136 bytes a second leave in all (34,816 bytes).
    static constexpr uint32_t kRepliesPerSourcePerSecond = 2;
    static constexpr uint32_t kRepliesPerSecond = 128;
    static constexpr uint32_t kRepliesPerNetworkPerSecond = kRepliesPerSecond / 2;
    static constexpr uint32_t kNetworkBits = 16;
    static constexpr uint32_t kKnownRepliesPerSecond = 128;
    static constexpr uint32_t kKnownMemoryMs = 60000;
    static constexpr size_t kMaxKnownSources = 4096;

    // Whether a request from `from` at `now` (the transport's milliseconds) is answered; it counts
    // against the budget when it is.
    bool allow(const vosk::network::ISocket::Address& from, uint32_t now) { return allow(from.ipv4(), now); }
    bool allow(uint32_t source, uint32_t now);

private:
    // A new one-second window from `now`: the senders the last one answered from the shared total
    // become known if the total did not run out in it.
    void startWindow(uint32_t now);

    uint32_t mWindowStart = 0;
    uint32_t mRepliesInWindow = 0;
    std::unordered_map<uint32_t, uint32_t> mRepliesPerSource;
    // Replies to each network (see kNetworkBits) in the current window.
    std::unordered_map<uint32_t, uint32_t> mRepliesPerNetwork;
    // The known senders (see kKnownRepliesPerSecond) with the time of each one's last answer;
    // the senders the current window answered from the shared total that are not known yet; whether
    // the shared total ran out in it; and the replies of the known share in it.
    std::unordered_map<uint32_t, uint32_t> mKnownSources;
    std::vector<uint32_t> mCandidates;
    bool mTotalRanOut = false;
    uint32_t mKnownRepliesInWindow = 0;
};

}  // namespace vosk::zarn::io
