// The path-finding service's hottest queries beside plain code over the same level in the same
// run: `isValidPosition` of world positions against a plain bit lookup (goal at most 2 times), and
// a `trace` of 64 cells against a plain line walk over a bit array (goal at most 2 times). The
// level is the lowest of a 1024-step grid's search map with 1 % of its pixels blocked; each pair is
// registered several times in turn and the fastest runs are compared.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "../BaselineRatioReporter.h"  // QuietChannels
#include "../BenchSmoke.h"
#include "../FastestRunReporter.h"
#include "AI/Module/AIPathfinding.h"
#include "AIPathFinding/LocalSearchFixture.h"
#include "AIPathFinding/Main/CellMap.h"
#include "SteadyAIClock.h"

using vosk::qv::ai::AIPathfinding;
using vosk::qv::ai::MapPos;
using vosk::zarn::Pos2;

namespace {

// The exponent also sizes the path grid in Level, so the service's level and the plain bit array
// cover the same 1024 by 1024 cells.
constexpr int kSideLog = 10;
constexpr int kSide = 1 << kSideLog;
constexpr int kQueries = 4096;
constexpr int kTraces = 512;

// One blocked-cell pattern held twice, in the service's search map and in the bit array, with the
// query points and trace ends both sides share. The two copies must stay equal, or the timed pairs
// would do different work.
struct Level {
    Level() : grid(kSideLog) {
        vosk::zarn::geom::terrainBase = &ground;
        paths.addSearchMap("land", false, 0.0f, 45.0f, 1.0f, 0.0f, 0.0f, false, 0, 2);
        paths.addSearchType("tank", 0, 0);
        vosk::qv::ai::CellMap& map = *paths.getVehicle(0)->getLocalMap()->getLevelMap(0);
        map.unPack(MapPos(0, 0, 0), MapPos(0, 0, 0));
        plain.assign(size_t(kSide) * kSide / 64, 0);
        // The fixed seed makes the blocked pattern the same in every run.
        std::mt19937 random(11);
        for (int z = 0; z < kSide; ++z)
            for (int x = 0; x < kSide; ++x)
                if (random() % 100 == 0) {
                    map.setPixel(MapPos(x, 0, z), 1);
                    // Rows of z follow one another, one bit per cell: cell (3, 2) is bit 2 * 1024
                    // + 3 = 2051, which is bit 3 of word 32.
                    const size_t bit = size_t(x) + size_t(z) * kSide;
                    plain[bit >> 6] |= uint64_t(1) << (bit & 63);
                }
        // The bound stays just under 1024, so truncating a coordinate gives at most cell 1023.
        std::uniform_real_distribution<float> along(0.0f, float(kSide) - 0.01f);
        for (int i = 0; i < kQueries; ++i) points.emplace_back(along(random), along(random));
        // Starts lie between 70 and 954 and ends are 64 away, so an end stays within about 6 to
        // 1018 and no trace leaves the grid.
        std::uniform_real_distribution<float> inner(70.0f, float(kSide) - 70.0f), angle(0.0f, 6.2831853f);
        while (int(from.size()) < kTraces) {
            const Pos2 a(inner(random), inner(random));
            // A blocked start would end the walk at once and leave its last cell unset, so another
            // start is drawn until kTraces are found.
            if (!free(int(a.x), int(a.y))) continue;
            const float t = angle(random);
            from.push_back(a);
            to.emplace_back(a.x + 64.0f * std::cos(t), a.y + 64.0f * std::sin(t));
        }
    }
    // The global pointer is cleared before the members go, so it never points at a destroyed
    // ground.
    ~Level() { vosk::zarn::geom::terrainBase = nullptr; }

