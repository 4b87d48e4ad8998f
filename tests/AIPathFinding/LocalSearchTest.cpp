// Vehicles and the local search over a flat local map of levels 0 to 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "AIPathFinding/Main/AStarLocalSearch.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "LocalSearchFixture.h"
#include "SearchFixtures.h"
#include "TestTerrain.h"

namespace {

using vosk::qv::ai::AStar;
using vosk::qv::ai::AStarLocalSearch;
using vosk::qv::ai::MapPos;
using vosk::qv::ai::SearchNode;
using vosk::qv::ai::Vehicle;

TEST(SearchVehicle, LevelCostsAndTheirSetting) {
    korrin_test::AssertCapture capture;
    korrin_test::FlatLocalMap flat(9, 3, 0);
    Vehicle& vehicle = flat.vehicle();
    auto costs = [&] {
        std::vector<unsigned> all;
        for (unsigned level = 0; level < 4; ++level) all.push_back(vehicle.getLevelCost(level));
        return all;
    };
    EXPECT_EQ(costs(), (std::vector<unsigned>{3, 2, 1, 0}));
    vehicle.setLocalLevelCost({7, 8});
    EXPECT_EQ(costs(), (std::vector<unsigned>{7, 8, 1, 0}));
    vehicle.setLocalLevelCost({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(costs(), (std::vector<unsigned>{1, 2, 3, 4}));
    EXPECT_EQ(capture.expressions(), "");
    EXPECT_EQ(vehicle.getLevelCost(4), 0u);
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "index < m_localLevelCost.size()");
    EXPECT_EQ(capture.get()[0].path, "AIPathFinding/Vehicle");
    float a = 1, b = 1, c = 1;
    EXPECT_TRUE(vehicle.getParameters(a, b, c));
    EXPECT_EQ(a + b + c, 0.0f);
    EXPECT_EQ(vehicle.getMaxSearchLevel(), 3);
    EXPECT_EQ(vehicle.getMinLevelMap(), flat.map().getLevelMap(0));
}

// The successors of one node, set up as a search of the kind would: goal node first, then start.
struct Expansion {
    std::vector<SearchNode> storage = std::vector<SearchNode>(256);
    std::vector<SearchNode*> slots;
    float costs[256] = {};
    int count = 0;

    Expansion(AStarLocalSearch& kind, const SearchNode& node) {
        for (SearchNode& n : storage) slots.push_back(&n);
        SearchNode goal, start;
        kind.getGoalNode(goal);
        kind.getStartNode(start);
        count = kind.newPositionsAndCosts(node, slots.data(), costs);
    }
};

SearchNode nodeAt(int x, int z, int level) {
    SearchNode node;
    node.mPos = MapPos(x, std::bit_cast<int32_t>(10.0f), z);  // the flat ground's height
    node.mUniqueValue = level;
    return node;
}

TEST(LocalSearch, SuccessorsAcrossLevels) {
    {
        // Equal lowest and highest level: four directions, same-level neighbours only.
        korrin_test::FlatLocalMap flat(9, 3, 3);
        AStarLocalSearch kind;
        kind.initNormal(&flat.vehicle(), {20, 0, 20}, {52, 0, 52}, 0.0f, -1.0f);
        EXPECT_EQ(kind.mNoDirections, 4);
        EXPECT_EQ(kind.mMaxIterations, 16382);
        Expansion e(kind, nodeAt(20, 20, 3));
        ASSERT_EQ(e.count, 4);
        const int expected[4][2] = {{20, 28}, {28, 20}, {20, 12}, {12, 20}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(e.slots[size_t(i)]->mPos.getX(), expected[i][0]) << i;
            EXPECT_EQ(e.slots[size_t(i)]->mPos.getZ(), expected[i][1]) << i;
            EXPECT_EQ(e.slots[size_t(i)]->mUniqueValue, 3);
            EXPECT_EQ(e.costs[i], 16.0f * 8) << "level cost 0 plus 8 steps, flat ground";
        }
    }
    korrin_test::FlatLocalMap flat(9, 3, 0);
    // The level-3 cell east of (16..23, 16..23) is blocked at levels 3 to 1, free at level 0.
    for (int level = 1; level <= 3; ++level)
        for (int z = 16; z < 24; ++z) flat.block(level, 24, z);
    AStarLocalSearch kind;
    kind.initNormal(&flat.vehicle(), {20, 0, 20}, {60, 0, 20}, 0.0f, -1.0f);
    EXPECT_EQ(kind.mNoDirections, 32);
    Expansion e(kind, nodeAt(20, 20, 3));
    std::vector<int> east;
    for (int i = 0; i < e.count; ++i) {
        const SearchNode& s = *e.slots[size_t(i)];
        if (s.mPos.getX() != 24) continue;
        EXPECT_EQ(s.mUniqueValue, 0);
        EXPECT_EQ(e.costs[i], 16.0f * (3 + 1));
        EXPECT_EQ(s.mCostToGoal, 16 * (36 + std::abs(20 - s.mPos.getZ())));
        east.push_back(s.mPos.getZ());
    }
    EXPECT_EQ(east, (std::vector<int>{16, 17, 18, 19, 20, 21, 22, 23})) << "the finer cells in border order";
    EXPECT_EQ(e.count, 11) << "north, south and west stay level 3";

    // A level-0 node on the border of a free level-2 cell steps straight into the coarser cell.
    Expansion up(kind, nodeAt(35, 33, 0));
    bool coarse = false;
    for (int i = 0; i < up.count; ++i)
        if (up.slots[size_t(i)]->mUniqueValue == 3 && up.slots[size_t(i)]->mPos.getX() == 44) coarse = true;
    EXPECT_FALSE(coarse) << "(35, 33) does not touch its level-3 cell's east border";
    Expansion border(kind, nodeAt(39, 33, 0));
    ASSERT_GE(border.count, 2);
    EXPECT_EQ(border.slots[1]->mUniqueValue, 3) << "east of (39, 33): the level-3 cell centred on (44, 36)";
    EXPECT_EQ(border.slots[1]->mPos.getX(), 44);
    EXPECT_EQ(border.slots[1]->mPos.getZ(), 36);
}

TEST(LocalSearch, GoalTests) {
    korrin_test::FlatLocalMap flat(9, 3, 0);
    flat.blockAll(40, 40);  // the goal's level-3 and level-1.. cells are not free: its level is 0
    flat.block(0, 40, 40, 0);
    struct Case {
        float radius;
        SearchNode node;
        bool goal;
    };
    const Case cases[] = {
        {0.0f, nodeAt(40, 40, 0), true},
        {0.0f, nodeAt(41, 40, 0), false},
        {3.0f, nodeAt(43, 41, 0), true},
        {3.0f, nodeAt(43, 43, 0), false},
        {3.0f, nodeAt(37, 39, 0), true},
        // A coarser node whose cell origin is the goal's cell is the goal, one beside it is not.
        {0.0f, nodeAt(42, 42, 2), true},
        {0.0f, nodeAt(46, 42, 2), false},
    };
    for (const Case& c : cases) {
        AStarLocalSearch kind;
        kind.initNormal(&flat.vehicle(), {8, 0, 8}, {40, 0, 40}, c.radius, 1.0f);
        SearchNode goal;
        kind.getGoalNode(goal);
        EXPECT_EQ(goal.mUniqueValue, 0);
        SearchNode node = c.node;
        EXPECT_EQ(kind.isGoal(node), c.goal) << c.radius << " " << c.node.mPos.getX() << " " << c.node.mPos.getZ();
    }
    // A goal on a free level-2 cell: any level-2 node of that cell is the goal, whatever the radius,
    // and takes the exact goal position.
    AStarLocalSearch kind;
    kind.initNormal(&flat.vehicle(), {8, 0, 8}, {13, 0, 9}, 0.0f, 1.0f);
    flat.block(3, 13, 9);
    SearchNode goal;
    kind.getGoalNode(goal);
    EXPECT_EQ(goal.mUniqueValue, 2);
    EXPECT_EQ(goal.mPos.getX(), 14) << "snapped to the cell centre";
    SearchNode node = nodeAt(14, 10, 2);
    EXPECT_TRUE(kind.isGoal(node));
    EXPECT_EQ(node.mPos.getX(), 13);
    EXPECT_EQ(node.mPos.getZ(), 9);
}

// Breadth-first steps between two cells over one level's cells, -1 when unreachable.
int bfsSteps(const vosk::qv::ai::CellMap& map, int level, int side, MapPos a, MapPos b) {
    const int cells = side >> level;
    auto index = [&](int x, int z) { return size_t((z >> level) * cells + (x >> level)); };
    std::vector<int> dist(size_t(cells * cells), -1);
    std::deque<std::pair<int, int>> queue{{a.getX() >> level, a.getZ() >> level}};
    dist[index(a.getX(), a.getZ())] = 0;
    while (!queue.empty()) {
        auto [x, z] = queue.front();
        queue.pop_front();
        for (auto [dx, dz] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
            const int nx = x + dx, nz = z + dz;
            if (nx < 0 || nz < 0 || nx >= cells || nz >= cells || map.getPixel(nx << level, nz << level) != 0) continue;
            if (dist[size_t(nz * cells + nx)] >= 0) continue;
            dist[size_t(nz * cells + nx)] = dist[size_t(z * cells + x)] + 1;
            queue.emplace_back(nx, nz);
        }
    }
    return dist[index(b.getX(), b.getZ())];
}

TEST(LocalSearch, OneLevelPathsAreShortestAndLevelsFindTheGoal) {
    korrin_test::SteppingAITimer timer;
    korrin_test::AssertCapture capture;
    const int side = 512;
    korrin_test::FlatLocalMap flat(9, 1, 0);
    vosk::zarn::Random maze(99);
    // A fifth of the level-1 cells blocked, and their level-0 pixels with them.
    for (int z = 0; z < side; z += 2)
        for (int x = 0; x < side; x += 2)
            if (maze.getUniform() < 0.2f) {
                flat.block(1, x, z);
                for (int i = 0; i < 4; ++i) flat.block(0, x + (i & 1), z + (i >> 1));
            }
    Vehicle topOnly(&flat.map(), 0, 1, nullptr);
    const vosk::qv::ai::CellMap& top = *flat.map().getLevelMap(1);
    int found = 0;
    AStar engine;
    for (int round = 0; round < 40; ++round) {
        const int ax = 100 + int(maze.getUniform() * 80), az = 100 + int(maze.getUniform() * 80);
        const int bx = 100 + int(maze.getUniform() * 80), bz = 100 + int(maze.getUniform() * 80);
        MapPos a(ax | 1, 0, az | 1), b(bx | 1, 0, bz | 1);
        if (top.getPixel(ax, az) != 0 || top.getPixel(bx, bz) != 0) continue;
        const int steps = bfsSteps(top, 1, side, a, b);
        AStarLocalSearch one;
        one.initNormal(&topOnly, a, b, 0.0f, -1.0f);
        EXPECT_EQ(one.mNoDirections, 4);
        const bool ok = engine.search(&one);
        EXPECT_EQ(ok, steps >= 0) << round;
        if (ok) {
            MapPos path[4096];
            EXPECT_EQ(engine.makePath(path, 4096, nullptr), steps + 1) << round;
            ++found;
        }
        // Over both levels the route exists just as often and ends on the exact goal.
        AStarLocalSearch both;
        both.initNormal(&flat.vehicle(), a, b, 0.0f, -1.0f);
        EXPECT_EQ(engine.search(&both), steps >= 0) << round;
        if (steps >= 0) {
            MapPos path[4096];
            const int n = engine.makePath(path, 4096, nullptr);
            ASSERT_GT(n, 0);
            EXPECT_TRUE(path[n - 1].isEqualTo(b)) << round;
        }
        engine.restore();
    }
    EXPECT_GT(found, 10);
    EXPECT_EQ(capture.expressions(), "");
}

TEST(LocalSearch, ZonesMoveTheStartAndRefuseTheGoal) {
    korrin_test::AssertCapture capture;
    korrin_test::FlatLocalMap flat(9, 3, 0);
    AStarLocalSearch kind;
    // A goal inside a zone shrunk by the radius is refused.
    MapPos start(10, 0, 10);
    EXPECT_FALSE(kind.initRestrictedNormal(&flat.vehicle(), start, {40, 0, 40}, {{{40.0f, 40.0f}, 6.0f}}, 2.0f, 1.0f));
    // The start at (20, 20), 2 east of a zone's centre (18, 20) of radius 4: the nearest free cell
    // outside it that the start sees leads away from the centre, east.
    flat.blockAll(24, 20);
    start = MapPos(20, 0, 20);
    EXPECT_TRUE(kind.initRestrictedNormal(&flat.vehicle(), start, {50, 0, 50}, {{{18.0f, 20.0f}, 4.0f}}, 0.0f, 1.0f));
    EXPECT_EQ(start.getX(), 22);
    EXPECT_EQ(start.getZ(), 20);
    EXPECT_EQ(kind.getStartPos().getX(), 22);
    // Zone tests are strict: (22, 20) is 4 from the centre, on the border, so outside.
    korrin_test::SteppingAITimer timer;
    AStar engine;
    ASSERT_TRUE(engine.search(&kind));
    MapPos path[256];
    const int n = engine.makePath(path, 256, nullptr);
    // The start node is the centre of the moved start's cell; every step after it keeps out.
    for (int i = 1; i < n; ++i) {
        const int dx = std::abs(path[i].getX() - 18), dz = std::abs(path[i].getZ() - 20);
        EXPECT_FALSE(dx < 4 && dz < 4 && dx + dz < 5) << i;
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST(LocalSearch, SearchBoxAndOffGridQuestions) {
    korrin_test::AssertCapture capture;
    korrin_test::FlatLocalMap flat(9, 3, 0);
    // A corridor: rows 20 and 27 blocked at every level from x 0 to 63.
    for (int x = 0; x < 64; ++x) {
        flat.blockAll(x, 19);
        flat.blockAll(x, 28);
    }
    for (int level = 1; level <= 3; ++level)
        for (int x = 0; x < 64; ++x)
            for (int z = 16; z < 32; ++z) flat.block(level, x, z);
    AStarLocalSearch kind;
    const MapPos origin(30, 0, 23);
    kind.initSearchBox(&flat.vehicle(), origin);
    MapPos min, max;
    kind.getSearchBox(min, max);
    EXPECT_EQ(kind.mNoDirections, 8);
    EXPECT_EQ(kind.mMaxIterations, 8192);
    EXPECT_EQ(min.getZ(), 19);
    EXPECT_EQ(max.getZ(), 29);
    EXPECT_GT(max.getX() - min.getX(), 20);
    // The same origin again computes nothing: a wall put up since does not change the box.
    for (int z = 20; z < 28; ++z) flat.blockAll(32, z);
    kind.initSearchBox(&flat.vehicle(), origin);
    MapPos min2, max2;
    kind.getSearchBox(min2, max2);
    EXPECT_TRUE(min2.isEqualTo(min) && max2.isEqualTo(max));
    kind.initSearchBox(&flat.vehicle(), MapPos(30, 0, 22));
    kind.getSearchBox(min2, max2);
    EXPECT_LE(max2.getX(), 33) << "a new origin sees the wall";
    EXPECT_EQ(capture.expressions(), "");

    MapPos off(-5, 0, 70);
    EXPECT_EQ(AStarLocalSearch::getLandLevel(&flat.vehicle(), off), -1);
    EXPECT_FALSE(AStarLocalSearch::getSearchBox(&flat.vehicle(), off, min, max));
    EXPECT_EQ(capture.expressions(), "pos.isValid()|-5 0 70;checkPos.isValid()|-5 0 70;");
    MapPos open(50, 0, 50);
    EXPECT_EQ(AStarLocalSearch::getLandLevel(&flat.vehicle(), open), 3);
    EXPECT_EQ(open.getX(), 52);
    EXPECT_EQ(open.getZ(), 52);
}

TEST(LocalSearch, TooManyDirectionsFailAtOnce) {
    korrin_test::AssertCapture capture;
    korrin_test::SteppingAITimer timer;
    korrin_test::ScopedPathGrid grid(12);
    korrin_test::FlatGround ground;
    vosk::qv::ai::LocalMap map("Wide", &ground, false, 1.0f, 30.0f, 0, 7, 12, 12);
    Vehicle vehicle(&map, 0, 0, nullptr);
    AStarLocalSearch kind;
    kind.initNormal(&vehicle, {10, 0, 10}, {200, 0, 200}, 0.0f, -1.0f);
    EXPECT_EQ(kind.mNoDirections, 512);
    AStar engine;
    EXPECT_FALSE(engine.search(&kind));
    EXPECT_NE(capture.expressions().find("mNoDirections <= 256"), std::string::npos);
}

// A kind allowed fewer directions than a node of its one level has free cells steps only into
// the first of them (north, then east) and reports each cell beyond: on free ground it reaches a
// goal to the north-east by unit steps north and east only, and never one to the south-west.
TEST(LocalSearch, FewerDirectionsThanFreeCellsKeepTheFirst) {
    korrin_test::SteppingAITimer timer;
    korrin_test::AssertCapture capture;
    korrin_test::FlatLocalMap flat(7, 1, 1);
    const MapPos start(41, 0, 41);
    struct Case {
        MapPos goal;
        bool reached;
    };
    for (const Case& c : {Case{MapPos(61, 0, 71), true}, Case{MapPos(21, 0, 31), false}}) {
        AStarLocalSearch kind;
        kind.initNormal(&flat.vehicle(), start, c.goal, 0.0f, -1.0f);
        kind.mNoDirections = 2;
        AStar engine;
        ASSERT_EQ(engine.search(&kind), c.reached) << c.goal.getX();
        if (c.reached) {
            MapPos path[256];
            const int n = engine.makePath(path, 256, nullptr);
            ASSERT_EQ(n, (61 - 41) / 2 + (71 - 41) / 2 + 1);
            EXPECT_EQ(path[0].getX() * 1000 + path[0].getZ(), 41041);
            EXPECT_EQ(path[n - 1].getX() * 1000 + path[n - 1].getZ(), 61071);
            for (int i = 1; i < n; ++i) {
                const int dx = path[i].getX() - path[i - 1].getX(), dz = path[i].getZ() - path[i - 1].getZ();
                EXPECT_TRUE((dx == 0 && dz == 2) || (dx == 2 && dz == 0)) << i << ": " << dx << " " << dz;
            }
        }
        EXPECT_NE(capture.expressions().find("mDir < mNoDirections + 1"), std::string::npos) << c.goal.getX();
    }
}

// What a search answers on fixed seeds, folded into one number per case: whether each search
// found its goal, every path position (x, z, level), the path's cost, the nodes it used, the
// shared generator's state afterwards (its coin draws) and the clock reads. The numbers were
// taken from the engine as first written; whatever is done inside the engine to make it faster
// leaves them as they are. Over the hill the steps cost more than their least (a climb), and
// those searches run in slices of a few expansions, each resumed where the last one stopped.
TEST(LocalSearch, FixedSeedsKeepTheirRoutesCostsAndDraws) {
    korrin_test::SteppingAITimer timer;
    korrin_test::AssertCapture capture;
    const int side = 512;
    korrin_test::FlatLocalMap flat(9, 2, 0);
    vosk::zarn::Random blocks(4242);
    // Squares of one level-2 cell, and single pixels in the western quarter.
    for (int z = 0; z < side; z += 4)
        for (int x = 0; x < side; x += 4)
            if (blocks.getUniform() < 0.15f)
                for (int i = 0; i < 16; ++i) flat.blockAll(x + (i & 3), z + (i >> 2));
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side / 4; ++x)
            if (blocks.getUniform() < 0.03f) flat.blockAll(x, z);
    // Equal lowest and highest level, and all three levels.
    Vehicle topOnly(&flat.map(), 0, 2, nullptr), levels(&flat.map(), 0, 0, nullptr);
    korrin_test::PathTestTerrain hill{float(side)};
    vosk::zarn::geom::ITerrain* const flatGround = vosk::zarn::geom::terrainBase;
    struct Case {
        const char* name;
        Vehicle* vehicle;
        vosk::zarn::geom::ITerrain* terrain;
        double slice;  // the budget of one call, 0 for the whole search in one
        int found;
        uint64_t fingerprint;
        int32_t randState;
        int reads;
    };
    const Case cases[] = {
        {"levels 2 to 2", &topOnly, flatGround, 0.0, 27, 8729360349142021463u, 590194710, 90886},
        {"levels 0 to 2", &levels, flatGround, 0.0, 43, 785779230777066498u, 1949685610, 63717},
        {"levels 2 to 2 over the hill", &topOnly, &hill, 37e-6, 27, 2078792838379550556u, 1195132265, 93176},
        {"levels 0 to 2 over the hill", &levels, &hill, 37e-6, 43, 17324216479025036381u, 579534898, 68514},
    };
    AStar engine;
    for (const Case& c : cases) {
        vosk::zarn::geom::terrainBase = c.terrain;
        const int readsBefore = timer.reads();
        vosk::zarn::Rand.setSeed(2024);
        vosk::zarn::Random ends(31);
        uint64_t h = 1469598103934665603ull;
        int found = 0;
        auto mix = [&h](int64_t v) {
            h ^= uint64_t(v);
            h *= 1099511628211ull;
        };
        for (int round = 0; round < 60; ++round) {
            int at[4];  // drawn in this order whatever the compiler's order of arguments
            for (int& v : at) v = int(ends.getUniform() * (side - 1));
            MapPos a(at[0], 0, at[1]), b(at[2], 0, at[3]);
            if (c.vehicle->getMinLevelMap()->getPixel(a.getX(), a.getZ()) != 0 ||
                c.vehicle->getMinLevelMap()->getPixel(b.getX(), b.getZ()) != 0)
                continue;
            AStarLocalSearch kind;
            kind.initNormal(c.vehicle, a, b, round % 3 == 0 ? 2.5f : 0.0f, -1.0f);
            bool timedOut = false;
            bool reached = c.slice > 0.0 ? engine.performSearch(&kind, false, timedOut, c.slice) : engine.search(&kind);
            while (timedOut) reached = engine.performSearch(nullptr, true, timedOut, c.slice);
            mix(reached ? 1 : 0);
            mix(engine.getNodeCount());
            if (!reached) continue;
            ++found;
            mix(engine.getLastNode()->mCostFromStart);
            MapPos path[4096];
            int levelsOf[4096];
            const int n = engine.makePath(path, 4096, levelsOf);
            for (int i = 0; i < n; ++i) {
                mix(path[i].getX());
                mix(path[i].getZ());
                mix(levelsOf[i]);
            }
            engine.restore();
        }
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(h, c.fingerprint) << c.name;
        EXPECT_EQ(vosk::zarn::Rand.getState(), c.randState) << c.name;
        EXPECT_EQ(timer.reads() - readsBefore, c.reads) << c.name;
    }
    vosk::zarn::geom::terrainBase = flatGround;
    EXPECT_EQ(capture.expressions(), "");
}

// With one search level the engine finds states by their cell; withdrawing that promise sends
// them to the hash table. Both must answer alike on one engine whatever grid came before: grids
// of 64, 512 and 1024 cells a side (the table's largest), and one of 2048 that is too large for it.
TEST(LocalSearch, TheCellTableAnswersAsTheHashTable) {
    korrin_test::SteppingAITimer timer;
    korrin_test::AssertCapture capture;
    AStar engine;
    struct Answer {
        bool reached = false;
        int nodes = 0;
        std::vector<int> path;
        int32_t randState = 0;
    };
    auto run = [&engine](AStarLocalSearch& kind) {
        Answer a;
        vosk::zarn::Rand.setSeed(77);
        a.reached = engine.search(&kind);
        a.nodes = engine.getNodeCount();
        if (a.reached) {
            MapPos path[4096];
            int levels[4096];
            const int n = engine.makePath(path, 4096, levels);
            for (int i = 0; i < n; ++i) a.path.insert(a.path.end(), {path[i].getX(), path[i].getZ(), levels[i]});
        }
        a.randState = vosk::zarn::Rand.getState();
        engine.restore();
        return a;
    };
    for (int bits : {10, 7, 11, 12}) {
        korrin_test::FlatLocalMap flat(bits, 1, 1);
        const int side = 1 << bits;
        vosk::zarn::Random r{unsigned(bits)};
        for (int z = 0; z < side; z += 2)
            for (int x = 0; x < side; x += 2)
                if (r.getUniform() < 0.2f) flat.blockAll(x, z);
        int reached = 0;
        for (int round = 0; round < 12; ++round) {
            // The goal within 100 steps of the start, so that most searches end within the limit.
            int at[4];
            for (int& v : at) v = int(r.getUniform() * float(side - 1));
            at[2] = std::min(side - 1, at[0] + at[2] % 100);
            at[3] = std::min(side - 1, at[1] + at[3] % 100);
            const MapPos a(at[0], 0, at[1]), b(at[2], 0, at[3]);
            const vosk::qv::ai::CellMap* lowest = flat.vehicle().getMinLevelMap();
            if (lowest->getPixel(a.getX(), a.getZ()) != 0 || lowest->getPixel(b.getX(), b.getZ()) != 0) continue;
            AStarLocalSearch byCell;
            byCell.initNormal(&flat.vehicle(), a, b, 0.0f, -1.0f);
            ASSERT_EQ(byCell.mCellGridLevel, 1);
            AStarLocalSearch byHash;
            byHash.initNormal(&flat.vehicle(), a, b, 0.0f, -1.0f);
            byHash.mCellGridLevel = -1;
            const Answer cell = run(byCell), hash = run(byHash);
            EXPECT_EQ(cell.reached, hash.reached) << bits << " round " << round;
            EXPECT_EQ(cell.nodes, hash.nodes) << bits << " round " << round;
            EXPECT_EQ(cell.path, hash.path) << bits << " round " << round;
            EXPECT_EQ(cell.randState, hash.randState) << bits << " round " << round;
            reached += cell.reached ? 1 : 0;
        }
        EXPECT_GT(reached, 3) << bits;
    }
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace

// A one-level search cut by its budget goes on over the map as it is when it goes on: a wall
// written while it waits (after the level's pixels were last read) is walked round, and the path
// is as short as a breadth-first walk of the changed map finds.
TEST(LocalSearch, AWallWrittenWhileASearchWaitsIsWalkedRound) {
    korrin_test::SteppingAITimer timer;
    korrin_test::AssertCapture capture;
    const int side = 128;
    korrin_test::FlatLocalMap flat(7, 1, 1);
    const vosk::qv::ai::CellMap& top = *flat.map().getLevelMap(1);
    const MapPos a(1, 0, 61), b(125, 0, 61);
    AStar engine;
    AStarLocalSearch kind;
    kind.initNormal(&flat.vehicle(), a, b, 0.0f, -1.0f);
    bool timedOut = false;
    ASSERT_TRUE(engine.performSearch(&kind, false, timedOut, 10e-6));
    ASSERT_TRUE(timedOut);
    for (int z = 0; z < 120; z += 2) flat.block(1, 64, z);
    ASSERT_TRUE(engine.performSearch(nullptr, true, timedOut, 1.0));
    EXPECT_FALSE(timedOut);
    const int steps = bfsSteps(top, 1, side, a, b);
    ASSERT_GT(steps, 62);
    MapPos path[1024];
    const int length = engine.makePath(path, 1024, nullptr);
    EXPECT_EQ(length, steps + 1);
    for (int i = 0; i < length; ++i) EXPECT_EQ(top.getPixel(path[i].getX(), path[i].getZ()), 0u) << i;
    engine.restore();
    EXPECT_EQ(capture.expressions(), "");
}
