/*
 * Feeds a grid A* with the end states of a path, the successors of a state and their costs, over
 * maps where a cell of level n is 1 << n wide and pixel 0 means passable. An init method has to
 * run first, because it stores the ends, the mode and the limits that later calls read.
 * getStartNode and getGoalNode then settle the level of each end, and newPositionsAndCosts expands
 * a state through the check methods, which append their finds with writeSuccessor. That expansion
 * keeps its output pointers and count in members although it is const, so one object cannot expand
 * two nodes at once. For a single search level, runOwnLoop prepares fixed steps and passes this
 * object to the engine's loop.
 */
#include "AIPathFinding/Main/AStarLocalSearch.h"

#include <bit>
#include <cmath>
#include <new>
#include <string>

#include "AIPathFinding/Main/AStarLocalSearchSteps.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/LocalMap.h"
#include "AIPathFinding/Main/StrategicMap.h"
#include "AIPathFinding/Main/Vehicle.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kLocalSearchPath = "AIPathFinding/AStarLocalSearch";
constexpr float kSqrt2 = 1.41421f;
constexpr int kStartRings = 100;
// Counts the tries that fail as well as those that add a strip, for each of the four growths in
// getSearchBox.
constexpr int kBoxAttempts = 32;
constexpr int kPathIterations = 16382;
constexpr int kBoxIterations = 8192;

// Reports and returns, so a caller that cannot go on after a failed condition has to leave by
// itself.
void searchAssert(bool holds, int line, const char* expression, const std::string& text = std::string()) {
    if (!holds) reportAIAssertion(kLocalSearchPath, line, expression, text.c_str());
}

std::string positionText(const MapPos& p) {
    return std::to_string(p.getX()) + " " + std::to_string(p.getY()) + " " + std::to_string(p.getZ());
}

using local_search::cellOrigin;
using local_search::heightBits;
using local_search::heightOf;
using local_search::roundedToInt;
inline int floorToInt(float v) { return int(std::floor(v)); }
// Level 0 has no half cell, and the test keeps the shift count from becoming -1. A level 3 cell
// that starts at 16 has its centre at 16 + 4 = 20.
inline int cellCentre(int v, int level) { return cellOrigin(v, level) + (level > 0 ? 1 << (level - 1) : 0); }

// Without a terrain the ground counts as flat at height 0, so the end nodes can still be built.
float terrainHeight(int x, int z) {
    const zarn::geom::ITerrain* terrain = zarn::geom::terrainBase;
    return terrain != nullptr ? terrain->getHeight(float(x), float(z)) : 0.0f;
}

// Tests an octagon in place of a circle, in integers and without a root. With radius 10 and
// diagonal radius 14, the offset (7, 6) is inside since 13 < 14, while (8, 7) is outside since 15
// is not. A point exactly on the border is outside.
bool insideZone(int x, int z, const AStarLocalSearch::Restriction& zone) {
    const int dx = std::abs(x - zone.x), dz = std::abs(z - zone.z);
    return dx < zone.radius && dz < zone.radius && dx + dz < zone.diagonalRadius;
}

// The ray from origin along the unit direction against the circle round the origin of the
// coordinates; false when it misses.
bool raySphereIntersection(const zarn::Vec2& origin, const zarn::Vec2& dir, float radius, float& tNear, float& tFar) {
    // These are b and the discriminant of t * t + b * t + c = 0. The leading factor is left out
    // because it is 1 for a unit direction, so a direction of another length would give wrong
    // distances.
    const float b = 2.0f * (origin.x * dir.x + origin.y * dir.y);
    const float d = b * b - 4.0f * (origin.x * origin.x + origin.y * origin.y - radius * radius);
    // A ray that just touches the circle has d equal to 0 and counts as a miss.
    if (d <= 0.0f) return false;
    const float root = std::sqrt(d);
    tFar = (root - b) * 0.5f;
    // A circle wholly behind the origin is a miss too. When the origin is inside the circle, tFar
    // is positive and tNear negative, which resolveStartPositionAgainstConstraints relies on.
    if (tFar <= 0.0f) return false;
    tNear = (-b - root) * 0.5f;
    return true;
}