    bool free(int x, int z) const {
        // Cells outside count as blocked. The test must come before the index, since a negative
        // coordinate would turn into a huge size_t.
        if (x < 0 || z < 0 || x >= kSide || z >= kSide) return false;
        const size_t bit = size_t(x) + size_t(z) * kSide;
        return ((plain[bit >> 6] >> (bit & 63)) & 1u) == 0;
    }
    // The same walk as the service's, written plainly over the bit array: x or z leads (z on equal
    // lengths), the side cells of a diagonal step first.
    bool walk(const Pos2& a, const Pos2& b, int& lastX, int& lastZ) const {
        int x = int(a.x), z = int(a.y);
        const int x1 = int(b.x), z1 = int(b.y);
        // With a blocked start, lastX and lastZ keep the caller's values; after that they hold the
        // last free cell entered.
        if (!free(x, z)) return false;
        lastX = x, lastZ = z;
        const int dx = std::abs(x1 - x), dz = std::abs(z1 - z), sx = x1 >= x ? 1 : -1, sz = z1 >= z ? 1 : -1;
        const bool xLeads = dz < dx;
        const int major = xLeads ? dx : dz, minor = xLeads ? dz : dx;
        // The error starts at half its period of 2 * major and lies in 1 to 2 * major after each
        // step. With dx = 4 and dz = 1 it runs 4, 6, 8, then 10 exceeds 8, so z moves and 2
        // remains, then 4. If both ends share a cell, major is 0 and the loop is skipped.
        int e = major;
        for (int step = 0; step < major; ++step) {
            const int oldX = x, oldZ = z;
            if (xLeads)
                x += sx;
            else
                z += sz;
            e += 2 * minor;
            if (e > 2 * major) {
                e -= 2 * major;
                if (xLeads)
                    z += sz;
                else
                    x += sx;
                // The remainder tells which side cell the line crosses: up to major the one
                // reached by the leading axis, from major on the other. Equality, as on an exact
                // diagonal where dx equals dz, tests both. In the 4 by 1 example 2 is below 4, so
                // only the first is tested.
                const int first = e + major <= 2 * major, second = e + major >= 2 * major;
                const int ax = xLeads ? x : oldX, az = xLeads ? oldZ : z;  // the leading axis moved
                const int bx = xLeads ? oldX : x, bz = xLeads ? z : oldZ;
                if (first && !free(ax, az)) return false;
                // Recorded before the next test, so a block further on reports this side cell as
                // the last valid one.
                if (first) lastX = ax, lastZ = az;
                if (second && !free(bx, bz)) return false;
                if (second) lastX = bx, lastZ = bz;
            }
            if (!free(x, z)) return false;
            lastX = x, lastZ = z;
        }
        return true;
    }

