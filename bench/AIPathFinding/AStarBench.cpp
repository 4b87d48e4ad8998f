// The local search on flat ground beside a plain binary-heap A* written here (std::priority_queue,
// a dense g array, the same four neighbours, step cost and estimate, one read of the same clock per
// expansion), over the same maps and start-goal pairs in the same run. The searched level is the
// map's top level, 512 x 512 pixels: 20 % random blocks, and a maze. 2,000 pairs in the largest
// flood region that both reach within the iteration limit; both first agree on every path's cost.
// Beside them the floor of the engine's queue: the plain A* with the queue the engine must keep (a
// coin per tie, the descent of every pop to the bottom of the heap, a queued state's key lowered
// where it lies) and nothing else of the engine (no kind, no terrain, no map reads, no node pool).
// Goals: the engine within 1.3 times its queue's floor on both maps, at least 10 million expanded
// nodes a second on the maze; the plain A*'s time is printed beside them without a goal.
// Then, without goals, on 1024 grids of levels 0 to 3 (rooms, a maze): microseconds a search (mean,
// 95th percentile), the success rate, and expansions a search with the lowest level 0 against 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "../../tests/AIPathFinding/LocalSearchFixture.h"  // FlatGround
#include "../BaselineRatioReporter.h"                      // QuietChannels
#include "../BenchSmoke.h"
#include "../FastestRunReporter.h"
#include "AI/IAITimer.h"
#include "AIPathFinding/Main/AStar.h"
#include "AIPathFinding/Main/AStarLocalSearch.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/LocalMap.h"
#include "AIPathFinding/Main/Vehicle.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/Random.h"

using vosk::qv::ai::AStar;
using vosk::qv::ai::AStarLocalSearch;
using vosk::qv::ai::CellMap;
using vosk::qv::ai::LocalMap;
using vosk::qv::ai::MapPos;
using vosk::qv::ai::Vehicle;

namespace {

using Flat = korrin_test::FlatGround;

inline double clockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The AI clock on the steady clock, counting its reads (one before every expansion, and one to
// set the deadline).
class CountingTimer final : public vosk::qv::ai::IAITimer {
public:
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 0.0f; }
    double getUpdateTime() const override {
        ++reads;
        return clockSeconds();
    }
    mutable int64_t reads = 0;
};

CountingTimer* timer() {
    static CountingTimer t;
    return &t;
}

struct Pair {
    int ax, az, bx, bz;  // cells of the searched level
};

// One searched level (its cells, 1 blocked) with the local map and vehicle that hold it.
struct SearchMap {
    SearchMap(const std::string& name, int gridBits, unsigned maxLevel, int searchLevel)
        : bits(gridBits), level(searchLevel), cells(1 << (gridBits - searchLevel)),
          map(name, &ground, false, 1.0f, 30.0f, 0, maxLevel, gridBits, gridBits),
          blocked(size_t(cells) * size_t(cells), 0) {
        useGrid();
        for (unsigned l = 0; l <= maxLevel; ++l) map.getLevelMap(int(l))->unPack(MapPos(), MapPos());
    }
    void useGrid() const {
        MapPos::setSizeInBits(bits, 32, bits);
        MapPos::setScale(1, 1, 1);
        vosk::zarn::geom::terrainBase = const_cast<Flat*>(&ground);
    }
    // Level-0 blocks made coarse, each level the OR of the one below.
    void blockLevelZero(const std::vector<uint8_t>& zero, int side) {
        for (unsigned l = 0; l <= map.getMaxLevel(); ++l) {
            CellMap* m = map.getLevelMap(int(l));
            const int step = 1 << l;
            for (int z = 0; z < side; ++z)
                for (int x = 0; x < side; ++x)
                    if (zero[size_t(z) * size_t(side) + size_t(x)])
                        m->setPixel(MapPos(x & ~(step - 1), 0, z & ~(step - 1)), 1);
        }
        const CellMap* top = map.getLevelMap(level);
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x)
                blocked[size_t(z * cells + x)] = uint8_t(top->getPixel(x << level, z << level));
    }
    int centre(int cell) const { return (cell << level) + (level > 0 ? 1 << (level - 1) : 0); }

