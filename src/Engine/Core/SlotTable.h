#pragma once
// Slots by small id (0 to kSlots - 1), each holding a pointer, owning or not: an id's slot is an
// index, so a look-up is one load. The table counts the slots taken and keeps one past the highest
// id taken, where its walks end. A holder released leaves the table first and is destroyed by the
// caller after, so that what its destruction does finds the table without it.
#include <array>
#include <cstddef>
#include <utility>

namespace vosk::zarn {

template <typename Holder, int kSlots>
class SlotTable {
public:
    static constexpr int kCapacity = kSlots;
    static bool inRange(int id) { return id >= 0 && id < kSlots; }

    bool taken(int id) const { return inRange(id) && id < mEnd && mSlots[size_t(id)] != nullptr; }
    // The holder of an id in range (empty when the slot is free).
    const Holder& at(int id) const { return mSlots[size_t(id)]; }
    // The first id taken from `id` on; end() when there is none.
    int nextTaken(int id) const {
        while (id < mEnd && mSlots[size_t(id)] == nullptr) ++id;
        return id;
    }
    // One past the highest id taken.
    int end() const { return mEnd; }
    size_t size() const { return mCount; }

    // Puts `holder` (not empty) into the free slot of an id in range.
    void place(int id, Holder holder) {
        mSlots[size_t(id)] = std::move(holder);
        ++mCount;
        if (id >= mEnd) mEnd = id + 1;
    }
    // Takes the holder out of a taken slot.
    Holder release(int id) {
        Holder gone = std::move(mSlots[size_t(id)]);
        mSlots[size_t(id)] = nullptr;
        --mCount;
        while (mEnd > 0 && mSlots[size_t(mEnd - 1)] == nullptr) --mEnd;
        return gone;
    }
    // Every slot released, the highest id first.
    void clear() {
        while (mEnd > 0) release(mEnd - 1);
    }

private:
    std::array<Holder, size_t(kSlots)> mSlots{};
    size_t mCount = 0;
    int mEnd = 0;
};

}  // namespace vosk::zarn
