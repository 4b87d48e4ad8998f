#pragma once
// A grid of statuses over the strategic map, and the status itself: of a map square, a strategic
// area or an area condition, always relative to the side that asks.
#include <iosfwd>
#include <vector>

#include "AIStrategicMap/MapGrid.h"
#include "AIUtils/EnumText.h"

namespace vosk::qv::ai {

class StatusMap {
public:
    enum Status : int { Owned = 0, Hostile = 1, Neutral = 2, Unknown = 3 };

    // The cells are unset.
    StatusMap(int xDim, int yDim) : mCells(xDim, yDim) {}

    int getXDim() const { return mCells.getXDim(); }
    int getYDim() const { return mCells.getYDim(); }
    Status& operator()(int x, int y) { return mCells(x, y); }
    Status operator()(int x, int y) const { return mCells(x, y); }

    // Appends the number of every Owned cell, in increasing order.
    void getOwnedSquares(std::vector<int>& squares) const {
        for (int cell = 0; cell < mCells.getCellCount(); ++cell)
            if (mCells[cell] == Owned) squares.push_back(cell);
    }

    // The statuses by name. The reader knows the four names; every other word is Unknown, with a
    // warning, so that a misspelt status is not taken silently. The writer names all four; any other value warns and is written "Unknown"
    // after all.
    static constexpr EnumText kTexts[] = {
        {"Owned", Owned}, {"Hostile", Hostile}, {"Neutral", Neutral}, {"Unknown", Unknown}};

private:
    MapGrid<Status> mCells;
};

inline std::istream& operator>>(std::istream& in, StatusMap::Status& status) {
    return readEnum(in, status, StatusMap::kTexts, StatusMap::Unknown, " is an unknown Status");
}

inline std::ostream& operator<<(std::ostream& out, StatusMap::Status status) {
    if (!writeEnumName(out, StatusMap::kTexts, status)) {
        warnUnnamedEnumValue(status, " is an unknown Status");
        writeEnumName(out, StatusMap::kTexts, StatusMap::Unknown);
    }
    return out;
}

}  // namespace vosk::qv::ai
