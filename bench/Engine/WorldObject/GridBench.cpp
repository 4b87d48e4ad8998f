// The object grid's sphere, frustum and direction queries and its per-step refresh over 10,000
// static and moving objects, each beside a linear scan over every object answering the same
// question in the same run. Prints, per case, the grid's time divided by the scan's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/ObjectStandIn.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

// The first kStatic objects made are static and the rest move; World tells them apart by index
// alone.
constexpr int kStatic = 5000;
constexpr int kMoving = 5000;
constexpr float kHalfWorld = 1024;

// An object as the grid sees it: a flag word, a place, a radius and a culler handle.
class BenchObject : public standin::ObjectStandIn {
public:
    // Flags, radius and place are filled in before registerObject, so the manager never sees a
    // half-built object. Joining the grid is a separate step, made through updateFlags.
    BenchObject(ObjectManager& manager, uint32_t flags, float x, float y, float z, float r) : mManager(manager) {
        mFlags = flags;
        mRadius = r;
        move(x, y, z);
        mId = manager.getNewID();
        manager.registerObject(this);
    }
    // References are not counted, so a release never deletes the object. The objects live until
    // the process ends.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    using ObjectStandIn::updateFlags;
    // Works out which bits really change, so setting OFIsInGrid twice adds the object to the grid
    // once. With flags 0110, set 0011 and clear 0100, added is 0001, removed is 0100 and the
    // result is 0011.
    void updateFlags(uint32_t set, uint32_t clear) override {
        const uint32_t added = set & ~mFlags, removed = clear & mFlags;
        mFlags = (mFlags | added) & ~removed;
        // The new flags are already stored when the manager is called, so it sees the object in
        // its new state.
        if (added & OFIsInGrid) mManager.addObjectToGrid(this);
        if (removed & OFIsInGrid) mManager.removeObjectFromGrid(this);
    }

    // Writes only the translation part of the matrix. Neither the grid nor OFPositionChanged is
    // touched, so a caller that moves an object already in the grid must set the flag itself, as
    // World::step does.
    void move(float x, float y, float z) { mTransform[12] = x, mTransform[13] = y, mTransform[14] = z; }
    Vec3 at() const { return Vec3(mTransform[12], mTransform[13], mTransform[14]); }

    ObjectManager& mManager;
};

Frustum cameraFrustum(float x, float z, float yaw) {
    Frustum f;
    const float s = std::sqrt(0.5f);
    // The normals point outwards, so a positive distance means outside. The four side planes stand
    // at 45 degrees: the point (-20, 0, 10) lies 0.707 * 20 - 0.707 * 10 = 7.07 beyond this one,
    // so a sphere of radius 8 there still reaches in and one of radius 5 does not.
    f.mLocalPlanes[0] = Plane(-s, 0, -s, 0);
    f.mLocalPlanes[1] = Plane(s, 0, -s, 0);
    f.mLocalPlanes[2] = Plane(0, -s, -s, 0);
    f.mLocalPlanes[3] = Plane(0, s, -s, 0);
    // The near plane is at z = 1 and the far plane at z = 300, in the camera's own space.
    f.mLocalPlanes[4] = Plane(0, 0, -1, 1);
    f.mLocalPlanes[5] = Plane(0, 0, 1, -300);
    Mat4 m = Mat4::getIdentity();
    // A turn about the vertical axis; a yaw of 0 leaves the identity.
    m[0] = std::cos(yaw), m[2] = -std::sin(yaw), m[8] = std::sin(yaw), m[10] = std::cos(yaw);
    m[12] = x, m[13] = 10, m[14] = z;
    f.transform(m);
    return f;
}

// One world shared by every case.
struct World {
    ObjectManager* manager = nullptr;
    std::vector<BenchObject*> all, moving;
    // The seed is fixed, but all cases draw from this one generator. A grid case and its scan thus
    // get different query places from the same ranges, and are compared on average rather than
    // query by query.
    std::mt19937 rng{7};

