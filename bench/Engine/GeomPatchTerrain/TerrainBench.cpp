// The queries of both terrain kinds, the patch terrain and the ROAM terrain, over the same 1024 ×
// 1024 map, each beside a brute-force reference in the same run: heights against the triangle
// found by barycentric tests with its plane in double, height and normal against the same with the
// normal from the plane, and segments against every triangle under the segment's bounding
// rectangle (the nearest hit). Before timing, the largest difference of each pair is printed.
// Then the patch terrain's init on 512², 1024² and 2048² maps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "../../BaselineRatioReporter.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomBase/HeightMap.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/GeomPatchTerrain/PatchTerrainTemplate.h"
#include "Engine/GeomRoamTerrain/RoamTerrain.h"
#include "Engine/GeomRoamTerrain/RoamTerrainTemplate.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/UnixFileSystem.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// Times height, normal and segment queries of two terrains against reference code that works in
// double on an in-memory copy of the height samples. `world()` does the setup once: it writes the
// map files, builds both terrains from the same map and draws the points and segments that every
// query benchmark and the agreement check share. The references read the samples directly and take
// only the grid and height scales from the patch terrain. `BM_Init` reads the same map files, so
// the folder must last until the benchmarks are done.
constexpr int kSide = 1024;
// 4096 / 1024 gives 4 world units per sample, the ratio `BM_Init` keeps for its other map sizes.
constexpr float kWorldSize = 4096.0f;

struct Point {
    float x, z;
};
// The end is `start + movement`; it is not stored.
struct Segment {
    Vec3 start, movement;
};
struct D3 {
    double x, y, z;
};

// Only names the folder; `world()` creates it and `main` removes it. The process id keeps parallel
// runs apart.
std::string folder() {
    static const std::string path = "/tmp/korrin-terrain-bench-" + std::to_string(getpid());
    return path;
}

// Writes a square map of 16-bit heights, row by row along z, and copies them to `keep` if it is
// given. The folder must exist. The generator is seeded with the side, so each size gets its own
// repeatable noise.
void writeMap(const std::string& stem, int side, std::vector<uint16_t>* keep) {
    std::mt19937 random{uint32_t(side)};
    std::uniform_int_distribution<int> noise(0, 400);
    std::vector<uint8_t> bytes(size_t(side) * side * 2);
    if (keep) keep->resize(size_t(side) * side);
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            const size_t i = size_t(z) * side + x;
            // The value stays between 3000 and 15,400 (9000 ± 6000 plus at most 400), well inside
            // 16 bits.
            const auto h = uint16_t(9000 + 6000 * std::sin(x * 0.011) * std::cos(z * 0.007) + noise(random));
            if (keep) (*keep)[i] = h;
            // The low byte goes first whatever the machine's own order: 0x1234 is written as 0x34,
            // 0x12.
            bytes[2 * i] = uint8_t(h & 0xFF);
            bytes[2 * i + 1] = uint8_t(h >> 8);
        }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a terrain can read it.
    std::ofstream(folder() + "/" + stem + ".raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct World {
    std::vector<uint16_t> samples;
    PatchTerrainTemplate* owner = new PatchTerrainTemplate();
    PatchTerrain* terrain = nullptr;
    RoamTerrainTemplate* roamOwner = new RoamTerrainTemplate();
    RoamTerrain* roam = nullptr;
    std::vector<Point> points;
    std::vector<Segment> segments;
    double gridScale = 0, heightScale = 0;

    // The raw sample in column i (x) and row j (z), not yet multiplied by `heightScale`. Indices
    // wrap at the edges: 1024 becomes 0, and -1 becomes 1023, since adding the side after the
    // first remainder makes it non-negative.
    double sample(long long i, long long j) const {
        return samples[size_t(((j % kSide) + kSide) % kSide) * kSide + size_t(((i % kSide) + kSide) % kSide)];
    }
};

