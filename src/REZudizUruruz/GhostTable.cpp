// The ghost stream's tables: the ghosts of a connection by ghost id and by network id, and the send
// queue that orders them by accumulated priority.
#include <immintrin.h>

#include <algorithm>
#include <memory>

#include "Engine/Core/VectorUnit.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/SortedKeys.h"

namespace vosk::qv {

namespace {

// The words of a set of ghost ids, a fixed count so that the loops unroll.
constexpr int kMarkWords = GhostTable::kWords;

// The top bits of the words' 64 mark bytes each, 16 at a time with the SSE2 operations of the
// x86-64 base set or 32 at a time with the AVX2 ones, ORed into the words; each clears the bytes.
// Both loops unroll whole: no count or shift is left to the run.
[[gnu::target("avx2")]] void wideFoldMarkBytes(unsigned char* bytes, uint64_t* words) {
#pragma GCC unroll 16
    for (int word = 0; word < kMarkWords; ++word) {
        __m256i* at = reinterpret_cast<__m256i*>(bytes + 64 * word);
        const uint64_t low = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_loadu_si256(at)));
        const uint64_t high = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_loadu_si256(at + 1)));
        words[word] |= low | high << 32;
        _mm256_storeu_si256(at, _mm256_setzero_si256());
        _mm256_storeu_si256(at + 1, _mm256_setzero_si256());
    }
}

void narrowFoldMarkBytes(unsigned char* bytes, uint64_t* words) {
#pragma GCC unroll 16
    for (int word = 0; word < kMarkWords; ++word) {
        __m128i* at = reinterpret_cast<__m128i*>(bytes) + 4 * static_cast<ptrdiff_t>(word);
        const uint32_t low = static_cast<uint32_t>(_mm_movemask_epi8(_mm_loadu_si128(at))) |
                             static_cast<uint32_t>(_mm_movemask_epi8(_mm_loadu_si128(at + 1))) << 16;
        const uint32_t high = static_cast<uint32_t>(_mm_movemask_epi8(_mm_loadu_si128(at + 2))) |
                              static_cast<uint32_t>(_mm_movemask_epi8(_mm_loadu_si128(at + 3))) << 16;
        words[word] |= uint64_t(low) | uint64_t(high) << 32;
#pragma GCC unroll 4
        for (int quarter = 0; quarter < 4; ++quarter) _mm_storeu_si128(at + quarter, _mm_setzero_si128());
    }
}

bool sWideMarkBytes = zarn::wideVectorsAllowed();

// The ranks of the keys of a block of Vectors x 8 from keys[first] among the first `count` keys,
// into ranks[first] on: how many of them compare above each (a key that is not a number compares
// above none, and none above it). Every key is broadcast and compared with the whole block at
// once, whose counts stay in registers (a function of its own, so that the compiler gives them
// registers without copies between them); the block's places past `count` are ranked too, from
// whatever they hold.
template <int Vectors>
[[gnu::target("avx2"), gnu::noinline]] void rankBlock(const float* keys, size_t count, size_t first, uint32_t* ranks) {
    constexpr size_t kLanes = 8;
    __m256i above[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v) above[v] = _mm256_setzero_si256();
    for (size_t other = 0; other < count; ++other) {
        const __m256 key = _mm256_broadcast_ss(keys + other);
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            // All ones (minus one) where the other key is the greater.
            const __m256 greater = _mm256_cmp_ps(key, _mm256_loadu_ps(keys + first + kLanes * v), _CMP_GT_OQ);
            above[v] = _mm256_sub_epi32(above[v], _mm256_castps_si256(greater));
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(ranks + first + kLanes * v), above[v]);
}

// The ranks of the first `count` keys, in blocks of up to 64; keys and ranks run to the next
// multiple of eight.
[[gnu::target("avx2")]] void wideRanks(const float* keys, size_t count, uint32_t* ranks) {
    size_t first = 0;
    for (; first + 64 < count; first += 64) rankBlock<8>(keys, count, first, ranks);
    switch ((count - first + 7) / 8) {
        case 1: rankBlock<1>(keys, count, first, ranks); break;
        case 2: rankBlock<2>(keys, count, first, ranks); break;
        case 3: rankBlock<3>(keys, count, first, ranks); break;
        case 4: rankBlock<4>(keys, count, first, ranks); break;
        case 5: rankBlock<5>(keys, count, first, ranks); break;
        case 6: rankBlock<6>(keys, count, first, ranks); break;
        case 7: rankBlock<7>(keys, count, first, ranks); break;
        case 8: rankBlock<8>(keys, count, first, ranks); break;
        default: break;
    }
}

// A count of keys rounded up to whole vectors of eight.
constexpr size_t wholeVectors(size_t count) { return (count + 7) / 8 * 8; }

}  // namespace

// ---- The ghost table ------------------------------------------------------------------------------

constinit const std::array<uint16_t, GhostTable::kPageIds> GhostTable::kNoPage = [] {
    std::array<uint16_t, kPageIds> page;
    page.fill(kNone);
    return page;
}();

