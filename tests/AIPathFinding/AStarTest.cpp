// The A* engine over two small kinds of the tests' own: a grid of blocked and free squares (four
// neighbours, unit steps, the Manhattan estimate) and a graph whose states all share x and z and
// differ only in mUniqueValue, with the edge number in the level component.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "AIPathFinding/Main/AStar.h"
#include "Engine/Core/WrappedArray.h"
#include "Engine/Io/AssertCapture.h"
#include "PathGrid.h"
#include "SearchFixtures.h"

namespace {

using vosk::qv::ai::AStar;
using vosk::qv::ai::AStarType;
using vosk::qv::ai::MapPos;
using vosk::qv::ai::SearchNode;

class GridKind final : public AStarType {
public:
    GridKind(std::vector<std::string> rows, MapPos start, MapPos goal)
        : mRows(std::move(rows)), mStart(start), mGoal(goal) {
        mNoDirections = 4;
        mMaxIterations = 16384;
    }
    AStarType* clone() const override { return new GridKind(*this); }
    int distanceEstimateToGoal(const MapPos& p) const override { return p.distanceX(mGoal) + p.distanceZ(mGoal); }
    bool blocked(int x, int z) const {
        return z < 0 || z >= int(mRows.size()) || x < 0 || x >= int(mRows[size_t(z)].size()) ||
               mRows[size_t(z)][size_t(x)] == '#';
    }
    int newPositionsAndCosts(const SearchNode& node, SearchNode** out, float* costs) const override {
        static const int kSteps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        // A kind may draw from the shared generator too, between the queue's draws.
        if (mDrawsPerExpansion) vosk::zarn::Rand.getUniform();
        int n = 0;
        for (const auto& step : kSteps) {
            const int x = node.mPos.getX() + step[0], z = node.mPos.getZ() + step[1];
            if (blocked(x, z)) continue;
            out[n]->mPos.set(x, 0, z);
            out[n]->mUniqueValue = 0;
            out[n]->mCostToGoal = distanceEstimateToGoal(out[n]->mPos);
            costs[n++] = 1.0f;
        }
        return n;
    }
    bool isGoal(SearchNode& node) const override { return node.mPos.isEqualTo(mGoal); }
    void getStartNode(SearchNode& node) override { node.mPos = mStart; }
    void getGoalNode(SearchNode& node) override { node.mPos = mGoal; }