    int bits, level, cells;
    Flat ground;
    LocalMap map;
    std::vector<uint8_t> blocked;
};

// The plain A*: cells of one level, steps of 16 x (level cost + 2^level) and 16 times the
// Manhattan distance in grid steps as the estimate, as the local search counts them.
struct PlainAStar {
    explicit PlainAStar(const SearchMap& m)
        : map(m), g(m.blocked.size(), 0), stamp(m.blocked.size(), 0), step(16 * (0 + (1 << m.level))) {}

    // The path's cost, -1 when not found within the expansions.
    int search(const Pair& p, int maxExpansions) {
        ++generation;
        const int w = map.cells, scale = 16 << map.level;
        auto h = [&](int x, int z) { return scale * (std::abs(x - p.bx) + std::abs(z - p.bz)); };
        while (!open.empty()) open.pop();
        const int start = p.az * w + p.ax, goal = p.bz * w + p.bx;
        g[size_t(start)] = 0;
        stamp[size_t(start)] = generation;
        open.push({h(p.ax, p.az), start});
        expansions = 0;
        while (!open.empty()) {
            benchmark::DoNotOptimize(clockSeconds());
            const auto [f, cell] = open.top();
            open.pop();
            const int x = cell % w, z = cell / w, gc = g[size_t(cell)];
            if (f - h(x, z) > gc) continue;  // a stale entry
            if (++expansions > maxExpansions) return -1;
            if (cell == goal) return gc;
            static const int kSteps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            for (const auto& s : kSteps) {
                const int nx = x + s[0], nz = z + s[1];
                if (nx < 0 || nz < 0 || nx >= w || nz >= w) continue;
                const int n = nz * w + nx;
                if (map.blocked[size_t(n)]) continue;
                const int ng = gc + step;
                if (stamp[size_t(n)] == generation && g[size_t(n)] <= ng) continue;
                stamp[size_t(n)] = generation;
                g[size_t(n)] = ng;
                open.push({ng + h(nx, nz), n});
            }
        }
        return -1;
    }

    const SearchMap& map;
    std::vector<int> g;
    std::vector<uint32_t> stamp;
    uint32_t generation = 0;
    int step;
    int expansions = 0;
    std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> open;
};

// The plain A* over the engine's queue: every tie of two keys is a coin (from a fixed table of
// draws, the cheapest a coin can be), each pop descends to the bottom of the heap as the engine's
// does, a queued cell reached cheaper (or as cheaply) rises from its slot, a closed one reached
// cheaper is queued again; the successors in the local search's order.
struct QueueFloorAStar {
    explicit QueueFloorAStar(const SearchMap& m)
        : map(m), g(m.blocked.size(), 0), stamp(m.blocked.size(), 0), slot(m.blocked.size(), 0),
          closed(m.blocked.size(), 0), step(16 * (0 + (1 << m.level))) {
        vosk::zarn::Random r(3);
        for (auto& c : coins) c = r.getUniform() < 0.5f ? 1 : 0;
        heap.reserve(m.blocked.size() + 1);
    }

    bool before(int32_t a, int32_t b) {
        const bool tie = a == b;
        const bool coin = coins[nextCoin & (kCoins - 1)] != 0;
        nextCoin += tie ? 1u : 0u;
        return (a < b) | (tie & coin);
    }
    void rise(int cell, int32_t key, uint32_t at) {
        while (at != 1) {
            const uint32_t parent = at >> 1;
            if (!before(key, heap[parent].key)) break;
            heap[at] = heap[parent];
            slot[size_t(heap[at].cell)] = at;
            at = parent;
        }
        heap[at] = {key, cell};
        slot[size_t(cell)] = at;
    }
    void push(int cell, int32_t key) {
        heap.push_back({key, cell});
        rise(cell, key, uint32_t(heap.size() - 1));
    }
    void pop() {
        slot[size_t(heap[1].cell)] = 0;
        Entry moving = heap.back();
        heap.pop_back();
        slot[size_t(moving.cell)] = 0;
        const uint32_t count = uint32_t(heap.size() - 1);
        if (count == 0) return;
        uint32_t at = 1;
        while (2 * at < count) {
            uint32_t child = 2 * at;
            child += before(heap[child + 1].key, heap[child].key) ? 1u : 0u;
            const Entry candidate = heap[child];
            const bool up = before(candidate.key, moving.key);
            heap[at] = up ? candidate : moving;
            slot[size_t(heap[at].cell)] = at;
            moving = up ? moving : candidate;
            at = child;
        }
        if (2 * at == count) {
            const Entry candidate = heap[count];
            if (before(candidate.key, moving.key)) {
                heap[at] = candidate;
            } else {
                heap[at] = moving;
                moving = candidate;
            }
            slot[size_t(heap[at].cell)] = at;
            at = count;
        }
        heap[at] = moving;
        slot[size_t(moving.cell)] = at;
    }

