#pragma once
// What the handshake keeps for peers on their way (provers, passed requests, wrong passwords),
// bounded and shared out by source. ShareTable holds at most `capacity` entries, at most `share` of
// them of one group (an address, a /24 network) and, where given, at most `networkShare` of one
// network of groups; a newcomer of a group at its share (or of a network at its share) takes the
// place of that group's own oldest entry, and a newcomer to a full table the place of the oldest
// entry of the group that holds the most: no group, however fast it sends, pushes out another
// group's entries while it holds fewer than they do. Each insertion, removal and look-up costs the same whatever
// the table holds. SourceCounts bounds what one source draws back within a window.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vosk::zarn::io {

template <typename Value>
class ShareTable {
public:
    static constexpr uint64_t kNone = ~uint64_t(0);
    struct Entry {
        Value value{};
        uint32_t group = 0;
        uint32_t network = 0;
        uint32_t at = 0;                        // when it came
        uint64_t older = kNone, newer = kNone;  // its neighbours in its group's order
    };

    // With `networkShare`, a network (the group's `network` given at insertion) holds at most that
    // many: a newcomer of a network at its share, from a group that holds none of them, is refused.
    ShareTable(size_t capacity, uint32_t share, uint32_t networkShare = 0)
        : mCapacity(capacity), mShare(share), mNetworkShare(networkShare) {
        mEntries.reserve(capacity);
        mBuckets.resize(share + 2);
    }

    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    size_t capacity() const { return mCapacity; }
    uint32_t share() const { return mShare; }
    // How many entries were forgotten to make room for others, since the last take, and the value
    // of the last one forgotten.
    uint64_t takeForgotten() { return std::exchange(mForgotten, 0); }
    const Value& lastForgotten() const { return mLastForgotten; }
    // How many entries the group, and the network, holds.
    uint32_t held(uint32_t group) const {
        auto it = mGroups.find(group);
        return it == mGroups.end() ? 0u : it->second.count;
    }
    uint32_t networkHeld(uint32_t network) const {
        auto it = mNetworks.find(network);
        return it == mNetworks.end() ? 0u : it->second;
    }

    Entry* find(uint64_t key) {
        auto it = mEntries.find(key);
        return it == mEntries.end() ? nullptr : &it->second;
    }
    const Entry* find(uint64_t key) const {
        auto it = mEntries.find(key);
        return it == mEntries.end() ? nullptr : &it->second;
    }

    // A new entry (or the entry of the key, renewed in its group's order), room made as above; null
    // when its network is at its share and its group has no entry to give way.
    Entry* insert(uint64_t key, uint32_t group, uint32_t now, const Value& value, uint32_t network = 0) {
        if (mEntries.count(key) != 0) erase(key);
        if (held(group) >= mShare) {
            forgetOldestOf(group);
        } else if (mNetworkShare > 0 && networkHeld(network) >= mNetworkShare) {
            if (held(group) == 0) return nullptr;
            forgetOldestOf(group);
        } else if (mEntries.size() >= mCapacity) {
            forgetOldestOf(largestGroup());
        }
        Group& g = mGroups[group];
        Entry& e = mEntries[key];
        e.value = value;
        e.group = group;
        e.network = network;
        e.at = now;
        e.older = g.newest;
        e.newer = kNone;
        if (g.newest != kNone) mEntries.find(g.newest)->second.newer = key;
        g.newest = key;
        if (g.oldest == kNone) g.oldest = key;
        moveBucket(group, g, g.count, g.count + 1);
        ++g.count;
        if (mNetworkShare > 0) ++mNetworks[network];
        return &e;
    }

    void erase(uint64_t key) {
        auto it = mEntries.find(key);
        if (it == mEntries.end()) return;
        const Entry e = it->second;
        mEntries.erase(it);
        if (mNetworkShare > 0)
            if (auto n = mNetworks.find(e.network); n != mNetworks.end() && --n->second == 0) mNetworks.erase(n);
        auto g = mGroups.find(e.group);
        if (g == mGroups.end()) return;
        if (e.older != kNone)
            mEntries.find(e.older)->second.newer = e.newer;
        else
            g->second.oldest = e.newer;
        if (e.newer != kNone)
            mEntries.find(e.newer)->second.older = e.older;
        else
            g->second.newest = e.older;
        moveBucket(e.group, g->second, g->second.count, g->second.count - 1);
        if (--g->second.count == 0) mGroups.erase(g);
    }