    bool mDrawsPerExpansion = false;

private:
    std::vector<std::string> mRows;
    MapPos mStart, mGoal;
};

struct Edge {
    int from, to, cost;
};

// States 0 .. n-1 at (0, 0); h per state; the goal is the last state.
class GraphKind final : public AStarType {
public:
    GraphKind(std::vector<int> estimates, std::vector<Edge> edges)
        : mEstimates(std::move(estimates)), mEdges(std::move(edges)) {
        mNoDirections = 4;
    }
    AStarType* clone() const override { return new GraphKind(*this); }
    int distanceEstimateToGoal(const MapPos&) const override { return mEstimates[0]; }
    int newPositionsAndCosts(const SearchNode& node, SearchNode** out, float* costs) const override {
        int n = 0;
        for (size_t e = 0; e < mEdges.size(); ++e) {
            if (mEdges[e].from != node.mUniqueValue) continue;
            out[n]->mPos.set(0, int(e) + 100, 0);
            out[n]->mUniqueValue = mEdges[e].to;
            out[n]->mCostToGoal = mEstimates[size_t(mEdges[e].to)];
            costs[n++] = float(mEdges[e].cost) + 0.75f;  // truncated by the engine
        }
        return n;
    }
    bool isGoal(SearchNode& node) const override { return node.mUniqueValue == int(mEstimates.size()) - 1; }
    void getStartNode(SearchNode& node) override { node.mPos.set(0, 0, 0); }
    void getGoalNode(SearchNode& node) override { node.mPos.set(0, 0, 0); }

private:
    std::vector<int> mEstimates;
    std::vector<Edge> mEdges;
};

class Collect final : public vosk::qv::ai::IPathBuffer {
public:
    void push_back(const MapPos& p) override { points.push_back(p); }
    std::vector<MapPos> points;
};

std::vector<int> statesOf(AStar& engine) {
    Collect path;
    engine.makePath(path);
    std::vector<int> states;
    for (const MapPos& p : path.points) states.push_back(p.getY());
    return states;
}

std::vector<std::string> openRows(int side) {
    return std::vector<std::string>(size_t(side), std::string(size_t(side), '.'));
}

// Breadth-first steps from start to goal over the grid, -1 when unreachable.
int bfsSteps(const GridKind& grid, int side, MapPos start, MapPos goal) {
    std::vector<int> dist(size_t(side * side), -1);
    std::deque<std::pair<int, int>> queue{{start.getX(), start.getZ()}};
    dist[size_t(start.getZ() * side + start.getX())] = 0;
    while (!queue.empty()) {
        auto [x, z] = queue.front();
        queue.pop_front();
        for (auto [dx, dz] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
            const int nx = x + dx, nz = z + dz;
            if (grid.blocked(nx, nz) || dist[size_t(nz * side + nx)] >= 0) continue;
            dist[size_t(nz * side + nx)] = dist[size_t(z * side + x)] + 1;
            queue.emplace_back(nx, nz);
        }
    }
    return dist[size_t(goal.getZ() * side + goal.getX())];
}

class AStarEngine : public ::testing::Test {
protected:
    korrin_test::ScopedPathGrid mGrid{6};
    korrin_test::SteppingAITimer mTimer;
    korrin_test::AssertCapture mCapture;
    AStar mEngine;
};

TEST_F(AStarEngine, EndsOfASearchTable) {
    const std::vector<std::string> walled = {"..#..", "..#..", "..#..", "..#..", "..#.."};
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        MapPos start, goal;
        int maxIterations;
        bool found;
        int length;
        const char* debugLine;
    };
    const Case cases[] = {
        {"start is goal", openRows(5), {2, 0, 2}, {2, 0, 2}, 16384, true, 1, "Pathfinding: Used 2 searchNodes"},
        {"open square", openRows(5), {0, 0, 0}, {4, 0, 3}, 16384, true, 8, "searchNodes"},
        {"wall between", walled, {0, 0, 0}, {4, 0, 4}, 16384, false, 0, "Used 15 searchNodes"},
        {"one iteration", openRows(5), {0, 0, 0}, {1, 0, 0}, 1, false, 0, "Iterations ran out, Nodespool: 16382"},
    };
    korrin_test::DebugLevelService service(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridKind kind(c.rows, c.start, c.goal);
        kind.mMaxIterations = c.maxIterations;
        const size_t before = mCapture.output().size();
        const bool found = mEngine.search(&kind);
        const std::string out = mCapture.output().substr(before);
        EXPECT_EQ(found, c.found);
        EXPECT_NE(out.find(c.debugLine), std::string::npos) << out;
        EXPECT_FALSE(mEngine.isSearchRunning());
        if (!found) {
            // A failed search leaves the engine idle at once.
            EXPECT_EQ(mEngine.getNodeCount(), 0);
            EXPECT_EQ(mEngine.getLastNode(), nullptr);
            if (std::string(c.name) == "wall between") {
                EXPECT_EQ(out.find("Iterations ran out"), std::string::npos) << "the queue ran empty";
            }
            continue;
        }
        Collect path;
        EXPECT_EQ(mEngine.makePath(path), c.length);
        ASSERT_EQ(int(path.points.size()), c.length);
        EXPECT_EQ(path.points.front().getX(), c.start.getX());
        EXPECT_EQ(path.points.back().getZ(), c.goal.getZ());
        Collect again;
        EXPECT_EQ(mEngine.makePath(again), 0) << "the buffer form resets the engine";
        EXPECT_TRUE(again.points.empty());
    }
}

TEST_F(AStarEngine, NoTimerOrTooManyDirectionsFailsAtOnce) {
    GridKind kind(openRows(4), {0, 0, 0}, {3, 0, 3});
    kind.mNoDirections = 257;
    EXPECT_FALSE(mEngine.search(&kind));
    EXPECT_NE(mCapture.expressions().find("mNoDirections <= 256"), std::string::npos);
    EXPECT_EQ(mEngine.getNodeCount(), 0);
    EXPECT_FALSE(mEngine.isSearchRunning());
}

TEST(AStarEngineTimer, WithoutTimerNothingIsSearched) {
    korrin_test::ScopedPathGrid grid(6);
    korrin_test::AssertCapture capture;
    AStar engine;
    GridKind kind(openRows(4), {0, 0, 0}, {3, 0, 3});
    EXPECT_FALSE(engine.search(&kind));
    EXPECT_EQ(capture.expressions(), "timer|No timer available;");
    EXPECT_EQ(engine.getNodeCount(), 0);
}

