#pragma once
// The search kind over a vehicle's multi-level local map. A state is a cell of any level between
// the vehicle's lowest and highest search level: x and z its centre (the cell itself at level 0),
// mUniqueValue its level, the level component of mPos the terrain height there as float bits.
// Searches step into the coarsest free neighbour cell, and only next to obstacles into finer ones.
// The same kind answers searches that keep out of circular zones, searches bounded by a box and
// the largest free box around a position. Costs and estimates are sixteenths of a grid step.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "AIPathFinding/Main/AStar.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class CellMap;
class Vehicle;

class AStarLocalSearch final : public AStarType {
public:
    // A zone kept out of: inside when |dx| < radius, |dz| < radius and |dx| + |dz| < diagonalRadius.
    struct Restriction {
        int32_t x = 0, z = 0, radius = 0, diagonalRadius = 0;
    };
    using Zones = std::vector<std::pair<zarn::Pos2, float>>;

    AStarLocalSearch() = default;
    ~AStarLocalSearch() override = default;

    AStarType* clone() const override;
    int distanceEstimateToGoal(const MapPos& pos) const override;
    int newPositionsAndCosts(const SearchNode& node, SearchNode** newNodes, float* costs) const override;
    bool isGoal(SearchNode& node) const override;
    // A search of one level (paths, zones, strategic boxes) runs the engine's loop with this
    // kind's calls resolved at compile time.
    bool runOwnLoop(AStar& engine, const IAITimer& timer, AStarLoopEnd& end) override;
    // The successors of the node as newPositionsAndCosts finds them, in its order, one call of
    // visit(x, z, unique value, valid, least cost, costed, on centre) each: the successor's state,
    // whether its position is on the grid, the least its step can cost (kNoLeastCost: no bound
    // known), what writes the whole successor, so that a caller who needs no more than the state
    // and the bound does not pay for the step's cost (the terrain's height and normal), and
    // std::true_type where the state is known to be a centre of a cell of its level on the grid
    // (std::false_type where that is not known). Answers the count.
    static constexpr int64_t kNoLeastCost = INT64_MIN / 2;
    // nodeValid: whether the node's position is on the grid.
    // Where the kind has as many directions as a level has neighbours and all four lie on the
    // grid, visitFour(cells, level, least cost, costedAt) takes them at once instead, costedAt(d,
    // successor) writing the successor of direction d.
    template <class Visit, class VisitFour>
    int expandEach(const SearchNode& node, bool nodeValid, Visit&& visit, VisitFour&& visitFour) const;
    // The successors of any node as newPositionsAndCosts finds them, written as records; the
    // count.
    int expandWhole(const SearchNode& node, AStarSuccessor* out) const;
    int getType() override { return 1; }
    void getStartNode(SearchNode& node) override;
    void getGoalNode(SearchNode& node) override;

    void initNormal(Vehicle* vehicle, const MapPos& start, const MapPos& goal, float radius, float spare);
    // False, and nothing to search, when the goal lies in a zone shrunk by the radius; a start in a
    // zone is moved out and written back.
    bool initRestrictedNormal(Vehicle* vehicle, MapPos& start, const MapPos& goal, const Zones& restrictions,
                              float radius, float spare);
    void initStrategic(Vehicle* vehicle, const MapPos& start, const MapPos& goal, const MapPos& boxMin,
                       const MapPos& boxMax);
    void initSearchBox(Vehicle* vehicle, const MapPos& start, const MapPos& goal);
    void initSearchBox(Vehicle* vehicle, const MapPos& origin);
    void getSearchBox(MapPos& min, MapPos& max) const {
        min = mSearchBoxMin;
        max = mSearchBoxMax;
    }
    const MapPos& getStartPos() const { return mStartPos; }
    const MapPos& getGoalPos() const { return mGoalPos; }
    int getMode() const { return mMode; }
    int getDiagonalRadius() const { return mDiagonalRadius; }

    static int getLevel(Vehicle* vehicle, MapPos& pos);
    static int getLandLevel(Vehicle* vehicle, MapPos& pos);
    static int getObjectLevel(Vehicle*, MapPos&) { return -1; }
    static void setHeightOfExtPos(Vehicle* vehicle, MapPos& pos, bool);
    static bool getSearchBox(Vehicle* vehicle, const MapPos& checkPos, MapPos& min, MapPos& max);

private:
    AStarLocalSearch(const AStarLocalSearch&) = default;

