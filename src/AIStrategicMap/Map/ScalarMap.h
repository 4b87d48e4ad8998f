#pragma once
// A grid of floats over the strategic map (force, temperature): cell (x, y) is element
// x + y * xDim, unset until its owner fills it. It smooths itself into another map of its size a
// few rows at a time, within a deadline, and names its largest cells.
#include <cstdint>
#include <span>

#include "AIStrategicMap/MapGrid.h"

namespace vosk::zarn {
class Clock;
}

namespace vosk::qv::ai {

class ScalarMap {
public:
    ScalarMap(int xDim, int yDim) : mCells(xDim, yDim) {}
    ScalarMap(const ScalarMap&) = delete;
    ScalarMap& operator=(const ScalarMap&) = delete;

    int getXDim() const { return mCells.getXDim(); }
    int getYDim() const { return mCells.getYDim(); }
    float& operator()(int x, int y) { return mCells(x, y); }
    float operator()(int x, int y) const { return mCells(x, y); }

    // Writes into `smoothed` the mean of each cell's 3 x 3 block, counting only cells on the map.
    // The pass is sliced by the deadline, in milliseconds of `clock`: false when the deadline came
    // first, with `row` telling where the next call resumes; true when the pass is done. The caller
    // starts a pass with row 0 and passes the same row until true comes back. Every call makes
    // progress, so a deadline that is always reached still completes a pass (rows - 1 calls on a
    // map of three rows or more, two on a smaller one). A map of one cell (or none) is done at once;
    // a `smoothed` map of another size is reported, nothing is written, and the call is done.
    bool smooth(ScalarMap& smoothed, std::uint64_t deadline, int& row, const zarn::Clock& clock) const;
    // The same on the production clock.
    bool smooth(ScalarMap& smoothed, std::uint64_t deadline, int& row) const;

    // The cell numbers of the out.size() largest values, largest first: a cell takes a place only
    // with a value strictly greater than the smallest kept one, and places that no cell took hold -1.
    void sortLargest(std::span<int> out) const;

private:
    // The mean of the block around (x, y), summed in column order (x - 1, x, x + 1; y - 1, y,
    // y + 1 within a column) in single precision.
    float blockMean(int x, int y) const;

    MapGrid<float> mCells;
};

}  // namespace vosk::qv::ai