    int search(const Pair& p, int maxExpansions) {
        ++generation;
        const int w = map.cells, scale = 16 << map.level;
        auto h = [&](int x, int z) { return scale * (std::abs(x - p.bx) + std::abs(z - p.bz)); };
        heap.assign(1, {0, 0});
        const int start = p.az * w + p.ax, goal = p.bz * w + p.bx;
        g[size_t(start)] = 0;
        stamp[size_t(start)] = generation;
        closed[size_t(start)] = 0;
        push(start, h(p.ax, p.az));
        expansions = 0;
        while (heap.size() > 1) {
            benchmark::DoNotOptimize(clockSeconds());
            if (++expansions > maxExpansions) return -1;
            const int cell = heap[1].cell;
            pop();
            const int x = cell % w, z = cell / w, gc = g[size_t(cell)];
            if (cell == goal) return gc;
            static const int kSteps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            for (const auto& s : kSteps) {
                const int nx = x + s[0], nz = z + s[1];
                if (nx < 0 || nz < 0 || nx >= w || nz >= w) continue;
                const size_t n = size_t(nz * w + nx);
                if (map.blocked[n]) continue;
                const int ng = gc + step, key = ng + h(nx, nz);
                if (stamp[n] != generation) {
                    stamp[n] = generation;
                    g[n] = ng;
                    closed[n] = 0;
                    push(int(n), key);
                } else if (g[n] >= ng) {
                    const bool wasClosed = closed[n] != 0, same = g[n] == ng;
                    g[n] = ng;
                    if (slot[n] != 0)
                        rise(int(n), key, slot[n]);
                    else if (wasClosed && !same) {
                        closed[n] = 0;
                        push(int(n), key);
                    }
                }
            }
            closed[size_t(cell)] = 1;
        }
        return -1;
    }

    struct Entry {
        int32_t key;
        int cell;
    };
    static constexpr uint32_t kCoins = 1u << 16;
    const SearchMap& map;
    std::vector<int> g;
    std::vector<uint32_t> stamp, slot;
    std::vector<uint8_t> closed;
    std::vector<Entry> heap;
    uint8_t coins[kCoins];
    uint32_t nextCoin = 0;
    uint32_t generation = 0;
    int step;
    int expansions = 0;
};

// The cells of the largest 4-connected free region.
std::vector<int> largestRegion(const SearchMap& m) {
    const int w = m.cells;
    std::vector<int> region(m.blocked.size(), -1), best;
    int next = 0;
    for (int s = 0; s < w * w; ++s) {
        if (m.blocked[size_t(s)] || region[size_t(s)] >= 0) continue;
        std::vector<int> members{s};
        region[size_t(s)] = next;
        for (size_t i = 0; i < members.size(); ++i) {
            const int c = members[i], x = c % w, z = c / w;
            const int around[4][2] = {{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}};
            for (const auto& a : around) {
                if (a[0] < 0 || a[1] < 0 || a[0] >= w || a[1] >= w) continue;
                const int n = a[1] * w + a[0];
                if (m.blocked[size_t(n)] || region[size_t(n)] >= 0) continue;
                region[size_t(n)] = next;
                members.push_back(n);
            }
        }
        if (members.size() > best.size()) best.swap(members);
        ++next;
    }
    return best;
}

std::vector<uint8_t> randomBlocks(int side, float share, unsigned seed) {
    vosk::zarn::Random r(seed);
    std::vector<uint8_t> out(size_t(side) * size_t(side));
    for (auto& b : out) b = r.getUniform() < share ? 1 : 0;
    return out;
}

