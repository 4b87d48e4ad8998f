// One server step of 64 soldiers on copies of the sample skeleton: each soldier's four animation
// state machine instances (lower body, upper body, camera shake, hand signs) check their input
// rules and update their state, the lower body's animation is applied at weight 1 and the upper
// body's while it blends in (weight 0.5), and the skeleton is transformed with both arms bent by
// IK handles. The baseline computes the same 64 poses from the same key frames held as float
// arrays, with the same slerp, blend and matrix products, without state machine and IK, in the
// same run. Reported: the time per soldier and step ("per_soldier"), the share of a 1/30 s step
// that the 64 soldiers take ("share_of_step") and the ratio to the baseline. Goal: a ratio of at
// most 2.0. Before timing, the played poses must equal the baseline's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "../../BaselineRatioReporter.h"
#include "BenchAnimation.h"
#include "SampleSkeleton.h"
#include "Engine/BoneAnimation/AnimationManager.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Io/PlayerInput.h"

using namespace bench_animation;
using vosk::anim::AnimationInfo;
using vosk::anim::AnimationState;
using vosk::anim::AnimationStateMachine;
using vosk::anim::AnimationStateMachineInstance;
using vosk::anim::NamedAnimation;
using vosk::zarn::io::PlayerInput;

namespace {

constexpr int kSoldiers = 64;
constexpr float kStep = 1.0f / 30.0f;
constexpr float kUpperWeight = 0.5f;
constexpr int kLeftHand = 11;
constexpr int kRightHand = 15;

struct Soldier {
    Skeleton* skeleton = nullptr;
    AnimationStateMachineInstance lower, upper, shake, handSign;
};

struct Scene {
    Skeleton* original = nullptr;
    FloatKeys lowerKeys, upperKeys;
    std::unique_ptr<NamedAnimation> lower, upper;
    AnimationStateMachine* machine = nullptr;
    int lowerIdle = -1, upperAim = -1, noShake = -1, noSign = -1;
    std::vector<Soldier> soldiers;
    std::vector<Skeleton*> baseline;
    float lowerTime = 0.0f, upperTime = 0.0f;
    PlayerInput input;

    Scene() : soldiers(kSoldiers) {
        original = loadSampleSkeleton();
        // The lower body: the root, the pelvis and the legs; the upper body: the rest.
        for (int b = 0; b < original->getBoneCount(); ++b)
            (b <= 1 || b >= 16 ? lowerKeys : upperKeys).bones.push_back(b);
        lower = std::make_unique<NamedAnimation>("Animations/3P/Lb_Bench.anim",
                                                 loadAnimation(*original, lowerKeys).release());
        upper = std::make_unique<NamedAnimation>("Animations/3P/Ub_Bench.anim",
                                                 loadAnimation(*original, upperKeys).release());
        buildMachine();
        for (Soldier& s : soldiers) {
            s.skeleton = new Skeleton(*original);
            s.skeleton->applyIk(kLeftHand, Vec3(0.45f, 0.35f, 1.45f), Mat4::getIdentity());
            s.skeleton->applyIk(kRightHand, Vec3(-0.45f, -0.35f, 1.45f), Mat4::getIdentity());
            start(s);
            baseline.push_back(new Skeleton(*original));
        }
    }

    // A soldier's part of the sample machine: standing still, aiming, no shake and no hand sign,
    // with the input rules a soldier's states have (none of which the bench's input meets).
    void buildMachine() {
        machine = AnimationStateMachine::init();
        const auto add = [this](const char* name, NamedAnimation* animation, bool looping) {
            AnimationState* state = machine->createState(name);
            if (animation != nullptr) state->mAnimations.push_back(AnimationInfo{animation, 1.0f, looping});
            return state;
        };
        AnimationState* idle = add("Lb_Idle", lower.get(), true);
        idle->mMorphFactor = 1001.0f;  // full weight at once
        idle->setSpeed(1.0f, 0.5f, 0.25f);
        idle->addTransitionTwo(vosk::zarn::io::PICrouch, 0.5f, 1.0f, -1, 0.0f, 0.0f, "Lb_Crouch");
        idle->addTransitionTwo(vosk::zarn::io::PIThrottle, 0.5f, 1.0f, -1, 0.0f, 0.0f, "Lb_Run");
        idle->addTransitionTwo(vosk::zarn::io::PIThrottle, -1.0f, -0.5f, vosk::zarn::io::PIRun, 0.5f, 1.0f, "Lb_Run");
        add("Lb_Crouch", lower.get(), false);
        add("Lb_Run", lower.get(), true);
        AnimationState* aim = add("Ub_Aim", upper.get(), true);
        aim->mMorphFactor = 0.0f;  // the blend stays where the soldier set it
        aim->addTransitionTwo(vosk::zarn::io::PIFire, 0.5f, 1.0f, -1, 0.0f, 0.0f, "Ub_Fire");
        add("Ub_Fire", upper.get(), false);
        add("Cs_None", nullptr, false);
        add("Hs_None", nullptr, false);
        lowerIdle = machine->findState("Lb_Idle", false);
        upperAim = machine->findState("Ub_Aim", false);
        noShake = machine->findState("Cs_None", false);
        noSign = machine->findState("Hs_None", false);
    }

