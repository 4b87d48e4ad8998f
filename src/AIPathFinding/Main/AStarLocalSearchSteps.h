#pragma once
// The local search's steps that every expansion takes, inline so that the engine's loop over
// this kind (AStar::runLoop) and the kind's own expansion share them without a call: the
// estimate, the checks of a cell and of the expanded node, one successor's cost and the least it
// can be, the goal test and the expansion of one search level.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "AIPathFinding/Main/AStarLocalSearch.h"
#include "AIPathFinding/Main/CellMap.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

namespace local_search {

inline int roundedToInt(float v) { return int(v + 0.5f); }
inline int cellOrigin(int v, int level) { return v & ~((1 << level) - 1); }
inline float heightOf(const MapPos& p) { return std::bit_cast<float>(p.getY()); }
inline int heightBits(float h) { return std::bit_cast<int32_t>(h); }
// The four cells of the same level, the order of the expansion's directions.
inline constexpr int kSteps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

}  // namespace local_search

[[gnu::always_inline]] inline int AStarLocalSearch::estimate(const MapPos& pos) const {
    const int r = local_search::roundedToInt(std::fabs(local_search::heightOf(mGoalPos) - local_search::heightOf(pos)));
    return std::abs(pos.getX() - mGoalPos.getX()) + std::abs(pos.getZ() - mGoalPos.getZ()) + 3 * r;
}

[[gnu::always_inline]] inline bool AStarLocalSearch::pixelFree(int cx, int cz, int level) const {
    if (mFlatBits == nullptr) return levelMap(level)->getPixel(cx, cz) == 0;
    const uint32_t px = uint32_t(cx) >> mFlatPixelLog, pz = uint32_t(cz) >> mFlatPixelLog;
    return ((mFlatBits[(size_t(pz) << mFlatRowWordsLog) + (px >> 6)] >> (px & 63u)) & 1u) == 0;
}

[[gnu::always_inline]] inline bool AStarLocalSearch::acceptable(int cx, int cz, int level) const {
    const MapPos candidate(cx, 0, cz);
    if (!candidate.isValid()) return false;
    if (levelMap(level)->getPixel(cx, cz) != 0) return false;
    return !mUseSearchBox || candidate.isInsideXZ(mLimitMin, mLimitMax);
}

[[gnu::always_inline]] inline bool AStarLocalSearch::acceptableOnLevel(int cx, int cz, int level) const {
    const MapPos candidate(cx, 0, cz);
    if (!pixelFree(cx, cz, level)) return false;
    return !mUseSearchBox || candidate.isInsideXZ(mLimitMin, mLimitMax);
}

[[gnu::always_inline]] inline bool AStarLocalSearch::thisLevelCell(int x, int z, int level, int dx, int dz, int& cx,
                                                                   int& cz) const {
    const int size = 1 << level;
    cx = level == 0 ? x + dx : local_search::cellOrigin(x, level) + dx * size + size / 2;
    cz = level == 0 ? z + dz : local_search::cellOrigin(z, level) + dz * size + size / 2;
    if (!acceptable(cx, cz, level)) return false;
    return !(mMode == 1 && inAnyZone(cx, cz));
}

[[gnu::always_inline]] inline int AStarLocalSearch::stepBase(int level) const {
    return 16 * int(mLevelCost[level] + (1u << level));
}

// The terrain's part of a step's cost is never negative, so its cost as the engine reads it (the
// float cut to an integer) is at least the level's part wherever a float holds that exactly.
[[gnu::always_inline]] inline int64_t AStarLocalSearch::leastStepCost(int level) const {
    constexpr int64_t kExactInFloat = int64_t(1) << 24;
    const int64_t base = 16 * int64_t(int(mLevelCost[level] + (1u << level)));
    return base >= -kExactInFloat && base <= kExactInFloat ? base : kNoLeastCost;
}

[[gnu::always_inline]] inline void AStarLocalSearch::costedSuccessor(int cx, int cz, int level, int base,
                                                                     float fromHeight, AStarSuccessor& out) const {
    zarn::Vec3 normal(0.0f, 1.0f, 0.0f);
    const zarn::geom::ITerrain* terrain = zarn::geom::terrainBase;
    const float h2 = terrain != nullptr ? terrain->getHeightAndNormal(float(cx), float(cz), normal) : 0.0f;
    const float tilt = 1.0f - std::fabs(normal.y);
    const int t = local_search::roundedToInt(16.0f * (7.0f * tilt * tilt + 3.0f * std::fabs(fromHeight - h2)));
    out.pos = MapPos(cx, local_search::heightBits(h2), cz);
    out.uniqueValue = level;
    out.costToGoal = 16 * estimate(out.pos);
    out.cost = float(base + t);
    out.step = AStarSuccessor::stepOf(base + t);
}