    World() {
        classManager->registerServer(new ObjectModule());
        std::ostringstream quiet;
        setChannelStream(&quiet);
        manager = new ObjectManager();
        manager->initGrid(Vec2(-kHalfWorld, -kHalfWorld), Vec2(kHalfWorld, kHalfWorld), 7, Vec3(0, 200, 2000));
        // The margin of 20 is wider than the largest radius of 8, so an object at the limit of
        // 1004 reaches 1012 at most and stays inside the grid's 1024.
        std::uniform_real_distribution<float> xz(-kHalfWorld + 20, kHalfWorld - 20), y(1, 30), r(0.5f, 8);
        const uint32_t base = 0x2090400u | OFHasCollision | OFIsVisible;
        for (int i = 0; i < kStatic + kMoving; ++i) {
            const bool dynamic = i >= kStatic;
            auto* o = new BenchObject(*manager, base | (dynamic ? OFIsDynamic : 0u), xz(rng), y(rng), xz(rng), r(rng));
            // Goes through updateFlags rather than the constructor's flag word, because only a
            // change of this bit calls addObjectToGrid.
            o->updateFlags(OFIsInGrid, 0);
            // Static objects are refreshed one by one here; the moving ones are left to
            // updateObjectsInGrid after the loop.
            if (!dynamic) manager->refreshGridObject(o);
            all.push_back(o);
            if (dynamic) moving.push_back(o);
        }
        manager->updateObjectsInGrid();
        // The stream is a local of this constructor, so the channel has to let go of it before it
        // is destroyed.
        setChannelStream(nullptr);
    }
    void step() {
        std::uniform_real_distribution<float> d(-1.5f, 1.5f);
        for (BenchObject* o : moving) {
            const Vec3 p = o->at();
            // Each move is at most 1.5 along x and z, held within 1004 of the centre: 1003.5 + 1.2
            // ends at 1004. The height stays as it was.
            o->move(std::fmin(std::fmax(p.x + d(rng), -kHalfWorld + 20), kHalfWorld - 20), p.y,
                    std::fmin(std::fmax(p.z + d(rng), -kHalfWorld + 20), kHalfWorld - 20));
            o->mFlags |= OFPositionChanged;
        }
    }
};

World& world() {
    static World w;
    return w;
}

// ---- The queries ------------------------------------------------------------------------------