    void reset(Vehicle* vehicle, const MapPos& start, const MapPos& goal, int mode);
    void setPathRadius(float radius);
    void reportPathEnds() const;
    void takeBox(const MapPos& around);
    void checkDirection(int dx, int dz) const;
    bool checkHigherLevel(int dx, int dz) const;
    bool checkThisLevel(int x, int z, int level, int dx, int dz) const;
    void checkLowerLevel(int x, int z, int level, int dx, int dz) const;
    int estimate(const MapPos& pos) const;
    bool acceptable(int cx, int cz, int level) const;
    // acceptable for a cell on the grid at the search level of the own loop: the cell read off
    // its map's flat raster where the loop took one (pixelFree), through the map otherwise.
    bool acceptableOnLevel(int cx, int cz, int level) const;
    bool pixelFree(int cx, int cz, int level) const;
    // The free cells of the search level next to the centre (ox, oz) of a cell of side `size`,
    // read off the flat raster, written in the directions' order; their count.
    int flatNeighbours(int ox, int oz, int size, int (&cells)[4][2]) const;
    // The four cells of the search level next to the centre (ox, oz) read off the flat raster,
    // where all four lie on the grid a whole number of pixels away; false elsewhere.
    bool flatFour(int ox, int oz, int size, AStarFourCells& four) const;
    // The flat raster of the search level's map, where it has one covering the grid (else null).
    void takeFlatBits();
    // The cell next to (x, z) at the level in the direction, when a state may step into it.
    bool thisLevelCell(int x, int z, int level, int dx, int dz, int& cx, int& cz) const;
    // The successor at the cell's centre reached from a state of the height given, as the
    // `index`th of an expansion: false, reported, beyond the kind's directions.
    bool successorAt(int cx, int cz, int level, float fromHeight, int index, AStarSuccessor& out) const;
    // `base`: stepBase(level).
    void costedSuccessor(int cx, int cz, int level, int base, float fromHeight, AStarSuccessor& out) const;
    // A step's cost at the level without the terrain's part, and the least the engine can read
    // for it.
    int stepBase(int level) const;
    int64_t leastStepCost(int level) const;
    // The checks every expanded node passes: a position on the grid, free at the lowest level.
    void checkExpandedNode(const SearchNode& node, bool nodeValid) const;
    // An assertion of the local search, with the position's text when one is given.
    static void report(int line, const char* expression, const MapPos* where = nullptr);
    void writeSuccessor(int cx, int cz, int level) const;
    bool inAnyZone(int x, int z) const;
    bool resolveStartPositionAgainstConstraints(const Zones& restrictions, MapPos& start) const;
    const CellMap* levelMap(int level) const { return mLevelMaps[level & 15]; }

    Vehicle* mVehicle = nullptr;
    MapPos mStartPos, mGoalPos, mExactGoalPos, mGoalCell;
    int32_t mStartLevel = -1, mGoalLevel = -1;
    int32_t mCellInfoNo = -1;
    int32_t mDiagonalRadius = 0;
    MapPos mLimitMin, mLimitMax;
    MapPos mSearchBoxMin, mSearchBoxMax;
    MapPos mOriginPos{-1, -1, -1};
    int32_t mMode = 0;
    bool mUseSearchBox = false;
    mutable SearchNode** mNewNodes = nullptr;
    mutable float* mCosts = nullptr;
    mutable int32_t mDir = 0;
    mutable const SearchNode* mInitNode = nullptr;
    std::vector<Restriction> mRestrictions;

    // What an expansion reads over and over, taken once when the kind is set up: the level maps
    // of the search levels, the lowest and highest level, the level costs and the height of the
    // node being expanded.
    const CellMap* mLevelMaps[16] = {};
    int32_t mMinLevel = 0, mMaxLevel = 0;
    uint32_t mLevelCost[16] = {};
    mutable float mInitHeight = 0.0f;
    // The search level's pixels as its map keeps them flat, brought up to date at every entry of
    // the own loop (null: read through the map), their row words log and pixel log.
    const uint64_t* mFlatBits = nullptr;
    int32_t mFlatRowWordsLog = 0, mFlatPixelLog = 0;
    // Taken with them for the run of the own loop: the least step of the search level and its
    // step's cost without the terrain's part, the mask of a cell's origin and half its side, and
    // whether the grid and the flat raster alone decide which cells are free.
    int64_t mRunLeastStep = 0;
    int32_t mRunStepBase = 0, mRunCellMask = -1, mRunHalfCell = 0;
    bool mFlatRun = false;
    // The flat run with at least a direction for each of the four cells of the level.
    bool mRunFour = false;
    // A cell's side on the flat raster in pixels (0: not a whole number of them) and in words
    // from one row to the next.
    int32_t mRunPixelStep = 0;
    ptrdiff_t mRunRowStep = 0;
};

}  // namespace vosk::qv::ai