TEST_F(AStarEngine, BudgetOfZeroTimesOutAndResumes) {
    GridKind kind(openRows(8), {0, 0, 0}, {7, 0, 5});
    bool timedOut = false;
    EXPECT_TRUE(mEngine.performSearch(&kind, false, timedOut, 0.0));
    EXPECT_TRUE(timedOut);
    EXPECT_TRUE(mEngine.isSearchRunning());
    EXPECT_EQ(mEngine.getNodeCount(), 2) << "goal and start node, nothing expanded";
    EXPECT_TRUE(mEngine.performSearch(nullptr, true, timedOut, 1.0));
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(mEngine.isSearchRunning());
    MapPos out[20];
    EXPECT_EQ(mEngine.makePath(out, 20, nullptr), 13);
    EXPECT_TRUE(out[12].isEqualTo(MapPos(7, 0, 5)));
}

TEST_F(AStarEngine, EqualCostReparentsAndCheaperClosedStateReopens) {
    // States differ only in mUniqueValue; the level component carries the edge and is no part of
    // the state, so the state reached over two edges is one state.
    struct Case {
        const char* name;
        std::vector<int> estimates;
        std::vector<Edge> edges;
        std::vector<int> path;
    };
    const Case cases[] = {
        // C (3) is first reached from A at g 2, then from B at g 2 as well: B becomes its parent.
        {"equal g", {0, 0, 1, 5, 0}, {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}, {2, 3, 1}, {3, 4, 1}}, {0, 2, 3, 4}},
        // A (1) is closed at g 5, then reached over B at g 2: it is reopened and carries the path.
        {"reopen", {0, 0, 10, 0}, {{0, 1, 5}, {0, 2, 1}, {1, 3, 100}, {2, 1, 1}}, {0, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphKind kind(c.estimates, c.edges);
        ASSERT_TRUE(mEngine.search(&kind));
        int unique[8] = {};
        MapPos out[8];
        EXPECT_EQ(mEngine.makePath(out, 8, unique), int(c.path.size()));
        EXPECT_EQ(std::vector<int>(unique, unique + c.path.size()), c.path);
        EXPECT_EQ(statesOf(mEngine), c.path);
    }
}

TEST_F(AStarEngine, PathFormsCutAndKeepTheirEnds) {
    GridKind kind(openRows(6), {0, 0, 0}, {4, 0, 0});
    ASSERT_TRUE(mEngine.search(&kind));
    MapPos three[3];
    int unique[3] = {9, 9, 9};
    EXPECT_EQ(mEngine.makePath(three, 3, unique), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(three[i].getX(), i) << "the start end is written";
    EXPECT_EQ(mEngine.makePath(three, 0, nullptr), 0);

    // A ring with room appends behind its end; a path longer than its free room keeps the goal end.
    vosk::zarn::WrappedArray<MapPos> roomy(16);
    roomy.setFirst(14);
    roomy.setEnd(15);
    EXPECT_EQ(mEngine.makePath(roomy, 0, nullptr), 5);
    EXPECT_EQ(roomy.size(), 6);
    EXPECT_EQ(roomy.end(), 4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(roomy[1 + i].getX(), i);

    vosk::zarn::WrappedArray<MapPos> small(4);
    small.push_back(MapPos(9, 0, 9));
    EXPECT_EQ(mEngine.makePath(small, 0, nullptr), 5);
    ASSERT_EQ(small.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(small[i].getX(), 2 + i);

    MapPos fill[64];
    const int explored = mEngine.makeFillPath(fill, 64, nullptr);
    EXPECT_NE(mCapture.expressions().find("false|makeFillPath is not implemented correctly"), std::string::npos);
    EXPECT_GE(explored, 4);
    EXPECT_EQ(fill[explored - 1].getX(), 0) << "the start was closed first, so it comes last";
    mEngine.restore();
    EXPECT_EQ(mEngine.getNodeCount(), 0);
}

TEST_F(AStarEngine, SeededSearchesRepeatAndSlicesChangeNothing) {
    // An open square has ties everywhere: every tie is a draw.
    GridKind kind(openRows(40), {3, 0, 5}, {33, 0, 31});
    auto run = [&](double slice, int& draws, int& calls) {
        vosk::zarn::Rand.setSeed(12345);
        const vosk::zarn::Random before = vosk::zarn::Rand;
        bool timedOut = false;
        calls = 1;
        bool found = mEngine.performSearch(&kind, false, timedOut, slice);
        while (found && timedOut && calls < 100000) {
            found = mEngine.performSearch(nullptr, true, timedOut, slice);
            ++calls;
        }
        EXPECT_TRUE(found);
        draws = korrin_test::drawsSince(before);
        Collect path;
        mEngine.makePath(path);
        std::vector<std::pair<int, int>> points;
        for (const MapPos& p : path.points) points.emplace_back(p.getX(), p.getZ());
        return points;
    };
    int draws[3] = {}, calls[3] = {};
    const auto first = run(1.0, draws[0], calls[0]);
    const auto second = run(1.0, draws[1], calls[1]);
    const auto sliced = run(10e-6, draws[2], calls[2]);
    EXPECT_EQ(first.size(), 57u);
    EXPECT_GT(draws[0], 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_GT(calls[2], 10) << "the search was really cut";
    EXPECT_EQ(first, sliced);
    EXPECT_EQ(draws[0], draws[2]);
}

TEST_F(AStarEngine, DrawsOfTheKindBetweenTheQueuesKeepTheirOrder) {
    // The queue's ties and the kind's own draws share the generator: the route, the nodes used and
    // the generator's state afterwards are those the engine gave when every tie drew by itself.
    GridKind kind(openRows(40), {3, 0, 5}, {33, 0, 31});
    kind.mDrawsPerExpansion = true;
    vosk::zarn::Rand.setSeed(777);
    ASSERT_TRUE(mEngine.search(&kind));
    const int nodes = mEngine.getNodeCount();
    Collect path;
    mEngine.makePath(path);
    uint64_t h = 1469598103934665603ull;
    for (const MapPos& p : path.points) h = (h ^ uint64_t(p.getX() * 64 + p.getZ())) * 1099511628211ull;
    EXPECT_EQ(path.points.size(), 57u);
    EXPECT_EQ(nodes, 750);
    EXPECT_EQ(h, 7986819073435382089u);
    EXPECT_EQ(vosk::zarn::Rand.getState(), 539385229);
}

TEST_F(AStarEngine, AGeneratorHoldingItsModulusDrawsAsOneHoldingZero) {
    // The generator may hold 2^31 - 1 itself, a multiple of its modulus: its next state is 0, as is
    // every state after, so the search's ties (every coin "before") and the generator's state
    // afterwards are those of a search from the state 0. A coin taken from a product left unreduced
    // at the modulus would say "after" instead.
    GridKind kind(openRows(40), {3, 0, 5}, {33, 0, 31});
    auto run = [&](uint32_t state, int& nodes) {
        vosk::zarn::Rand.setState(state);
        EXPECT_TRUE(mEngine.search(&kind));
        nodes = mEngine.getNodeCount();
        Collect path;
        mEngine.makePath(path);
        std::vector<std::pair<int, int>> points;
        for (const MapPos& p : path.points) points.emplace_back(p.getX(), p.getZ());
        EXPECT_EQ(vosk::zarn::Rand.getState(), 0);
        return points;
    };
    int nodes[2] = {};
    const auto fromModulus = run(0x7fffffffu, nodes[0]);
    const auto fromZero = run(0u, nodes[1]);
    EXPECT_EQ(fromModulus.size(), 57u);
    EXPECT_EQ(fromModulus, fromZero);
    EXPECT_EQ(nodes[0], nodes[1]);
}

TEST_F(AStarEngine, PathLengthsEqualBreadthFirstSteps) {
    vosk::zarn::Random maze(77);
    const int side = 32;
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> rows = openRows(side);
        for (auto& row : rows)
            for (char& c : row)
                if (maze.getUniform() < 0.25f) c = '#';
        const MapPos start(int(maze.getUniform() * 31), 0, int(maze.getUniform() * 31));
        const MapPos goal(int(maze.getUniform() * 31), 0, int(maze.getUniform() * 31));
        rows[size_t(start.getZ())][size_t(start.getX())] = '.';
        rows[size_t(goal.getZ())][size_t(goal.getX())] = '.';
        GridKind kind(rows, start, goal);
        const int steps = bfsSteps(kind, side, start, goal);
        const bool found = mEngine.search(&kind);
        EXPECT_EQ(found, steps >= 0) << round;
        if (found) {
            Collect path;
            EXPECT_EQ(mEngine.makePath(path), steps + 1) << round;
        }
    }
}

// A kind that adds its step's cost in integers hands it over as the engine reads a float cost
// (cut to an integer): the same integer where a float holds it, the float's rounding beyond 2^24.
TEST(AStarSuccessorStep, AnIntegerStepIsReadAsItsFloatWouldBe) {
    using vosk::qv::ai::AStarSuccessor;
    const int32_t exact = int32_t(1) << 24;
    for (int32_t cost :
         {0, 17, -5, exact, -exact, exact + 1, exact + 3, -exact - 1, -exact - 3, (1 << 30) + 77, INT32_MIN + 1000}) {
        EXPECT_EQ(AStarSuccessor::stepOf(cost), int32_t(float(cost))) << cost;
    }
    EXPECT_EQ(AStarSuccessor::stepOf(exact + 1), exact);
}

}  // namespace
