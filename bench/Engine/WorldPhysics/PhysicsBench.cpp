// One physics step of 500 awake rigid bodies with box geometry and drag through the node manager,
// beside a plain-array integrator doing the same drag, speed, position and rotation arithmetic for
// 500 bodies without objects, interfaces or pools. Before timing, one step of each must give the
// same positions and orientations. Then one step with collision response of 500 boxes with
// collision meshes: most rest on flat ground, a tenth keep falling onto the others and are lifted
// up again. Prints the time per step of each, the ratio, and the pair tests and collision
// vertices per step of the collision step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "../../BaselineRatioReporter.h"
#include "Engine/WorldPhysics/CollisionWorld.h"

using namespace collision_world;

namespace {

constexpr int kBodies = 500;
constexpr float kStep = 1.0f / 30.0f;
constexpr float kGravity = -14.73f;

struct Start {
    Vec3 size, position, speed, spin;
    float drag, mass;
};

Start startOf(int i) {
    const float f = float(i);
    return {Vec3(0.5f + float(i % 7) * 0.5f, 0.5f + float(i % 5) * 0.4f, 1.0f + float(i % 3)),
            Vec3(f * 3.0f, 100.0f + float(i % 11), -f),
            Vec3(float(i % 9) - 4.0f, 2.0f, float(i % 4)),
            Vec3(0.3f * float(i % 5), 0.2f, -0.1f * float(i % 3)),
            0.05f + 0.01f * float(i % 10),
            1.0f + float(i % 20)};
}

// The plain bodies: speeds, spins, box extents and 3x4 placements in flat arrays.
struct Plain {
    std::vector<float> speed, spin, acceleration, extents, rows, drag, mass;

    Plain() {
        for (int i = 0; i < kBodies; ++i) {
            const Start s = startOf(i);
            for (float v : {s.speed.x, s.speed.y, s.speed.z}) speed.push_back(v);
            for (float v : {s.spin.x, s.spin.y, s.spin.z}) spin.push_back(v);
            for (int k = 0; k < 3; ++k) acceleration.push_back(0.0f);
            for (float v : {s.size.x, s.size.y, s.size.z}) extents.push_back(v);
            const float placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, s.position.x, s.position.y, s.position.z};
            rows.insert(rows.end(), placement, placement + 12);
            drag.push_back(s.drag);
            mass.push_back(s.mass);
        }
    }

    static void project(const float* u, const float* a, float* out) {
        const float aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
        if (aa == 0.0f) {
            out[0] = out[1] = out[2] = 0.0f;
            return;
        }
        const float s = (u[0] * a[0] + u[1] * a[1] + u[2] * a[2]) / aa;
        out[0] = a[0] * s, out[1] = a[1] * s, out[2] = a[2] * s;
    }

    void step() {
        for (int i = 0; i < kBodies; ++i) {
            float* v = &speed[3 * i];
            float* w = &spin[3 * i];
            float* a = &acceleration[3 * i];
            float* m = &rows[12 * i];
            const float W = extents[3 * i], H = extents[3 * i + 1], D = extents[3 * i + 2];
            const float area[3] = {H * D * 3.14f * 0.25f, W * D * 3.14f * 0.25f, W * H * 3.14f * 0.25f};
            // Quadratic drag per local axis, on the speed and on the spin.
            const float vLength = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            const float wLength = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            const float cv = -drag[i] * vLength / mass[i], cw = -1.0f * drag[i] * wLength / mass[i];
            const float spinArea[3] = {area[2] + area[1], area[2] + area[0], area[1] + area[0]};
            float dragV[3] = {0, 0, 0}, dragW[3] = {0, 0, 0}, p[3];
            for (int r = 0; r < 3; ++r) {
                project(v, m + 3 * r, p);
                for (int k = 0; k < 3; ++k) dragV[k] += p[k] * area[r];
            }
            for (int r = 0; r < 3; ++r) {
                project(w, m + 3 * r, p);
                for (int k = 0; k < 3; ++k) dragW[k] += p[k] * spinArea[r];
            }
            float rotational[3];
            for (int k = 0; k < 3; ++k) {
                a[k] += dragV[k] * cv;
                rotational[k] = dragW[k] * cw;
            }
            // Speed and position.
            for (int k = 0; k < 3; ++k) v[k] += a[k] * kStep;
            for (int k = 0; k < 3; ++k) m[9 + k] += kStep * v[k];
            // Spin through the box inertia about the local axes.
            const float inertia[3] = {(H * H + D * D) * 0.33333334f, (D * D + W * W) * 0.33333334f,
                                      (W * W + H * H) * 0.33333334f};
            float change[3] = {0, 0, 0};
            for (int r = 2; r >= 0; --r) {
                project(rotational, m + 3 * r, p);
                const float f = kStep / inertia[r];
                for (int k = 0; k < 3; ++k) change[k] += p[k] * f;
            }
            for (int k = 0; k < 3; ++k) w[k] += change[k];
            // Turn the three axis rows about the spin axis.
            const float omegaSqr = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
            if (omegaSqr > 0.0000010000001f) {
                const float omega = std::sqrt(omegaSqr);
                const float n[3] = {w[0] / omega, w[1] / omega, w[2] / omega};
                const float angle = kStep * omega * 57.295776f * 0.017453292f;
                const float c = std::cos(angle), s = std::sin(angle);
                for (int r = 0; r < 3; ++r) {
                    float* row = m + 3 * r;
                    const float across[3] = {n[1] * row[2] - n[2] * row[1], n[2] * row[0] - n[0] * row[2],
                                             n[0] * row[1] - n[1] * row[0]};
                    const float along = (n[0] * row[0] + n[1] * row[1] + n[2] * row[2]) * (1.0f - c);
                    for (int k = 0; k < 3; ++k) row[k] = row[k] * c + across[k] * s + n[k] * along;
                }
            }
            a[0] = a[1] = 0.0f;
            a[2] = 0.0f;
            a[1] += kGravity;
        }
    }
};