    // Declaration order matters: paths is constructed after the grid, ground and clock and
    // destroyed before them.
    korrin_test::ScopedPathGrid grid;
    korrin_test::FlatGround ground;
    ai_bench::SteadyAIClock clock;
    AIPathfinding paths;
    std::vector<uint64_t> plain;
    std::vector<Pos2> points, from, to;
};

Level& level() {
    // Built on the first call and shared by all benchmarks, so they query identical data.
    static Level l;
    return l;
}

void BM_Baseline_PlainBitLookup(benchmark::State& state) {
    const Level& l = level();
    for (auto _ : state) {
        int valid = 0;
        for (const Pos2& p : l.points) valid += l.free(int(p.x), int(p.y)) ? 1 : 0;
        benchmark::DoNotOptimize(valid);
    }
    // One iteration answers all kQueries points, so items are single queries.
    state.SetItemsProcessed(int64_t(state.iterations()) * kQueries);
}
void BM_IsValidPosition(benchmark::State& state) {
    const Level& l = level();
    for (auto _ : state) {
        int valid = 0;
        for (const Pos2& p : l.points) valid += l.paths.isValidPosition(0, p) ? 1 : 0;
        benchmark::DoNotOptimize(valid);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQueries);
}
void BM_Baseline_PlainLineWalk(benchmark::State& state) {
    const Level& l = level();
    for (auto _ : state) {
        int reached = 0, x = 0, z = 0;
        for (int i = 0; i < kTraces; ++i) reached += l.walk(l.from[size_t(i)], l.to[size_t(i)], x, z) ? 1 : 0;
        // Using the last cell as well keeps the compiler from dropping the work that computes it.
        benchmark::DoNotOptimize(reached + x + z);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTraces);
}
void BM_Trace64(benchmark::State& state) {
    const Level& l = level();
    for (auto _ : state) {
        int reached = 0;
        Pos2 last;
        for (int i = 0; i < kTraces; ++i)
            reached += l.paths.trace(0, l.from[size_t(i)], l.to[size_t(i)], &last) ? 1 : 0;
        benchmark::DoNotOptimize(reached + last.x);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTraces);
}

// Both sides answer alike for every query before anything is timed.
bool answersAgree() {
    // This first use also builds the level, keeping its construction out of the timings.
    const Level& l = level();
    for (const Pos2& p : l.points)
        if (l.paths.isValidPosition(0, p) != l.free(int(p.x), int(p.y))) {
            std::fprintf(stderr, "isValidPosition differs at %g/%g\n", p.x, p.y);
            return false;
        }
    int reached = 0;
    for (int i = 0; i < kTraces; ++i) {
        Pos2 last;
        int x = -1, z = -1;
        const bool a = l.paths.trace(0, l.from[size_t(i)], l.to[size_t(i)], &last);
        const bool b = l.walk(l.from[size_t(i)], l.to[size_t(i)], x, z);
        // The service's last position is compared by cell only; its fraction within the cell is
        // ignored.
        if (a != b || int(last.x) != x || int(last.y) != z) {
            std::fprintf(stderr, "trace %d differs: %d %g/%g against %d %d/%d\n", i, a, last.x, last.y, b, x, z);
            return false;
        }
        // Shows how many traces run their full length rather than stopping early at a blocked
        // cell.
        reached += a ? 1 : 0;
    }
    std::printf("%d of %d traces reach their end\n", reached, kTraces);
    return true;
}

const int kRounds = benchSize(7, 1);

}  // namespace

int main(int argc, char** argv) {
    QuietChannels quiet;
    // Taking turns spreads a slow spell of the machine over both sides of a pair. The names repeat
    // each round, and the results are looked up by them below.
    for (int round = 0; round < kRounds; ++round) {
        benchmark::RegisterBenchmark("BM_Baseline_PlainBitLookup", BM_Baseline_PlainBitLookup);
        benchmark::RegisterBenchmark("BM_IsValidPosition", BM_IsValidPosition);
        benchmark::RegisterBenchmark("BM_Baseline_PlainLineWalk", BM_Baseline_PlainLineWalk);
        benchmark::RegisterBenchmark("BM_Trace64", BM_Trace64);
    }
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run before the level is built, and a differing answer ends it
    // before any timing.
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || !answersAgree()) return 1;
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double lookup = reporter.fastest("BM_Baseline_PlainBitLookup"),
                 valid = reporter.fastest("BM_IsValidPosition");
    const double walk = reporter.fastest("BM_Baseline_PlainLineWalk"), trace = reporter.fastest("BM_Trace64");
    // Both baselines are divisors, so without a positive time for each no ratio is printed.
    if (lookup > 0 && walk > 0) {
        std::printf(
            "isValidPosition(Vec2): %.2f ns against %.2f ns for a plain bit lookup, ratio %.2f (goal at most 2)\n",
            valid * 1e9 / kQueries, lookup * 1e9 / kQueries, valid / lookup);
        std::printf("trace of 64 cells: %.1f ns against %.1f ns for a plain line walk, ratio %.2f (goal at most 2)\n",
                    trace * 1e9 / kTraces, walk * 1e9 / kTraces, trace / walk);
    }
    // The goals are only printed; a ratio above 2 does not change the exit code.
    return 0;
}