void sphereGrid(benchmark::State& state) {
    World& w = world();
    std::uniform_real_distribution<float> xz(-kHalfWorld, kHalfWorld);
    std::vector<IObject*> out;
    for (auto _ : state) {
        w.manager->getObjectsFromGrid(Pos3(xz(w.rng), 10, xz(w.rng)), 50, out, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}

// The objects touching a sphere of radius 50, by testing every one.
void scanSphere(World& w, const Vec3& q, std::vector<IObject*>& out) {
    out.clear();
    for (BenchObject* o : w.all) {
        // Two spheres touch when their centres are no further apart than the sum of the radii. For
        // a radius of 3 the reach is 53, so an object 52 away passes with 2704 <= 2809, and no
        // square root is needed.
        const float reach = o->mRadius + 50;
        if ((o->at() - q).getMagnitudeSqr() <= reach * reach) out.push_back(o);
    }
    benchmark::DoNotOptimize(out.data());
}

void sphereScan(benchmark::State& state) {
    World& w = world();
    std::uniform_real_distribution<float> xz(-kHalfWorld, kHalfWorld);
    std::vector<IObject*> out;
    for (auto _ : state) scanSphere(w, Vec3(xz(w.rng), 10, xz(w.rng)), out);
}

void frustumGrid(benchmark::State& state) {
    World& w = world();
    std::uniform_real_distribution<float> xz(-kHalfWorld, kHalfWorld), yaw(-3.1f, 3.1f);
    std::vector<IObject*> out;
    ObjectFlagPredicator roots(OFIsRootParent);
    for (auto _ : state) {
        // The frustum is built inside the timed loop, here and in frustumScan, so both times
        // include that cost.
        w.manager->getObjectsFromGrid(cameraFrustum(xz(w.rng), xz(w.rng), yaw(w.rng)), out, &roots, true, 0);
        benchmark::DoNotOptimize(out.data());
    }
}

void frustumScan(benchmark::State& state) {
    World& w = world();
    std::uniform_real_distribution<float> xz(-kHalfWorld, kHalfWorld), yaw(-3.1f, 3.1f);
    std::vector<IObject*> out;
    for (auto _ : state) {
        out.clear();
        const Frustum f = cameraFrustum(xz(w.rng), xz(w.rng), yaw(w.rng));
        for (BenchObject* o : w.all) {
            const Vec3 p = o->at();
            bool outside = false;
            // An object is dropped at the first plane its whole sphere lies beyond. A sphere near
            // a corner can be outside the frustum yet beyond no single plane, and is then kept.
            for (const Plane& plane : f.mWorldPlanes)
                if (plane.distance(p) > o->mRadius) {
                    outside = true;
                    break;
                }
            if (!outside) out.push_back(o);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void directionGrid(benchmark::State& state) {
    World& w = world();
    std::uniform_real_distribution<float> xz(-kHalfWorld, kHalfWorld), d(-200, 200);
    std::vector<IObject*> out;
    RayCandidates candidates;
    for (auto _ : state) {
        candidates.clear();
        const Pos3 s(xz(w.rng), 10, xz(w.rng));
        const Vec3 ray(d(w.rng), 0, d(w.rng));
        // Static and moving objects have separate cullers, so both are asked in order to cover the
        // objects the scan tests.
        w.manager->getStaticCuller()->getObjects(s, ray, candidates);
        w.manager->getDynamicCuller()->getObjects(s, ray, candidates);
        benchmark::DoNotOptimize(candidates.data());
    }
}

void directionScan(benchmark::State& state) {
    World& w = world();
    std::uniform_real_distribution<float> xz(-kHalfWorld, kHalfWorld), d(-200, 200);
    RayCandidates candidates;
    for (auto _ : state) {
        candidates.clear();
        const Vec3 s(xz(w.rng), 10, xz(w.rng));
        const Vec3 ray(d(w.rng), 0, d(w.rng));
        const float length = ray.getMagnitude();
        for (BenchObject* o : w.all) {
            const Vec3 v = o->at() - s;
            // Share of the ray at which it passes closest to the centre. For ray (100, 0, 0) and v
            // (30, 0, 4), t is 0.3 and the gap is 4, so a radius of 5 is a hit at distance 30.
            float t = v.dot(ray) / (length * length);
            // Keeps the nearest point on the segment, so objects behind the start or past the end
            // are measured from that end. A ray of length zero makes t a NaN, which fmax turns
            // into 0.
            t = std::fmin(std::fmax(t, 0.0f), 1.0f);
            Vec3 nearest = ray;
            nearest *= t;
            if ((v - nearest).getMagnitudeSqr() < o->mRadius * o->mRadius) candidates.emplace_back(t * length, o);
        }
        benchmark::DoNotOptimize(candidates.data());
    }
}

// One simulation step: the moving objects move, the grid refreshes, and the step's sphere
// queries (one per 100 objects) are answered; the scan has no structure to refresh.
constexpr int kStepQueries = (kStatic + kMoving) / 100;

void stepGrid(benchmark::State& state) {
    World& w = world();
    std::uniform_real_distribution<float> xz(-kHalfWorld, kHalfWorld);
    std::vector<IObject*> out;
    for (auto _ : state) {
        w.step();
        // Has to come between the move and the queries, which would otherwise be answered from the
        // cells of the step before.
        w.manager->updateObjectsInGrid();
        for (int i = 0; i < kStepQueries; ++i) {
            w.manager->getObjectsFromGrid(Pos3(xz(w.rng), 10, xz(w.rng)), 50, out, nullptr);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

void stepScan(benchmark::State& state) {
    World& w = world();
    std::uniform_real_distribution<float> xz(-kHalfWorld, kHalfWorld);
    std::vector<IObject*> out;
    for (auto _ : state) {
        w.step();
        for (int i = 0; i < kStepQueries; ++i) scanSphere(w, Vec3(xz(w.rng), 10, xz(w.rng)), out);
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The time is per iteration, in the benchmark's own time unit; both sides of a case use
        // the default unit, so their ratio has none. If a name is reported again, the last time
        // replaces the earlier one.
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    const struct {
        const char* name;
        void (*grid)(benchmark::State&);
        void (*scan)(benchmark::State&);
    } cases[] = {{"sphere", sphereGrid, sphereScan},
                 {"frustum", frustumGrid, frustumScan},
                 {"direction", directionGrid, directionScan},
                 {"step", stepGrid, stepScan}};
    // Cases are registered in table order, with step last because it moves the objects all cases
    // share. Its scan never refreshes the grid, so a grid query placed after it would start from
    // stale cells.
    for (const auto& c : cases) {
        benchmark::RegisterBenchmark((std::string(c.name) + "/grid").c_str(), c.grid);
        benchmark::RegisterBenchmark((std::string(c.name) + "/scan").c_str(), c.scan);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\ngrid time / linear scan time over %d objects (below 1: the grid is faster)\n", kStatic + kMoving);
    for (const auto& c : cases) {
        auto g = reporter.times.find(std::string(c.name) + "/grid");
        auto s = reporter.times.find(std::string(c.name) + "/scan");
        // A case is left out of the table when either half did not run, for instance because of a
        // filter on the command line, or when the scan's time cannot be divided by.
        if (g == reporter.times.end() || s == reporter.times.end() || s->second <= 0) continue;
        // A grid time of 2 against a scan time of 40 prints 0.050.
        std::printf("%-10s %6.3f\n", c.name, g->second / s->second);
    }
    return 0;
}
