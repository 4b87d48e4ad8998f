#pragma once
// The transport server's connections by their 8-bit id: one slot per id, so that the datagram's
// first byte finds its connection at once. Walks go in id order and end after the highest id taken.
#include <array>
#include <cstddef>
#include <utility>

#include "Engine/Core/SlotTable.h"

namespace vosk::zarn::io {

class SWConnection;

class ConnectionTable {
public:
    // Every id a datagram can name (its first byte).
    static constexpr int kSlots = 256;

    class Iterator {
    public:
        Iterator(const ConnectionTable* table, int id) : mTable(table), mId(id) { skipEmpty(); }
        std::pair<int, SWConnection*> operator*() const { return {mId, mTable->mSlots.at(mId)}; }
        Iterator& operator++() {
            ++mId;
            skipEmpty();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return mId != other.mId; }

    private:
        void skipEmpty() { mId = mTable->mSlots.nextTaken(mId); }
        const ConnectionTable* mTable;
        int mId;
    };

    SWConnection* find(int id) const { return Slots::inRange(id) ? mSlots.at(id) : nullptr; }
    size_t size() const { return mSlots.size(); }
    // Takes the id's slot; false (and nothing changed) for an id out of range or already taken.
    bool insert(int id, SWConnection* connection) {
        if (connection == nullptr || !Slots::inRange(id) || mSlots.taken(id)) return false;
        mSlots.place(id, connection);
        return true;
    }
    // Empties the id's slot and returns what it held (null if nothing).
    SWConnection* erase(int id) { return find(id) != nullptr ? mSlots.release(id) : nullptr; }
    void clear() { mSlots.clear(); }
    Iterator begin() const { return Iterator(this, 0); }
    // The connections from this id on (all of them from 0).
    Iterator from(int id) const { return Iterator(this, id < 0 ? 0 : (id > mSlots.end() ? mSlots.end() : id)); }
    Iterator end() const { return Iterator(this, mSlots.end()); }

private:
    using Slots = zarn::SlotTable<SWConnection*, kSlots>;
    Slots mSlots;
};

}  // namespace vosk::zarn::io
