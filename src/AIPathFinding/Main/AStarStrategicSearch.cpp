/*
 * Expands and tests the states of an A* search over a vehicle's strategic map. init has to run
 * first: it stores the vehicle and the box, and moves both ends onto the representative positions
 * of their areas, which the other methods then measure from. For each expansion,
 * newPositionsAndCosts tries every side and target area through newPositionAndCost, which reads
 * the link bits and writes straight into the caller's node. Without a strategic map, expansions
 * yield nothing and no node is a goal.
 */
#include "AIPathFinding/Main/AStarStrategicSearch.h"

#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/StrategicMap.h"
#include "AIPathFinding/Main/Vehicle.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kStrategicSearchPath = "AIPathFinding/AStarStrategicSearch";
constexpr int kStrategicDirections = 32;
constexpr int kStrategicIterations = 16892;
constexpr int kSides = 4;

// Only reports: the caller goes on after a failed check, so each one needs its own fallback for
// the bad value.
void strategicSearchAssert(bool holds, int line, const char* expression, const std::string& text = std::string()) {
    if (!holds) reportAIAssertion(kStrategicSearchPath, line, expression, text.c_str());
}

std::string slashed(const MapPos& p) {
    std::ostringstream out;
    out << p;
    return out.str();
}

}  // namespace

// Answers null after logging when memory runs out. The copy shares the vehicle pointer, which
// neither object deletes.
AStarType* AStarStrategicSearch::clone() const {
    auto* copy = new (std::nothrow) AStarStrategicSearch(*this);
    if (copy == nullptr) zarn::streamError() << "AI::Allocation failed";
    return copy;
}

void AStarStrategicSearch::init(Vehicle* vehicle, const MapPos& startPos, const MapPos& goalPos, float radius,
                                const MapPos& boxMin, const MapPos& boxMax) {
    mNoDirections = kStrategicDirections;
    mMaxIterations = kStrategicIterations;
    mBoxMin = boxMin;
    mBoxMax = boxMax;
    mVehicle = vehicle;
    strategicSearchAssert(startPos.getY() != -1 && goalPos.getY() != -1, __LINE__,
                          "startPos.getY() != -1 && goalPos.getY() != -1");
    StrategicMap* map = vehicle != nullptr ? vehicle->getStrategicMap() : nullptr;
    if (map == nullptr) {
        strategicSearchAssert(false, __LINE__, "mVehicle->getStrategicMap()");
        mStart = startPos;
        mGoal = goalPos;
    } else {
        strategicSearchAssert(map->getStrategicCellInfoNo(startPos) == startPos.getY(), __LINE__,
                              "mVehicle->getStrategicMap()->getStrategicCellInfoNo(startPos) == startPos.getY()");
        strategicSearchAssert(map->getStrategicCellInfoNo(goalPos) == goalPos.getY(), __LINE__,
                              "mVehicle->getStrategicMap()->getStrategicCellInfoNo(goalPos) == goalPos.getY()");
        const int a = startPos.getY(), b = goalPos.getY();
        // The area number stays in the level component, where every later lookup expects it; only
        // x and z move.
        mStart = MapPos(map->getPositionX(startPos, a), a, map->getPositionZ(startPos, a));
        mGoal = MapPos(map->getPositionX(goalPos, b), b, map->getPositionZ(goalPos, b));
    }
    // The fraction is cut off: a radius of 1.5 gives 7 grid steps.
    mGoalRadius = int(radius * 5.0f);
}

// Never more than the cost of a route, since steps are measured by the same Manhattan distance: 3
// off in x and 4 in z give 7, and no chain of steps can be shorter.
int AStarStrategicSearch::distanceEstimateToGoal(const MapPos& pos) const {
    return std::abs(pos.getX() - mGoal.getX()) + std::abs(pos.getZ() - mGoal.getZ());
}