    // Forgets every entry for which `old(entry)` holds; a walk of the whole table (for a sweep a
    // second, not for each datagram).
    template <typename Old>
    void eraseIf(Old old) {
        std::vector<uint64_t> gone;
        for (const auto& [key, e] : mEntries)
            if (old(e)) gone.push_back(key);
        for (uint64_t key : gone) erase(key);
    }

    template <typename Visit>
    void forEach(Visit visit) {
        for (auto& [key, e] : mEntries) visit(key, e);
    }

    void clear() {
        mEntries.clear();
        mGroups.clear();
        mNetworks.clear();
        for (auto& b : mBuckets) b.clear();
        mLargest = 0;
    }

private:
    struct Group {
        uint32_t count = 0;
        size_t bucketSlot = 0;
        uint64_t oldest = kNone, newest = kNone;
    };

    void forgetOldestOf(uint32_t group) {
        auto g = mGroups.find(group);
        if (g == mGroups.end() || g->second.oldest == kNone) return;
        const uint64_t key = g->second.oldest;
        ++mForgotten;
        mLastForgotten = mEntries.find(key)->second.value;
        erase(key);
    }

    // Groups are listed by how many entries they hold, so the largest is found at once.
    void moveBucket(uint32_t group, Group& g, uint32_t from, uint32_t to) {
        if (from > 0) {
            auto& b = mBuckets[std::min<size_t>(from, mBuckets.size() - 1)];
            const uint32_t last = b.back();
            b[g.bucketSlot] = last;
            mGroups[last].bucketSlot = g.bucketSlot;
            b.pop_back();
        }
        if (to > 0) {
            auto& b = mBuckets[std::min<size_t>(to, mBuckets.size() - 1)];
            g.bucketSlot = b.size();
            b.push_back(group);
        }
        if (to > mLargest) mLargest = to;
        while (mLargest > 0 && mBuckets[std::min<size_t>(mLargest, mBuckets.size() - 1)].empty()) --mLargest;
    }

    uint32_t largestGroup() const {
        const auto& b = mBuckets[std::min<size_t>(mLargest, mBuckets.size() - 1)];
        return b.empty() ? 0u : b.front();
    }

    size_t mCapacity;
    uint32_t mShare, mNetworkShare;
    std::unordered_map<uint64_t, Entry> mEntries;
    std::unordered_map<uint32_t, Group> mGroups;
    std::unordered_map<uint32_t, uint32_t> mNetworks;  // entries by network, where networks have a share
    std::vector<std::vector<uint32_t>> mBuckets;       // by count: the groups that hold that many
    uint32_t mLargest = 0;
    uint64_t mForgotten = 0;
    Value mLastForgotten{};
};

// Counts of what sources drew back within the present window, a slot each by a hash of the
// source: a source seen again in the same window finds its count, any other source or window
// starts it anew (so sources that meet on one slot only loosen each other's bound). Nothing is
// allocated as sources come. Within a source's bound the first `firstCome` of a window are
// taken, beyond them each has the same chance (the rest of the bound spread over what the source
// asked in the window before), so that a source's own datagrams among a flood forged under its
// name keep their even share.
class SourceCounts {
public:
    explicit SourceCounts(uint32_t slotsLog2 = 12) : mSlots(size_t(1) << slotsLog2), mMask((1u << slotsLog2) - 1) {}
    void seed(uint64_t seed) { mState = seed | 1u; }
    // Counts one more for the source within the window; false (nothing taken) beyond its bound.
    bool take(uint64_t source, uint32_t window, uint32_t limit, uint32_t firstCome) {
        Slot& s = mSlots[slotOf(source)];
        if (s.source != source || s.window != window) {
            const uint32_t before = s.source == source && s.window + 1 == window ? s.demand : 0;
            s = Slot{source, window, 0, 0, before};
        }
        ++s.demand;
        if (s.taken >= limit) return false;
        if (s.taken >= firstCome) {
            const uint64_t beyond = s.lastDemand > firstCome ? s.lastDemand - firstCome : 1;
            const uint64_t room = limit - firstCome;
            if (beyond > room && next() % beyond >= room) return false;
        }
        ++s.taken;
        return true;
    }
    void clear() {
        for (Slot& s : mSlots) s = Slot{};
    }

private:
    struct Slot {
        uint64_t source = ~uint64_t(0);
        uint32_t window = 0;
        uint32_t demand = 0, taken = 0, lastDemand = 0;
    };
    size_t slotOf(uint64_t source) const {
        uint64_t x = source * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>((x ^ (x >> 29)) >> 20) & mMask;
    }
    uint64_t next() {
        mState ^= mState << 13;
        mState ^= mState >> 7;
        mState ^= mState << 17;
        return mState;
    }
    std::vector<Slot> mSlots;
    uint32_t mMask;
    uint64_t mState = 0x9E3779B97F4A7C15ull;
};