[[gnu::always_inline]] inline bool AStarLocalSearch::successorAt(int cx, int cz, int level, float fromHeight, int index,
                                                                 AStarSuccessor& out) const {
    if (index >= mNoDirections) {
        report(__LINE__, "mDir < mNoDirections + 1");
        return false;
    }
    costedSuccessor(cx, cz, level, stepBase(level), fromHeight, out);
    return true;
}

[[gnu::always_inline]] inline bool AStarLocalSearch::flatFour(int ox, int oz, int size, AStarFourCells& four) const {
    const int32_t outsideX = ~MapPos::mMaskX, outsideZ = ~MapPos::mMaskZ;
    const int left = ox - size, right = ox + size, down = oz - size, up = oz + size;
    if (mRunPixelStep <= 0 || (((left | right) & outsideX) | ((down | up) & outsideZ)) != 0) return false;
    // All four on the grid (most nodes), a whole number of pixels from the node's: the two of the
    // node's column a row step above and below its word, the two of its row beside it.
    const uint32_t px = uint32_t(ox) >> uint32_t(mFlatPixelLog), pz = uint32_t(oz) >> uint32_t(mFlatPixelLog);
    const uint64_t* const row = mFlatBits + (size_t(pz) << uint32_t(mFlatRowWordsLog));
    const uint64_t* const column = row + (px >> 6);
    const uint32_t pr = px + uint32_t(mRunPixelStep), pl = px - uint32_t(mRunPixelStep);
    const uint64_t blockedUp = (column[mRunRowStep] >> (px & 63u)) & 1u;
    const uint64_t blockedRight = (row[pr >> 6] >> (pr & 63u)) & 1u;
    const uint64_t blockedDown = (column[-mRunRowStep] >> (px & 63u)) & 1u;
    const uint64_t blockedLeft = (row[pl >> 6] >> (pl & 63u)) & 1u;
    four.x[0] = ox;
    four.z[0] = up;
    four.x[1] = right;
    four.z[1] = oz;
    four.x[2] = ox;
    four.z[2] = down;
    four.x[3] = left;
    four.z[3] = oz;
    four.free = uint32_t(~(blockedUp | (blockedRight << 1) | (blockedDown << 2) | (blockedLeft << 3))) & 15u;
    return true;
}

[[gnu::always_inline]] inline int AStarLocalSearch::flatNeighbours(int ox, int oz, int size, int (&cells)[4][2]) const {
    // Only the grid and the flat raster decide: each cell is written in the next place and kept
    // by counting it, without a branch on what the maze holds.
    const uint64_t* const bits = mFlatBits;
    const uint32_t pixelLog = uint32_t(mFlatPixelLog), rowWordsLog = uint32_t(mFlatRowWordsLog);
    const int32_t outsideX = ~MapPos::mMaskX, outsideZ = ~MapPos::mMaskZ;
    const auto blocked = [&](uint32_t px, uint32_t pz) __attribute__((always_inline)) {
        return (bits[(size_t(pz) << rowWordsLog) + (px >> 6)] >> (px & 63u)) & 1u;
    };
    int found = 0;
    AStarFourCells four;
    if (flatFour(ox, oz, size, four)) {
        for (int d = 0; d < 4; ++d) {
            cells[found][0] = four.x[d];
            cells[found][1] = four.z[d];
            found += int((four.free >> d) & 1u);
        }
        return found;
    }
    // Next to the grid's edge: a cell off the grid reads the raster's first word and is dropped.
    for (const auto& step : local_search::kSteps) {
        const int cx = ox + step[0] * size, cz = oz + step[1] * size;
        const bool onGrid = ((cx & outsideX) | (cz & outsideZ)) == 0;
        const uint32_t px = onGrid ? uint32_t(cx) >> pixelLog : 0u;
        const uint32_t pz = onGrid ? uint32_t(cz) >> pixelLog : 0u;
        cells[found][0] = cx;
        cells[found][1] = cz;
        found += int(onGrid & (blocked(px, pz) == 0));
    }
    return found;
}

[[gnu::always_inline]] inline void AStarLocalSearch::checkExpandedNode(const SearchNode& node, bool nodeValid) const {
    const CellMap* lowest = levelMap(mMinLevel);
    if (!nodeValid)
        report(__LINE__, "oldNode.mPos.isValid()", &node.mPos);
    else if (lowest != nullptr && !pixelFree(node.mPos.getX(), node.mPos.getZ(), mMinLevel))
        report(__LINE__, "mVehicle->getMinLevelMap()->getPixel(oldNode.mPos) == 0", &node.mPos);
}

