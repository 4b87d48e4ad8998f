// The information grid's queries beside a plain scan of the same records in the same run, each
// giving the same set: circle queries of radius 40 and view-frustum queries over 500 records on a
// 512 x 512 map with 32 x 32 cells (goal: each query at most 0.25 times the scan). Then handle
// resolutions through the information table beside a plain array of the records (goal: at most
// 1.5 times the array).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "../BenchSmoke.h"
#include "AIKnowledge/Knowledge/AIInformationGrid.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Math/Frustum.h"

namespace ai = vosk::qv::ai;
using vosk::zarn::Mat4;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;

namespace {

constexpr float kMapSize = 512.0f;
// The scan and the grid query both take this radius, so a change keeps the two sides asking the
// same question.
constexpr float kRadius = 40.0f;

struct World {
    // Declared first, so destroyed last: the grid and the records are gone before the table is.
    ai::InformationManager table;
    std::vector<std::unique_ptr<ai::InformationDummy>> records;
    std::vector<unsigned> handles;
    // Raw pointers stay valid while `records` grows, because the vector moves the unique_ptrs and
    // not the objects they own.
    std::vector<ai::Information*> plain;  // the records by the handles' order
    // 512 / 32 makes each cell 16 units wide. A circle of radius 40 spans 80 units, so it overlaps
    // at most 6 cells per axis, 36 of the 1024.
    ai::AIInformationGrid grid{1, 32, 32, Vec2(0, 0), Vec2(kMapSize, kMapSize)};
    std::vector<Vec2> centres;
    std::vector<vosk::zarn::Frustum> views;

    World() {
        // informationOf gets a handle and no table, so the global is set before the first record
        // is registered.
        ai::informationManager = &table;
        // The fixed seed repeats the same records and queries on every run of one build, which
        // keeps timings comparable.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> anywhere(0.0f, kMapSize), turn(0.0f, 6.2831853f);
        for (int i = 0; i < 500; ++i) {
            records.push_back(
                std::make_unique<ai::InformationDummy>(Pos3(anywhere(random), 0, anywhere(random)), 1, 0));
            handles.push_back(table.registerInformation(records.back().get()));
            plain.push_back(records.back().get());
            grid.addInfo(handles.back());
        }
        // 256 is a power of two, so the benchmarks can wrap their query index with `& 255`.
        for (int i = 0; i < 256; ++i) {
            centres.emplace_back(anywhere(random), anywhere(random));
            // A bot's view: 60 deep, a right angle wide, looking along the ground.
            vosk::zarn::Frustum view;
            view.setupFrustum(1.5707964f, 1.0f, 1.0f, 60.0f);
            const float a = turn(random);
            Mat4 eye = Mat4::getIdentity();
            // A turn about the vertical axis: elements 0 to 2 hold the turned x axis, 8 to 10 the
            // turned z axis. At a = 0 this is the identity; at a quarter turn the z axis becomes
            // (1, 0, 0).
            eye[0] = std::cos(a), eye[2] = -std::sin(a);
            eye[8] = std::sin(a), eye[10] = std::cos(a);
            // The y of a Vec2 is the world's z. The eye stands 1 above the records, which lie at
            // height 0.
            eye[12] = centres.back().x, eye[13] = 1.0f, eye[14] = centres.back().y;
            view.transform(eye);
            view.calculatePoints();
            views.push_back(view);
        }
    }
    // This body runs before the members are destroyed, so the global does not outlive the table it
    // points to.
    ~World() { ai::informationManager = nullptr; }

