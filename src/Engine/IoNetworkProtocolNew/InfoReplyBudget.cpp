#include "Engine/IoNetworkProtocolNew/InfoReplyBudget.h"

#include <algorithm>

#include "Engine/Core/Secrets.h"

namespace vosk::zarn::io {

InfoReplyBudget::InfoReplyBudget() = default;

InfoReplyBudget::InfoReplyBudget(uint64_t seed) : mSeeded(true), mSeed(seed) {}

uint32_t InfoReplyBudget::nextRandom() {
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
            vosk::zarn::fillSecureRandom(mRandom, sizeof mRandom);
        }
        mRandomLeft = kRandomBatch;
    }
    return mRandom[--mRandomLeft];
}

bool InfoReplyBudget::draw() {
    ++mDrawn;
    // The chance in 2^32: 1 in kStrangerChance, or what the strangers' total beyond the first come
    // spreads over the last second's draws when that is less.
    constexpr uint64_t kWhole = uint64_t{1} << 32;
    uint64_t chance = kWhole / kStrangerChance;
    if (mDrawnBefore > 0)
        chance = std::min(chance, (uint64_t{kStrangerRepliesPerSecond - kCalmRepliesPerSecond} << 32) / mDrawnBefore);
    return nextRandom() < chance;
}

void InfoReplyBudget::startWindow(uint32_t now) {
    if (!mBusy && !mCandidates.empty()) {
        if (mKnown.size() + mCandidates.size() > kMaxKnownSources)
            std::erase_if(mKnown, [&](const auto& k) { return now - k.second > kKnownMemoryMs; });
        // A full table keeps those it knows: a newcomer is answered as a stranger meanwhile.
        for (uint32_t source : mCandidates)
            if (mKnown.size() < kMaxKnownSources) mKnown.emplace(source, now);
    }
    mCandidates.clear();
    // The draws of the window just over, when it is the one before this one.
    const bool adjacent = mRequests.count(now, 2 * kWindowMs) > 0;
    mDrawnBefore = adjacent ? mDrawn : 0;
    mDrawn = 0;
    mBusy = false;
    mStrangerReplies = 0;
    std::erase_if(mPerSource, [&](const auto& s) { return s.second.over(now, kWindowMs); });
    std::erase_if(mPerNetwork, [&](const auto& n) { return n.second.over(now, kWindowMs); });
}

bool InfoReplyBudget::remembered(std::unordered_map<uint32_t, uint32_t>::iterator known, uint32_t now) {
    if (known == mKnown.end()) return false;
    if (now - known->second <= kKnownMemoryMs) return true;
    mKnown.erase(known);
    return false;
}

bool InfoReplyBudget::allow(uint32_t source, uint32_t now) {
    if (mRequests.over(now, kWindowMs)) startWindow(now);
    mRequests.add(now, kWindowMs);
    auto toSource = mPerSource.find(source);
    if (toSource != mPerSource.end() && toSource->second.full(now, kWindowMs, kRepliesPerSourcePerSecond)) return false;
    const auto known = mKnown.find(source);
    if (remembered(known, now)) {
        known->second = now;
    } else if (!allowStranger(source, now)) {
        return false;
    }
    mPerSource[source].add(now, kWindowMs);
    return true;
}

bool InfoReplyBudget::allowStranger(uint32_t source, uint32_t now) {
    const uint32_t network = source >> (32 - kNetworkBits);
    auto toNetwork = mPerNetwork.find(network);
    if (toNetwork != mPerNetwork.end() && toNetwork->second.full(now, kWindowMs, kStrangerRepliesPerNetworkPerSecond))
        return false;
    if (mStrangerReplies < kCalmRepliesPerSecond) {
        if (!mBusy) mCandidates.push_back(source);
    } else {
        // No longer calm: the strangers answered in this window do not become known.
        mBusy = true;
        mCandidates.clear();
        if (!draw() || mStrangerReplies >= kStrangerRepliesPerSecond) return false;
    }
    ++mStrangerReplies;
    mPerNetwork[network].add(now, kWindowMs);
    return true;
}

}  // namespace vosk::zarn::io
