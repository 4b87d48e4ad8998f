#pragma once
// A ring of values: a capacity, the index of the oldest value, the index one past the newest and
// the storage. Both indices wrap modulo the capacity, so the ring holds (end - first) modulo the
// capacity values: at most capacity - 1, a full ring reading as empty.
#include <vector>

namespace vosk::zarn {

template <class T>
class WrappedArray {
public:
    explicit WrappedArray(int capacity = 0) : mCapacity(capacity > 0 ? capacity : 0), mStorage(size_t(mCapacity)) {}

    int capacity() const { return mCapacity; }
    int first() const { return mFirst; }
    int end() const { return mEnd; }
    int size() const { return mCapacity == 0 ? 0 : wrap(mEnd - mFirst); }
    // The values that can still be appended without overtaking the oldest.
    int freeRoom() const { return mCapacity == 0 ? 0 : mCapacity - 1 - size(); }
    bool empty() const { return mFirst == mEnd; }

    // Slot i counted from the oldest value.
    T& operator[](int i) { return mStorage[size_t(wrap(mFirst + i))]; }
    const T& operator[](int i) const { return mStorage[size_t(wrap(mFirst + i))]; }
    // The slot at a raw index, taken modulo the capacity.
    T& slot(int index) { return mStorage[size_t(wrap(index))]; }

    void setFirst(int index) { mFirst = mCapacity == 0 ? 0 : wrap(index); }
    void setEnd(int index) { mEnd = mCapacity == 0 ? 0 : wrap(index); }
    void push_back(const T& value) {
        if (mCapacity == 0) return;
        mStorage[size_t(mEnd)] = value;
        mEnd = wrap(mEnd + 1);
        if (mEnd == mFirst) mFirst = wrap(mFirst + 1);
    }
    void clear() { mFirst = mEnd = 0; }

private:
    int wrap(int index) const {
        const int r = index % mCapacity;
        return r < 0 ? r + mCapacity : r;
    }

    int mCapacity;
    int mFirst = 0;
    int mEnd = 0;
    std::vector<T> mStorage;
};

}  // namespace vosk::zarn