    // The plain scans: every record resolved and tested as the grid tests it.
    void scanCircle(const Vec2& c, std::vector<unsigned>& out) const {
        for (unsigned h : handles) {
            const Pos3& p = ai::informationOf(h)->getPosition();
            const float dx = c.x - p.x, dz = c.y - p.z;
            // Height is ignored and the bound is strict: dx = 24, dz = 32 gives 576 + 1024 = 1600,
            // not below 40 * 40, so that record stays out.
            if (kRadius * kRadius > dx * dx + dz * dz) out.push_back(h);
        }
    }
    void scanFrustum(const vosk::zarn::Frustum& f, std::vector<unsigned>& out) const {
        for (unsigned h : handles) {
            const Pos3& p = ai::informationOf(h)->getPosition();
            // Plane normals point outwards: a point is inside when no plane gives a positive
            // value, and one exactly on a plane counts. After the first failure `&&` skips the
            // remaining arithmetic.
            bool inside = true;
            for (const vosk::zarn::Plane& plane : f.mWorldPlanes)
                inside = inside && plane.normal.x * p.x + plane.normal.y * p.y + plane.normal.z * p.z + plane.d <= 0.0f;
            if (inside) out.push_back(h);
        }
    }
};

World& world() {
    // Built on the first call. The benchmarks call this ahead of their timed loops, so
    // construction is not measured.
    static World w;
    return w;
}

void BM_Baseline_ScanCircle(benchmark::State& state) {
    World& w = world();
    std::vector<unsigned> out;
    size_t i = 0;
    for (auto _ : state) {
        // The scans append, so the last answer must go first. clear() keeps the capacity, so later
        // iterations rarely allocate.
        out.clear();
        w.scanCircle(w.centres[i++ & 255], out);
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_GridCircle(benchmark::State& state) {
    World& w = world();
    std::vector<unsigned> out;
    size_t i = 0;
    for (auto _ : state) {
        out.clear();
        // Starts at query 0 and steps like the baseline, so both work through the same sequence of
        // centres.
        w.grid.getInformationWithinCircle(w.centres[i++ & 255], kRadius, out, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_Baseline_ScanFrustum(benchmark::State& state) {
    World& w = world();
    std::vector<unsigned> out;
    size_t i = 0;
    for (auto _ : state) {
        out.clear();
        w.scanFrustum(w.views[i++ & 255], out);
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_GridFrustum(benchmark::State& state) {
    World& w = world();
    std::vector<unsigned> out;
    size_t i = 0;
    for (auto _ : state) {
        out.clear();
        w.grid.getInformationWithinFrustum(w.views[i++ & 255], out, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_Baseline_ArrayLookup(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        float sum = 0.0f;
        // Reading a field forces each record to be touched; the handle version makes the same
        // call, leaving the lookup as the difference.
        for (size_t k = 0; k < w.plain.size(); ++k) sum += w.plain[k]->getTemperature();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.plain.size()));
}
void BM_HandleResolution(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        float sum = 0.0f;
        // `handles` and `plain` were filled together, so the records are visited in the baseline's
        // order.
        for (unsigned h : w.handles) sum += ai::informationOf(h)->getTemperature();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.handles.size()));
}

// Both sides of each pair find the same records (in any order).
bool answersAgree() {
    World& w = world();
    // Covers all 256 queries that the timed loops cycle through.
    for (size_t i = 0; i < 256; ++i) {
        std::vector<unsigned> grid, scan;
        w.grid.getInformationWithinCircle(w.centres[i], kRadius, grid, nullptr);
        w.scanCircle(w.centres[i], scan);
        std::vector<unsigned> gridView, scanView;
        w.grid.getInformationWithinFrustum(w.views[i], gridView, nullptr);
        w.scanFrustum(w.views[i], scanView);
        // Sorted vectors compare equal only with the same handles the same number of times, so a
        // record returned twice by the grid also fails.
        for (auto* v : {&grid, &scan, &gridView, &scanView}) std::sort(v->begin(), v->end());
        if (grid != scan || gridView != scanView) {
            // The counts can match, say 12/12, when the members differ.
            std::fprintf(stderr, "query %zu: the grid and the scan differ (circle %zu/%zu, frustum %zu/%zu)\n", i,
                         grid.size(), scan.size(), gridView.size(), scanView.size());
            return false;
        }
    }
    return true;
}

}  // namespace

BENCHMARK(BM_Baseline_ScanCircle);
BENCHMARK(BM_GridCircle);
BENCHMARK(BM_Baseline_ScanFrustum);
BENCHMARK(BM_GridFrustum);
BENCHMARK(BM_Baseline_ArrayLookup);
BENCHMARK(BM_HandleResolution);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersAgree); }