// Corridors one cell wide between walls: a depth-first maze of `cell`-wide passages.
std::vector<uint8_t> maze(int side, int cell, unsigned seed) {
    vosk::zarn::Random r(seed);
    std::vector<uint8_t> out(size_t(side) * size_t(side), 1);
    const int n = side / (2 * cell);
    std::vector<uint8_t> seen(size_t(n) * size_t(n), 0);
    auto open = [&](int cx, int cz) {
        for (int z = 0; z < cell; ++z)
            for (int x = 0; x < cell; ++x) out[size_t(cz + z) * size_t(side) + size_t(cx + x)] = 0;
    };
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0] = 1;
    open(0, 0);
    while (!stack.empty()) {
        auto [x, z] = stack.back();
        std::pair<int, int> options[4];
        int count = 0;
        const int around[4][2] = {{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}};
        for (const auto& a : around)
            if (a[0] >= 0 && a[1] >= 0 && a[0] < n && a[1] < n && !seen[size_t(a[1] * n + a[0])])
                options[count++] = {a[0], a[1]};
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const auto [nx, nz] = options[std::min(count - 1, int(r.getUniform() * float(count)))];
        seen[size_t(nz * n + nx)] = 1;
        open(2 * cell * nx, 2 * cell * nz);
        open(cell * (x + nx), cell * (z + nz));
        stack.emplace_back(nx, nz);
    }
    return out;
}

// Rooms of 64 grid steps with walls 4 thick and a door of 16 in each wall.
std::vector<uint8_t> rooms(int side) {
    std::vector<uint8_t> out(size_t(side) * size_t(side), 0);
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            const bool wallX = x % 64 < 4, wallZ = z % 64 < 4;
            const bool doorX = z % 64 >= 24 && z % 64 < 40, doorZ = x % 64 >= 24 && x % 64 < 40;
            if ((wallX && !doorX) || (wallZ && !doorZ)) out[size_t(z) * size_t(side) + size_t(x)] = 1;
        }
    return out;
}

struct Case {
    std::string name;
    std::unique_ptr<SearchMap> map;
    std::unique_ptr<Vehicle> vehicle;
    std::unique_ptr<PlainAStar> plain;
    std::unique_ptr<QueueFloorAStar> floor;
    std::vector<Pair> pairs;
    std::vector<int> costs;
};

constexpr int kIterations = 16382;
constexpr int kFloorIterations = 1 << 20;

std::vector<std::unique_ptr<Case>>& cases() {
    static std::vector<std::unique_ptr<Case>> all;
    return all;
}

MapPos cellPos(const SearchMap& m, int x, int z) { return MapPos(m.centre(x), 0, m.centre(z)); }

int localSearch(Case& c, const Pair& p, int64_t& expansions) {
    AStarLocalSearch kind;
    kind.initNormal(c.vehicle.get(), cellPos(*c.map, p.ax, p.az), cellPos(*c.map, p.bx, p.bz), 0.0f, -1.0f);
    const int64_t before = timer()->reads;
    const bool found = AStar::Local.search(&kind);
    expansions += timer()->reads - before - 1;
    const int cost = found && AStar::Local.getLastNode() != nullptr ? AStar::Local.getLastNode()->mCostFromStart : -1;
    AStar::Local.restore();
    return cost;
}