// The same bodies as objects with rigid-body nodes in a node manager.
struct Nodes {
    World world;
    std::vector<ICompositeObject*> bodies;

    Nodes() {
        auto* t = world.objectTemplate("box");
        for (int i = 0; i < kBodies; ++i) {
            const Start s = startOf(i);
            ICompositeObject* body = world.body(t, s.size, Pos3(s.position.x, s.position.y, s.position.z));
            PhysicsNode* node = World::rigid(body);
            node->setPositionalSpeed(s.speed);
            node->setRotationalSpeed(s.spin);
            node->setDrag(s.drag);
            node->setMass(s.mass);
            bodies.push_back(body);
        }
    }
    void step() { world.nodes.update(kStep, 0, nullptr); }
};

// 500 boxes with collision meshes on ground at 0, in rows 4.5 and 4 m apart; every tenth falls
// onto the box before it and is lifted 2 m and dropped again whenever it has come to rest.
struct Colliding {
    CollisionWorld world;
    std::vector<Body*> resting, falling;

    Colliding() {
        world.useMaterial(0.8f, 2.5f, 0.0f);
        auto* t = world.objectTemplate("crate");
        for (int i = 0; i < kBodies; ++i) {
            const Start s = startOf(i);
            const bool drops = i % 10 == 9;
            const int spot = drops ? i - 1 : i;  // a falling box lands on the box before it
            const float x = float(spot % 25) * 4.5f, z = float(spot / 25) * 4.0f;
            Body* body = world.make(t, s.size, Pos3(x, s.size.y * 0.5f + (drops ? 3.0f : 0.0f), z));
            World::rigid(body)->setMass(s.mass);
            CollisionWorld::rigidResponse(body)->setPermanentGrip(1);
            (drops ? falling : resting).push_back(body);
        }
        // Everything settles before timing; the falling ones then rest on their neighbours' rows.
        world.step(250);
    }
    void step() {
        for (Body* body : falling)
            if (body->getPhysicsNode()->isSleeping()) {
                const Pos3& p = body->getAbsolutePosition();
                body->setAbsolutePosition(Pos3(p.x, p.y + 2.0f, p.z));
                body->getPhysicsNode()->setIsAwake();
            }
        world.step();
    }
};

// The placements after two steps agree closely (the two compute in different orders).
bool answersAgree() {
    Plain plain;
    Nodes nodes;
    for (int n = 0; n < 2; ++n) {
        plain.step();
        nodes.step();
    }
    for (int i = 0; i < kBodies; ++i) {
        const Mat4& m = nodes.bodies[i]->getAbsoluteTransformation();
        const float* p = &plain.rows[12 * i];
        const int map[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
        for (int k = 0; k < 12; ++k) {
            if (std::fabs(m.m[map[k]] - p[k]) > 1e-4f * (1.0f + std::fabs(p[k]))) {
                std::fprintf(stderr, "body %d element %d: nodes %g, plain arrays %g\n", i, map[k], double(m.m[map[k]]),
                             double(p[k]));
                return false;
            }
        }
    }
    return true;
}

void BaselinePlainArrayStep(benchmark::State& state) {
    Plain plain;
    for (auto _ : state) {
        plain.step();
        benchmark::DoNotOptimize(plain.rows.data());
    }
    state.counters["bodies"] = kBodies;
}

void NodeManagerStep(benchmark::State& state) {
    Nodes nodes;
    for (auto _ : state) nodes.step();
    state.counters["bodies"] = kBodies;
}

void CollisionStep(benchmark::State& state) {
    Colliding colliding;
    const int pairsBefore = statCheckObjects, verticesBefore = statCheckVectors;
    int64_t steps = 0;
    for (auto _ : state) {
        colliding.step();
        ++steps;
    }
    state.counters["bodies"] = kBodies;
    state.counters["pairs/step"] = double(statCheckObjects - pairsBefore) / double(steps);
    state.counters["vertices/step"] = double(statCheckVectors - verticesBefore) / double(steps);
}

}  // namespace

BENCHMARK(BaselinePlainArrayStep);
BENCHMARK(NodeManagerStep);
BENCHMARK(CollisionStep);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersAgree); }
