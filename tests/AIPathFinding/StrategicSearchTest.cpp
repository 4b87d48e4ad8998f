// The strategic search over a strategic map: steps along links, their costs, the box, the goal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AIPathFinding/Main/AStarStrategicSearch.h"
#include "AIPathFinding/Main/StrategicMap.h"
#include "StrategicFixture.h"

namespace {

using vosk::qv::ai::AStar;
using vosk::qv::ai::AStarStrategicSearch;
using vosk::qv::ai::MapPos;
using vosk::qv::ai::SearchNode;

// Cells of 64 steps on a 512 grid; the four cells at the origin are free but for a wall at
// x 30..33 that splits cell (0, 0) into a left area and a right area, the rest is blocked. Cell
// (0, 0)'s two areas meet only through the cell below.
bool splitCell(int x, int z) { return x < 128 && z < 128 && !(z < 64 && x >= 30 && x <= 33); }

class StrategicSearch : public ::testing::Test {
protected:
    StrategicSearch() { mFixture.update(); }

    // The position of the area of the cell holding (x, z) that (x, z) lies in.
    MapPos area(int x, int z) {
        const int a = mFixture.map().getStrategicCellInfoNo(MapPos(x, 0, z));
        return MapPos(x, a, z);
    }
    MapPos home(const MapPos& p) {
        return MapPos(mFixture.map().getPositionX(p, p.getY()), p.getY(), mFixture.map().getPositionZ(p, p.getY()));
    }
    std::vector<MapPos> route(const MapPos& start, const MapPos& goal, float radius, bool* found = nullptr) {
        mKind.init(&mFixture.vehicle(), start, goal, radius, MapPos(0, 0, 0), MapPos(0, 0, 0));
        const bool ok = mEngine.search(&mKind);
        if (found != nullptr) *found = ok;
        std::vector<MapPos> path(64);
        path.resize(ok ? size_t(mEngine.makePath(path.data(), 64, nullptr)) : 0);
        return path;
    }

    korrin_test::StrategicFixture mFixture{9, splitCell};
    AStarStrategicSearch mKind;
    AStar mEngine;
};

TEST_F(StrategicSearch, RoutesAndGoals) {
    const MapPos left = area(5, 5), right = area(60, 5), below = area(10, 100), corner = area(100, 100);
    ASSERT_NE(left.getY(), right.getY());
    EXPECT_EQ(mKind.getType(), 2);

    struct Case {
        const char* name;
        MapPos start, goal;
        float radius;
        bool found;
        std::vector<MapPos> path;
    };
    const Case cases[] = {
        {"one area", MapPos(70, 0, 80), corner, 0.0f, true, {home(corner)}},
        {"radius 0.1", left, corner, 0.1f, true, {}},
        {"radius -0.2", left, corner, -0.2f, false, {}},
        {"through the cell below and back", left, right, 0.0f, true, {home(left), home(below), home(right)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPos start = c.start;
        start.setY(mFixture.map().getStrategicCellInfoNo(start));
        bool found = false;
        const std::vector<MapPos> path = route(start, c.goal, c.radius, &found);
        EXPECT_EQ(found, c.found);
        EXPECT_FALSE(mEngine.isSearchRunning());
        if (c.found) {
            EXPECT_TRUE(path.back().isEqualTo(home(c.goal)));
        }
        if (c.path.empty()) continue;
        ASSERT_EQ(path.size(), c.path.size());
        for (size_t i = 0; i < path.size(); ++i) EXPECT_TRUE(path[i].isEqualTo(c.path[i])) << i << ": " << path[i];
    }
    mKind.init(&mFixture.vehicle(), left, corner, -0.2f, MapPos(0, 0, 0), MapPos(0, 0, 0));
    EXPECT_EQ(mKind.mGoalRadius, -1);  // -0.2 x 5 truncated
    mKind.init(&mFixture.vehicle(), left, corner, 0.39f, MapPos(0, 0, 0), MapPos(0, 0, 0));
    EXPECT_EQ(mKind.mGoalRadius, 1);
    EXPECT_EQ(mKind.mNoDirections, 32);
    EXPECT_EQ(mKind.mMaxIterations, 16892);
    EXPECT_EQ(mFixture.capture().expressions(), "");
}

TEST_F(StrategicSearch, StepsInTheirOrderWithinTheBox) {
    const MapPos left = area(5, 5), right = area(60, 5), below = area(10, 100), corner = area(100, 100);
    mKind.init(&mFixture.vehicle(), below, corner, 0.0f, MapPos(0, 0, 0), MapPos(0, 0, 0));
    const int noStep = mKind.mNoStepCost;

    // The cell below the split one: nothing below or to the left (the lower x border), the
    // corner cell to the right, the two areas above in area order (the right one, seeded later
    // than the left one of equal size, is area 0); slots reused when a direction gives no step.
    ASSERT_EQ(right.getY(), 0);
    std::vector<SearchNode> storage(32);
    std::vector<SearchNode*> slots;
    for (SearchNode& n : storage) slots.push_back(&n);
    float costs[32] = {};
    SearchNode from;
    mKind.getStartNode(from);
    EXPECT_TRUE(from.mPos.isEqualTo(home(below)));
    const int count = mKind.newPositionsAndCosts(from, slots.data(), costs);
    ASSERT_EQ(count, 3);
    const MapPos expected[] = {home(corner), home(right), home(left)};
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(storage[size_t(i)].mPos.isEqualTo(expected[i])) << i << ": " << storage[size_t(i)].mPos;
        EXPECT_EQ(storage[size_t(i)].mUniqueValue, expected[i].getY());
        EXPECT_EQ(costs[i], float(from.mPos.distanceX(expected[i]) + from.mPos.distanceZ(expected[i])));
        EXPECT_EQ(storage[size_t(i)].mCostToGoal, mKind.distanceEstimateToGoal(expected[i]));
    }
    MapPos untouched(1, 2, 3);
    int costToGoal = -5;
    for (int d = 12; d < 16; ++d) EXPECT_EQ(mKind.newPositionAndCost(from.mPos, d, untouched, costToGoal), noStep);
    EXPECT_TRUE(untouched.isEqualTo(MapPos(1, 2, 3)));
    EXPECT_EQ(costToGoal, -5);

    // A box that ends at x 64 refuses the step right, after writing where it led.
    mKind.init(&mFixture.vehicle(), below, corner, 0.0f, MapPos(0, 0, 0), MapPos(64, 0, 512));
    EXPECT_EQ(mKind.newPositionAndCost(from.mPos, 4 + corner.getY(), untouched, costToGoal), noStep);
    EXPECT_TRUE(untouched.isEqualTo(home(corner)));
    EXPECT_EQ(costToGoal, -5);
    EXPECT_EQ(mFixture.capture().expressions(), "");

    // A position naming an area its cell does not use is reported with the vehicle and both ends.
    MapPos unused(5, 3, 5);
    mKind.newPositionAndCost(unused, 0, untouched, costToGoal);
    ASSERT_FALSE(mFixture.capture().get().empty());
    EXPECT_EQ(mFixture.capture().get()[0].expression, "mVehicle->getStrategicMap()->isUsed(oldPos, oldPos.getY())");
    EXPECT_EQ(mFixture.capture().get()[0].message,
              "AStarStrategicSearch::newPositionAndCost for vehicle Vehicle oldPos 5/3/5 newPos " +
                  std::to_string(untouched.getX()) + "/" + std::to_string(untouched.getY()) + "/" +
                  std::to_string(untouched.getZ()));
    EXPECT_EQ(mFixture.capture().get()[0].path, "AIPathFinding/AStarStrategicSearch");
}

}  // namespace