int AStarStrategicSearch::newPositionAndCost(const MapPos& oldPos, int direction, MapPos& newPos,
                                             int& costToGoal) const {
    const StrategicMap* map = mVehicle != nullptr ? mVehicle->getStrategicMap() : nullptr;
    if (map == nullptr) return mNoStepCost;
    const int a = oldPos.getY(), k = direction & 3, side = direction / kSides;
    if (!map->isUsed(oldPos, a)) {
        const std::string text = std::string("AStarStrategicSearch::newPositionAndCost for vehicle ") +
                                 mVehicle->getName() + " oldPos " + slashed(oldPos) + " newPos " + slashed(newPos);
        strategicSearchAssert(false, __LINE__, "mVehicle->getStrategicMap()->isUsed(oldPos, oldPos.getY())", text);
    }
    constexpr int step = StrategicMap::kCellSize;
    MapPos next = oldPos;
    bool hasStep = false;
    // Links are stored once, in the cell with the smaller coordinate. Sides 0 and 1 therefore read
    // the current cell: from area 1 to area 2 on side 1, the bit is 16 + 4 * 1 + 2 = 22.
    switch (side) {
        case 0:
            hasStep = map->constCellInMap(oldPos).hasLink(4 * a + k);
            next.add(0, 0, step);
            break;
        case 1:
            hasStep = map->constCellInMap(oldPos).hasLink(16 + 4 * a + k);
            next.add(step, 0, 0);
            break;
        default:
            if (side == 2)
                next.sub(0, 0, step);
            else
                next.sub(step, 0, 0);
            // The neighbour's cell is read here, so it must lie on the grid first.
            if (next.isValid()) {
                const StrategicMap::StrategicCell& cell = map->constCellInMap(next);
                // The same link seen from its other end, so the areas swap places: going back from
                // area 2 to area 1 on side 3 reads 16 + 4 * 1 + 2 = 22 again.
                hasStep = cell.isUsed(k) && cell.hasLink((side == 2 ? 0 : 16) + 4 * k + a);
            }
            break;
    }
    if (!hasStep) return mNoStepCost;
    newPos = MapPos(map->getPositionX(next, k), k, map->getPositionZ(next, k));
    const CellMap* lowest = mVehicle->getMinLevelMap();
    if (!newPos.isValid())
        strategicSearchAssert(false, __LINE__, "newPos.isValid()", slashed(newPos));
    else if (lowest != nullptr && lowest->getPixel(newPos) != 0)
        strategicSearchAssert(false, __LINE__, "mVehicle->getMinLevelMap()->getPixel(newPos) == 0", slashed(newPos));
    // Tested on the representative position, after newPos was written: a refused step leaves
    // newPos changed but costToGoal untouched.
    if (!newPos.isInsideXZ(mBoxMin, mBoxMax)) return mNoStepCost;
    costToGoal = distanceEstimateToGoal(newPos);
    return std::abs(newPos.getX() - oldPos.getX()) + std::abs(newPos.getZ() - oldPos.getZ());
}

int AStarStrategicSearch::newPositionsAndCosts(const SearchNode& node, SearchNode** newNodes, float* costs) const {
    int n = 0;
    for (int d = 0; d < 4 * kSides; ++d) {
        SearchNode& slot = *newNodes[n];
        const int cost = newPositionAndCost(node.mPos, d, slot.mPos, slot.mCostToGoal);
        costs[n] = float(cost);
        // A refused direction leaves n alone, so the next one overwrites the same slot and cost.
        // Only the first n entries count afterwards.
        if (costs[n] != float(mNoStepCost)) {
            slot.mUniqueValue = slot.mPos.getY();
            ++n;
        }
    }
    return n;
}

bool AStarStrategicSearch::isGoal(SearchNode& node) const {
    const StrategicMap* map = mVehicle != nullptr ? mVehicle->getStrategicMap() : nullptr;
    if (map == nullptr) return false;
    const int a = node.mPos.getY();
    // Cell and area must both match, so the radius can't let a nearby position in another area
    // pass as the goal.
    const bool sameCell = (node.mPos.getX() >> StrategicMap::kCellLog) == (mGoal.getX() >> StrategicMap::kCellLog) &&
                          (node.mPos.getZ() >> StrategicMap::kCellLog) == (mGoal.getZ() >> StrategicMap::kCellLog);
    // The strategic map reports an area number outside 0 to 3.
    return sameCell && map->isUsed(node.mPos, a) && a == mGoal.getY() &&
           distanceEstimateToGoal(node.mPos) <= mGoalRadius;
}

}  // namespace vosk::qv::ai