World& world() {
    static World* w = [] {
        auto* made = new World();
        // The order matters: the folder comes before the maps, and the file services and maps
        // before the terrains that are built from them.
        std::filesystem::create_directories(folder());
        auto* module = new io::FileModule();
        classManager->registerServer(module);
        module->release();
        auto* files = new io::FileManager();
        files->setBaseSystem(new io::UnixFileSystem());
        io::fileManager = files;
        heightMap = new HeightMap();
        // Static because only its address is handed over, so it has to outlive this function.
        // Channel output lands here instead of between the benchmark results.
        static std::ostringstream quiet;
        setChannelStream(&quiet);
        for (int side : {512, 1024, 2048})
            writeMap("map" + std::to_string(side), side, side == kSide ? &made->samples : nullptr);

        made->owner->setFile(folder() + "/map1024");
        made->owner->setWorldSize(kWorldSize);
        made->owner->setMaterialMap(folder() + "/none");
        made->terrain = static_cast<PatchTerrain*>(made->owner->createGeometry());
        if (made->terrain == nullptr) std::fprintf(stderr, "the bench terrain was not built\n");
        // The ROAM terrain gets the same map and world size as the patch terrain, so one set of
        // samples serves as reference for both.
        made->roamOwner->setFile(folder() + "/map1024");
        made->roamOwner->setWorldSize(kWorldSize);
        made->roam = static_cast<RoamTerrain*>(made->roamOwner->createGeometry());
        if (made->roam == nullptr) std::fprintf(stderr, "the bench ROAM terrain was not built\n");
        // Both terrains are checked with these scales, so the ROAM terrain agrees only if it uses
        // the same ones.
        made->gridScale = made->terrain->getGridScale();
        made->heightScale = made->terrain->getHeightScale();

        std::mt19937 random(1024);
        std::uniform_real_distribution<float> place(0.0f, kWorldSize);
        // Points cover the map right up to its far edge. In the last square, the corner with index
        // 1024 is read as 0 by `sample`, so a terrain must wrap the same way to agree.
        for (int i = 0; i < 65536; ++i) made->points.push_back({place(random), place(random)});
        // The height map's ray walk stays inside the map: so do the segments.
        std::uniform_real_distribution<float> inside(64.0f, kWorldSize - 64.0f);
        // A segment moves at most 24 units sideways and starts at least 64 from the edge, so it
        // stays between 40 and 4056.
        std::uniform_real_distribution<float> reach(-24.0f, 24.0f);
        for (int i = 0; i < 1024; ++i) {
            const float x = inside(random), z = inside(random);
            const float ground = made->terrain->getHeight(x, z);
            // Starts 6 above the ground and drops 12, so on level ground it hits halfway. On a
            // slope it can hit sooner or later, or miss.
            made->segments.push_back({Vec3(x, ground + 6.0f, z), Vec3(reach(random), -12.0f, reach(random))});
        }
        return made;
    }();
    return *w;
}

