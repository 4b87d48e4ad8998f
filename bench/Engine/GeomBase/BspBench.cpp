// Segment queries through the BSP tree of a 5,000-face mesh beside brute force over every face
// whose normal points against the segment, both followed by the same exact segment-triangle test.
// Before timing, all 10^6 segments (10^4 in the smoke stage) must find the same nearest hit both ways.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "../../../tests/Engine/GeomBase/BspSupport.h"
#include "../../BaselineRatioReporter.h"
#include "../../BenchSmoke.h"

using namespace bsptest;

namespace {

constexpr float kExtent = 200.0f;

// Both queries get the same tree, vertices and segments, so a difference in time or answer comes
// from the search alone. The tree is built in the constructor body, after every member initialiser
// has run, because it needs the finished soup. The one candidates vector serves every query of
// both kinds.
struct Scene {
    Soup soup = randomSoup(benchSize(5000, 500), kExtent, 3.0f, 5000);
    Bsp tree;
    std::vector<std::pair<Vec3, Vec3>> segments = randomSegments(benchSize(1000000, 10000), kExtent, 1000000);
    std::vector<const BspNode::Face*> candidates;
    Scene() { buildTree(tree, soup, 6); }
};

// Both benchmarks call this before their loop, so building the tree is never timed. The scene is
// never deleted.
Scene& scene() {
    static Scene* s = new Scene();
    return *s;
}

void BM_Baseline_BruteForce(benchmark::State& state) {
    Scene& s = scene();
    size_t i = 0;
    for (auto _ : state) {
        const auto& [start, end] = s.segments[i];
        benchmark::DoNotOptimize(nearestByBruteForce(s.tree, s.soup.vertices, start, end, s.candidates));
        // Starts at 0 in each run and wraps after the last segment, so both benchmarks walk the
        // same sequence: 1,000 iterations query segments 0 to 999.
        if (++i == s.segments.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TreeQuery(benchmark::State& state) {
    Scene& s = scene();
    size_t i = 0;
    for (auto _ : state) {
        const auto& [start, end] = s.segments[i];
        benchmark::DoNotOptimize(nearestThroughTree(s.tree, s.soup.vertices, start, end, s.candidates));
        if (++i == s.segments.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

bool nearestHitsAgree() {
    Scene& s = scene();
    std::printf("tree of %u faces: %u nodes below the root\n", s.tree.getFaceCount(), s.tree.getNodeCount());
    int differing = 0, hits = 0;
    for (const auto& [start, end] : s.segments) {
        const Hit viaTree = nearestThroughTree(s.tree, s.soup.vertices, start, end, s.candidates);
        const Hit brute = nearestByBruteForce(s.tree, s.soup.vertices, start, end, s.candidates);
        // The distances are compared without a tolerance, which holds only while both ways compute
        // them with the same arithmetic.
        if (viaTree.face != brute.face || viaTree.along != brute.along) {
            // Prints the first five differences only, but counts them all.
            if (++differing <= 5)
                std::printf(
                    "differs: (%.9g %.9g %.9g) to (%.9g %.9g %.9g): tree face %d along %.9g, brute force face %d along "
                    "%.9g\n",
                    double(start.x), double(start.y), double(start.z), double(end.x), double(end.y), double(end.z),
                    viaTree.face, double(viaTree.along), brute.face, double(brute.along));
        }
        // A negative face means no hit. The count does not affect the result; it shows that the
        // agreement is not just misses matching misses.
        if (brute.face >= 0) ++hits;
    }
    std::printf("%zu segments, %d hits: %d nearest hits differ\n", s.segments.size(), hits, differing);
    return differing == 0;
}

}  // namespace

BENCHMARK(BM_Baseline_BruteForce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeQuery)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, nearestHitsAgree); }