    void start(Soldier& s) const {
        s.lower.reset(lowerIdle);
        s.upper.reset(upperAim);
        s.shake.reset(noShake);
        s.handSign.reset(noSign);
    }

    // One step of one soldier; the upper body's blend is held at kUpperWeight once entered.
    void step(Soldier& s) const {
        float speeds[3];
        for (AnimationStateMachineInstance* part : {&s.lower, &s.upper, &s.shake, &s.handSign}) {
            part->checkTransitions(input, speeds[0], speeds[1], speeds[2]);
            part->updateState(kStep, 0, "");
        }
        if (s.upper.getBlend() == 0.0f) s.upper.setBlend(kUpperWeight);
        s.lower.updateAnimations(*s.skeleton, 0, -1);
        s.upper.updateAnimations(*s.skeleton, 0, -1);
    }

    void baselineStep(Skeleton& k) const {
        applyFloats(lowerKeys, k, lowerTime, 1.0f);
        applyFloats(upperKeys, k, upperTime, kUpperWeight);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void count(benchmark::State& state) {
    const auto perUnit = benchmark::Counter::kIsRate | benchmark::Counter::kInvert;
    state.counters["per_soldier"] = benchmark::Counter(double(state.iterations()) * kSoldiers, perUnit);
    state.counters["share_of_step"] = benchmark::Counter(double(state.iterations()) * kStep, perUnit);
}

void BM_FloatKeysBaseline(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.lowerTime += kStep;
        s.upperTime += kStep;
        for (Skeleton* k : s.baseline) {
            s.baselineStep(*k);
            k->transform(nullptr, -1);
        }
        benchmark::DoNotOptimize(s.baseline.back()->getBone(kRightHand).absoluteMatrix.m[12]);
    }
    count(state);
}

void BM_SoldierStep(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        for (Soldier& soldier : s.soldiers) {
            s.step(soldier);
            soldier.skeleton->transform(nullptr, -1);
        }
        benchmark::DoNotOptimize(s.soldiers.back().skeleton->getBone(kRightHand).absoluteMatrix.m[12]);
    }
    count(state);
}

BENCHMARK(BM_FloatKeysBaseline);
BENCHMARK(BM_SoldierStep);

// A soldier and a baseline copy, stepped side by side for three seconds, pose their bones alike
// at every step, and the soldier stays in its states.
bool answersAgree() {
    Scene& s = scene();
    Soldier soldier;
    soldier.skeleton = new Skeleton(*s.original);
    s.start(soldier);
    Skeleton copy(*s.original);
    for (int n = 0; n < 90; ++n) {
        s.step(soldier);
        applyFloats(s.lowerKeys, copy, soldier.lower.getTime(), 1.0f);
        applyFloats(s.upperKeys, copy, soldier.upper.getTime(), kUpperWeight);
        for (int i = 0; i < copy.getBoneCount(); ++i) {
            if (!(soldier.skeleton->getBone(i).localMatrix == copy.getBone(i).localMatrix)) {
                std::fprintf(stderr, "bone %d differs at step %d\n", i, n);
                return false;
            }
        }
    }
    if (soldier.lower.getCurrentState() != s.lowerIdle || soldier.upper.getCurrentState() != s.upperAim ||
        soldier.lower.getTime() <= 2.9f) {
        std::fprintf(stderr, "the soldier left its states or its animation stood still\n");
        return false;
    }
    delete soldier.skeleton;
    std::printf(
        "per_soldier: time per soldier and step; share_of_step: the fraction of a 1/30 s step that 64 "
        "soldiers take (printed with the unit of a time)\n");
    std::printf("goal: a ratio to the baseline of at most 2.0\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersAgree); }
