// About 2,000 objects stepped through the object manager at 1/30 s: 80 vehicles, each a chain of
// 20 rotational parts turning under held input, whose roots move every step, beside 400 plain
// props; after each step every part's absolute transformation is read. The baseline composes the
// same chains eagerly over flat matrix arrays with the same angle steps. Prints the time per
// object per step of each and the ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../../BaselineRatioReporter.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/VectorComponents.h"
#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldObject/Rotation.h"
#include "Engine/WorldObject/TransformMath.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"

using namespace simple_world;

namespace {

constexpr int kVehicles = 80;
constexpr int kChain = 20;
constexpr int kProps = 400;
constexpr int kObjects = kVehicles * (kChain + 1) + kProps;
constexpr float kStep = 1.0f / 30.0f;
// Per link: the yaw input held, the speed it reaches and how fast, the link's offset.
constexpr float kMaxSpeed = 45.0f;
constexpr float kAcceleration = 90.0f;
const Vec3 kLinkOffset(0.0f, 1.0f, 0.5f);

Mat4 rootPlacement(int vehicle, int stepNumber) {
    Mat4 m = Mat4::getIdentity();
    m[12] = float(vehicle % 10) * 20.0f + float(stepNumber) * 0.1f;
    m[13] = 0.0f;
    m[14] = float(vehicle / 10) * 20.0f;
    return m;
}

// The engine's objects: vehicles made from bundle templates, parts on the manager's update list.
class EngineChains {
public:
    EngineChains() {
        for (int k = 0; k < kChain; ++k) {
            auto* link = world.createTemplate<RotationalBundleTemplate>("RotationalBundle", "link" + std::to_string(k));
            link->setInputToYaw(io::PIYaw);
            link->setMaxSpeed(Vec3(kMaxSpeed, 1, 1));
            link->setAcceleration(Vec3(kAcceleration, 0.1f, 0.1f));
            if (k + 1 < kChain) {
                link->addTemplate("link" + std::to_string(k + 1));
                link->setPosition(kLinkOffset, 0);
            }
        }
        auto* vehicle = world.createTemplate<BundleTemplate>("Bundle", "vehicle");
        vehicle->addTemplate("link0");
        world.createTemplate("SimpleObject", "prop");
        io::PlayerInput input;
        input.set(io::PIYaw, 1.0f);
        for (int v = 0; v < kVehicles; ++v) {
            auto* root = world.createObject<Bundle>(objectTemplateManager->getTemplate("vehicle"));
            root->init();
            root->setAbsoluteTransformation(rootPlacement(v, 0));
            roots.push_back(root);
            for (IObject* p = root->getChild(); p != nullptr; p = p->getChild()) {
                p->handlePlayerInput(nullptr, input, kStep);
                parts.push_back(p);
            }
        }
        for (int i = 0; i < kProps; ++i) {
            IObject* prop = objectTemplateManager->getTemplate("prop")->createObject();
            prop->init();
            prop->setAbsolutePosition(Pos3(float(i % 20) * 10.0f, 0.0f, float(i / 20) * 10.0f));
        }
    }
    // One step: the objects update, the roots move, every part's placement is read.
    float step() {
        world.manager->updateObjects(kStep, 0, 0);
        ++steps;
        for (int v = 0; v < kVehicles; ++v) roots[size_t(v)]->setAbsoluteTransformation(rootPlacement(v, steps));
        float sum = 0.0f;
        for (IObject* p : parts) sum += p->getAbsoluteTransformation()[12];
        return sum;
    }

    SimpleWorld world;
    std::vector<IObject*> roots;
    std::vector<IObject*> parts;
    int steps = 0;
};

// The same chains over flat arrays: per part its yaw and speed, its relative matrix rebuilt when
// the yaw changes, and every absolute matrix composed down the chain each step.
class FlatChains {
public:
    FlatChains() : yaw(kVehicles * kChain, 0.0f), speed(kVehicles * kChain, 0.0f) {
        relative.resize(size_t(kVehicles) * kChain);
        absolute.resize(size_t(kVehicles) * kChain);
        root.resize(kVehicles);
        for (int v = 0; v < kVehicles; ++v) root[size_t(v)] = rootPlacement(v, 0);
        link = Mat4::getIdentity();
        link[12] = kLinkOffset.x, link[13] = kLinkOffset.y, link[14] = kLinkOffset.z;
        for (size_t i = 0; i < relative.size(); ++i) place(i);
    }
    float step() {
        ++steps;
        for (size_t i = 0; i < yaw.size(); ++i) {
            speed[i] = approachComponent(speed[i], kMaxSpeed, kAcceleration * kStep);
            float a = yaw[i] + speed[i] * kStep;
            if (a > 180.0f) a -= 360.0f;
            if (a < -180.0f) a += 360.0f;
            if (a != yaw[i]) {
                yaw[i] = a;
                place(i);
            }
        }
        float sum = 0.0f;
        for (int v = 0; v < kVehicles; ++v) {
            root[size_t(v)] = rootPlacement(v, steps);
            const Mat4* parent = &root[size_t(v)];
            for (int k = 0; k < kChain; ++k) {
                const size_t i = size_t(v) * kChain + size_t(k);
                affineProduct(relative[i], *parent, absolute[i]);
                parent = &absolute[i];
                sum += absolute[i][12];
            }
        }
        return sum;
    }
    // The first link sits at the vehicle's origin, every later one at the offset in its parent.
    void place(size_t i) {
        Mat4 turned = Mat4::getIdentity();
        setRotationFromYawPitchRoll(turned, yaw[i], 0.0f, 0.0f);
        affineProduct(turned, i % kChain == 0 ? Mat4::getIdentity() : link, relative[i]);
    }

    std::vector<float> yaw, speed;
    std::vector<Mat4> relative, absolute, root;
    Mat4 link;
    int steps = 0;
};

// Both give the same placements for the first steps, or nothing is timed.
bool answersAgree() {
    auto engine = std::make_unique<EngineChains>();
    auto flat = std::make_unique<FlatChains>();
    for (int s = 0; s < 40; ++s) {
        engine->step();
        flat->step();
    }
    for (size_t i = 0; i < engine->parts.size(); ++i) {
        const Mat4& a = engine->parts[i]->getAbsoluteTransformation();
        for (int e = 0; e < 16; ++e) {
            if (std::fabs(a[e] - flat->absolute[i][e]) > 1e-3f) {
                std::fprintf(stderr, "part %zu element %d: %g against %g\n", i, e, double(a[e]),
                             double(flat->absolute[i][e]));
                return false;
            }
        }
    }
    return true;
}

void setPerObject(benchmark::State& state) {
    state.counters["per_object_step"] = benchmark::Counter(
        double(kObjects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BaselineFlatChains(benchmark::State& state) {
    FlatChains flat;
    for (auto _ : state) benchmark::DoNotOptimize(flat.step());
    setPerObject(state);
}

void EngineBundles(benchmark::State& state) {
    EngineChains engine;
    for (auto _ : state) benchmark::DoNotOptimize(engine.step());
    setPerObject(state);
}

}  // namespace

BENCHMARK(BaselineFlatChains);
BENCHMARK(EngineBundles);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersAgree); }