// A level without a map reads as 1, that is as blocked, so getLandLevel passes over it.
int levelOfMap(const Vehicle* vehicle, const MapPos& pos, int level) {
    const CellMap* map = vehicle->getLocalMap()->getLevelMap(level);
    return map != nullptr ? int(map->getPixel(pos.getX(), pos.getZ())) : 1;
}

}  // namespace

// The caller owns the copy and must be ready for null, since a failed allocation is logged and not
// thrown.
AStarType* AStarLocalSearch::clone() const {
    auto* copy = new (std::nothrow) AStarLocalSearch(*this);
    if (copy == nullptr) zarn::streamError() << "AI::Allocation failed";
    return copy;
}

// ---- Set-up ----------------------------------------------------------------------------------

void AStarLocalSearch::reset(Vehicle* vehicle, const MapPos& start, const MapPos& goal, int mode) {
    mVehicle = vehicle;
    mStartPos = start;
    mGoalPos = goal;
    // -1 marks a level not looked up yet. getStartNode and getGoalNode fill it in on their first
    // call after a reset.
    mStartLevel = mGoalLevel = -1;
    mMode = mode;
    // Switched off here for all modes, so an init method that wants a box must set its limits and
    // this flag after calling reset.
    mUseSearchBox = false;
    mMinLevel = vehicle != nullptr ? vehicle->getMinSearchLevel() : 0;
    mMaxLevel = vehicle != nullptr ? vehicle->getMaxSearchLevel() : 0;
    for (int level = 0; level < 16; ++level) {
        const bool used = vehicle != nullptr && level >= mMinLevel && level <= mMaxLevel;
        // Levels outside the vehicle's range get a null map and cost 0, so nothing is left over
        // from the vehicle of an earlier search.
        mLevelMaps[level] = used ? vehicle->getLocalMap()->getLevelMap(level) : nullptr;
        mLevelCost[level] = used ? vehicle->getLevelCost(unsigned(level)) : 0;
    }
    // With one search level every state but a blocked start's is a centre of that level's cells.
    mCellGridLevel = mode != 3 && mMinLevel == mMaxLevel ? mMinLevel : -1;
    if (mode != 3) {
        mExactGoalPos = goal;
        // The most successors a state can have: each of the four directions may split in two at
        // each finer level. With levels 0 to 2 that is 4 << 2 = 16, four for each side of a
        // coarsest cell.
        mNoDirections = 4 << (mMaxLevel - mMinLevel);
        mMaxIterations = kPathIterations;
    } else {
        mGoalRadius = mDiagonalRadius = 0;
        mNoDirections = 8;
        mMaxIterations = kBoxIterations;
    }
}

// Keeps the goal tolerance as the same pair that insideZone uses for its octagon. A radius of 10
// gives 10 and 14, since 14.1421 is rounded down. It follows reset, which leaves both values alone
// outside mode 3.
void AStarLocalSearch::setPathRadius(float radius) {
    mGoalRadius = floorToInt(radius);
    mDiagonalRadius = floorToInt(radius * kSqrt2);
}

void AStarLocalSearch::reportPathEnds() const {
    // The texts are built only for a report: this runs at the set-up of every search.
    if (!mStartPos.isValid()) searchAssert(false, __LINE__, "startPos.isValid()", positionText(mStartPos));
    if (!mGoalPos.isValid()) searchAssert(false, __LINE__, "goalPos.isValid()", positionText(mGoalPos));
    // Without a lowest level map there is nothing to compare the ends with. Blocked ends are
    // reported but do not stop the set-up.
    const CellMap* lowest = mVehicle != nullptr ? mVehicle->getMinLevelMap() : nullptr;
    if (lowest == nullptr) return;
    // Validity is tested first because a position off the grid has no pixel to read.
    if (mStartPos.isValid() && lowest->getPixel(mStartPos.getX(), mStartPos.getZ()) != 0)
        searchAssert(false, __LINE__, "mVehicle->getMinLevelMap()->getPixel(mStartPos) == 0",
                     positionText(mStartPos) + " " + mVehicle->getLocalMap()->getName());
    if (mGoalPos.isValid() && lowest->getPixel(mGoalPos.getX(), mGoalPos.getZ()) != 0)
        searchAssert(false, __LINE__, "mVehicle->getMinLevelMap()->getPixel(mGoalPos) == 0",
                     positionText(mGoalPos) + " " + mVehicle->getLocalMap()->getName());
}

