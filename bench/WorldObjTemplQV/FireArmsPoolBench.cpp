// A machine gun's shots on the server: each shot takes the next projectile of the firearm's pool
// (reset, activated, placed at the muzzle, the step's messages tidied), beside the baseline that
// makes the projectile from its template for the shot (made, initialised, given its networkable
// component, activated, placed) and destroys it again. Prints the time per shot of each and the ratio (goal: at most 0.25), and
// counts the heap allocations of the pooled shots after a warm-up round of the ring: there must be
// none.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "../AllocationCount.h"
#include "../BaselineRatioReporter.h"
#include "Engine/Math/Matrix.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/PoolServer.h"
#include "engine/world-networkable/ObjectWorld.h"

namespace {

using namespace object_world;

// A replicated bullet of 2 s and a gun of 10 rounds a second: a pool of 22.
struct Range {
    Range() {
        module = new ObjTemplQVModule();
        classManager->registerServer(module);
        module->init();
        auto* bullet = w.world.createTemplate<ProjectileTemplate>("Projectile", "Bullet");
        bullet->setTimeToLive(RandomDistribution(CRD_NONE, 2.0f, 0.0f, false));
        bullet->setNetworkableInfo(kInfoNames[1]);
        auto* t = w.world.createTemplate<FireArmsTemplate>("FireArms", "Gun");
        t->setProjectileTemplate("Bullet");
        t->setNumOfMag(-1);
        gun = dynamic_cast<FireArms*>(t->createObject());
        gun->init();
        muzzle = Mat4::getIdentity();
        muzzle(3, 1) = 1.5f;
    }
    ~Range() {
        w.world.manager->deleteAllRegisteredObjects();
        module->release();
    }
    Range(const Range&) = delete;
    Range& operator=(const Range&) = delete;

    ObjectWorld w;
    ObjTemplQVModule* module = nullptr;
    korrin_test::PoolServer server;
    FireArms* gun = nullptr;
    Mat4 muzzle;
};

Range* gRange = nullptr;

void BM_ProjectilePerShotBaseline(benchmark::State& state) {
    const IObjectTemplate* bullet = gRange->gun->getProjectileTemplate();
    for (auto _ : state) {
        IObject* shot = bullet->createObject();
        shot->init();
        static_cast<IPlayerObject*>(shot)->initNetworkableComp();
        static_cast<Projectile*>(shot)->activate();
        shot->setAbsoluteTransformation(gRange->muzzle);
        benchmark::DoNotOptimize(shot);
        shot->destroy();
        gRange->w.world.manager->destroyObjects();
        gRange->w.world.manager->destroyMessages();
    }
    state.counters["shots/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PooledShot(benchmark::State& state) {
    FireArms* gun = gRange->gun;
    const IObjectTemplate* bullet = gun->getProjectileTemplate();
    // A warm-up round of the ring: every pooled projectile has flown once.
    for (int i = 0; i < gun->getPoolSize(); ++i) {
        gun->createProjectile(bullet)->setAbsoluteTransformation(gRange->muzzle);
        gRange->w.world.manager->destroyMessages();
    }
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        IObject* shot = gun->createProjectile(bullet);
        shot->setAbsoluteTransformation(gRange->muzzle);
        benchmark::DoNotOptimize(shot);
        // The step's message bookkeeping: the reset shot's end-of-life message goes.
        gRange->w.world.manager->destroyMessages();
    }
    const uint64_t made = gAllocations.load() - before;
    state.counters["shots/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations"] = double(made);
    if (made != 0) state.SkipWithError("a pooled shot allocated");
}

BENCHMARK(BM_ProjectilePerShotBaseline)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_PooledShot)->MinTime(0.5)->UseRealTime();

// The pool is the server's: 22 projectiles, each one a shot takes.
bool poolReady() {
    FireArms* gun = gRange->gun;
    if (gun->getPoolSize() != 22) return false;
    for (int i = 0; i < gun->getPoolSize(); ++i)
        if (gun->createProjectile(gun->getProjectileTemplate()) != gun->getProjectilePool()[size_t(i)]) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QuietChannels quiet;
    Range range;
    gRange = &range;
    const int status = runBenchmarksWithRatios(argc, argv, &poolReady);
    gRange = nullptr;
    return status;
}
