// Posing 64 copies of the sample soldier skeleton: `transform` with both arms bent toward targets
// by IK handles, beside the same 64 copies posed without handles (the baseline) in the same run.
// Reported per skeleton, with the ratio to the baseline. Goal: a ratio of at most 2.5.
// Before timing, the copies must have come from the skeleton pools without one allocation from
// the heap, and the hands must have reached their targets. Each target lies on the line from its
// arm's shoulder to its hand in the rest pose, four fifths of the way out: within the arm's reach
// whichever way the sample skeleton stands.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "../../BaselineRatioReporter.h"
#include "SampleSkeleton.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Io/MemStream.h"

using vosk::anim::Skeleton;
using vosk::zarn::Mat4;
using vosk::zarn::Vec3;

namespace {

// Heap allocations made through operator new since the start.
size_t sHeapAllocations = 0;

constexpr int kCopies = 64;
constexpr int kLeftHand = 11;
constexpr int kRightHand = 15;

Vec3 positionOf(const Skeleton::Bone& bone) {
    const Mat4& m = bone.absoluteMatrix;
    return Vec3(m[12], m[13], m[14]);
}

// A point four fifths of the way from the hand's grandparent (the upper arm, the root of the
// two-bone chain) to the hand at rest.
Vec3 reachableTarget(const Skeleton& rest, int hand) {
    const Skeleton::Bone& bone = rest.getBone(hand);
    const Vec3 hold = positionOf(bone);
    const Vec3 shoulder = positionOf(*bone.parent->parent);
    return Vec3(shoulder.x + 0.8f * (hold.x - shoulder.x), shoulder.y + 0.8f * (hold.y - shoulder.y),
                shoulder.z + 0.8f * (hold.z - shoulder.z));
}

struct Scene {
    Skeleton* original = nullptr;
    std::vector<Skeleton*> plain, bent;
    size_t copyAllocations = 0;
    Vec3 leftTarget, rightTarget;

    Scene() {
        original = loadSampleSkeleton();
        original->transform(nullptr, -1);
        leftTarget = reachableTarget(*original, kLeftHand);
        rightTarget = reachableTarget(*original, kRightHand);
        plain.reserve(kCopies);
        bent.reserve(kCopies);
        const size_t before = sHeapAllocations;
        for (int i = 0; i < kCopies; ++i) {
            plain.push_back(new Skeleton(*original));
            bent.push_back(new Skeleton(*original));
        }
        copyAllocations = sHeapAllocations - before;
        for (Skeleton* s : bent) {
            s->applyIk(kLeftHand, leftTarget, Mat4::getIdentity());
            s->applyIk(kRightHand, rightTarget, Mat4::getIdentity());
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void pose(std::vector<Skeleton*>& skeletons, benchmark::State& state) {
    for (auto _ : state) {
        for (Skeleton* s : skeletons) s->transform(nullptr, -1);
        benchmark::DoNotOptimize(skeletons.front()->getBone(kRightHand).absoluteMatrix.m[12]);
    }
    state.counters["per_skeleton"] = benchmark::Counter(double(state.iterations()) * kCopies,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TransformBaseline(benchmark::State& state) { pose(scene().plain, state); }
void BM_TransformWithArmIk(benchmark::State& state) { pose(scene().bent, state); }
BENCHMARK(BM_TransformBaseline);
BENCHMARK(BM_TransformWithArmIk);

float distance(const Mat4& m, const Vec3& p) {
    return std::sqrt((m[12] - p.x) * (m[12] - p.x) + (m[13] - p.y) * (m[13] - p.y) + (m[14] - p.z) * (m[14] - p.z));
}

bool answersAgree() {
    Scene& s = scene();
    if (s.copyAllocations != 0) {
        std::fprintf(stderr, "%zu heap allocations while copying %d skeletons\n", s.copyAllocations, 2 * kCopies);
        return false;
    }
    Skeleton* one = s.bent.front();
    one->transform(nullptr, -1);
    if (distance(one->getBone(kLeftHand).absoluteMatrix, s.leftTarget) > 1e-5f ||
        distance(one->getBone(kRightHand).absoluteMatrix, s.rightTarget) > 1e-5f) {
        std::fprintf(stderr, "the hands did not reach their targets\n");
        return false;
    }
    std::printf("goal: a ratio to the baseline of at most 2.5\n");
    return true;
}

}  // namespace

// The replaced global allocation functions count and forward to malloc and free. GCC, which sees
// the standard library's inline forms beside these, takes free of such a block for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
    ++sHeapAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    ++sHeapAllocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersAgree); }
