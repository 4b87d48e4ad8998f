// 64 soldiers standing on flat ground, half of them bots, each in sustained fire with its rifle (10
// rounds a second, 20 bullets of its pool in flight): one simulation step of their work (the input
// step with fire held, the fire message to the rifle in hand, the object manager's updates of the
// soldiers, rifles and pooled bullets), beside the physics step of the same bodies and bullets in
// the same run. Each step runs both, as the server's does; each benchmark times its own part.
// Prints the time per step of each and the ratio (goal: at most 1), and counts the heap
// allocations of the timed soldiers' steps after a warm-up in which every rifle has been round its
// pool (goal: none).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../AllocationCount.h"
#include "../BaselineRatioReporter.h"
#include "support/ConsoleLine.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/GameModuleSetUp.h"
#include "WorldObjTemplQV/PoolServer.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "engine/world-networkable/ObjectWorld.h"

namespace {

using namespace object_world;
using korrin_test::runLine;
namespace pi = vosk::zarn::io;

constexpr int kSoldiers = 64;
constexpr float kStep = 1.0f / 30.0f;

// A player on the server: a remote client's, or a bot.
class Fighter final : public Player {
public:
    explicit Fighter(bool bot) : mBot(bot) {}
    bool setVehicle(IObject*, int) override { return true; }
    bool getIsAIPlayer() override { return mBot; }
    bool getIsRemote() override { return !mBot; }

private:
    bool mBot;
};

struct Field {
    Field() {
        vosk::anim::AnimationStateMachine::init()->createState("Lb_Stand");
        runLine("ObjectTemplate.create Projectile Bullet");
        runLine("ObjectTemplate.timeToLive CRD_NONE/2/0/0");
        runLine(std::string("ObjectTemplate.setNetworkableInfo ") + kInfoNames[1]);
        for (const char* line :
             {"ObjectTemplate.create HandFireArms Rifle", "ObjectTemplate.projectileTemplate Bullet",
              "ObjectTemplate.projectilePosition 0/0/1", "ObjectTemplate.magSize 1000000", "ObjectTemplate.numOfMag 1",
              "ObjectTemplate.velocity 400", "ObjectTemplate.itemIndex 3", "ObjectTemplate.create QVSoldier Trooper",
              "ObjectTemplate.hasMobilePhysics 1", "ObjectTemplate.hasCollisionPhysics 1",
              "ObjectTemplate.hasResponsePhysics 1"})
            runLine(line);
        ground = vosk::zarn::geom::terrainBase;
        vosk::zarn::geom::terrainBase = &flat;
        input.set(pi::PIFire, 1.0f);
        for (int i = 0; i < kSoldiers; ++i) {
            auto* soldier = dynamic_cast<QVSoldier*>(objectTemplateManager->getTemplate("Trooper")->createObject());
            soldier->init();
            soldier->setAbsolutePosition(Pos3(float(i % 8) * 4.0f, 1.0f, float(i / 8) * 4.0f));
            auto* rifle = objectTemplateManager->getTemplate("Rifle")->createObject();
            rifle->init();
            soldier->addItem(static_cast<IPlayerObject*>(rifle->queryInterface(IID_IPlayerObject)), 3);
            soldier->enableItem(3);
            players.push_back(std::make_unique<Fighter>(i % 2 == 1));
            soldier->enter(players.back().get());
            soldiers.push_back(soldier);
            rifles.push_back(dynamic_cast<FireArms*>(rifle));
        }
    }
    ~Field() {
        w.world.manager->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
        vosk::zarn::geom::terrainBase = ground;
        vosk::anim::AnimationStateMachine::close();
    }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // This piece's part of a step: input, fire, updates.
    void soldiersStep() {
        for (int i = 0; i < kSoldiers; ++i) {
            soldiers[size_t(i)]->setStateBit(QVSoldier::kOnGroundBit, true);  // the ground contact of the step
            soldiers[size_t(i)]->handlePlayerInput(players[size_t(i)].get(), input, kStep);
            soldiers[size_t(i)]->handleMessage(kFireMessage, players[size_t(i)].get());
        }
        w.world.manager->updateObjects(kStep, 0, 0);
    }
    // The physics step of the same bodies.
    void physicsStep() {
        w.world.nodes.update(kStep, 0, nullptr);
        w.world.responses.update(kStep, nullptr);
    }
    // Bullets in flight over all the rifles' pools.
    int bulletsFlying() const {
        int n = 0;
        for (FireArms* rifle : rifles)
            for (IObject* bullet : rifle->getProjectilePool())
                if (auto* p = dynamic_cast<Projectile*>(bullet); p != nullptr && p->isActive()) ++n;
        return n;
    }

    ObjectWorld w;
    korrin_test::GameModuleSetUp game;
    korrin_test::PoolServer server;
    standin::Terrain flat;
    vosk::zarn::geom::ITerrain* ground = nullptr;
    pi::PlayerInput input;
    std::vector<std::unique_ptr<Fighter>> players;
    std::vector<QVSoldier*> soldiers;
    std::vector<FireArms*> rifles;
};

Field* gField = nullptr;

// Each step runs both parts (the bullets' flight and end need the physics); only the part named is
// timed.
using Clock = std::chrono::steady_clock;

void BM_PhysicsStepBaseline(benchmark::State& state) {
    for (auto _ : state) {
        gField->soldiersStep();
        const Clock::time_point start = Clock::now();
        gField->physicsStep();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_SoldiersFiringStep(benchmark::State& state) {
    uint64_t made = 0;
    for (auto _ : state) {
        const uint64_t before = gAllocations.load();
        const Clock::time_point start = Clock::now();
        gField->soldiersStep();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        made += gAllocations.load() - before;
        gField->physicsStep();
    }
    state.counters["allocations/step"] = double(made) / double(state.iterations());
    state.counters["bullets in flight"] = double(gField->bulletsFlying());
}

BENCHMARK(BM_PhysicsStepBaseline)->MinTime(0.5)->UseManualTime();
BENCHMARK(BM_SoldiersFiringStep)->MinTime(0.5)->UseManualTime();

// Warm-up: four seconds of steps, so that every rifle is ready and has been round its pool; the
// soldiers must then be firing, at least one bullet of each in flight.
bool firing() {
    for (int step = 0; step < 120; ++step) {
        gField->soldiersStep();
        gField->physicsStep();
    }
    return gField->bulletsFlying() >= kSoldiers;
}

}  // namespace

int main(int argc, char** argv) {
    QuietChannels quiet;
    Field field;
    gField = &field;
    const int status = runBenchmarksWithRatios(argc, argv, &firing);
    gField = nullptr;
    return status;
}
