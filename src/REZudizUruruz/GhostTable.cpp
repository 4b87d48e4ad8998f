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
}

GhostObject* GhostTable::first() const {
    for (int word = 0; word < kWords; ++word)
        if (mUsed[word] != 0) return mByGhostId[word * 64 + __builtin_ctzll(mUsed[word])];
    return nullptr;
}

// ---- Heaps ----------------------------------------------------------------------------------------

void GhostPriorityQueue::grow() {
    mKeys.resize(mSize * 2 + 64);
    mGhosts.resize(mKeys.size());
}

// pop_heap: the hole the top leaves goes down to a leaf, each time to the larger child (the right
// one unless it is smaller than the left), and the last entry rises from there.
void GhostPriorityQueue::pop() {
    if (mSize == 0) return;
    const size_t size = --mSize;
    if (size == 0) return;
    float* const keys = mKeys.data();
    GhostObject** const ghosts = mGhosts.data();
    const float key = keys[size];
    GhostObject* const ghost = ghosts[size];
    size_t hole = 0, child = 0;
    const auto moveUp = [keys, ghosts](size_t from, size_t to) {
        keys[to] = keys[from];
        ghosts[to] = ghosts[from];
    };
    const size_t lastParent = (size - 1) / 2;
    while (child < lastParent) {
        child = 2 * (child + 1);
        if (keys[child] < keys[child - 1]) --child;
        moveUp(child, hole);
        hole = child;
    }
    if ((size & 1) == 0 && child == (size - 2) / 2) {
        child = 2 * (child + 1);
        moveUp(child - 1, hole);
        hole = child - 1;
    }
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        if (!(keys[parent] < key)) break;
        moveUp(parent, hole);
        hole = parent;
    }
    keys[hole] = key;
    ghosts[hole] = ghost;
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
