#pragma once
// The transport server's connections by their 8-bit id: one slot per id, so that the datagram's
// first byte finds its connection at once. Walks go in id order and end after the highest id taken.
#include <array>
#include <cstddef>
#include <utility>

namespace vosk::zarn::io {

class SWConnection;

class ConnectionTable {
public:
    // Every id a datagram can name (its first byte).
    static constexpr int kSlots = 256;

    class Iterator {
    public:
        Iterator(const ConnectionTable* table, int id) : mTable(table), mId(id) { skipEmpty(); }
        std::pair<int, SWConnection*> operator*() const { return {mId, mTable->mSlots[mId]}; }
        Iterator& operator++() {
            ++mId;
            skipEmpty();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return mId != other.mId; }

    private:
        void skipEmpty() {
            while (mId < mTable->mEnd && mTable->mSlots[mId] == nullptr) ++mId;
        }
        const ConnectionTable* mTable;
        int mId;
    };

    SWConnection* find(int id) const { return id >= 0 && id < kSlots ? mSlots[id] : nullptr; }
    size_t size() const { return mCount; }
    // Takes the id's slot; false (and nothing changed) for an id out of range or already taken.
    bool insert(int id, SWConnection* connection) {
        if (connection == nullptr || id < 0 || id >= kSlots || mSlots[id] != nullptr) return false;
        mSlots[id] = connection;
        ++mCount;
        if (id >= mEnd) mEnd = id + 1;
        return true;
    }
    // Empties the id's slot and returns what it held (null if nothing).
    SWConnection* erase(int id) {
        SWConnection* connection = find(id);
        if (connection == nullptr) return nullptr;
        mSlots[id] = nullptr;
        --mCount;
        while (mEnd > 0 && mSlots[mEnd - 1] == nullptr) --mEnd;
        return connection;
    }
    void clear() {
        mSlots.fill(nullptr);
        mCount = 0;
        mEnd = 0;
    }
    Iterator begin() const { return Iterator(this, 0); }
    // The connections from this id on (all of them from 0).
    Iterator from(int id) const { return Iterator(this, id < 0 ? 0 : (id > mEnd ? mEnd : id)); }
    Iterator end() const { return Iterator(this, mEnd); }

private:
    std::array<SWConnection*, kSlots> mSlots{};
    size_t mCount = 0;
    int mEnd = 0;  // one past the highest id taken
};

}  // namespace vosk::zarn::io