void AStarLocalSearch::initNormal(Vehicle* vehicle, const MapPos& start, const MapPos& goal, float radius, float) {
    reset(vehicle, start, goal, 0);
    setPathRadius(radius);
    reportPathEnds();
}

// Returns false when a zone covers the goal so deeply that the path radius cannot reach out of it.
// The caller's start is changed if it lay in a zone and a free cell was found; if none was found,
// the result is still true and start stays as it was.
bool AStarLocalSearch::initRestrictedNormal(Vehicle* vehicle, MapPos& start, const MapPos& goal,
                                            const Zones& restrictions, float radius, float) {
    reset(vehicle, start, goal, 1);
    setPathRadius(radius);
    mRestrictions.clear();
    bool startInside = false;
    for (const auto& [centre, r] : restrictions) {
        const int cx = roundedToInt(centre.x), cz = roundedToInt(centre.y);
        // The zone is shrunk by the path radius because the path may end that far from the goal.
        // With r = 30 and radius = 10 the shrunk zone has radius 20, so a goal 25 from the centre
        // along an axis is accepted and one at 15 is refused.
        const int shrunk = floorToInt(r - radius);
        if (shrunk > 0 && insideZone(goal.getX(), goal.getZ(), {cx, cz, shrunk, floorToInt((r - radius) * kSqrt2)}))
            return false;
        // The zone is stored at full size, since the path itself must stay out of all of it.
        mRestrictions.push_back({cx, cz, floorToInt(r), floorToInt(r * kSqrt2)});
        startInside = startInside || insideZone(start.getX(), start.getZ(), mRestrictions.back());
    }
    reportPathEnds();
    MapPos moved;
    // Runs after the loop because the new start has to be clear of all zones, and inAnyZone knows
    // just those already in mRestrictions.
    if (startInside && resolveStartPositionAgainstConstraints(restrictions, moved)) {
        start = moved;
        mStartPos = moved;
    }
    return true;
}

void AStarLocalSearch::initStrategic(Vehicle* vehicle, const MapPos& start, const MapPos& goal, const MapPos& boxMin,
                                     const MapPos& boxMax) {
    reset(vehicle, start, goal, 2);
    mGoalRadius = mDiagonalRadius = 2;
    // The limits come from the caller here, not from getSearchBox as in takeBox.
    mUseSearchBox = true;
    mLimitMin = boxMin;
    mLimitMax = boxMax;
    reportPathEnds();
    StrategicMap* strategic = vehicle != nullptr ? vehicle->getStrategicMap() : nullptr;
    // A goal without a strategic cell, or a missing strategic map, leaves a negative number, which
    // is reported while the set-up stays in place.
    mCellInfoNo = strategic != nullptr ? strategic->getStrategicCellInfoNo(goal) : -1;
    if (mCellInfoNo < 0) searchAssert(false, __LINE__, "mCellInfoNo >= 0", positionText(goal));
}

// Call it after reset, which clears mUseSearchBox and sets the vehicle whose maps are read here.
void AStarLocalSearch::takeBox(const MapPos& around) {
    getSearchBox(mVehicle, around, mSearchBoxMin, mSearchBoxMax);
    mLimitMin = mSearchBoxMin;
    mLimitMax = mSearchBoxMax;
    mUseSearchBox = true;
}

void AStarLocalSearch::initSearchBox(Vehicle* vehicle, const MapPos& start, const MapPos& goal) {
    reset(vehicle, start, goal, 3);
    if (!(start.isValid() && goal.isValid()))
        searchAssert(false, __LINE__, "startPos.isValid() && goalPos.isValid()",
                     positionText(start) + " " + positionText(goal));
    takeBox(goal);
    mOriginPos = start;
}