bool buildCases() {
    const int pairs = benchSize(2000, 50);
    const int gridBits = 10, side = 1 << gridBits;
    struct Make {
        const char* name;
        std::vector<uint8_t> top;
    };
    // The searched level is level 1 of a 1024 grid: 512 x 512 pixels.
    Make makes[2] = {{"random", randomBlocks(512, 0.2f, 11)}, {"maze", maze(512, 1, 12)}};
    for (Make& make : makes) {
        auto c = std::make_unique<Case>();
        c->name = make.name;
        c->map = std::make_unique<SearchMap>(c->name, gridBits, 1, 1);
        std::vector<uint8_t> zero(size_t(side) * size_t(side), 0);
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x)
                zero[size_t(z) * size_t(side) + size_t(x)] = make.top[size_t(z / 2) * 512 + size_t(x / 2)];
        c->map->blockLevelZero(zero, side);
        c->vehicle = std::make_unique<Vehicle>(&c->map->map, 0, 1, nullptr);
        c->plain = std::make_unique<PlainAStar>(*c->map);
        c->floor = std::make_unique<QueueFloorAStar>(*c->map);
        const std::vector<int> region = largestRegion(*c->map);
        vosk::zarn::Random r(77);
        const int w = c->map->cells;
        int64_t ignored = 0;
        for (int tries = 0; int(c->pairs.size()) < pairs && tries < 50 * pairs; ++tries) {
            const int a = region[size_t(r.getUniform() * float(region.size() - 1))];
            const int b = region[size_t(r.getUniform() * float(region.size() - 1))];
            const Pair p{a % w, a / w, b % w, b / w};
            const int plainCost = c->plain->search(p, kIterations - 1);
            if (plainCost < 0) continue;
            const int cost = localSearch(*c, p, ignored);
            if (cost < 0) continue;
            if (cost != plainCost) {
                std::fprintf(stderr, "%s: the costs differ for %d/%d to %d/%d: %d against %d\n", make.name, p.ax, p.az,
                             p.bx, p.bz, cost, plainCost);
                return false;
            }
            // Its own coins may take it past the iteration limit where the engine's did not.
            const int floorCost = c->floor->search(p, kFloorIterations);
            if (floorCost != cost) {
                std::fprintf(stderr, "%s: the queue floor's cost differs for %d/%d to %d/%d: %d against %d\n",
                             make.name, p.ax, p.az, p.bx, p.bz, floorCost, cost);
                return false;
            }
            c->pairs.push_back(p);
            c->costs.push_back(cost);
        }
        cases().push_back(std::move(c));
    }
    return true;
}

int64_t gLocalExpansions[2] = {0, 0};
int64_t gPlainExpansions[2] = {0, 0};
int64_t gFloorExpansions[2] = {0, 0};

// The searches of one of the benchmark's own A*s over a case's pairs.
template <class Searcher>
void timeSearches(benchmark::State& state, std::unique_ptr<Searcher> Case::*searcher, int limit,
                  int64_t (&perIteration)[2]) {
    Case& c = *cases()[size_t(state.range(0))];
    c.map->useGrid();
    Searcher& s = *(c.*searcher);
    int64_t expansions = 0;
    for (auto _ : state)
        for (const Pair& p : c.pairs) {
            benchmark::DoNotOptimize(s.search(p, limit));
            expansions += s.expansions;
        }
    perIteration[state.range(0)] = expansions / std::max<int64_t>(1, state.iterations());
    state.SetItemsProcessed(expansions);
}

void BM_QueueFloor(benchmark::State& state) { timeSearches(state, &Case::floor, kFloorIterations, gFloorExpansions); }
void BM_Baseline_PlainAStar(benchmark::State& state) {
    timeSearches(state, &Case::plain, kIterations - 1, gPlainExpansions);
}

void BM_LocalSearch(benchmark::State& state) {
    Case& c = *cases()[size_t(state.range(0))];
    c.map->useGrid();
    int64_t expansions = 0;
    for (auto _ : state)
        for (const Pair& p : c.pairs) benchmark::DoNotOptimize(localSearch(c, p, expansions));
    gLocalExpansions[state.range(0)] = expansions / std::max<int64_t>(1, state.iterations());
    state.SetItemsProcessed(expansions);
}

