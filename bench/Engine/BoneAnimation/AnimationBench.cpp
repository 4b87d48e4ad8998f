// Playing animations on 64 copies of the sample soldier skeleton: every step each copy is posed by
// a lower-body animation at weight 1 and an upper-body animation at weight 0.5, both cut from one
// 60-frame animation of all 22 bones whose channels are runs of mixed lengths. The baseline poses
// the same copies from the same key frames held as float arrays, with the same interpolation and
// blend, in the same run. Reported as key values per second, with the ratio to the baseline.
// Goal: a ratio of at most 1.5. Before timing, both sides must give the same poses.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../BaselineRatioReporter.h"
#include "BenchAnimation.h"
#include "SampleSkeleton.h"

using namespace bench_animation;

namespace {

constexpr int kCopies = 64;
constexpr float kStep = 0.0137f;  // the time one step advances, looping

struct Scene {
    Skeleton* original = nullptr;
    std::vector<Skeleton*> played, baseline;
    std::unique_ptr<BoneAnimation> lower, upper;
    FloatKeys lowerKeys, upperKeys;
    float time = 0.0f;

    Scene() {
        original = loadSampleSkeleton();
        // The lower body: the root, the pelvis and the legs; the upper body: the rest.
        for (int b = 0; b < original->getBoneCount(); ++b)
            (b <= 1 || b >= 16 ? lowerKeys : upperKeys).bones.push_back(b);
        lower = load(lowerKeys);
        upper = load(upperKeys);
        for (int i = 0; i < kCopies; ++i) {
            played.push_back(new Skeleton(*original));
            baseline.push_back(new Skeleton(*original));
        }
    }

    std::unique_ptr<BoneAnimation> load(FloatKeys& keys) { return loadAnimation(*original, keys); }
};

Scene& scene() {
    static Scene s;
    return s;
}

void count(benchmark::State& state) {
    // Each bone of each copy reads two frames of seven values.
    state.counters["values"] =
        benchmark::Counter(double(state.iterations()) * kCopies * 22 * 2 * kChannels, benchmark::Counter::kIsRate);
}

void BM_FloatKeysBaseline(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.time += kStep;
        for (Skeleton* k : s.baseline) {
            applyFloats(s.lowerKeys, *k, s.time, 1.0f);
            applyFloats(s.upperKeys, *k, s.time, 0.5f);
        }
        benchmark::DoNotOptimize(s.baseline.back()->getBone(7).localMatrix.m[0]);
    }
    count(state);
}

void BM_CompressedAnimations(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.time += kStep;
        for (Skeleton* k : s.played) {
            s.lower->applyOnSkeleton(*k, s.time, 1.0f, -1);
            s.upper->applyOnSkeleton(*k, s.time, 0.5f, -1);
        }
        benchmark::DoNotOptimize(s.played.back()->getBone(7).localMatrix.m[0]);
    }
    count(state);
}

BENCHMARK(BM_FloatKeysBaseline);
BENCHMARK(BM_CompressedAnimations);

bool answersAgree() {
    Scene& s = scene();
    for (float time : {0.0f, 0.37f, 0.99f, 1.61f}) {
        Skeleton a(*s.original), b(*s.original);
        s.lower->applyOnSkeleton(a, time, 1.0f, -1);
        s.upper->applyOnSkeleton(a, time, 0.5f, -1);
        applyFloats(s.lowerKeys, b, time, 1.0f);
        applyFloats(s.upperKeys, b, time, 0.5f);
        for (int i = 0; i < a.getBoneCount(); ++i) {
            if (!(a.getBone(i).localMatrix == b.getBone(i).localMatrix)) {
                std::fprintf(stderr, "bone %d differs at time %g\n", i, static_cast<double>(time));
                return false;
            }
        }
    }
    std::printf("goal: a ratio to the baseline of at most 1.5\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersAgree); }
