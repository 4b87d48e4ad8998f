#pragma once
// A table of values by small id (0 to kSlots - 1) that reads like the std::map it stands for: the
// entries are (const id, value) pairs, walks go in ascending id order, find, count and erase take
// an id. An id's slot is an index, so a lookup is one load; each entry keeps its address while it
// lives, and a slot is taken again when its id comes back.
// Erasing during a walk is safe, and more so than in the map: erase(it) gives the next entry as
// the map's does, and an iterator whose entry was erased (by id, or from inside a call made while
// it was walking) still moves on to the next id. The entries are destroyed from the highest id
// down on clear() and with the table, as the map's nodes are.
#include <array>
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Engine/Core/SlotTable.h"

namespace vosk::qv {

template <typename T, int kSlots>
class IdTable {
public:
    using Entry = std::pair<const int, T>;

    template <bool kConst>
    class Iterator {
        using Table = std::conditional_t<kConst, const IdTable, IdTable>;
        using Value = std::conditional_t<kConst, const Entry, Entry>;

    public:
        Iterator() = default;
        Iterator(Table* table, int id) : mTable(table), mId(id) { skipEmpty(); }
        // The const iterator of a mutable one.
        template <bool kOther, typename = std::enable_if_t<kConst && !kOther>>
        Iterator(const Iterator<kOther>& other) : mTable(other.mTable), mId(other.mId) {}  // NOLINT

        Value& operator*() const { return *mTable->mSlots.at(mId); }
        Value* operator->() const { return mTable->mSlots.at(mId).get(); }
        Iterator& operator++() {
            ++mId;
            skipEmpty();
            return *this;
        }
        // Every iterator at or past the highest id taken is the end: a walk that erased the highest
        // entries ends where they were, and one that added an entry beyond them (its end taken
        // before, as a range-for does) goes on to it, as the map's walk does.
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.mId == b.mId || (a.atEnd() && b.atEnd());
        }

    private:
        friend class IdTable;
        template <bool>
        friend class Iterator;
        bool atEnd() const { return mTable == nullptr || mId >= mTable->mSlots.end(); }
        void skipEmpty() { mId = mTable->mSlots.nextTaken(mId); }
        Table* mTable = nullptr;
        int mId = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    static constexpr int kCapacity = kSlots;
    static bool inRange(int id) { return Slots::inRange(id); }

    IdTable() = default;
    IdTable(const IdTable&) = delete;
    IdTable& operator=(const IdTable&) = delete;
    ~IdTable() { clear(); }

    iterator begin() { return iterator(this, 0); }
    // Past every id, so that it stays the end however the table changes.
    iterator end() { return iterator(this, kSlots); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, kSlots); }
    size_t size() const { return mSlots.size(); }
    bool empty() const { return mSlots.size() == 0; }

    iterator find(int id) { return has(id) ? iterator(this, id) : end(); }
    const_iterator find(int id) const { return has(id) ? const_iterator(this, id) : end(); }
    size_t count(int id) const { return has(id) ? 1 : 0; }
    // The id's value, null when it has none.
    T* get(int id) { return has(id) ? &mSlots.at(id)->second : nullptr; }
    const T* get(int id) const { return has(id) ? &mSlots.at(id)->second : nullptr; }

    // The id's value, made (value-initialised) when it has none, as the map's operator[] does;
    // null for an id outside 0 to kSlots - 1, which no entry can have.
    T* take(int id) {
        if (!inRange(id)) return nullptr;
        if (!mSlots.taken(id))
            mSlots.place(id, std::make_unique<Entry>(std::piecewise_construct, std::forward_as_tuple(id),
                                                     std::forward_as_tuple()));
        return &mSlots.at(id)->second;
    }

    // Destroys the id's entry (after the table has let go of it); 1 when there was one.
    size_t erase(int id) {
        if (!has(id)) return 0;
        mSlots.release(id);  // destroyed once the table let go of it
        return 1;
    }
    // Destroys the entry and gives the one after it.
    iterator erase(iterator at) {
        const int id = at.mId;
        erase(id);
        return iterator(this, id + 1);
    }
    // Every entry destroyed, the highest id first.
    void clear() { mSlots.clear(); }

private:
    using Slots = zarn::SlotTable<std::unique_ptr<Entry>, kSlots>;
    bool has(int id) const { return mSlots.taken(id); }

    Slots mSlots;
};

}  // namespace vosk::qv
