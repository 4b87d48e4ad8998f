// The path-finding service: its three tables declared and refused, the A* pool lent by handle, the
// resumable and retired searches, and the queries on a flat 256-step grid whose cells a test blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AIPathfinding.h"
#include "AIPathFinding/LocalSearchFixture.h"
#include "AIPathFinding/SearchFixtures.h"
#include "AIPathFinding/Main/CellMap.h"
#include "Engine/Core/WrappedArray.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"

namespace {

using namespace vosk::qv::ai;
using korrin_test::AssertCapture;
using vosk::zarn::Pos2;

class Route final : public IPathBuffer {
public:
    void push_back(const MapPos& p) override { points.push_back(p); }
    std::vector<MapPos> points;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A service on a flat 2^bits grid with search map "land" (levels 0 to `maxLevel`) and vehicle
// "tank" on its level 0; every level starts free.
struct Service {
    explicit Service(int bits = 8, unsigned maxLevel = 2) : grid(bits) {
        previousTerrain = vosk::zarn::geom::terrainBase;
        vosk::zarn::geom::terrainBase = &ground;
        paths.addSearchMap("land", false, 0.0f, 45.0f, 2.0f, 0.0f, 0.0f, false, 0, maxLevel);
        paths.addSearchType("tank", 0, 0);
        for (unsigned level = 0; level <= maxLevel; ++level) levelMap(level).unPack(MapPos(0, 0, 0), MapPos(0, 0, 0));
    }
    ~Service() { vosk::zarn::geom::terrainBase = previousTerrain; }

    CellMap& levelMap(unsigned level) { return *paths.getVehicle(0)->getLocalMap()->getLevelMap(int(level)); }
    // Blocks (x, z) at level 0 and its cells above, as generation does.
    void block(int x, int z) {
        for (unsigned level = 0; int(level) <= paths.getVehicleMaxLevel(0); ++level)
            levelMap(level).setPixel(MapPos(x, 0, z), 1);
    }
    void updateStrategic() { paths.getVehicle(0)->getStrategicMap()->update(MapPos(0, 0, 0), MapPos(0, 0, 0)); }

