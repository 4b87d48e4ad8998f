// The ghost stream's tables: the ghosts of a connection by ghost id and by network id, and the send
// queue that orders them by accumulated priority.
#include <immintrin.h>

#include <algorithm>
#include <memory>

#include "REZudizUruruz/GhostManager.h"

namespace vosk::qv {

namespace {

// The top bits of a word's 64 mark bytes, 16 at a time with the SSE2 operations of the x86-64 base
// set, or 32 at a time with the AVX2 ones; each clears the bytes.
uint64_t narrowMarkWord(unsigned char* bytes) {
    uint64_t word = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        __m128i* at = reinterpret_cast<__m128i*>(bytes) + quarter;
        word |= uint64_t(static_cast<uint32_t>(_mm_movemask_epi8(_mm_loadu_si128(at)))) << (16 * quarter);
        _mm_storeu_si128(at, _mm_setzero_si128());
    }
    return word;
}

// The words of a set of ghost ids, a fixed count so that the loops unroll.
constexpr int kMarkWords = GhostTable::kWords;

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
    for (int word = 0; word < kMarkWords; ++word) words[word] |= narrowMarkWord(bytes + 64 * word);
}

bool canWidenMarks() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

bool sWideMarkBytes = canWidenMarks();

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
    sWideMarkBytes = wide && canWidenMarks();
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
    std::copy_n(mEntries.get(), mSize, entries.get());
    std::copy_n(mGhosts.get(), mPushed, ghosts.get());
    mEntries = std::move(entries);
    mGhosts = std::move(ghosts);
    mCapacity = capacity;
}

void GhostPriorityQueue::pop() {
    if (mSize != 0) popFrom(mEntries.get(), --mSize);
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