// The height and upward normal of the plane through the triangle of the square that contains
// (sx, sz), found by barycentric tests in double.
double referenceHeight(const World& w, double x, double z, D3* normal) {
    // From here x and z count in squares: i and j name the square and fx, fz the place within it,
    // from 0 to 1 for the non-negative points used here.
    const double sx = x / w.gridScale, sz = z / w.gridScale;
    const long long i = (long long)std::trunc(sx), j = (long long)std::trunc(sz);
    const double fx = sx - i, fz = sz - j;
    // The diagonal alternates like a chessboard: squares with an odd i + j are cut from (1, 0) to
    // (0, 1), even ones from (0, 0) to (1, 1).
    const bool odd = ((i + j) & 1) != 0;
    // The square's two triangles by its diagonal.
    const int tri[2][3][2] = {{{0, 0}, {1, 0}, {0, 1}}, {{1, 1}, {1, 0}, {0, 1}}};
    const int even[2][3][2] = {{{0, 1}, {0, 0}, {1, 1}}, {{1, 0}, {1, 1}, {0, 0}}};
    const auto& pair = odd ? tri : even;
    for (int t = 0; t < 2; ++t) {
        D3 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = {double(pair[t][k][0]), w.sample(i + pair[t][k][0], j + pair[t][k][1]), double(pair[t][k][1])};
        const double det = (p[1].z - p[2].z) * (p[0].x - p[2].x) + (p[2].x - p[1].x) * (p[0].z - p[2].z);
        // a, b and c are the weights of the three corners. At fx = 0.25, fz = 0.5 in the first
        // triangle of an odd square, det is 1, a = -0.25 + 0.5 = 0.25, b = 0.25 and c = 0.5.
        const double a = ((p[1].z - p[2].z) * (fx - p[2].x) + (p[2].x - p[1].x) * (fz - p[2].z)) / det;
        const double b = ((p[2].z - p[0].z) * (fx - p[2].x) + (p[0].x - p[2].x) * (fz - p[2].z)) / det;
        const double c = 1 - a - b;
        // The small allowance keeps a point on the diagonal from being refused by both triangles
        // through rounding; the first one then takes it.
        if (a < -1e-9 || b < -1e-9 || c < -1e-9) continue;
        if (normal) {
            // The corners are in squares and raw samples, so the edges are scaled to world units
            // first; otherwise the normal would have the wrong slope.
            const D3 e1{(p[1].x - p[0].x) * w.gridScale, (p[1].y - p[0].y) * w.heightScale,
                        (p[1].z - p[0].z) * w.gridScale};
            const D3 e2{(p[2].x - p[0].x) * w.gridScale, (p[2].y - p[0].y) * w.heightScale,
                        (p[2].z - p[0].z) * w.gridScale};
            D3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
            // A negative length turns a downward normal up, so the winding of the corner tables
            // does not matter.
            const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) * (n.y < 0 ? -1 : 1);
            *normal = {n.x / length, n.y / length, n.z / length};
        }
        return (a * p[0].y + b * p[1].y + c * p[2].y) * w.heightScale;
    }
    // Reached when neither triangle holds the point, as for sx = -0.25, where truncation gives
    // square 0 and fx = -0.25. The normal is then left unset.
    return 0;
}

