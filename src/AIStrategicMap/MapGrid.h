#pragma once
// The cells of a grid map of the strategic AI: xDim by yDim values, cell (x, y) at x + y * xDim,
// unset until the map's owner fills them. A grid that cannot be allocated reports it and has no
// cells (both sides 0), as has one with a side below 1.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

template <class T>
class MapGrid {
public:
    MapGrid(int xDim, int yDim) {
        if (xDim < 1 || yDim < 1) return;
        // Cell numbers are ints: a grid of more cells is refused like one that does not fit.
        if (std::int64_t(xDim) * yDim <= std::numeric_limits<int>::max())
            mValues.reset(new (std::nothrow) T[std::size_t(xDim) * std::size_t(yDim)]);
        if (mValues == nullptr) {
            zarn::streamError() << "AI::Allocation failed";
            return;
        }
        mXDim = xDim;
        mYDim = yDim;
    }

    int getXDim() const { return mXDim; }
    int getYDim() const { return mYDim; }
    int getCellCount() const { return mXDim * mYDim; }
    T& operator()(int x, int y) { return mValues[index(x, y)]; }
    const T& operator()(int x, int y) const { return mValues[index(x, y)]; }
    T& operator[](int cell) { return mValues[std::size_t(cell)]; }
    const T& operator[](int cell) const { return mValues[std::size_t(cell)]; }

private:
    std::size_t index(int x, int y) const { return std::size_t(x) + std::size_t(y) * std::size_t(mXDim); }

    int mXDim = 0;
    int mYDim = 0;
    std::unique_ptr<T[]> mValues;
};

}  // namespace vosk::qv::ai