void AStarLocalSearch::initSearchBox(Vehicle* vehicle, const MapPos& origin) {
    // The box depends on the origin, so a repeated call with the same one keeps the previous
    // result and skips the growth.
    if (origin.isEqualTo(mOriginPos)) return;
    reset(vehicle, origin, origin, 3);
    mOriginPos = origin;
    if (!origin.isValid()) searchAssert(false, __LINE__, "originPos.isValid()", positionText(origin));
    takeBox(origin);
}

// ---- Ends and estimate -----------------------------------------------------------------------

void AStarLocalSearch::getGoalNode(SearchNode& node) {
    if (mGoalLevel < 0) {
        // getLevel also moves mGoalPos to the centre of the cell it finds, so mGoalCell must be
        // worked out afterwards.
        mGoalLevel = getLevel(mVehicle, mGoalPos);
        // A goal with no passable level still needs a cell to aim for and takes the finest one;
        // its position is then not moved.
        if (mGoalLevel == -1) mGoalLevel = mMinLevel;
        mGoalCell = MapPos(cellOrigin(mGoalPos.getX(), mGoalLevel), 0, cellOrigin(mGoalPos.getZ(), mGoalLevel));
    }
    // Read after the level lookup, which shifts x and z and sets the height to 0.
    const int h = heightBits(terrainHeight(mGoalPos.getX(), mGoalPos.getZ()));
    node.mUniqueValue = mGoalLevel;
    node.mPos = MapPos(mGoalPos.getX(), h, mGoalPos.getZ());
    mGoalPos.setY(h);
}

void AStarLocalSearch::getStartNode(SearchNode& node) {
    // Unlike the goal, a blocked start keeps -1. newPositionsAndCosts then returns no successors,
    // so the search cannot leave it.
    if (mStartLevel < 0) mStartLevel = getLevel(mVehicle, mStartPos);
    const int h = heightBits(terrainHeight(mStartPos.getX(), mStartPos.getZ()));
    node.mUniqueValue = mStartLevel;
    node.mPos = MapPos(mStartPos.getX(), h, mStartPos.getZ());
    mStartPos.setY(h);
}

int AStarLocalSearch::distanceEstimateToGoal(const MapPos& pos) const { return estimate(pos); }

// ---- Expansion -------------------------------------------------------------------------------

int AStarLocalSearch::newPositionsAndCosts(const SearchNode& node, SearchNode** newNodes, float* costs) const {
    mNewNodes = newNodes;
    mCosts = costs;
    mInitNode = &node;
    // Read once for the node, then passed to successorAt with each candidate.
    mInitHeight = heightOf(node.mPos);
    mDir = 0;
    checkExpandedNode(node, node.mPos.isValid());
    if (mStartLevel < 0) return 0;
    if (mMinLevel == mMaxLevel && node.mUniqueValue == mMinLevel && mMode <= 2 && mMode >= 0) {
        // One search level: no coarser or finer cell to try, only the four of the same level.
        const int x = node.mPos.getX(), z = node.mPos.getZ();
        checkThisLevel(x, z, mMinLevel, 0, 1);
        checkThisLevel(x, z, mMinLevel, 1, 0);
        checkThisLevel(x, z, mMinLevel, 0, -1);
        checkThisLevel(x, z, mMinLevel, -1, 0);
    } else if (mMode == 0 || mMode == 1 || mMode == 2) {
        checkDirection(0, 1);
        checkDirection(1, 0);
        checkDirection(0, -1);
        checkDirection(-1, 0);
    } else {
        searchAssert(false, __LINE__, "false", "Real error");
        return 0;
    }
    searchAssert(mDir < mNoDirections + 1, __LINE__, "mDir < mNoDirections + 1");
    return mDir;
}