void GhostTable::insert(GhostObject* ghost) {
    const uint16_t id = ghost->ghostId;
    std::unique_ptr<uint16_t[]>& page = mOwnedPages[ghost->networkableId >> 8];
    if (page == nullptr) {
        page = std::make_unique_for_overwrite<uint16_t[]>(kPageIds);
        std::fill_n(page.get(), kPageIds, kNone);
        mPages[ghost->networkableId >> 8] = page.get();
    }
    page[ghost->networkableId & 0xFF] = id;
    mByGhostId[id] = ghost;
    const uint64_t bit = uint64_t(1) << (id % 64);
    mUsed[id / 64] |= bit;
    mSettled[id / 64] |= bit;
    if (ghost->isStatic)
        mDynamic[id / 64] &= ~bit;
    else
        mDynamic[id / 64] |= bit;
    ++mCount;
}

void GhostTable::erase(const GhostObject* ghost) {
    const uint16_t id = ghost->ghostId;
    if (id >= kSlots || mByGhostId[id] != ghost) return;
    if (uint16_t* page = mOwnedPages[ghost->networkableId >> 8].get())
        if (page[ghost->networkableId & 0xFF] == id) page[ghost->networkableId & 0xFF] = kNone;
    mByGhostId[id] = nullptr;
    const uint64_t kept = ~(uint64_t(1) << (id % 64));
    mUsed[id / 64] &= kept;
    mMarked[id / 64] &= kept;
    mDynamic[id / 64] &= kept;
    mSettled[id / 64] &= kept;
    mRemovals[id / 64] &= kept;
    --mCount;
}

void GhostTable::foldMarkBytes() { (sWideMarkBytes ? wideFoldMarkBytes : narrowFoldMarkBytes)(mMarkBytes, mMarked); }

bool GhostTable::useWideMarkBytes(bool wide) {
    sWideMarkBytes = wide && zarn::wideVectorsAllowed();
    return sWideMarkBytes;
}

GhostObject* GhostTable::first() const {
    for (int word = 0; word < kWords; ++word)
        if (mUsed[word] != 0) return mByGhostId[word * 64 + __builtin_ctzll(mUsed[word])];
    return nullptr;
}

// ---- Heaps ----------------------------------------------------------------------------------------

void GhostPriorityQueue::grow(size_t least) {
    const size_t capacity = std::max(least, mCapacity * 2 + 64);
    auto entries = std::make_unique<Entry[]>(capacity);
    auto ghosts = std::make_unique<GhostObject*[]>(capacity);
    auto keys = std::make_unique<float[]>(wholeVectors(capacity));
    auto ranked = std::make_unique<uint32_t[]>(wholeVectors(capacity));
    std::copy_n(mEntries.get(), mSize, entries.get());
    std::copy_n(mGhosts.get(), mPushed, ghosts.get());
    std::copy_n(mKeys.get(), mPushed, keys.get());
    std::copy_n(mRanked.get(), mPushed, ranked.get());
    mEntries = std::move(entries);
    mGhosts = std::move(ghosts);
    mKeys = std::move(keys);
    mRanked = std::move(ranked);
    mCapacity = capacity;
}

void GhostPriorityQueue::pop() {
    if (mSize == 0) return;
    if (order()) {
        ++mTaken;
        --mSize;
    } else {
        popFrom(mEntries.get(), --mSize);
    }
}

GhostPriorityQueue::Ranking GhostPriorityQueue::sRanking = zarn::wideVectorsAllowed() ? Ranking::Wide : Ranking::Narrow;

GhostPriorityQueue::Ranking GhostPriorityQueue::useRanking(Ranking ranking) {
    sRanking = ranking == Ranking::Wide && !zarn::wideVectorsAllowed() ? Ranking::Narrow : ranking;
    return sRanking;
}

void GhostPriorityQueue::rankOrMakeHeap() {
    const size_t count = mPushed;
    if (sRanking == Ranking::Narrow && count >= kLeastSortedKeys && sortedPlaces(mKeys.get(), count, mRanked.get())) {
        mOrder = Order::Ranked;
        mTaken = 0;
        return;
    }
    if (sRanking == Ranking::Wide && count <= kMostRanked) {
        alignas(32) uint32_t ranks[wholeVectors(kMostRanked)];
        wideRanks(mKeys.get(), count, ranks);
        // A rank is below the count, so each goes to its place. The ranks add up to the pairs of
        // keys that compare one way: to all pairs only when no two keys tie and none is not a
        // number, and then the ranks are the places of the heap's order.
        size_t pairs = 0;
        for (size_t i = 0; i < count; ++i) {
            pairs += ranks[i];
            mRanked[ranks[i]] = static_cast<uint32_t>(i);
        }
        if (pairs == count * (count - 1) / 2) {
            mOrder = Order::Ranked;
            mTaken = 0;
            return;
        }
    }
    makeHeap();
}

void GhostPriorityQueue::makeHeap() {
    // The pushes' own steps, then a pop for each ghost taken.
    Entry* const heap = mEntries.get();
    for (size_t i = 0; i < mPushed; ++i) rise(heap, i, {mKeys[i], static_cast<uint32_t>(i)});
    for (size_t size = mPushed; size > mPushed - mTaken;) popFrom(heap, --size);
    mSize = mPushed - mTaken;
    mTaken = 0;
    mOrder = Order::Heap;
}

void GhostPrioInfoQueue::push(PrioInfo info) {
    mHeap.push_back(std::move(info));
    std::push_heap(mHeap.begin(), mHeap.end(), GhostPrioLessComp());
}

void GhostPrioInfoQueue::pop() {
    std::pop_heap(mHeap.begin(), mHeap.end(), GhostPrioLessComp());
    mHeap.pop_back();
}

}  // namespace vosk::qv
