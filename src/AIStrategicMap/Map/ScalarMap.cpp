/*
 * Smooths a grid of floats into a second one by 3 x 3 block means, and picks its largest cells
 * with a bounded heap. Smoothing takes the interior rows first and the border in one last step;
 * the caller's row carries the progress between calls, as the map itself keeps none. The means
 * read this map and go to the other, so the two must be different maps, and this one must stay
 * unchanged until the pass ends.
 */
#include "AIStrategicMap/Map/ScalarMap.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "AIUtils/AIAssert.h"
#include "Engine/Core/Clock.h"

namespace vosk::qv::ai {

namespace {

// A deadline equal to the current time counts as reached, so a deadline of 0 is reached from the
// start.
bool reached(const zarn::Clock& clock, std::uint64_t deadline) {
    return std::uint64_t(clock.milliseconds()) >= deadline;
}

}  // namespace

float ScalarMap::blockMean(int x, int y) const {
    const int xDim = getXDim(), yDim = getYDim();
    float sum = 0.0f;
    int cells = 0;
    for (int cx = x - 1; cx <= x + 1; ++cx) {
        if (cx < 0 || cx >= xDim) continue;
        for (int cy = y - 1; cy <= y + 1; ++cy) {
            if (cy < 0 || cy >= yDim) continue;
            sum += mCells(cx, cy);
            ++cells;
        }
    }
    // On a map of at least 2 x 2 cells a block holds 9 cells inside, 6 on an edge or 4 in a
    // corner: a corner block of 1, 2, 3 and 6 gives 12 * 0.25 = 3.
    switch (cells) {
        case 9: return sum * 0.11111111f;
        case 6: return sum * 0.16666667f;
        case 4: return sum * 0.25f;
        default: return sum / float(cells);  // a map narrower or lower than 2 cells
    }
}

bool ScalarMap::smooth(ScalarMap& smoothed, std::uint64_t deadline, int& row, const zarn::Clock& clock) const {
    const int xDim = getXDim(), yDim = getYDim();
    if (xDim * yDim <= 1) return true;
    if (xDim != smoothed.getXDim() || yDim != smoothed.getYDim()) {
        reportAIAssertion("AIStrategicMap/ScalarMap", __LINE__,
                          "m_xDim == smoothedMap.m_xDim && m_yDim == smoothedMap.m_yDim",
                          "Dimensions are not the same");
        return true;
    }

    // Interior rows, resumable. The row a call starts at is computed whatever the clock says, so
    // that every call moves the pass on.
    if (row >= 0) {
        const int first = std::max(row, 1);
        for (int y = first; y <= yDim - 2; ++y) {
            if (y != first && reached(clock, deadline)) {
                row = y;
                return false;
            }
            for (int x = 1; x <= xDim - 2; ++x) smoothed(x, y) = blockMean(x, y);
        }
        // Marks the interior as done, so that a later call goes straight to the border. It is
        // still -1 when the pass ends: a new pass that did not set it back to 0 would skip the
        // interior.
        row = -1;
        if (reached(clock, deadline)) return false;
    }

    // Edges and corners in one go.
    for (int x = 1; x <= xDim - 2; ++x) {
        smoothed(x, 0) = blockMean(x, 0);
        smoothed(x, yDim - 1) = blockMean(x, yDim - 1);
    }
    for (int y = 1; y <= yDim - 2; ++y) {
        smoothed(0, y) = blockMean(0, y);
        smoothed(xDim - 1, y) = blockMean(xDim - 1, y);
    }
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{xDim - 1, 0}, std::pair{0, yDim - 1}, std::pair{xDim - 1, yDim - 1}})
        smoothed(x, y) = blockMean(x, y);
    return true;
}

bool ScalarMap::smooth(ScalarMap& smoothed, std::uint64_t deadline, int& row) const {
    return smooth(smoothed, deadline, row, zarn::monotonicClock());
}

void ScalarMap::sortLargest(std::span<int> out) const {
    if (out.empty()) return;
    struct Entry {
        int cell;
        float value;
    };
    // A heap whose top is the smallest value kept.
    const auto greater = [](const Entry& a, const Entry& b) { return a.value > b.value; };
    // Equal placeholders already form a valid heap. Values of -1.0e20 or less never replace one.
    std::vector<Entry> kept(out.size(), Entry{-1, -1.0e20f});
    const int cells = getXDim() * getYDim();
    for (int cell = 0; cell < cells; ++cell) {
        const float value = mCells[cell];
        // Written negated so that a NaN is skipped too. On a tie with the smallest kept value the
        // earlier cell stays.
        if (!(value > kept.front().value)) continue;
        std::pop_heap(kept.begin(), kept.end(), greater);
        kept.back() = Entry{cell, value};
        std::push_heap(kept.begin(), kept.end(), greater);
    }
    std::sort_heap(kept.begin(), kept.end(), greater);  // largest first
    for (std::size_t place = 0; place < out.size(); ++place) out[place] = kept[place].cell;
}

}  // namespace vosk::qv::ai