// Prefers the largest cell across the border: coarser levels first, then the node's own, then
// finer ones. Once a coarser cell is accepted, the others in this direction are not tried.
void AStarLocalSearch::checkDirection(int dx, int dz) const {
    const int level = mInitNode->mUniqueValue;
    if (level < mMinLevel || level > mMaxLevel) {
        searchAssert(false, __LINE__,
                     "mInitNode->mUniqueValue >= mVehicle->getMinSearchLevel() && mInitNode->mUniqueValue <= "
                     "mVehicle->getMaxSearchLevel()");
        return;
    }
    if (checkHigherLevel(dx, dz)) return;
    checkLowerLevel(mInitNode->mPos.getX(), mInitNode->mPos.getZ(), level, dx, dz);
}

bool AStarLocalSearch::checkHigherLevel(int dx, int dz) const {
    const int level = mInitNode->mUniqueValue;
    const int x = mInitNode->mPos.getX(), z = mInitNode->mPos.getZ();
    const int bx = cellOrigin(x, level), bz = cellOrigin(z, level);
    const int own = 1 << level;
    for (int s = mMaxLevel; s > level; --s) {
        const int size = 1 << s;
        const int px = cellOrigin(x, s), pz = cellOrigin(z, s);
        // A coarser neighbour counts only if the node's cell touches that side of its own coarser
        // parent; otherwise the step stays inside the parent. Going +x from a level 1 cell at 14,
        // the level 3 parent starts at 8 and 8 + 8 - 2 = 14, so it touches. From a cell at 12 it
        // does not.
        if ((dx > 0 && bx != px + size - own) || (dx < 0 && bx != px) || (dz > 0 && bz != pz + size - own) ||
            (dz < 0 && bz != pz))
            continue;
        // Centre of the parent's neighbour. In the example above that is x = 8 + 8 + 4 = 20.
        const int cx = px + dx * size + size / 2, cz = pz + dz * size + size / 2;
        if (!acceptable(cx, cz, s)) continue;
        // A zone over the coarse centre ends the coarser tries altogether, and checkDirection goes
        // on from the node's own level downwards.
        if (mMode == 1 && inAnyZone(cx, cz)) return false;
        writeSuccessor(cx, cz, s);
        return true;
    }
    return false;
}

// The result tells whether thisLevelCell gave a cell, not whether a successor was written.
// checkLowerLevel therefore does not split a border whose cell writeSuccessor turned down.
[[gnu::always_inline]] inline bool AStarLocalSearch::checkThisLevel(int x, int z, int level, int dx, int dz) const {
    int cx = 0, cz = 0;
    if (!thisLevelCell(x, z, level, dx, dz, cx, cz)) return false;
    writeSuccessor(cx, cz, level);
    return true;
}

// Halves the border until a cell across it is accepted or the lowest level is reached, so each
// half may end at a different level.
void AStarLocalSearch::checkLowerLevel(int x, int z, int level, int dx, int dz) const {
    if (checkThisLevel(x, z, level, dx, dz)) return;
    if (level <= mMinLevel) return;
    // The two finer cells along the border crossed, the one of the smaller coordinate first.
    const int ox = cellOrigin(x, level), oz = cellOrigin(z, level);
    // Both finer cells lie inside the current cell, against the border crossed. For a level 2 cell
    // at (8, 8) and a step in +x, q is 2 and they start at (10, 8) and (10, 10).
    const int q = 1 << (level - 1);
    const int firstX = ox + (dx > 0 ? q : 0), firstZ = oz + (dz > 0 ? q : 0);
    const int secondX = ox + (dx > 0 ? q : (dz != 0 ? q : 0)), secondZ = oz + (dz > 0 ? q : (dx != 0 ? q : 0));
    checkLowerLevel(firstX, firstZ, level - 1, dx, dz);
    checkLowerLevel(secondX, secondZ, level - 1, dx, dz);
}

[[gnu::always_inline]] inline void AStarLocalSearch::writeSuccessor(int cx, int cz, int level) const {
    AStarSuccessor successor;
    // A refused candidate leaves mDir alone, so the entries written stay without gaps.
    if (!successorAt(cx, cz, level, mInitHeight, mDir, successor)) return;
    SearchNode* out = mNewNodes[mDir];
    out->mPos = successor.pos;
    out->mUniqueValue = successor.uniqueValue;
    out->mCostToGoal = successor.costToGoal;
    mCosts[mDir] = successor.cost;
    ++mDir;
}