template <class Visit, class VisitFour>
[[gnu::always_inline]] inline int AStarLocalSearch::expandEach(const SearchNode& node, bool nodeValid, Visit&& visit,
                                                               VisitFour&& visitFour) const {
    // The own loop runs for one search level and the modes 0 to 2 only (runOwnLoop).
    if (node.mUniqueValue != mMinLevel) {
        // Not a state of the one search level (a start on a blocked position): the whole
        // expansion, without a bound.
        AStarSuccessor written[AStar::kMaxDirections];
        const int count = expandWhole(node, written);
        for (int d = 0; d < count; ++d) {
            const AStarSuccessor& w = written[d];
            const auto copy = [&](AStarSuccessor & out) __attribute__((always_inline)) { out = w; };
            visit(w.pos.getX(), w.pos.getZ(), w.uniqueValue, w.pos.isValid(), kNoLeastCost, copy, std::false_type());
        }
        return count;
    }
    checkExpandedNode(node, nodeValid);
    if (mStartLevel < 0) return 0;
    using local_search::kSteps;
    const int x = node.mPos.getX(), z = node.mPos.getZ(), level = mMinLevel;
    const float fromHeight = local_search::heightOf(node.mPos);
    const int64_t least = mRunLeastStep;
    const int base = mRunStepBase;
    // The cells first, their map reads side by side, then each handed over. The neighbours'
    // centres lie a cell's side from the node's cell's own centre (at level 0 the node itself).
    const int size = 1 << level;
    const int ox = (x & mRunCellMask) + mRunHalfCell, oz = (z & mRunCellMask) + mRunHalfCell;
    int cells[4][2];
    int found = 0;
    if (mFlatRun) {
        AStarFourCells four;
        if (mRunFour && flatFour(ox, oz, size, four)) {
            // As many directions as cells: each free one is weighed.
            const auto costedAt = [&](int d, AStarSuccessor& out) __attribute__((always_inline)) {
                costedSuccessor(four.x[d], four.z[d], level, base, fromHeight, out);
            };
            visitFour(four, level, least, costedAt);
            return four.freeCount();
        }
        found = flatNeighbours(ox, oz, size, cells);
    } else {
        // The grid's masks read once: no write of the expansion changes them.
        const int32_t outsideX = ~MapPos::mMaskX, outsideZ = ~MapPos::mMaskZ;
        for (const auto& step : kSteps) {
            const int cx = ox + step[0] * size, cz = oz + step[1] * size;
            if ((cx & outsideX) != 0 || (cz & outsideZ) != 0) continue;
            if (!acceptableOnLevel(cx, cz, level) || (mMode == 1 && inAnyZone(cx, cz))) continue;
            cells[found][0] = cx;
            cells[found][1] = cz;
            ++found;
        }
    }
    // The kind's directions take the first cells; each cell beyond them is reported.
    const int count = found < mNoDirections ? found : (mNoDirections > 0 ? mNoDirections : 0);
    for (int i = 0; i < count; ++i) {
        const int cx = cells[i][0], cz = cells[i][1];
        const auto costed = [&](AStarSuccessor & out) __attribute__((always_inline)) {
            costedSuccessor(cx, cz, level, base, fromHeight, out);
        };
        // A cell that passed the checks lies on the grid, at the centre of its cell.
        visit(cx, cz, level, true, least, costed, std::true_type());
    }
    for (int i = count; i < found; ++i) report(__LINE__, "mDir < mNoDirections + 1");
    return count;
}

[[gnu::always_inline]] inline bool AStarLocalSearch::isGoal(SearchNode& node) const {
    if (mMode == 0 || mMode == 1 || mMode == 2) {
        // A node of level -1 (a start on a blocked position) has no cell to test.
        const int level = node.mUniqueValue;
        if (level > 0 && mGoalCell.getX() == local_search::cellOrigin(node.mPos.getX(), level) &&
            mGoalCell.getZ() == local_search::cellOrigin(node.mPos.getZ(), level)) {
            node.mPos = mExactGoalPos;
            return true;
        }
        const int dx = node.mPos.distanceX(mExactGoalPos), dz = node.mPos.distanceZ(mExactGoalPos);
        return dx <= mGoalRadius && dz <= mGoalRadius && dx + dz <= mDiagonalRadius;
    }
    if (mMode == 3) return node.mPos.isInsideXZ(mLimitMin, mLimitMax);
    report(__LINE__, "false");
    return true;
}

}  // namespace vosk::qv::ai