// The nearest point where the segment meets a triangle under its bounding rectangle (world units);
// like the terrain, false when it meets none or ends above that triangle's plane.
bool referenceSegment(const World& w, const Segment& s, D3& hit) {
    const D3 o{s.start.x, s.start.y, s.start.z}, d{s.movement.x, s.movement.y, s.movement.z};
    // The squares under both ends are included: with a grid scale of 4, x from 10 to 30 covers
    // squares 2 to 7.
    const long long i0 = (long long)std::floor(std::min(o.x, o.x + d.x) / w.gridScale);
    const long long i1 = (long long)std::floor(std::max(o.x, o.x + d.x) / w.gridScale);
    const long long j0 = (long long)std::floor(std::min(o.z, o.z + d.z) / w.gridScale);
    const long long j1 = (long long)std::floor(std::max(o.z, o.z + d.z) / w.gridScale);
    // Accepted crossings lie between 0 and 1 along the movement, so 2 stands for none found.
    double best = 2;
    D3 bestNormal{0, 1, 0};
    for (long long j = j0; j <= j1; ++j)
        for (long long i = i0; i <= i1; ++i) {
            const bool odd = ((i + j) & 1) != 0;
            const int tris[2][3][2] = {{{0, 0}, {1, 0}, {0, 1}}, {{1, 1}, {1, 0}, {0, 1}}};
            const int evens[2][3][2] = {{{0, 1}, {0, 0}, {1, 1}}, {{1, 0}, {1, 1}, {0, 0}}};
            const auto& pair = odd ? tris : evens;
            for (int t = 0; t < 2; ++t) {
                D3 p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = {double(i + pair[t][k][0]) * w.gridScale,
                            w.sample(i + pair[t][k][0], j + pair[t][k][1]) * w.heightScale,
                            double(j + pair[t][k][1]) * w.gridScale};
                const D3 e1{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
                const D3 e2{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
                // The Möller-Trumbore test: u and v are the weights of the corners p[1] and p[2],
                // and t2 is the fraction of the movement at the crossing.
                const D3 q{d.y * e2.z - d.z * e2.y, d.z * e2.x - d.x * e2.z, d.x * e2.y - d.y * e2.x};
                const double det = e1.x * q.x + e1.y * q.y + e1.z * q.z;
                // A determinant near zero means the segment runs parallel to the triangle;
                // skipping it also avoids dividing by zero.
                if (std::fabs(det) < 1e-12) continue;
                const D3 r{o.x - p[0].x, o.y - p[0].y, o.z - p[0].z};
                const double u = (r.x * q.x + r.y * q.y + r.z * q.z) / det;
                if (u < 0 || u > 1) continue;
                const D3 c{r.y * e1.z - r.z * e1.y, r.z * e1.x - r.x * e1.z, r.x * e1.y - r.y * e1.x};
                const double v = (d.x * c.x + d.y * c.y + d.z * c.z) / det;
                if (v < 0 || u + v > 1) continue;
                const double t2 = (e2.x * c.x + e2.y * c.y + e2.z * c.z) / det;
                if (t2 >= 0 && t2 <= 1 && t2 < best) {
                    best = t2;
                    // Left unnormalized, as only the sign of its product with the movement is
                    // used.
                    bestNormal = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
                }
            }
        }
    if (best > 1) return false;
    hit = {o.x + best * d.x, o.y + best * d.y, o.z + best * d.z};
    // The end below the plane: (1 - t) d · n <= 0 with n pointing up.
    const double up = bestNormal.y < 0 ? -1 : 1;
    // True only if the segment goes down through the nearest triangle. A crossing from below gives
    // false although `hit` has been written, so callers may read `hit` only after true.
    return up * (d.x * bestNormal.x + d.y * bestNormal.y + d.z * bestNormal.z) < 0;
}

// Keeps only the answer and the hit point; the other results are dropped and no material is asked
// for.
bool terrainSegment(const IVectorCollider& ground, const Segment& s, Vec3& hit) {
    Vec3 normal;
    float normalMovement, planeDistance, travel;
    return ground.getDistanceToGeometry(false, Mat4::getIdentity(), s.start, s.movement, normal, hit, normalMovement,
                                        planeDistance, travel, nullptr);
}

void BM_Baseline_BarycentricHeight(benchmark::State& state) {
    World& w = world();
    // One iteration runs through all 65,536 points, so the item count is multiplied by their
    // number to give a rate per query.
    for (auto _ : state)
        for (const Point& p : w.points) benchmark::DoNotOptimize(referenceHeight(w, p.x, p.z, nullptr));
    state.SetItemsProcessed(state.iterations() * int64_t(w.points.size()));
}

// Kind 0 is the patch terrain, any other value the ROAM terrain. Both come back as the same
// interface, so one benchmark body serves the two.
const ITerrain& groundOf(const World& w, int64_t kind) {
    return kind == 0 ? static_cast<const ITerrain&>(*w.terrain) : static_cast<const ITerrain&>(*w.roam);
}
const IVectorCollider& colliderOf(const World& w, int64_t kind) {
    return kind == 0 ? static_cast<const IVectorCollider&>(*w.terrain) : static_cast<const IVectorCollider&>(*w.roam);
}

// Argument 0: the patch terrain; 1: the ROAM terrain.
void BM_GetHeight(benchmark::State& state) {
    World& w = world();
    const ITerrain& ground = groundOf(w, state.range(0));
    for (auto _ : state)
        for (const Point& p : w.points) benchmark::DoNotOptimize(ground.getHeight(p.x, p.z));
    state.SetItemsProcessed(state.iterations() * int64_t(w.points.size()));
}

void BM_Baseline_BarycentricHeightAndNormal(benchmark::State& state) {
    World& w = world();
    for (auto _ : state)
        for (const Point& p : w.points) {
            D3 n;
            benchmark::DoNotOptimize(referenceHeight(w, p.x, p.z, &n));
            // Marks the normal as used too, so the compiler cannot drop the work that produces it.
            benchmark::DoNotOptimize(n);
        }
    state.SetItemsProcessed(state.iterations() * int64_t(w.points.size()));
}

void BM_GetHeightAndNormal(benchmark::State& state) {
    World& w = world();
    const ITerrain& ground = groundOf(w, state.range(0));
    for (auto _ : state)
        for (const Point& p : w.points) {
            Vec3 n;
            benchmark::DoNotOptimize(ground.getHeightAndNormal(p.x, p.z, n));
            benchmark::DoNotOptimize(n);
        }
    state.SetItemsProcessed(state.iterations() * int64_t(w.points.size()));
}

void BM_Baseline_EveryTriangleSegment(benchmark::State& state) {
    World& w = world();
    for (auto _ : state)
        for (const Segment& s : w.segments) {
            D3 hit;
            benchmark::DoNotOptimize(referenceSegment(w, s, hit));
        }
    state.SetItemsProcessed(state.iterations() * int64_t(w.segments.size()));
}

void BM_Segment(benchmark::State& state) {
    World& w = world();
    const IVectorCollider& ground = colliderOf(w, state.range(0));
    for (auto _ : state)
        for (const Segment& s : w.segments) {
            Vec3 hit;
            benchmark::DoNotOptimize(terrainSegment(ground, s, hit));
        }
    state.SetItemsProcessed(state.iterations() * int64_t(w.segments.size()));
}

void BM_Init(benchmark::State& state) {
    // Needed before the loop as well as after it: the first call writes the maps and sets up the
    // file access that `createGeometry` relies on.
    World& w = world();
    auto* owner = new PatchTerrainTemplate();
    owner->setFile(folder() + "/map" + std::to_string(state.range(0)));
    // 4 units per sample for every size, so the maps differ in extent and not in spacing.
    owner->setWorldSize(4.0f * float(state.range(0)));
    owner->setMaterialMap(folder() + "/none");
    for (auto _ : state) {
        // Building and releasing both fall within the timed loop, so the figure covers the two
        // together.
        IGeometry* built = owner->createGeometry();
        benchmark::DoNotOptimize(built);
        if (built) built->release();
    }
    owner->release();
    // Put the query terrains back in place for any later benchmark.
    w.terrain->init();
    w.roam->init();
}

// Each pair must answer alike before its times mean anything; prints the largest differences.
bool answersAgree(const char* name, const ITerrain& ground, const IVectorCollider& collider) {
    World& w = world();
    double height = 0, normal = 0, segment = 0;
    int missed = 0;
    for (const Point& p : w.points) {
        D3 rn;
        const double reference = referenceHeight(w, p.x, p.z, &rn);
        Vec3 n;
        // Starting from 0, each figure keeps the largest difference seen over all points.
        height = std::max(height, std::fabs(ground.getHeightAndNormal(p.x, p.z, n) - reference));
        normal = std::max({normal, std::fabs(n.x - rn.x), std::fabs(n.y - rn.y), std::fabs(n.z - rn.z)});
    }
    for (const Segment& s : w.segments) {
        D3 reference;
        Vec3 hit;
        const bool a = terrainSegment(collider, s, hit), b = referenceSegment(w, s, reference);
        // When only one side reports a hit there are no two points to compare, so the segment is
        // counted and left out of the distance.
        if (a != b) {
            ++missed;
            continue;
        }
        if (a)
            segment = std::max({segment, std::fabs(hit.x - reference.x), std::fabs(hit.y - reference.y),
                                std::fabs(hit.z - reference.z)});
    }
    std::printf(
        "%s: largest difference: height %g m, normal %g, segment hit %g m; segments answered differently: "
        "%d of %zu\n",
        name, height, normal, segment, missed, w.segments.size());
    // The limits are 0.001 for height, 0.0001 per normal component and 0.05 per axis for hit
    // points, and no segment may be answered differently. The figures are printed first, so they
    // show on failure too.
    return height < 1e-3 && normal < 1e-4 && segment < 0.05 && missed == 0;
}

bool answersAgree() {
    World& w = world();
    if (w.terrain == nullptr || w.roam == nullptr) return false;
    // The result is stored and the ROAM check stands left of `&&`, so both checks run and print
    // even if the first fails.
    const bool patch = answersAgree("patch terrain", *w.terrain, *w.terrain);
    return answersAgree("ROAM terrain", *w.roam, *w.roam) && patch;
}

}  // namespace

BENCHMARK(BM_Baseline_BarycentricHeight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetHeight)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_BarycentricHeightAndNormal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetHeightAndNormal)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_EveryTriangleSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Segment)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// The argument is also part of the map's file name, so it must be one of the sizes that `world()`
// writes.
BENCHMARK(BM_Init)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The result is held back so that the maps can be removed after the last benchmark has read
    // them. If no benchmark created the folder, the removal does nothing.
    const int result = runBenchmarksWithRatios(argc, argv, answersAgree);
    std::filesystem::remove_all(folder());
    return result;
}