// Collects an expansion into one plain array for callers that do not hold nodes of their own. out
// must have room for as many entries as are returned.
int AStarLocalSearch::expandWhole(const SearchNode& node, AStarSuccessor* out) const {
    SearchNode written[AStar::kMaxDirections];
    SearchNode* slots[AStar::kMaxDirections];
    float costs[AStar::kMaxDirections];
    for (int i = 0; i < AStar::kMaxDirections; ++i) slots[i] = &written[i];
    const int count = newPositionsAndCosts(node, slots, costs);
    for (int d = 0; d < count; ++d)
        out[d] = {written[d].mPos, written[d].mUniqueValue, written[d].mCostToGoal, costs[d]};
    return count;
}

bool AStarLocalSearch::runOwnLoop(AStar& engine, const IAITimer& timer, AStarLoopEnd& end) {
    // Cleared first because takeFlatBits returns early when the map does not suit, and a pointer
    // from a former run must not survive that.
    mFlatBits = nullptr;
    // False means that nothing was run: several levels, or the search box mode, need another way.
    if (mMinLevel != mMaxLevel || mMode < 0 || mMode > 2) return false;
    // The map may have been written since the last call of a search that goes on.
    takeFlatBits();
    mRunLeastStep = leastStepCost(mMinLevel);
    mRunStepBase = stepBase(mMinLevel);
    // Clears the part of a coordinate that lies within a cell. At level 3 the mask is ~7, which
    // turns 21 into 16, and the half cell is 4.
    mRunCellMask = ~((1 << mMinLevel) - 1);
    mRunHalfCell = (1 << mMinLevel) / 2;
    // The raster alone knows nothing of a search box or of zones, so runs that have either do not
    // take this path.
    mFlatRun = mFlatBits != nullptr && !mUseSearchBox && mMode != 1;
    // A cell's side in the raster's pixels and words, where it is a whole number of pixels.
    mRunPixelStep = mFlatRun && mFlatPixelLog <= mMinLevel ? 1 << (mMinLevel - mFlatPixelLog) : 0;
    mRunRowStep = ptrdiff_t(mRunPixelStep) << mFlatRowWordsLog;
    mRunFour = mFlatRun && mRunPixelStep > 0 && mNoDirections >= 4;
    engine.runLoop(*this, timer, end);
    return true;
}

void AStarLocalSearch::takeFlatBits() {
    const CellMap* map = levelMap(mMinLevel);
    if (map == nullptr) return;
    // A map narrower than the grid has no pixel for some valid positions: it is read as it is.
    const int64_t width = int64_t(map->getCellsX()) << map->getCellLog();
    const int64_t height = int64_t(map->getCellsZ()) << map->getCellLog();
    if (width < MapPos::getSizeX() || height < MapPos::getSizeZ()) return;
    mFlatBits = map->getFlatBits();
    mFlatRowWordsLog = map->getFlatRowWordsLog();
    mFlatPixelLog = map->getPixelLog();
}

void AStarLocalSearch::report(int line, const char* expression, const MapPos* where) {
    searchAssert(false, line, expression, where != nullptr ? positionText(*where) : std::string());
}

// ---- Zones -----------------------------------------------------------------------------------

bool AStarLocalSearch::inAnyZone(int x, int z) const {
    for (const Restriction& zone : mRestrictions)
        if (insideZone(x, z, zone)) return true;
    return false;
}

