// The ghost stream's tables: the ghosts of a connection by ghost id and by network id, and the send
// queue that orders them by accumulated priority.
#include <algorithm>
#include <memory>

#include "REZudizUruruz/GhostManager.h"

namespace vosk::qv {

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