    korrin_test::ScopedPathGrid grid;
    korrin_test::FlatGround ground;
    vosk::zarn::geom::ITerrain* previousTerrain = nullptr;
    korrin_test::SteppingAITimer timer;
    AIPathfinding paths;
};

// ---- Tables --------------------------------------------------------------------------------------

TEST(PathfindingTables, DeclaringSearchMapsTypesAndVehicles) {
    korrin_test::ScopedPathGrid grid(9);  // 512 steps a side, as Tiny
    AssertCapture capture;
    AIPathfinding paths;
    EXPECT_EQ(paths.getMapGenerationPasses(), 0x0Fu);
    EXPECT_TRUE(paths.getLandscapeRendering() && paths.getFloodingRendering() && paths.getObjectsRendering() &&
                paths.getTriRemovalRendering() && !paths.getObjectLocalRendering());

    EXPECT_TRUE(paths.addSearchMap("land", false, 0.0f, 45.0f, 2.0f, 0.0f, 0.0f, false, 0, 2));
    EXPECT_TRUE(contains(capture.output(), "Added searchmap: 0"));
    EXPECT_FLOAT_EQ(paths.getSearchMapMaxSlope(0), 45.0f * 0.017453292f);
    const struct Declared {
        const char* name;
        unsigned map, level;
        bool result;
        int vehicles, types;
        const char* output;
    } declared[] = {
        {"scout", 0xFFFFFFFFu, 0xFFFFFFFFu, false, 1, 0, "Dummy vehicle <scout> created"},
        {"tank", 0, 0, true, 2, 1, ""},
        {"jeep", 0, 0, false, 3, 1, ""},  // shares tank's search type
        {"tank", 0, 0xFFFFFFFFu, false, 3, 1, "Invalid maplevel given4294967295. Max is:2 for land"},
        {"boat", 7, 0, false, 3, 1, "Invalid localmapnumber given7"},
        {"heli", 0, 2, true, 4, 2, ""},  // a second level of one search map
    };
    for (const Declared& d : declared) {
        SCOPED_TRACE(d.name);
        const size_t before = capture.output().size();
        EXPECT_EQ(paths.addSearchType(d.name, d.map, d.level), d.result);
        EXPECT_EQ(paths.getNVehicles(), d.vehicles);
        EXPECT_EQ(paths.getNSearchTypes(), d.types);
        EXPECT_TRUE(contains(capture.output().substr(before), d.output));
    }
    EXPECT_EQ(paths.getVehicleStrategicMapName(2), "tank");
    EXPECT_EQ(paths.getVehicleLocalMapName(2), "land");
    EXPECT_EQ(paths.getVehicleIndex("jeep"), 2);
    EXPECT_EQ(paths.getVehicleIndex("Jeep"), -1);
    EXPECT_EQ(paths.getSmoothing(1), 5u);
    EXPECT_EQ(paths.getSmoothingLevel(3), 2u);
    EXPECT_TRUE(paths.isVehicleUsed(1));
    EXPECT_FALSE(paths.isVehicleUsed(0));

    // Smoothing levels are held to the type's levels; costs are the search type's.
    paths.setSmoothingLevel(1, 9);
    EXPECT_EQ(paths.getSmoothingLevel(1), 2u);
    paths.setLocalLevelCost(2, {7, 6, 5});
    EXPECT_EQ(paths.getVehicle(1)->getLevelCost(0), 7u);

    // A vehicle without maps, an id beyond the table and a map number that names none.
    const size_t before = capture.get().size();
    EXPECT_EQ(paths.getVehicleLocalMapName(0), "");
    EXPECT_FALSE(paths.isVehicleUsed(9));
    paths.setBrush(4, 3.0f);
    EXPECT_EQ(paths.getWaterDepth(4), 0.0f);
    paths.setSearchMapMaxSlope(0, -1.0f);
    EXPECT_EQ(paths.getSearchMapMaxSlope(0), -1.0f);
    std::string reports;
    for (size_t i = before; i < capture.get().size(); ++i)
        reports += capture.get()[i].expression + "|" + capture.get()[i].message + ";";
    EXPECT_EQ(reports,
              "isVehicleUsed(vehicleId)|Vehicle <scout> is not used;mMapInfo|;"
              "vehicleId < mVehicles.size()|Invalid vehicleId 9;");
    EXPECT_TRUE(contains(capture.output(), "Invalid mapNumber"));
    EXPECT_TRUE(contains(capture.output(), "Invalid slope"));

    EXPECT_TRUE(paths.setNSearchMaps(4));
    EXPECT_TRUE(contains(capture.output(), "*** AI DEPRICATED CALL: setNSearchMaps ***"));

    paths.setPotentialObstacleMaxSpeed(4.0f);
    paths.setObjectLocalRendering(true);
    paths.setNAStarResources(2);
    EXPECT_TRUE(paths.reset());
    EXPECT_EQ(paths.getNSearchMaps() + paths.getNSearchTypes() + paths.getNVehicles(), 0);
    EXPECT_EQ(paths.getNAStarResources(), 0u);
    EXPECT_EQ(paths.getPotentialObstacleMaxSpeed(), 1.0f);
    EXPECT_TRUE(paths.getObjectLocalRendering());  // the switches survive
    EXPECT_TRUE(paths.addSearchMap("sea", true, 1.0f, 10.0f, 1.0f, 0.0f, 0.0f, false, 1, 2));
    EXPECT_TRUE(contains(capture.output(), "Added searchmap: 0"));
}

// Maps and types whose levels the searches could not hold are refused and declare nothing.
TEST(PathfindingTables, LevelsBeyondTheGridOrTheEnginesSlotsAreRefused) {
    korrin_test::ScopedPathGrid grid(13);
    AssertCapture capture;
    AIPathfinding paths;
    const struct MapCase {
        unsigned minLevel, maxLevel;
        bool declared;
    } maps[] = {{0, 8, false}, {3, 2, false}, {0, 7, true}, {0, 4294967295u, false}};
    for (const MapCase& m : maps)
        EXPECT_EQ(paths.addSearchMap("m", false, 0.0f, 30.0f, 1.0f, 0.0f, 0.0f, false, m.minLevel, m.maxLevel),
                  m.declared)
            << m.minLevel << ".." << m.maxLevel;
    EXPECT_EQ(paths.getNSearchMaps(), 1);
    EXPECT_FALSE(paths.addSearchType("low", 0, 0));  // 7 levels below the top
    EXPECT_EQ(paths.getNVehicles(), 0);
    EXPECT_TRUE(paths.addSearchType("ok", 0, 1));
    EXPECT_TRUE(contains(capture.output(), "Invalid maplevel given0"));
}

// ---- The A* pool ---------------------------------------------------------------------------------

TEST(PathfindingPool, LendsFirstInFirstOutAndKeepsEnginesLentBeyondASmallerPool) {
    AssertCapture capture;
    AIPathfinding paths;
    int a = -1, b = -1, c = -1;
    EXPECT_TRUE(paths.setNAStarResources(2));
    EXPECT_TRUE(paths.requireAStar(a));
    EXPECT_TRUE(paths.requireAStar(b));
    EXPECT_FALSE(paths.requireAStar(c));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, -1);
    paths.releaseAStar(a);
    paths.releaseAStar(b);
    EXPECT_EQ(a, -1);
    EXPECT_TRUE(paths.requireAStar(a));
    EXPECT_TRUE(paths.requireAStar(b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    paths.releaseAStar(a);
    paths.releaseAStar(b);

    // 3 -> 1 with 1 and 2 lent: both keep their engines; 2 grown back before its release is
    // lent again from the free list, 1 released beyond the pool loses its engine.
    paths.setNAStarResources(3);
    int h[3] = {-1, -1, -1};
    for (int& handle : h) ASSERT_TRUE(paths.requireAStar(handle));
    paths.releaseAStar(h[0]);
    paths.setNAStarResources(1);
    AStar* kept = paths.getAStarResource(2);
    EXPECT_NE(kept, nullptr);
    EXPECT_NE(paths.getAStarResource(1), nullptr);
    paths.releaseAStar(h[1]);
    int again = 1;
    paths.releaseAStar(again);
    paths.setNAStarResources(3);
    EXPECT_EQ(paths.getAStarResource(2), kept);
    paths.releaseAStar(h[2]);
    std::vector<int> lent;
    for (int handle = -1; paths.requireAStar(handle); handle = -1) lent.push_back(handle);
    EXPECT_EQ(lent, (std::vector<int>{0, 1, 2}));

    EXPECT_FALSE(paths.setNAStarResources(100000));
    EXPECT_EQ(paths.getNAStarResources(), 3u);
    int none = -1;
    paths.releaseAStar(none);
    paths.releaseAStar(lent[0]);
    int twice = 0;
    paths.releaseAStar(twice);
    EXPECT_EQ(capture.expressions(),
              "val.first|Invalid handle to non-resource;handle >= 0 && handle < m_resources.size()|Invalid "
              "resource handle-1;val.second|Releasing non-required resource;");
    EXPECT_TRUE(contains(capture.output(), "100000 A* resources refused"));
}

// ---- Searches ------------------------------------------------------------------------------------

TEST(PathfindingSearch, ABudgetOfZeroThenAResumeDeliversTheRoute) {
    Service s;
    AssertCapture capture;
    s.paths.setNAStarResources(1);
    int handle = -1;
    ASSERT_TRUE(s.paths.requireAStar(handle));
    for (int z = 0; z < 200; ++z) s.block(100, z);  // a wall to go round
    MapPos start(20, 0, 20);
    const MapPos goal(180, 0, 20);
    Route route;
    bool timedOut = false;
    EXPECT_TRUE(s.paths.localSearch(handle, 0, start, goal, 1.0f, 0.0, route, timedOut, false, nullptr));
    EXPECT_TRUE(timedOut);
    EXPECT_TRUE(route.points.empty());
    EXPECT_TRUE(s.paths.localSearch(handle, 0, start, goal, 1.0f, 1.0e6, route, timedOut, true, nullptr));
    EXPECT_FALSE(timedOut);
    ASSERT_GE(route.points.size(), 2u);
    EXPECT_LE(std::abs(route.points.front().getX() - 20), 2);  // on the centre of its search cell
    bool passesTheGap = false;
    for (const MapPos& p : route.points) passesTheGap = passesTheGap || p.getZ() >= 200;
    EXPECT_TRUE(passesTheGap);

    // Refused before the engine is touched: a blocked start, a goal off the grid, a vehicle
    // without maps, a handle not lent out.
    s.block(5, 5);
    const struct Refused {
        int handle, vehicle;
        MapPos start, goal;
    } refused[] = {
        {handle, 0, {5, 0, 5}, goal}, {handle, 0, start, {300, 0, 20}}, {handle, 3, start, goal}, {1, 0, start, goal}};
    for (const Refused& r : refused) {
        MapPos from = r.start;
        Route none;
        EXPECT_FALSE(
            s.paths.localSearch(r.handle, r.vehicle, from, r.goal, 1.0f, 1.0e6, none, timedOut, false, nullptr));
        EXPECT_TRUE(none.points.empty());
    }
    EXPECT_FALSE(s.paths.getAStarResource(handle)->isSearchRunning());

    // A zone round the goal refuses the search; round the start moves it out.
    const IAIPathfinding::AvoidCircles aroundGoal{{Pos2(180.0f, 20.0f), 10.0f}};
    MapPos from(20, 0, 20);
    EXPECT_FALSE(s.paths.localSearch(handle, 0, from, goal, 1.0f, 1.0e6, route, timedOut, false, &aroundGoal));
}

TEST(PathfindingSearch, StrategicRoutesAndTheRetiredFormsWithTheirLines) {
    Service s;
    s.updateStrategic();
    AssertCapture capture;
    s.paths.setNAStarResources(1);
    int handle = -1;
    ASSERT_TRUE(s.paths.requireAStar(handle));
    MapPos from, to;
    ASSERT_TRUE(s.paths.getEncodedMapPos(0, MapPos(10, 0, 10), from));
    ASSERT_TRUE(s.paths.getEncodedMapPos(0, MapPos(200, 0, 130), to));
    Route route;
    bool timedOut = true;
    EXPECT_TRUE(s.paths.strategicSearch(handle, 0, from, to, 0.01f, 1.0e6, route, timedOut, false));
    EXPECT_FALSE(timedOut);
    EXPECT_GE(route.points.size(), 5u);  // at least four cell steps between them

    MapPos path[64];
    unsigned short length = 0;
    EXPECT_TRUE(s.paths.strategicSearch(handle, 0, vosk::zarn::Vec3(10, 0, 10), vosk::zarn::Vec3(200, 0, 130), 3, path,
                                        length, 0.01f));
    EXPECT_EQ(length, 3);
    EXPECT_TRUE(s.paths.localSearch(handle, 0, vosk::zarn::Vec3(10, 0, 10), vosk::zarn::Vec3(40, 0, 10), 1.0f, 64, path,
                                    length));
    EXPECT_EQ(path[0].getX(), 10);
    EXPECT_FALSE(s.paths.strategicSearch(handle, 0, MapPos(-4, 0, 10), to, 64, path, length, 0.01f));
    EXPECT_EQ(length, 0);
    vosk::zarn::WrappedArray<MapPos> ring(32);
    bool done = false;
    EXPECT_TRUE(s.paths.localSearch(handle, 0, MapPos(10, 0, 10), MapPos(12, 0, 10), 1.0f, 32, ring, length, done));
    EXPECT_TRUE(done);
    EXPECT_GT(length, 0);
    const std::string out = capture.output();
    size_t at = 0;
    for (const char* line :
         {"StrategicSearch begin1", "StrategicSearch begin2", "StrategicSearch end2: success",
          "StrategicSearch end1: 1", "LocalSearch begin1", "LocalSearch begin2", "LocalSearch end2: succeded",
          "LocalSearch end1: res 1", "StrategicSearch begin2", "StrategicSearch end2: failed"}) {
        at = out.find(line, at);
        ASSERT_NE(at, std::string::npos) << line;
    }
    int retired = 0;
    for (const korrin_test::Report& r : capture.get()) retired += r.message == "Dont use this function" ? 1 : 0;
    EXPECT_EQ(retired, 6);
}

// ---- Positions -----------------------------------------------------------------------------------

TEST(PathfindingPositions, TracesWalkTheSideCellsBeforeTheDiagonalOne) {
    Service s;
    AssertCapture capture;
    s.block(12, 10);  // third cell of the x line from (10, 10)
    s.block(31, 30);  // beside the corner of the diagonal from (30, 30)
    s.block(50, 51);  // the other side cell of the diagonal from (50, 50)
    const struct Case {
        Pos2 from, to;
        bool reached;
        Pos2 last;
    } cases[] = {
        {{10.5f, 10.5f}, {10.9f, 10.2f}, true, {10, 10}},   // the same cell
        {{10.5f, 10.5f}, {20.5f, 10.5f}, false, {11, 10}},  // the third cell blocked: the second
        // Equal lengths: z leads, so at an exact corner (old x, new z) is tested first.
        {{30.5f, 30.5f}, {32.5f, 32.5f}, false, {30, 31}},        // the second side cell blocked
        {{50.5f, 50.5f}, {52.5f, 52.5f}, false, {50, 50}},        // the first side cell blocked
        {{60.5f, 60.5f}, {62.5f, 62.5f}, true, {62, 62}},         // exact corner, both free
        {{5.5f, 40.5f}, {5.5f, 300.5f}, false, {5, 255}},         // off the grid past the last row
        {{12.5f, 10.5f}, {20.5f, 10.5f}, false, {12.5f, 10.5f}},  // from a blocked cell: the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        Pos2 last(-7.0f, -7.0f);
        EXPECT_EQ(s.paths.trace(0, c.from, c.to, &last), c.reached);
        EXPECT_EQ(last.x, c.last.x);
        EXPECT_EQ(last.y, c.last.y);
    }
    // Looking for a free cell: from a free one it is the start; along blocked cells the first free;
    // never reaching one leaves the answer unwritten.
    for (int x = 100; x < 110; ++x) s.block(x, 100);
    Pos2 found(-7.0f, -7.0f);
    EXPECT_TRUE(s.paths.traceValidPoint(0, Pos2(100.5f, 100.5f), Pos2(120.5f, 100.5f), found));
    EXPECT_EQ(found.x, 110.0f);
    found = Pos2(-7.0f, -7.0f);
    EXPECT_FALSE(s.paths.traceValidPoint(0, Pos2(100.5f, 100.5f), Pos2(105.5f, 100.5f), found));
    EXPECT_EQ(found.x, -7.0f);
    EXPECT_TRUE(s.paths.traceValidPoint(0, Pos2(1.5f, 1.5f), Pos2(105.5f, 100.5f), found));
    EXPECT_EQ(found.x, 1.5f);
    EXPECT_TRUE(capture.expressions().empty()) << capture.expressions();

    // A level outside the vehicle's range is reported and answered false.
    EXPECT_FALSE(s.paths.trace(0, Pos2(1.5f, 1.5f), Pos2(3.5f, 1.5f), 3, nullptr));
    EXPECT_FALSE(s.paths.isValidPosition(0, MapPos(1, 0, 1), 5));
    EXPECT_TRUE(contains(capture.expressions(),
                         "level >= getVehicleMinLevel(vehicle) && level <= getVehicleMaxLevel(vehicle)"));
    EXPECT_TRUE(contains(capture.expressions(), "level >= getMinSearchLevel() && level <= getMaxSearchLevel()"));
}

TEST(PathfindingPositions, ValidityLevelsAndBoxes) {
    Service s;
    AssertCapture capture;
    s.levelMap(2).setPixel(MapPos(40, 0, 40), 1);  // level 2 blocked, level 0 free
    const struct Valid {
        MapPos pos;
        unsigned level;
        bool valid;
    } valid[] = {{{40, 0, 40}, 0, true}, {{40, 0, 40}, 2, false}, {{-1, 0, 3}, 0, false}, {{3, 0, 256}, 0, false}};
    for (const Valid& v : valid) EXPECT_EQ(s.paths.isValidPosition(0, v.pos, v.level), v.valid) << v.pos;
    EXPECT_TRUE(s.paths.isValidPosition(0, Pos2(255.9f, 0.2f)));
    EXPECT_FALSE(s.paths.isValidPosition(0, Pos2(256.0f, 0.2f)));

    MapPos at(200, 0, 200);
    EXPECT_EQ(s.paths.getLevel(0, at), 2);
    EXPECT_EQ(at.getX(), 202);  // the centre of its level-2 cell
    MapPos off(-3, 0, 5);
    EXPECT_EQ(s.paths.getLevel(0, off), -1);

    for (int z = 0; z < 256; ++z) s.block(60, z);  // a wall: two boxes
    MapPos boxHigh, boxLow;
    s.paths.getSearchBox(0, MapPos(10, 0, 10), boxHigh, boxLow);
    EXPECT_LT(boxHigh.getX(), 60);
    // Bounds included; the other side of the wall is another box.
    EXPECT_TRUE(s.paths.areInSameBox(0, MapPos(10, 0, 10), MapPos(boxHigh.getX(), 0, boxHigh.getZ())));
    EXPECT_FALSE(s.paths.areInSameBox(0, MapPos(10, 0, 10), MapPos(boxHigh.getX() + 1, 0, 10)));
    EXPECT_FALSE(s.paths.areInSameBox(0, MapPos(10, 0, 10), MapPos(70, 0, 10)));
    Pos2 min, max, centre;
    EXPECT_TRUE(s.paths.getBox(0, Pos2(10.5f, 10.5f), min, max, centre));
    EXPECT_LE(max.x, 60.0f);
    EXPECT_EQ(centre.x, min.x + (max.x - min.x) / 2.0f);
    EXPECT_FALSE(s.paths.getBox(0, Pos2(60.5f, 10.5f), min, max, centre));
    EXPECT_EQ(min.x, 60.5f);
    MapPos high(-7, -7, -7), low(-7, -7, -7);
    s.paths.getSearchBox(0, MapPos(300, 0, 3), high, low);
    EXPECT_EQ(high.getX(), -7);
    s.paths.getSearchBox(0, MapPos(60, 0, 3), high, low);
    EXPECT_EQ(high.getX(), 60);
    EXPECT_EQ(low.getX(), 60);
}

TEST(PathfindingPositions, StrategicPositionsAndTheRingsOfNearPositions) {
    Service s;
    // Free only in the cell at (128, 128): every other cell has no area.
    for (int z = 0; z < 256; ++z)
        for (int x = 0; x < 256; ++x)
            if (x < 128 || x >= 192 || z < 128 || z >= 192) s.block(x, z);
    s.updateStrategic();
    AssertCapture capture;
    MapPos out(-7, -7, -7);
    EXPECT_TRUE(s.paths.getNearStrategicPosition(0, MapPos(130, 3, 140), out));  // valid: itself, level kept
    EXPECT_TRUE(out.isEqualTo(MapPos(130, 3, 140))) << out;
    const vosk::zarn::Random before = vosk::zarn::Rand;
    EXPECT_TRUE(s.paths.getNearStrategicPosition(0, MapPos(-5, 0, 10), out));  // as x 0: two rings out
    EXPECT_EQ(korrin_test::drawsSince(before), 1);
    EXPECT_EQ(out.getY(), 0);
    EXPECT_TRUE(out.getX() >= 128 && out.getX() < 192 && out.getZ() >= 128 && out.getZ() < 192) << out;
    MapPos encoded;
    EXPECT_TRUE(s.paths.getEncodedMapPos(0, MapPos(150, 0, 150), encoded));
    EXPECT_TRUE(s.paths.isInSameStrategicArea(0, encoded, out));
    EXPECT_EQ(s.paths.areaInStrategicRegionCount(0, MapPos(150, 0, 150), nullptr), 1u);
    EXPECT_EQ(s.paths.areaInStrategicRegionCount(0, MapPos(10, 0, 10), nullptr), 0u);
    EXPECT_FALSE(s.paths.getEncodedMapPos(0, MapPos(10, 0, 10), encoded));
    EXPECT_FALSE(s.paths.checkStrategicPositionForAll(MapPos(10, 0, 10)));
    EXPECT_TRUE(s.paths.checkStrategicPositionForAll(MapPos(150, 0, 150)));
    std::vector<MapPos> around;
    EXPECT_TRUE(s.paths.getStrategicPositionsWithInRadius(0, MapPos(150, 0, 150), 0.0f, around));
    EXPECT_TRUE(around.empty());
    EXPECT_FALSE(s.paths.getStrategicPositionsWithInRadius(0, MapPos(150, 0, 999), 10.0f, around));

    // No area anywhere: the rings cover the map and find nothing.
    for (int z = 128; z < 192; ++z)
        for (int x = 128; x < 192; ++x) s.block(x, z);
    s.updateStrategic();
    out = MapPos(-7, -7, -7);
    EXPECT_FALSE(s.paths.getNearStrategicPosition(0, MapPos(10, 0, 10), out));
    EXPECT_EQ(out.getX(), -7);
}

// Until a script declares a vehicle every position inside the world is valid and a search's route
// is straight; once one is declared, a vehicle without maps is reported and answered neutrally.
TEST(PathfindingPositions, AVehicleWithoutMapsIsAnsweredNeutrally) {
    korrin_test::ScopedPathGrid grid(8);
    AssertCapture capture;
    AIPathfinding paths;
    paths.setNAStarResources(1);
    int handle = -1;
    ASSERT_TRUE(paths.requireAStar(handle));
    MapPos from(3, 0, 3);
    Route route;
    bool timedOut = false;
    EXPECT_TRUE(paths.isValidPosition(4, MapPos(3, 0, 3)));
    EXPECT_TRUE(paths.localSearch(handle, 4, from, MapPos(200, 0, 9), 1.0f, 1.0, route, timedOut, false, nullptr));
    EXPECT_EQ(route.points.size(), 2u);
    EXPECT_TRUE(capture.expressions().empty());

    paths.addSearchType("scout", 0xFFFFFFFFu, 0);
    EXPECT_FALSE(paths.isValidPosition(0, MapPos(3, 0, 3)));
    EXPECT_FALSE(paths.localSearch(handle, 0, from, MapPos(200, 0, 9), 1.0f, 1.0, route, timedOut, false, nullptr));
    MapPos near;
    EXPECT_FALSE(paths.getNearStrategicPosition(0, from, near));
    EXPECT_EQ(paths.getLevel(0, from), -1);
    EXPECT_FALSE(paths.trace(0, Pos2(1, 1), Pos2(5, 5), nullptr));
    EXPECT_TRUE(contains(capture.expressions(), "Vehicle <scout> is not used"));
}

}  // namespace

// The brush of a search map's radius, in the brush's text form: the sign is dropped, the side is
// 2n + 1 for the truncated radius n, and the disc is tested with the radius as given.
TEST(PathfindingMapFiles, TheBrushOfARadius) {
    const struct {
        float radius;
        const char* brush;
    } cases[] = {
        {-1.0f, "-*-/***/-*-"},
        {1.0f, "-*-/***/-*-"},
        {1.5f, "***/***/***"},
        {0.5f, "*"},
        {0.0f, "*"},
        {2.0f, "--*--/-***-/*****/-***-/--*--"},
        {3.0e9f, "*"},
    };
    for (const auto& c : cases) {
        std::ostringstream text;
        text << vosk::qv::ai::AIPathfinding::makeBrush(c.radius);
        EXPECT_EQ(text.str(), c.brush) << c.radius;
    }
    // A radius a script may name but no grid needs is held to the largest brush.
    const vosk::qv::ai::Brush held = vosk::qv::ai::AIPathfinding::makeBrush(1.0e9f);
    EXPECT_EQ(held.getWidth(), 2u * vosk::qv::ai::AIPathfinding::kMaxBrushHalfSide + 1u);
    EXPECT_TRUE(held.covers(0, 0));
}
