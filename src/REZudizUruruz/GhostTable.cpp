// The ghost stream's tables: the ghosts of a connection by ghost id and by network id, and the send
// queue that orders them by accumulated priority.
#include <algorithm>

#include "REZudizUruruz/GhostManager.h"

namespace vosk::qv {

// ---- The ghost table ------------------------------------------------------------------------------

void GhostTable::insert(GhostObject* ghost) {
    const uint16_t id = ghost->ghostId;
    std::unique_ptr<uint16_t[]>& page = mPages[ghost->networkableId >> 8];
    if (page == nullptr) page = std::make_unique<uint16_t[]>(256);
    page[ghost->networkableId & 0xFF] = static_cast<uint16_t>(id + 1);
    mByGhostId[id] = ghost;
    const uint64_t bit = uint64_t(1) << (id % 64);
    mUsed[id / 64] |= bit;
    mSettled[id / 64] |= bit;
    if (ghost->isStatic)
        mDynamic[id / 64] &= ~bit;
    else
        mDynamic[id / 64] |= bit;
    ++mCount;
    ++mChanges;
}

void GhostTable::erase(const GhostObject* ghost) {
    const uint16_t id = ghost->ghostId;
    if (id >= kSlots || mByGhostId[id] != ghost) return;
    if (uint16_t* page = mPages[ghost->networkableId >> 8].get())
        if (page[ghost->networkableId & 0xFF] == id + 1) page[ghost->networkableId & 0xFF] = 0;
    mByGhostId[id] = nullptr;
    const uint64_t kept = ~(uint64_t(1) << (id % 64));
    mUsed[id / 64] &= kept;
    mMarked[id / 64] &= kept;
    mDynamic[id / 64] &= kept;
    mSettled[id / 64] &= kept;
    mRemovals[id / 64] &= kept;
    --mCount;
    ++mChanges;
}

GhostObject* GhostTable::first() const {
    for (int word = 0; word < kWords; ++word)
        if (mUsed[word] != 0) return mByGhostId[word * 64 + __builtin_ctzll(mUsed[word])];
    return nullptr;
}

// ---- Heaps ----------------------------------------------------------------------------------------

void GhostPriorityQueue::grow() { mEntries.resize(mSize * 2 + 64); }

// pop_heap: the hole the top leaves goes down to a leaf, each time to the larger child (the right
// one unless it is smaller than the left), and the last entry rises from there.
void GhostPriorityQueue::pop() {
    if (mSize == 0) return;
    const size_t size = --mSize;
    if (size == 0) return;
    Entry* const heap = mEntries.data();
    const Entry last = heap[size];
    size_t hole = 0;
    const size_t lastParent = (size - 1) / 2;
    while (hole < lastParent) {
        size_t child = 2 * (hole + 1);
        if (heap[child].key < heap[child - 1].key) --child;
        heap[hole] = heap[child];
        hole = child;
    }
    if ((size & 1) == 0 && hole == (size - 2) / 2) {
        const size_t child = 2 * hole + 1;
        heap[hole] = heap[child];
        hole = child;
    }
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        if (!(heap[parent].key < last.key)) break;
        heap[hole] = heap[parent];
        hole = parent;
    }
    heap[hole] = last;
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