// Levels 0 to 3 of a 1024 grid: time, success and expansions of random searches.
void printLevelFigures() {
    const int side = 1024, searches = benchSize(400, 20);
    struct Make {
        const char* name;
        std::vector<uint8_t> zero;
    };
    Make makes[2] = {{"rooms", rooms(side)}, {"maze", maze(side, 8, 21)}};
    for (Make& make : makes) {
        SearchMap m(make.name, 10, 3, 0);
        m.blockLevelZero(make.zero, side);
        Vehicle lowest0(&m.map, 0, 0, nullptr), lowest2(&m.map, 0, 2, nullptr);
        vosk::zarn::Random r(5);
        std::vector<double> micros;
        int found = 0;
        int64_t expansions[2] = {0, 0};
        for (int i = 0; i < searches; ++i) {
            int ax, az, bx, bz;
            do {
                ax = int(r.getUniform() * 1023), az = int(r.getUniform() * 1023);
            } while (make.zero[size_t(az) * side + size_t(ax)]);
            do {
                bx = int(r.getUniform() * 1023), bz = int(r.getUniform() * 1023);
            } while (make.zero[size_t(bz) * side + size_t(bx)]);
            for (int v = 0; v < 2; ++v) {
                AStarLocalSearch kind;
                kind.initNormal(v == 0 ? &lowest0 : &lowest2, MapPos(ax, 0, az), MapPos(bx, 0, bz), 0.0f, -1.0f);
                const int64_t before = timer()->reads;
                const double t0 = clockSeconds();
                const bool ok = AStar::Local.search(&kind);
                const double t1 = clockSeconds();
                expansions[v] += timer()->reads - before - 1;
                AStar::Local.restore();
                if (v == 0) {
                    micros.push_back((t1 - t0) * 1e6);
                    found += ok ? 1 : 0;
                }
            }
        }
        std::sort(micros.begin(), micros.end());
        double mean = 0;
        for (double v : micros) mean += v;
        mean /= double(micros.size());
        std::printf(
            "%s, 1024 grid, levels 0 to 3: %.1f us a search (mean), %.1f us (95th percentile), %d of %d found "
            "(%.1f %%); expansions a search %.1f with the lowest level 0 against %.1f with level 2\n",
            make.name, mean, micros[size_t(double(micros.size() - 1) * 0.95)], found, searches,
            100.0 * found / searches, double(expansions[0]) / searches, double(expansions[1]) / searches);
    }
}

void printRatios(const FastestRunReporter& reporter) {
    for (size_t i = 0; i < cases().size(); ++i) {
        const std::string id = std::to_string(i) + "/" + std::to_string(i);
        const double plain = reporter.fastest("BM_Baseline_PlainAStar/" + id);
        const double local = reporter.fastest("BM_LocalSearch/" + id);
        const double floor = reporter.fastest("BM_QueueFloor/" + id);
        if (plain <= 0 || local <= 0) continue;
        const bool maze = cases()[i]->name == "maze";
        std::printf(
            "%s, level of 512 x 512, %zu searches: %.2f ms against %.2f ms for the plain A*, ratio %.2f (no "
            "goal); %.1f million expansions a second%s, %.1f expansions a search (plain %.1f)\n",
            cases()[i]->name.c_str(), cases()[i]->pairs.size(), local * 1e3, plain * 1e3, local / plain,
            double(gLocalExpansions[i]) / local / 1e6, maze ? " (goal at least 10)" : "",
            double(gLocalExpansions[i]) / double(cases()[i]->pairs.size()),
            double(gPlainExpansions[i]) / double(cases()[i]->pairs.size()));
        if (floor > 0)
            std::printf(
                "%s: the plain A* over the engine's queue (coins, full descents) %.2f ms, %.1f million expansions "
                "a second, %.1f expansions a search; the engine at %.2f times its queue's floor (goal at most "
                "1.3); per expansion %.0f ns, the plain A* %.0f ns, the local search %.0f ns\n",
                cases()[i]->name.c_str(), floor * 1e3, double(gFloorExpansions[i]) / floor / 1e6,
                double(gFloorExpansions[i]) / double(cases()[i]->pairs.size()), local / floor,
                floor * 1e9 / double(gFloorExpansions[i]), plain * 1e9 / double(gPlainExpansions[i]),
                local * 1e9 / double(gLocalExpansions[i]));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QuietChannels quiet;
    timer();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || !buildCases()) return 1;
    const int rounds = benchSize(5, 1);
    for (int round = 0; round < rounds; ++round)
        for (int i = 0; i < int(cases().size()); ++i) {
            benchmark::RegisterBenchmark(("BM_Baseline_PlainAStar/" + std::to_string(i)).c_str(),
                                         BM_Baseline_PlainAStar)
                ->Arg(i)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_LocalSearch/" + std::to_string(i)).c_str(), BM_LocalSearch)
                ->Arg(i)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_QueueFloor/" + std::to_string(i)).c_str(), BM_QueueFloor)
                ->Arg(i)
                ->Unit(benchmark::kMillisecond);
        }
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    printLevelFigures();
    benchmark::Shutdown();
    return 0;
}