// Walks outwards from the start in square rings of lowest level cells and takes the nearest fit of
// the first ring that has one. start is written only on success.
bool AStarLocalSearch::resolveStartPositionAgainstConstraints(const Zones& restrictions, MapPos& start) const {
    const CellMap* lowest = levelMap(mMinLevel);
    if (lowest == nullptr) return false;
    const int c = 1 << mMinLevel;
    const int sx = mStartPos.getX(), sz = mStartPos.getZ();
    int lo[2] = {cellOrigin(sx, mMinLevel), cellOrigin(sz, mMinLevel)};
    // Both corners are origins of border cells that belong to the ring, unlike in getSearchBox,
    // where hi lies one past the end.
    int hi[2] = {lo[0], lo[1]};
    bool edge[4] = {false, false, false, false};  // low x, high x, low z, high z
    const int size[2] = {MapPos::getSizeX(), MapPos::getSizeZ()};
    // A cell the start sees: free, in no zone, and the straight line to it crosses none.
    auto sees = [&](int x, int z) {
        const float lx = float(x - sx), lz = float(z - sz);
        const float length = std::sqrt(lx * lx + lz * lz);
        if (length <= 0.0f) return true;
        const zarn::Vec2 dir(lx / length, lz / length);
        for (const auto& [centre, r] : restrictions) {
            float tNear = 0.0f, tFar = 0.0f;
            const zarn::Vec2 origin(float(sx) - centre.x, float(sz) - centre.y);
            if (!raySphereIntersection(origin, dir, r, tNear, tFar)) continue;
            // A zone ahead blocks the line if either crossing falls within its length. If the
            // start is inside, the line may leave by the shorter way: with radius 10 and the start
            // 6 right of the centre, going right gives tNear -16 and tFar 4 and is allowed, while
            // going left gives -4 and 16 and is refused once the line is at least 16 long.
            if (((0.0f <= tNear && tNear <= length) || (0.0f <= tFar && tFar <= length)) &&
                (tNear >= 0.0f || -tNear < tFar))
                return false;
        }
        return true;
    };
    bool found = false;
    int best = 0;
    auto consider = [&](int x, int z) {
        if (lowest->getPixel(x, z) != 0 || inAnyZone(x, z) || !sees(x, z)) return;
        const int distance = std::abs(x - sx) + std::abs(z - sz);
        // On a tie the cell found first stays, so the order of the four sides below affects the
        // result.
        if (found && distance >= best) return;
        found = true;
        best = distance;
        start = MapPos(x, 0, z);
    };
    for (int ring = 0; ring < kStartRings && !found && !(edge[0] && edge[1] && edge[2] && edge[3]); ++ring) {
        bool grew[4] = {false, false, false, false};
        // A side that would leave the grid is marked as an edge for good, while the others go on
        // growing. The search ends when all four are edges.
        if (!edge[0]) edge[0] = !(grew[0] = lo[0] - c >= 0);
        if (!edge[1]) edge[1] = !(grew[1] = hi[0] + c < size[0]);
        if (!edge[2]) edge[2] = !(grew[2] = lo[1] - c >= 0);
        if (!edge[3]) edge[3] = !(grew[3] = hi[1] + c < size[1]);
        // All sides move before any is scanned, so that the scans include the new corners. A
        // corner is looked at twice, which the distance test makes harmless.
        if (grew[0]) lo[0] -= c;
        if (grew[1]) hi[0] += c;
        if (grew[2]) lo[1] -= c;
        if (grew[3]) hi[1] += c;
        if (grew[0])
            for (int z = lo[1]; z <= hi[1]; z += c) consider(lo[0], z);
        if (grew[1])
            for (int z = lo[1]; z <= hi[1]; z += c) consider(hi[0], z);
        if (grew[2])
            for (int x = lo[0]; x <= hi[0]; x += c) consider(x, lo[1]);
        if (grew[3])
            for (int x = lo[0]; x <= hi[0]; x += c) consider(x, hi[1]);
    }
    return found;
}

// ---- Class-wide questions --------------------------------------------------------------------

int AStarLocalSearch::getLevel(Vehicle* vehicle, MapPos& pos) { return getLandLevel(vehicle, pos); }

// Goes from the coarsest level to the finest and returns the first where pos is passable, or -1.
// On success pos is moved to the centre of that cell with height 0; on failure it is left as it
// was.
int AStarLocalSearch::getLandLevel(Vehicle* vehicle, MapPos& pos) {
    if (!pos.isValid()) {
        // Off the grid no level map has a pixel to read.
        searchAssert(false, __LINE__, "pos.isValid()", positionText(pos));
        return -1;
    }
    if (vehicle == nullptr) return -1;
    for (int level = vehicle->getMaxSearchLevel(); level >= vehicle->getMinSearchLevel(); --level) {
        if (levelOfMap(vehicle, pos, level) != 0) continue;
        pos = MapPos(cellCentre(pos.getX(), level), 0, cellCentre(pos.getZ(), level));
        return level;
    }
    return -1;
}

