// Culling boxes against a view frustum: LocalBoundingBox::inside, which stops at the first corner
// that clears every plane still in question, beside a baseline that tests all eight corners
// against all six planes, on the same boxes and transforms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <vector>

#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Frustum.h"

#include "../../BaselineRatioReporter.h"

using namespace vosk::zarn;

namespace {

struct Scene {
    Frustum frustum;
    std::vector<LocalBoundingBox> boxes;
    std::vector<Mat4> transforms;

    Scene() {
        frustum.setupFrustum(1.2f, 0.75f, 0.5f, 300.0f);
        frustum.transform(Mat4::getIdentity());
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> pos(-300, 300), size(0.5f, 10), angle(-3.1f, 3.1f);
        for (int i = 0; i < 4096; ++i) {
            boxes.emplace_back(Vec3(-size(rng), -size(rng), -size(rng)), Vec3(size(rng), size(rng), size(rng)));
            const float a = angle(rng), c = std::cos(a), s = std::sin(a);
            Mat4 m = Mat4::getIdentity();
            m[0] = c;
            m[2] = -s;
            m[8] = s;
            m[10] = c;  // a turn about y
            m[12] = pos(rng);
            m[13] = pos(rng) * 0.2f;
            m[14] = pos(rng) + 150;
            transforms.push_back(m);
        }
    }
};

const Scene& scene() {
    static const Scene s;
    return s;
}

// Every corner against every plane, then the same AND-of-masks rule.
bool insideAllCorners(const LocalBoundingBox& box, const Frustum& f, const Mat4& m) {
    unsigned acc = 0x3f;
    for (int i = 0; i < 8; ++i) {
        Vec3 c;
        box.getCorner(i, c);
        const Vec3 p = transformPosition(c, m);
        unsigned mask = 0;
        for (int k = 0; k < 6; ++k)
            if (f.mWorldPlanes[k].distance(p) > 0.0f) mask |= 1u << k;
        acc &= mask;
    }
    return acc == 0;
}

void BM_Baseline_AllCornersAllPlanes(benchmark::State& state) {
    const Scene& s = scene();
    for (auto _ : state) {
        int visible = 0;
        for (size_t i = 0; i < s.boxes.size(); ++i) visible += insideAllCorners(s.boxes[i], s.frustum, s.transforms[i]);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(s.boxes.size()));
}

void BM_LocalBoundingBoxInside(benchmark::State& state) {
    const Scene& s = scene();
    for (auto _ : state) {
        int visible = 0;
        for (size_t i = 0; i < s.boxes.size(); ++i) visible += s.boxes[i].inside(&s.frustum, &s.transforms[i], 0x3f);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(s.boxes.size()));
}

// Both must give the same answers before their times mean anything.
bool answersEqual() {
    const Scene& s = scene();
    int visible = 0;
    for (size_t i = 0; i < s.boxes.size(); ++i) {
        const bool a = s.boxes[i].inside(&s.frustum, &s.transforms[i], 0x3f);
        if (a != insideAllCorners(s.boxes[i], s.frustum, s.transforms[i])) {
            std::fprintf(stderr, "box %zu: the two tests disagree\n", i);
            return false;
        }
        visible += a;
    }
    std::printf("%d of %zu boxes visible\n", visible, s.boxes.size());
    return true;
}

}  // namespace

BENCHMARK(BM_Baseline_AllCornersAllPlanes);
BENCHMARK(BM_LocalBoundingBoxInside);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersEqual); }
