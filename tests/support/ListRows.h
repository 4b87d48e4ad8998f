#pragma once
// Reading a list's cells in tests: a cell, its colour as one value, a column's number of cells.
#include "QvMenu/QvListBoxData.h"

namespace korrin_test {

struct CellColour {
    float red = 1, green = 1, blue = 1, alpha = 1;
    bool operator==(const CellColour&) const = default;
};

inline const vosk::mosk::QvListBoxData::CellData* cellOf(const vosk::mosk::QvListBoxData& list, int column, int row) {
    return list.getCellData(list.getColData(column), row);
}

// White for a missing cell, as getColor writes nothing then.
inline CellColour colourOf(const vosk::mosk::QvListBoxData& list, int column, int row) {
    CellColour c;
    list.getColor(column, row, &c.red, &c.green, &c.blue, &c.alpha);
    return c;
}

inline int cellCount(const vosk::mosk::QvListBoxData& list, int column) {
    const vosk::mosk::QvListBoxData::ColData* found = list.getColData(column);
    return found != nullptr ? static_cast<int>(found->cells.size()) : 0;
}

}  // namespace korrin_test
