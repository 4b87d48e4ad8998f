// The search tasks under a scheduler: two A* tasks taking one engine in turn, the reachable area
// of a strategic cell (the nearest untried area first), the strategic route in its three steps,
// and the player map search whose box set-up leaves it nothing to expand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AIPathFinding/Main/AStar.h"
#include "AIPathFinding/Main/AStarLocalSearch.h"
#include "AIPathFinding/Main/AStarStrategicSearch.h"
#include "AIPathFinding/Main/Scheduler.h"
#include "AIPathFinding/Main/SearchTasks.h"
#include "Engine/Io/AssertCapture.h"
#include "LocalSearchFixture.h"
#include "SchedulerClock.h"
#include "SearchFixtures.h"
#include "StrategicFixture.h"

namespace {

using namespace vosk::qv::ai;
using korrin_test::AssertCapture;

size_t timesIn(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The length of the whole search of the kind on a fresh engine.
int wholeLength(AStarType& kind) {
    AStar engine;
    if (!engine.search(&kind)) return -1;
    std::vector<MapPos> path(20000);
    return engine.makePath(path.data(), int(path.size()), nullptr);
}

TEST(SearchTasks, TwoAStarTasksTakeTheEngineInTurn) {
    // Each slice (10 steps of the wall clock) leaves a budget of a few AI clock reads, so a
    // search around the wall needs many slices.
    korrin_test::SteppingClock clock(1e-3);
    korrin_test::SteppingAITimer timer(1e-3);
    AssertCapture capture;
    korrin_test::FlatLocalMap flat(8, 2, 0);
    for (int z = 0; z < 200; ++z) flat.blockAll(100, z);
    AStarLocalSearch kindA, kindB;
    kindA.initNormal(&flat.vehicle(), MapPos(20, 0, 20), MapPos(180, 0, 20), 1.0f, -1.0f);
    kindB.initNormal(&flat.vehicle(), MapPos(30, 0, 60), MapPos(170, 0, 90), 1.0f, -1.0f);
    const int lengthA = wholeLength(kindA), lengthB = wholeLength(kindB);
    ASSERT_GT(lengthA, 20);
    ASSERT_GT(lengthB, 20);

    std::vector<MapPos> pathA(4096), pathB(4096);
    int resultA = -7, resultB = -7;
    TaskAStarLocalSearch a, b;
    a.init(&kindA, pathA.data(), int(pathA.size()), &resultA, nullptr);
    b.init(&kindB, pathB.data(), int(pathB.size()), &resultB, nullptr);
    EXPECT_EQ(a.getPriority(), 2);
    EXPECT_STREQ(a.getName(), "TaskAStarLocalSearch");
    Scheduler scheduler;
    scheduler.scheduleRootTask(&a, 0.0);
    scheduler.scheduleRootTask(&b, 0.0);
    int slices = 0, slicesWithBWaiting = 0;
    while (scheduler.run() && slices < 100000) {
        ++slices;
        if (resultA == -7) {
            // a holds the engine until its search ends; b is stepped and waits.
            EXPECT_EQ(a.getEngineOwner(), &a);
            EXPECT_EQ(a.getPriority(), 1);
            EXPECT_EQ(resultB, -7);
            slicesWithBWaiting += b.getScheduler() != nullptr ? 1 : 0;
        }
    }
    EXPECT_EQ(resultA, lengthA);
    EXPECT_EQ(resultB, lengthB);
    EXPECT_GT(slicesWithBWaiting, 10);
    EXPECT_EQ(a.getEngineOwner(), nullptr);
    EXPECT_EQ(pathA[size_t(lengthA - 1)].getX(), kindA.getGoalPos().getX());

    // Destroying the task that holds the engine lets it go.
    int resultC = -7;
    {
        TaskAStarLocalSearch c;
        c.init(&kindA, pathA.data(), int(pathA.size()), &resultC, nullptr);
        scheduler.scheduleRootTask(&c, 0.0);
        scheduler.run();
        EXPECT_EQ(c.getEngineOwner(), &c);
    }
    TaskAStarLocalSearch d;
    d.init(&kindB, pathB.data(), 0, &resultC, nullptr);  // no room for the path: 0 when found
    scheduler.scheduleRootTask(&d, 0.0);
    while (scheduler.run() && resultC == -7) {
    }
    EXPECT_EQ(resultC, 0);
}

// Cell (0, 0) split by a wall at x 30..33: a right area, and a smaller left one above z 40 (its
// position off the cell's centre row). The two areas meet only through other cells.
bool cellSplitByAWall(int x, int z) {
    return x < 128 && z < 128 && !(z < 64 && ((x >= 30 && x <= 33) || (x < 30 && z < 40)));
}

int areaDistance(int x0, int z0, int x1, int z1) {
    const int a = std::abs(x0 - x1), b = std::abs(z0 - z1);
    return std::max(a, b) + 22 * std::min(a, b);
}

class StrategicTasks : public ::testing::Test {
protected:
    StrategicTasks() : mClock(1e-4) { mFixture.update(); }

    // Runs the task under a fresh scheduler until the slices are done.
    void runToEnd(Task& task) {
        Scheduler scheduler;
        scheduler.scheduleRootTask(&task, 0.0);
        for (int slice = 0; slice < 10000 && scheduler.run(); ++slice) {
        }
    }
    int areaOf(int x, int z) { return mFixture.map().getStrategicCellInfoNo(MapPos(x, 0, z)); }

    korrin_test::SteppingClock mClock;
    korrin_test::StrategicFixture mFixture{9, cellSplitByAWall};
};

TEST_F(StrategicTasks, TheNearestAreaIsTriedFirstAndTheNextWhenItsSearchFails) {
    StrategicMap& map = mFixture.map();
    const MapPos cell(0, 0, 0);
    ASSERT_TRUE(map.isUsed(cell, 0) && map.isUsed(cell, 1));
    const int leftArea = areaOf(5, 50), rightArea = areaOf(60, 5);
    ASSERT_NE(leftArea, rightArea);
    const int leftX = map.getPositionX(cell, leftArea), leftZ = map.getPositionZ(cell, leftArea);
    const int rightX = map.getPositionX(cell, rightArea), rightZ = map.getPositionZ(cell, rightArea);
    // A position of the right area to which the left area's position is the nearer.
    MapPos position(-1, 0, -1);
    for (int z = 0; z < 64 && position.getX() < 0; ++z)
        for (int x = 34; x < 64 && position.getX() < 0; ++x)
            if (areaDistance(x, z, leftX, leftZ) < areaDistance(x, z, rightX, rightZ)) position = MapPos(x, 0, z);
    ASSERT_GE(position.getX(), 0);
    ASSERT_EQ(areaOf(position.getX(), position.getZ()), rightArea);

    mFixture.capture().get();
    int area = -7;
    TaskGetStrategicCellInfoNo task;
    task.init(&mFixture.vehicle(), position, 0.0f, &area);
    EXPECT_EQ(area, -1);
    runToEnd(task);
    EXPECT_EQ(area, rightArea);
    const std::string out = mFixture.capture().output();
    size_t at = 0;
    for (const std::string& line :
         {std::string("TaskGetStrategicCellInfoNo::execute() -1 -1"),
          "TaskStrategicPlayerMapSearch::init: " + std::to_string(position.getX()) + " 0 " +
              std::to_string(position.getZ()),
          std::string("TaskStrategicPlayerMapSearch::init min(0 0), max(64 64), mGoalRadius = 0.000000"),
          "TaskGetStrategicCellInfoNo::execute() " + std::to_string(leftArea) + " -1",
          "TaskGetStrategicCellInfoNo::execute() " + std::to_string(rightArea) + " 0"}) {
        at = out.find("\nFORMAT_DEBUG: " + line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << out.substr(0, 4000);
    }
    int reports = 0;
    for (const korrin_test::Report& r : mFixture.capture().get())
        reports += r.message == "Dont call this for now" && r.path == "Fendral/AIPathFinding/MapPos" ? 1 : 0;
    EXPECT_EQ(reports, 3);  // two areas weighed, then the one left
}

TEST_F(StrategicTasks, AStrategicRouteInItsThreeSteps) {
    // Left to right across the wall: the route goes through the cell beyond z 64.
    const MapPos start(5, 0, 50), goal(60, 0, 5);
    AStarStrategicSearch kind;
    MapPos from = start, to = goal;
    from.setY(areaOf(5, 50));
    to.setY(areaOf(60, 5));
    kind.init(&mFixture.vehicle(), from, to, 0.0f, MapPos(0, 0, 0), MapPos(0, 0, 0));
    const int expected = wholeLength(kind);
    ASSERT_GE(expected, 3);
    // A goal radius above 64 takes area 0 of the goal's cell without looking.
    kind.init(&mFixture.vehicle(), from, MapPos(100, 0, 100), 65.0f, MapPos(0, 0, 0), MapPos(0, 0, 0));
    const int wide = wholeLength(kind);
    ASSERT_GE(wide, 2);

    const struct Case {
        const char* name;
        MapPos start, goal;
        float radius;
        int startArea, goalArea;
        int result;
    } cases[] = {
        {"areas found", start, goal, 0.0f, -1, -1, expected},
        {"areas given", MapPos(1, 0, 1), MapPos(2, 0, 2), 0.0f, from.getY(), to.getY(), expected},
        {"no area at the start", MapPos(31, 0, 5), goal, 0.0f, -1, -1, -1},
        {"no area at the goal", start, MapPos(200, 0, 200), 0.0f, -1, -1, -1},
        {"a wide goal takes area 0", start, MapPos(100, 0, 100), 65.0f, -1, -1, wide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = mFixture.capture().output().size();
        std::vector<MapPos> path(64);
        int result = -7;
        TaskStrategicSearch task;
        task.init(&mFixture.vehicle(), c.start, c.goal, c.radius, path.data(), int(path.size()), &result, c.startArea,
                  c.goalArea);
        runToEnd(task);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(timesIn(mFixture.capture().output().substr(before),
                          "\nFORMAT_DEBUG: TaskStrategicSearch::done() *mPathLenghtResult " + std::to_string(c.result)),
                  1u);
    }
}

TEST_F(StrategicTasks, ThePlayerMapSearchRunsInItsBoxModeWithoutSuccessors) {
    std::vector<MapPos> path(64);
    int result = -7;
    TaskPlayerMapSearch task;
    task.init(&mFixture.vehicle(), MapPos(5, 0, 5), MapPos(20, 0, 40), 1.0f, path.data(), int(path.size()), &result,
              nullptr);
    EXPECT_NE(mFixture.capture().output().find("\nFORMAT_DEBUG: TaskPlayerMapSearch::init 5 0 5, 20 0 40"),
              std::string::npos);
    runToEnd(task);
    EXPECT_EQ(result, -1);
    // The vehicles hold the two tasks, idle.
    EXPECT_STREQ(mFixture.vehicle().getStrategicSearchTask().getName(), "TaskStrategicSearch");
    EXPECT_STREQ(mFixture.vehicle().getPlayerMapSearchTask().getName(), "TaskPlayerMapSearch");
    EXPECT_EQ(mFixture.vehicle().getPlayerMapSearchTask().getScheduler(), nullptr);
}

}  // namespace
