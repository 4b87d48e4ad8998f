// The search tasks over the sample's own maps: on the tiny level's Soldier map, a strategic search
// task run by a scheduler once a frame finds the areas of its ends and returns the length of the
// route that the path-finding service's resumable strategic search finds between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AI/Module/AIPathfinding.h"
#include "AIPathFinding/Main/Scheduler.h"
#include "AIPathFinding/Main/SearchTasks.h"
#include "AIPathFinding/Main/StrategicMap.h"
#include "AIPathFinding/Main/Vehicle.h"
#include "AIPathFinding/PathGrid.h"
#include "AIPathFinding/PathMapFolder.h"
#include "AIPathFinding/SchedulerClock.h"
#include "AIPathFinding/SearchFixtures.h"
#include "Engine/Io/AssertCapture.h"
#include "support/TestPaths.h"

namespace {

using namespace vosk::qv::ai;

class RoutePoints final : public IPathBuffer {
public:
    void push_back(const MapPos& p) override { points.push_back(p); }
    std::vector<MapPos> points;
};

TEST(PathfindingTasks, AStrategicSearchTaskMatchesTheServiceOnTheSoldierMap) {
    korrin_test::ScopedPathGrid grid(9);  // the tiny level's 512 metres
    korrin_test::PathMapFolder folder;
    const std::filesystem::path shipped =
        std::filesystem::path(korrin_test::sourceDir()) / "sample/korrin/levels/Tiny/Pathfinding";
    for (const char* file :
         {"InfantryLevel0Map.raw", "InfantryLevel1Map.raw", "InfantryLevel2Map.raw", "Soldier.raw", "SoldierInfo.raw"})
        std::filesystem::copy_file(shipped / file, std::filesystem::path(folder.kFolder) / file);
    korrin_test::SteppingAITimer timer(1e-4);
    korrin_test::SteppingClock clock(1e-4);
    korrin_test::AssertCapture capture;
    AIPathfinding paths;
    // As the level's co-op script declares them.
    ASSERT_TRUE(paths.addSearchMap("Infantry", false, 1.0f, 40.0f, 0.5f, 0.4f, 1.5f, true, 0, 2));
    ASSERT_TRUE(paths.addSearchType("Soldier", 0, 0));
    ASSERT_TRUE(paths.loadMaps());
    paths.setNAStarResources(1);
    int handle = -1;
    ASSERT_TRUE(paths.requireAStar(handle));
    Vehicle* vehicle = paths.getVehicle(0);
    StrategicMap& map = *vehicle->getStrategicMap();

    // From the area of the first spawn point to the area whose route from there is the longest.
    MapPos from(244, 0, 236);
    from.setY(map.getStrategicCellInfoNo(from));
    ASSERT_GE(from.getY(), 0);
    MapPos to;
    size_t longest = 0;
    std::vector<MapPos> serviceRoute;
    for (int z = 0; z < 512; z += StrategicMap::kCellSize)
        for (int x = 0; x < 512; x += StrategicMap::kCellSize)
            for (int area = 0; area < StrategicMap::kMaxAreas; ++area) {
                const MapPos cell(x, 0, z);
                if (!map.isUsed(cell, area)) continue;
                const MapPos goal(map.getPositionX(cell, area), area, map.getPositionZ(cell, area));
                RoutePoints route;
                bool timedOut = false;
                if (paths.strategicSearch(handle, 0, from, goal, 0.0f, 1.0e6, route, timedOut, false) &&
                    route.points.size() > longest) {
                    longest = route.points.size();
                    to = goal;
                    serviceRoute = route.points;
                }
            }
    ASSERT_GE(longest, 4u);

    std::vector<MapPos> path(256);
    int length = -7;
    TaskStrategicSearch& task = vehicle->getStrategicSearchTask();
    task.init(vehicle, MapPos(from.getX(), 0, from.getZ()), MapPos(to.getX(), 0, to.getZ()), 0.0f, path.data(),
              int(path.size()), &length, -1, -1);
    Scheduler scheduler;
    scheduler.scheduleRootTask(&task, 0.0);
    int frames = 0;
    while (scheduler.run() && frames < 3000) {
        clock.pass(1.0 / 30.0);
        ++frames;
    }
    EXPECT_GT(frames, 1);  // the searches took more than one slice
    EXPECT_EQ(task.getStartArea(), from.getY());
    EXPECT_EQ(task.getGoalArea(), to.getY());
    EXPECT_EQ(length, int(longest));
    // Routes of equal cost may differ where the engines' coin falls otherwise; their ends do not.
    ASSERT_EQ(serviceRoute.size(), longest);
    for (size_t i : {size_t(0), longest - 1}) {
        EXPECT_EQ(path[i].getX(), serviceRoute[i].getX()) << i;
        EXPECT_EQ(path[i].getZ(), serviceRoute[i].getZ()) << i;
    }
    paths.releaseAStar(handle);
}

}  // namespace
