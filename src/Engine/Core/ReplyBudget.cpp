#include "Engine/Core/ReplyBudget.h"

#include <algorithm>

#include "Engine/Core/Secrets.h"

namespace vosk::zarn {

ReplyBudget::ReplyBudget(const Limits& limits) : mLimits(limits) {}

ReplyBudget::ReplyBudget(const Limits& limits, uint64_t seed) : mLimits(limits), mSeeded(true), mSeed(seed) {}

uint32_t ReplyBudget::nextRandom() {
    if (mRandomLeft == 0) {
        if (mSeeded) {
            // splitmix64: a fixed sequence of the seed.
            for (uint32_t& value : mRandom) {
                uint64_t z = (mSeed += 0x9e3779b97f4a7c15ull);
                z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
                z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
                value = static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
            }
        } else {
            // Without the system's random values every draw wins: the strangers are answered first
            // come within their total.
            fillSecureRandom(mRandom, sizeof mRandom);
        }
        mRandomLeft = kRandomBatch;
    }
    return mRandom[--mRandomLeft];
}

bool ReplyBudget::draw() {
    ++mDrawn;
    // The chance in 2^32: 1 in strangerChance, or what the strangers' total beyond the first come
    // spreads over the last second's draws when that is less. Where bytes are counted, that total
    // is at most what their bytes pay for at the last second's bytes a reply.
    constexpr uint64_t kWhole = uint64_t{1} << 32;
    uint64_t chance = kWhole / mLimits.strangerChance;
    if (mDrawnBefore > 0) {
        uint64_t beyond = mLimits.strangerReplies - mLimits.calmReplies;
        if (mLimits.strangerBytes > 0 && mStrangerRepliesBefore > 0) {
            const uint64_t perReply = std::max<uint64_t>(1, mStrangerBytesBefore / mStrangerRepliesBefore);
            const uint64_t affordable = mLimits.strangerBytes / perReply;
            beyond = std::min(beyond, affordable > mLimits.calmReplies ? affordable - mLimits.calmReplies : 0);
        }
        chance = std::min(chance, (beyond << 32) / mDrawnBefore);
    }
    return nextRandom() < chance;
}

void ReplyBudget::startWindow(uint32_t now) {
    if (!mBusy && !mCandidates.empty()) {
        if (mKnown.size() + mCandidates.size() > mLimits.maxKnownSources)
            std::erase_if(mKnown, [&](const auto& k) { return now - k.second > mLimits.knownMemoryMs; });
        // A full table keeps those it knows: a newcomer is answered as a stranger meanwhile.
        for (uint32_t source : mCandidates)
            if (mKnown.size() < mLimits.maxKnownSources) mKnown.emplace(source, now);
    }
    mCandidates.clear();
    // The draws and the strangers' replies of the window just over, when it is the one before this one.
    const bool adjacent = mRequests.count(now, 2 * kWindowMs) > 0;
    mDrawnBefore = adjacent ? mDrawn : 0;
    mStrangerRepliesBefore = adjacent ? mStrangerReplies : 0;
    mStrangerBytesBefore = adjacent ? mStrangerBytes : 0;
    mDrawn = 0;
    mBusy = false;
    mStrangerReplies = 0;
    mBytes = mStrangerBytes = 0;
    std::erase_if(mPerSource, [&](const auto& s) { return s.second.replies.over(now, kWindowMs); });
    std::erase_if(mPerNetwork, [&](const auto& n) { return n.second.over(now, kWindowMs); });
}

bool ReplyBudget::remembered(std::unordered_map<uint32_t, uint32_t>::iterator known, uint32_t now) {
    if (known == mKnown.end()) return false;
    if (now - known->second <= mLimits.knownMemoryMs) return true;
    mKnown.erase(known);
    return false;
}

bool ReplyBudget::allow(uint32_t source, uint32_t now) {
    if (decide(source, now)) return true;
    ++mRefused;
    return false;
}

bool ReplyBudget::decide(uint32_t source, uint32_t now) {
    if (mRequests.over(now, kWindowMs)) startWindow(now);
    mRequests.add(now, kWindowMs);
    auto toSource = mPerSource.find(source);
    if (toSource != mPerSource.end()) {
        Sent& sent = toSource->second;
        if (sent.replies.over(now, kWindowMs)) sent.bytes = 0;  // its next reply opens a new window
        if (sent.replies.full(now, kWindowMs, mLimits.repliesPerSource)) return false;
        if (mLimits.bytesPerSource > 0 && sent.bytes >= mLimits.bytesPerSource) return false;
    }
    const auto known = mKnown.find(source);
    if (remembered(known, now)) {
        if (mLimits.bytes > 0 && mBytes >= mLimits.bytes) return false;
        known->second = now;
        mLastToStranger = false;
    } else if (!allowStranger(source, now)) {
        return false;
    }
    mPerSource[source].replies.add(now, kWindowMs);
    return true;
}

bool ReplyBudget::allowStranger(uint32_t source, uint32_t now) {
    const uint32_t network = source >> (32 - mLimits.networkBits);
    auto toNetwork = mPerNetwork.find(network);
    if (toNetwork != mPerNetwork.end() && toNetwork->second.full(now, kWindowMs, mLimits.strangerRepliesPerNetwork))
        return false;
    const bool bytesLeft = mLimits.bytes == 0 || (mBytes < mLimits.bytes && mStrangerBytes < mLimits.strangerBytes);
    if (mStrangerReplies < mLimits.calmReplies && bytesLeft) {
        if (!mBusy) mCandidates.push_back(source);
    } else {
        // No longer calm: the strangers answered in this window do not become known.
        mBusy = true;
        mCandidates.clear();
        if (!draw() || mStrangerReplies >= mLimits.strangerReplies || !bytesLeft) return false;
    }
    ++mStrangerReplies;
    mPerNetwork[network].add(now, kWindowMs);
    mLastToStranger = true;
    return true;
}

void ReplyBudget::charge(uint32_t source, size_t bytes) {
    auto toSource = mPerSource.find(source);
    if (toSource == mPerSource.end()) return;
    toSource->second.bytes += bytes;
    mBytes += bytes;
    if (mLastToStranger) mStrangerBytes += bytes;
}

uint64_t ReplyBudget::takeRefusalReport(uint32_t now) {
    if (mRefused == 0 || (mReported && now - mReportMs < 60000u)) return 0;
    const uint64_t count = mRefused;
    mRefused = 0;
    mReported = true;
    mReportMs = now;
    return count;
}

}  // namespace vosk::zarn