// The vehicle must not be null, since its local map supplies the height. An invalid position is
// reported and keeps its old height.
void AStarLocalSearch::setHeightOfExtPos(Vehicle* vehicle, MapPos& pos, bool) {
    if (!pos.isValid()) {
        searchAssert(false, __LINE__, "pos.isValid()", positionText(pos));
        return;
    }
    pos.setY(vehicle->getLocalMap()->readHeightMap(pos.getX(), pos.getZ()));
}

// Grows a rectangle of passable cells around checkPos, once for each choice of first side, and
// keeps the largest. min and max are not written when the position is invalid or blocked.
bool AStarLocalSearch::getSearchBox(Vehicle* vehicle, const MapPos& checkPos, MapPos& min, MapPos& max) {
    if (!checkPos.isValid()) {
        searchAssert(false, __LINE__, "checkPos.isValid()", positionText(checkPos));
        return false;
    }
    // A copy, because getLevel moves the position it is given.
    MapPos p = checkPos;
    const int level = getLevel(vehicle, p);
    if (level == -1) return false;
    const CellMap* map = vehicle->getLocalMap()->getLevelMap(level);
    const int c = 1 << level;
    // Validity comes first, so the edge of the grid acts like a blocked cell and no pixel is read
    // beyond it.
    auto free = [&](int x, int z) { return MapPos(x, 0, z).isValid() && map->getPixel(x, z) == 0; };
    int bestMin[2] = {0, 0}, bestMax[2] = {0, 0};
    long long bestArea = -1;
    for (int first = 0; first < 4; ++first) {
        int lo[2] = {cellOrigin(p.getX(), level), cellOrigin(p.getZ(), level)};
        int hi[2] = {lo[0] + c, lo[1] + c};
        bool blocked[4] = {false, false, false, false};
        int side = first;
        for (int attempt = 0; attempt < kBoxAttempts && !(blocked[0] && blocked[1] && blocked[2] && blocked[3]);
             ++attempt) {
            while (blocked[side]) side = (side + 1) & 3;
            bool open = true;
            if (side == 0 || side == 2) {
                // Sides are numbered 0 for +z, 1 for +x, 2 for -z and 3 for -x. hi is exclusive,
                // so the next strip starts at hi on the upper sides and at lo - c on the lower
                // ones.
                const int z = side == 0 ? hi[1] : lo[1] - c;
                for (int x = lo[0]; x < hi[0] && open; x += c) open = free(x, z);
            } else {
                const int x = side == 1 ? hi[0] : lo[0] - c;
                for (int z = lo[1]; z < hi[1] && open; z += c) open = free(x, z);
            }
            // A blocked side is not tried again: growth on the other sides just lengthens its
            // strip, which would still hold the same obstacle.
            if (!open)
                blocked[side] = true;
            else if (side == 0)
                hi[1] += c;
            else if (side == 1)
                hi[0] += c;
            else if (side == 2)
                lo[1] -= c;
            else
                lo[0] -= c;
            side = (side + 1) & 3;
        }
        const long long area = (long long)(hi[0] - lo[0]) * (hi[1] - lo[1]);
        // Among equal areas the earliest first side wins. The initial -1 makes sure the first
        // rectangle is taken.
        if (area > bestArea) {
            bestArea = area;
            bestMin[0] = lo[0], bestMin[1] = lo[1], bestMax[0] = hi[0], bestMax[1] = hi[1];
        }
    }
    // The result is one cell wider on each side than the free rectangle. With cells of 4, a free
    // span from 8 to 20 gives 4 and 24, so the corners may lie on blocked cells or off the grid.
    min = MapPos(bestMin[0] - c, 0, bestMin[1] - c);
    max = MapPos(bestMax[0] + c, 0, bestMax[1] + c);
    return min.getX() != max.getX() && min.getZ() != max.getZ();
}

}  // namespace vosk::qv::ai
