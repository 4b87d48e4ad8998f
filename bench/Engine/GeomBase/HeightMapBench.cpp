// Height queries and the ray walk on a 2048 × 2048 map, each beside a baseline in the same run:
// getHeight against plain reads of a std::vector<uint16_t> at the same cells, and intersectRay
// against a brute-force query that tests every cell of the ray's rectangle. Both pairs check
// before timing that they give equal answers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "../../../tests/Engine/GeomBase/HeightMapRayReference.h"
#include "../../BaselineRatioReporter.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/GeomBase/HeightMap.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/UnixFileSystem.h"

using namespace vosk::zarn;
using vosk::zarn::geom::HeightMap;

namespace {

constexpr int kSide = 2048;

struct Cell {
    int x, z;
};
// `dir` carries the ray's length: the segment ends at start + dir, so it must not be normalised.
struct Ray {
    Vec3 start, dir;
};

// `samples` holds the heights written to the map's file, row by row: cell (x, z) is at z * kSide +
// x. It serves as the timed baseline and as the reference for the check.
struct World {
    HeightMap* map = new HeightMap();
    std::vector<uint16_t> samples;
    std::vector<Cell> cells;
    std::vector<Ray> rays;
};

// Rolling ground with noise, written as a 16-bit file and loaded through the file manager.
World& world() {
    static World* w = [] {
        auto* made = new World();
        // One generator with a fixed seed feeds the noise, the cells and the rays in turn, so
        // another draw anywhere changes everything drawn after it.
        std::mt19937 random(2048);
        std::uniform_int_distribution<int> noise(0, 400);
        made->samples.resize(size_t(kSide) * kSide);
        std::vector<uint8_t> bytes(made->samples.size() * 2);
        for (int z = 0; z < kSide; ++z)
            for (int x = 0; x < kSide; ++x) {
                const size_t i = size_t(z) * kSide + x;
                // The sum stays between 3000 (9000 - 6000 + 0) and 15400 (9000 + 6000 + 400), so
                // the cast to 16 bits cannot wrap.
                made->samples[i] =
                    static_cast<uint16_t>(9000 + 6000 * std::sin(x * 0.011) * std::cos(z * 0.007) + noise(random));
                // Low byte first, whatever the machine's own order: a sample of 9000 (0x2328)
                // becomes 0x28, 0x23.
                bytes[2 * i] = static_cast<uint8_t>(made->samples[i] & 0xFF);
                bytes[2 * i + 1] = static_cast<uint8_t>(made->samples[i] >> 8);
            }
        // The process id keeps two benches running at once from overwriting each other's file.
        const std::string stem = "/tmp/korrin-heightmap-bench-" + std::to_string(getpid());
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // written before the load below.
        std::ofstream(stem + ".raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto* module = new io::FileModule();
        classManager->registerServer(module);
        module->release();
        auto* files = new io::FileManager();
        auto* unix = new io::UnixFileSystem();
        files->setBaseSystem(unix);
        // The global manager must be in place, with its base system set, before the map loads
        // through it.
        io::fileManager = files;
        // The map is given the stem without ".raw", though the file on disk has it.
        if (!made->map->load(stem)) std::fprintf(stderr, "the bench map did not load\n");
        std::filesystem::remove(stem + ".raw");

        std::uniform_int_distribution<int> cell(0, kSide - 1);
        // Inside braces the two draws run left to right, so x always comes before z and the cells
        // repeat from run to run.
        for (int i = 0; i < 65536; ++i) made->cells.push_back({cell(random), cell(random)});

        // Rays that touch the ground within their segment, at most 48 cells long each way.
        std::uniform_real_distribution<float> position(100.0f, kSide - 100.0f);
        // The reach is smaller than the 100-cell margin of the start positions, so a ray's end
        // stays between 52 and 1996 in x and z, well inside the map.
        std::uniform_real_distribution<float> reach(-48.0f, 48.0f);
        std::uniform_real_distribution<float> height(9000.0f, 20000.0f);
        std::uniform_real_distribution<float> fall(-20000.0f, -1000.0f);
        // Candidates that miss the ground are dropped and drawn anew until 256 hit. The
        // brute-force query decides, so the choice of rays does not depend on the walk being
        // measured.
        while (made->rays.size() < 256) {
            Ray ray{{position(random), height(random), position(random)}, {reach(random), fall(random), reach(random)}};
            Vec3 hit(0, 0, 0);
            if (korrin_ray::bruteForceRay(*made->map, ray.start, ray.dir, hit)) made->rays.push_back(ray);
        }
        return made;
    }();
    return *w;
}

void BM_Baseline_VectorRead(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        // Cannot overflow: 65,536 cells of at most 15,400 add up to about 1.01 billion, below the
        // 32-bit limit.
        unsigned sum = 0;
        for (const Cell& c : w.cells) sum += w.samples[size_t(c.z) * kSide + c.x];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(w.cells.size()));
}

void BM_GetHeight(benchmark::State& state) {
    World& w = world();
    const geom::IHeightMap& map = *w.map;  // through the interface, as the terrain reads it
    for (auto _ : state) {
        unsigned sum = 0;
        for (const Cell& c : w.cells) sum += static_cast<unsigned>(map.getHeight(c.x, c.z));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(w.cells.size()));
}

void BM_Baseline_BruteForceRay(benchmark::State& state) {
    World& w = world();
    for (auto _ : state)
        for (const Ray& r : w.rays) {
            Vec3 hit(0, 0, 0);
            benchmark::DoNotOptimize(korrin_ray::bruteForceRay(*w.map, r.start, r.dir, hit));
        }
    // One iteration casts all the rays, so the rate is per ray while the time shown is for the
    // whole set of 256.
    state.SetItemsProcessed(state.iterations() * int64_t(w.rays.size()));
}

void BM_IntersectRay(benchmark::State& state) {
    World& w = world();
    for (auto _ : state)
        for (const Ray& r : w.rays) {
            Vec3 hit(0, 0, 0);
            // The walk takes the end point as well as the direction; the two must describe the
            // same segment, the one the brute-force query derives from `dir` alone.
            benchmark::DoNotOptimize(w.map->intersectRay(r.start, r.start + r.dir, r.dir, hit));
        }
    state.SetItemsProcessed(state.iterations() * int64_t(w.rays.size()));
}

// Both pairs must answer alike before their times mean anything.
bool answersEqual() {
    World& w = world();
    int wrong = 0;
    for (const Cell& c : w.cells)
        if (w.map->getHeight(c.x, c.z) != w.samples[size_t(c.z) * kSide + c.x]) ++wrong;
    std::printf("getHeight against the vector: %d of %zu cells differ\n", wrong, w.cells.size());
    int rayWrong = 0;
    for (const Ray& r : w.rays) {
        Vec3 walked(0, 0, 0), reference(0, 0, 0);
        const bool a = w.map->intersectRay(r.start, r.start + r.dir, r.dir, walked);
        const bool b = korrin_ray::bruteForceRay(*w.map, r.start, r.dir, reference);
        // The hit points may differ by 0.02 on each axis, since the two methods need not round
        // alike. A ray counts once however many axes are off.
        if (a != b || std::fabs(walked.x - reference.x) > 0.02f || std::fabs(walked.y - reference.y) > 0.02f ||
            std::fabs(walked.z - reference.z) > 0.02f)
            ++rayWrong;
    }
    std::printf("intersectRay against brute force: %d of %zu rays differ\n", rayWrong, w.rays.size());
    // Both counts are taken and printed before this, so a failure in one pair does not hide the
    // other's result.
    return wrong == 0 && rayWrong == 0;
}

}  // namespace

BENCHMARK(BM_Baseline_VectorRead);
BENCHMARK(BM_GetHeight);
// The two ray benchmarks are shown in different units: 2 in this one's row equals 2000 in the row
// of the walk.
BENCHMARK(BM_Baseline_BruteForceRay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntersectRay)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersEqual); }
