#include "Engine/IoNetworkProtocolNew/InfoReplyBudget.h"

namespace vosk::zarn::io {

void InfoReplyBudget::startWindow(uint32_t now) {
    if (!mTotalRanOut && !mCandidates.empty()) {
        if (mKnownSources.size() + mCandidates.size() > kMaxKnownSources)
            std::erase_if(mKnownSources, [&](const auto& k) { return now - k.second > kKnownMemoryMs; });
        // A full table keeps those it knows: a newcomer is answered from the shared total meanwhile.
        for (uint32_t source : mCandidates)
            if (mKnownSources.size() < kMaxKnownSources) mKnownSources.emplace(source, now);
    }
    mCandidates.clear();
    mTotalRanOut = false;
    mWindowStart = now;
    mRepliesInWindow = 0;
    mKnownRepliesInWindow = 0;
    mRepliesPerSource.clear();
    mRepliesPerNetwork.clear();
}

bool InfoReplyBudget::allow(uint32_t source, uint32_t now) {
    if (now - mWindowStart >= 1000) startWindow(now);
    // The tables hold only senders and networks that were answered: at most a window's replies.
    auto toSource = mRepliesPerSource.find(source);
    if (toSource != mRepliesPerSource.end() && toSource->second >= kRepliesPerSourcePerSecond) return false;
    auto known = mKnownSources.find(source);
    if (known != mKnownSources.end() && now - known->second > kKnownMemoryMs) {
        mKnownSources.erase(known);
        known = mKnownSources.end();
    }
    const bool isKnown = known != mKnownSources.end();
    if (isKnown && mKnownRepliesInWindow < kKnownRepliesPerSecond) {
        ++mKnownRepliesInWindow;
        ++mRepliesPerSource[source];
        known->second = now;
        return true;
    }
    if (mRepliesInWindow >= kRepliesPerSecond) {
        mTotalRanOut = true;
        return false;
    }
    const uint32_t network = source >> (32 - kNetworkBits);
    auto toNetwork = mRepliesPerNetwork.find(network);
    if (toNetwork != mRepliesPerNetwork.end() && toNetwork->second >= kRepliesPerNetworkPerSecond) return false;
    ++mRepliesPerNetwork[network];
    ++mRepliesPerSource[source];
    ++mRepliesInWindow;
    if (isKnown)
        known->second = now;
    else
        mCandidates.push_back(source);
    return true;
}

}  // namespace vosk::zarn::io