// Sources that asked and were left unanswered, each remembered for a few seconds in a table of a
// fixed size, made at its first use: a bucket of kWays slots, each a tag of one source and the
// second it asked in, takes a newcomer in its oldest slot. A flood of ever new sources wears out
// what the table holds of itself at the same pace for every bucket, so a client that asks again a
// second later (as clients do while unanswered) is still known as one that asked before, unless the
// flood writes kWays sources into its bucket within that second.
class UnansweredAskers {
public:
    static constexpr uint32_t kWays = 8;
    explicit UnansweredAskers(uint32_t bucketsLog2) : mLog2(bucketsLog2) {}
    void seed(uint64_t key) { mKey = key; }
    void remember(uint64_t source, uint32_t second) {
        if (mSlots.empty()) mSlots.assign(kWays << mLog2, 0);
        const Place p = placeOf(source);
        uint32_t* bucket = &mSlots[p.bucket * kWays];
        uint32_t* into = bucket;
        uint32_t oldest = 0;
        for (uint32_t i = 0; i < kWays; ++i) {
            if (bucket[i] >> 8 == p.tag) {
                into = bucket + i;
                break;
            }
            const uint32_t age = bucket[i] == 0 ? 256u : (second - bucket[i]) & 0xFFu;
            if (age > oldest) {
                oldest = age;
                into = bucket + i;
            }
        }
        *into = p.tag << 8 | (second & 0xFFu);
    }
    // It was left unanswered in `second` or in one of the `seconds` before it.
    bool askedBefore(uint64_t source, uint32_t second, uint32_t seconds) const {
        if (mSlots.empty()) return false;
        const Place p = placeOf(source);
        const uint32_t* bucket = &mSlots[p.bucket * kWays];
        for (uint32_t i = 0; i < kWays; ++i)
            if (bucket[i] >> 8 == p.tag) return ((second - bucket[i]) & 0xFFu) <= seconds;
        return false;
    }
    void clear() { std::vector<uint32_t>().swap(mSlots); }

private:
    struct Place {
        size_t bucket;
        uint32_t tag;  // 24 bits, never 0 (an empty slot holds 0)
    };
    // The key keeps a forger from aiming its sources at the bucket of a client it knows.
    Place placeOf(uint64_t source) const {
        uint64_t x = source ^ mKey;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
        return Place{static_cast<size_t>(x) & ((size_t(1) << mLog2) - 1), static_cast<uint32_t>(x >> 40) | 1u};
    }
    uint32_t mLog2;
    uint64_t mKey = 0x5851F42D4C957F2Dull;
    std::vector<uint32_t> mSlots;
};

// One budget a window for all the sources together: the first `firstCome` of a window are taken,
// beyond them each has the same chance, the rest of the budget spread over the last window's
// demand, so that a flood from ever new sources leaves every other source its even share.
class EvenBudget {
public:
    EvenBudget(uint32_t perWindow, uint32_t firstCome) : mPerWindow(perWindow), mFirstCome(firstCome) {}
    void seed(uint64_t seed) { mState = seed | 1u; }
    bool take(uint32_t window) {
        if (window != mWindow) {
            mLastDemand = window == mWindow + 1 ? mDemand : 0;
            mWindow = window;
            mDemand = mTaken = 0;
        }
        ++mDemand;
        if (mTaken >= mPerWindow) return false;
        if (mTaken >= mFirstCome) {
            const uint64_t beyond = mLastDemand > mFirstCome ? mLastDemand - mFirstCome : 1;
            const uint64_t room = mPerWindow - mFirstCome;
            if (beyond > room && next() % beyond >= room) return false;
        }
        ++mTaken;
        return true;
    }
    uint32_t refusedThisWindow() const { return mDemand - mTaken; }

private:
    uint64_t next() {
        mState ^= mState << 13;
        mState ^= mState >> 7;
        mState ^= mState << 17;
        return mState;
    }
    uint32_t mPerWindow, mFirstCome;
    uint32_t mWindow = ~0u;
    uint32_t mDemand = 0, mTaken = 0, mLastDemand = 0;
    uint64_t mState = 0x2545F4914F6CDD1Dull;
};

}  // namespace vosk::zarn::io
