// One round of supply depot updates on the server: 10 depots of radius 10 among 64 living soldiers
// with rifles and 16 vehicles, each depot healing from an unlimited store, rearming one ammunition
// kind and repairing the vehicles from a finite store; beside a plain loop over the same positions
// that makes the same distance tests (the vehicle pass meets the soldiers too, as they are
// player-control objects) and store arithmetic in the same run. Prints the ratio of the
// two (goal: at most 3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "support/ConsoleLine.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/SupplyDepot.h"
#include "Engine/WorldObject/WorldModule.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/world-networkable/ObjectWorld.h"

namespace {

using namespace object_world;
using korrin_test::runLine;

// The depots stand on a grid of 5 by 2 with 25 between neighbours, more than twice the radius of
// 10, so their spheres do not overlap and a soldier or vehicle is in reach of one depot at most.
constexpr int kDepots = 10;
constexpr int kPlayers = 64;
constexpr int kVehicles = 16;
// Must equal the radius given to the depot template in Base, or the baseline would serve other
// objects than the depots do.
constexpr float kRadius = 10.0f;

// A player whose soldier the benchmark gives it.
class DepotBenchPlayer final : public Player {
public:
    // Not owned: the object manager deletes the soldier. Base sets it before the player joins the
    // player manager.
    IObject* soldier = nullptr;
};

// Fixed answers that keep all 64 players eligible: this is the server, everyone is alive and on
// team 1, and no combat area applies. The calls that would change the world do nothing.
// getDefaultVehicle casts without a check, so each player handed to it has to be a
// DepotBenchPlayer.
class DepotBenchHost final : public GameObjectHost {
public:
    bool isServer() override { return true; }
    void giveDamage(IObject*, float, const Pos3&) override {}
    void destroyObject(IObject*) override {}
    void setCamera(IPlayer*, ICameraObject*) override {}
    int getTeam(IPlayer*) override { return 1; }
    bool getIsAlive(IPlayer*) override { return true; }
    IObject* getDefaultVehicle(IPlayer* p) override { return static_cast<DepotBenchPlayer*>(p)->soldier; }
    bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
    int getMaterialToGiveDamage() override { return 0; }
    bool setPositionNetworkable(IObject*) override { return false; }
};

// Gives a template armour with full hit points. The manager hands templates out as const, hence
// the cast. The name must belong to a simple object template that already exists, and the call has
// to come before objects are made from it.
void armour(const char* name, float hitPoints) {
    auto* t = const_cast<SimpleObjectTemplate*>(
        dynamic_cast<const SimpleObjectTemplate*>(objectTemplateManager->getTemplate(name)));
    t->setHasArmor(true);
    t->setMaxHitPoints(hitPoints);
    t->setHitPoints(hitPoints);
}

// Builds the whole scene once, before timing, and keeps copies of the positions for the baseline.
// Setup runs from the console commands and the module, through the host and player manager, to the
// templates and then the objects made from them.
struct Base {
    Base() {
        mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        module = new ObjTemplQVModule();
        classManager->registerServer(module);
        module->init();
        GameObjectHost::install(&host);
        playerManager = players;
        // Each create line selects the template that the property lines after it change, so the
        // order of these lines matters.
        runLine("ObjectTemplate.create QVSoldier trooper");
        runLine("ObjectTemplate.setInventorySize 4");
        armour("trooper", 100);
        runLine("ObjectTemplate.create FireArms rifle");
        runLine("ObjectTemplate.ammoType 1");
        runLine("ObjectTemplate.magSize 30");
        runLine("ObjectTemplate.numOfMag 1");
        runLine("ObjectTemplate.create PlayerControlObject jeep");
        armour("jeep", 200);
        runLine("ObjectTemplate.create SupplyDepot depot");
        runLine("ObjectTemplate.radius 10");
        runLine("ObjectTemplate.workOnVehicles 1");
        // Ammunition kind 1 is the rifle's ammoType above; with another number the depots would
        // find nothing to rearm.
        runLine("ObjectTemplate.addAmmoType 1 -1 4 0");
        // The baseline repeats these figures: a store of 1.0e8, 15 for a vehicle and a refill of 5
        // a round, which is 10 times the step of 0.5.
        runLine("ObjectTemplate.addVehicleType jeep 100000000 15 10");
        const IObjectTemplate* depotTemplate = objectTemplateManager->getTemplate("depot");
        for (int i = 0; i < kDepots; ++i) {
            auto* d = dynamic_cast<SupplyDepot*>(depotTemplate->createObject());
            d->init();
            // Depot 7, for example, stands at x = 50, z = 25.
            const Pos3 at(float(i % 5) * 25.0f, 0.0f, float(i / 5) * 25.0f);
            d->setAbsolutePosition(at);
            depots.push_back(d);
            centres.push_back(at);
        }
        // A fixed seed keeps the scene the same from run to run. The ranges reach 10 beyond the
        // outer depot centres, so some objects lie in reach and others do not.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-10.0f, 110.0f), z(-10.0f, 35.0f), y(-2.0f, 2.0f);
        for (int i = 0; i < kPlayers; ++i) {
            auto* s = dynamic_cast<QVSoldier*>(objectTemplateManager->getTemplate("trooper")->createObject());
            s->init();
            s->setAbsolutePosition(Pos3(x(rng), y(rng), z(rng)));
            auto* rifle = dynamic_cast<FireArms*>(objectTemplateManager->getTemplate("rifle")->createObject());
            rifle->init();
            s->setItem(1, rifle);
            s->addChild(rifle);
            // Half of the 100 hit points, so that healing has room to work; the baseline starts
            // from 50 too.
            s->findArmor()->setHitPoints(50);
            auto* player = new DepotBenchPlayer();
            player->soldier = s;
            player->setId(i);
            players->addPlayer(player);
            people.push_back(player);
            // Read back from the object, so the baseline tests the place where the soldier really
            // is.
            positions.push_back(s->getAbsolutePosition());
        }
        for (int i = 0; i < kVehicles; ++i) {
            auto* v = dynamic_cast<PlayerControlObject*>(objectTemplateManager->getTemplate("jeep")->createObject());
            v->init();
            v->setTimeToLiveUnused(-1);
            v->setAbsolutePosition(Pos3(x(rng), 0.0f, z(rng)));
            v->findArmor()->setHitPoints(20);
            vehicles.push_back(v->getAbsolutePosition());
        }
    }
    // Players leave the manager before their references are released, and both globals are cleared
    // before what they point to goes. Objects are deleted ahead of their templates, and the module
    // is released last.
    ~Base() {
        for (Player* p : people) players->removePlayer(p);
        for (Player* p : people) p->release();
        playerManager = nullptr;
        players->release();
        GameObjectHost::install(nullptr);
        w.world.manager->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
        module->release();
    }

    // Declared first, so the world exists before the constructor body uses it and outlives all the
    // other members.
    ObjectWorld w;
    ObjTemplQVModule* module = nullptr;
    DepotBenchHost host;
    PlayerManager* players = new PlayerManager();
    std::vector<Player*> people;
    std::vector<SupplyDepot*> depots;
    std::vector<Pos3> centres, positions, vehicles;
};

// Benchmark functions receive only the state, so the scene reaches them through this pointer,
// which main sets for the length of the run.
Base* gBase = nullptr;

// The boundary counts as inside: an offset of (6, 0, 8) has length 10 and passes.
bool within(const Pos3& a, const Pos3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kRadius;
}

void BM_PlainDistanceAndStoresBaseline(benchmark::State& state) {
    const Base& b = *gBase;
    std::vector<float> hitPoints(kPlayers, 50.0f), rounds(kPlayers, 10.0f), armourLeft(kVehicles, 20.0f);
    std::vector<float> ammoTime(kDepots, 0.0f), armourStore(kDepots, 1.0e8f);
    float given = 0.0f;
    for (auto _ : state) {
        for (size_t d = 0; d < b.centres.size(); ++d) {
            ammoTime[d] -= 0.5f;
            // Four rounds a second fall due, and the fraction stays in ammoTime. From 0 the step
            // of 0.5 gives -0.5, so int(0.5 * 4) = 2 rounds are due and 2 * 0.25 brings the time
            // back to 0.
            const int due = ammoTime[d] < 0.0f ? int(-ammoTime[d] * 4.0f) : 0;
            ammoTime[d] += float(due) * 0.25f;
            for (size_t i = 0; i < b.positions.size(); ++i) {
                if (!within(b.centres[d], b.positions[i])) continue;
                rounds[i] = std::min(rounds[i] + float(due), 30.0f);
                hitPoints[i] = std::min(hitPoints[i] + 0.25f, 100.0f);
            }
            armourStore[d] = std::min(armourStore[d] + 5.0f, 1.0e8f);
            // The depot's vehicle pass tests every whole player-control object: the soldiers too.
            for (size_t i = 0; i < b.positions.size(); ++i)
                benchmark::DoNotOptimize(within(b.centres[d], b.positions[i]));
            for (size_t i = 0; i < b.vehicles.size(); ++i) {
                if (!within(b.centres[d], b.vehicles[i])) continue;
                // The charge depends on the hit points still missing, 200 - 20 = 180 at first, so
                // it must be worked out before the repair raises armourLeft.
                const float charged = supplyCharge(15.0f, 200.0f - armourLeft[i], armourStore[d]);
                armourLeft[i] = std::min(armourLeft[i] + 15.0f, 200.0f);
                armourStore[d] -= charged;
                given += charged;
            }
        }
        // The objects heal up and fire again as the game goes on.
        std::fill(hitPoints.begin(), hitPoints.end(), 50.0f);
        // Without this reset the vehicles would be full after 12 repairs (20 + 12 * 15 = 200) and
        // the charge would have nothing left to cover.
        std::fill(armourLeft.begin(), armourLeft.end(), 20.0f);
    }
    // Using the results after the loop stops the optimiser from dropping the arithmetic that made
    // them.
    benchmark::DoNotOptimize(given);
    benchmark::DoNotOptimize(rounds.data());
}

// One iteration updates all ten depots by 0.5 s, the same step and the same amount of work as one
// iteration of the baseline.
void BM_UpdatesOfTenDepots(benchmark::State& state) {
    for (auto _ : state)
        for (SupplyDepot* d : gBase->depots) d->update(0.5f);
    benchmark::DoNotOptimize(gBase->depots.front()->getArmorStored().front());
}

BENCHMARK(BM_PlainDistanceAndStoresBaseline)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_UpdatesOfTenDepots)->MinTime(0.5)->UseRealTime();

}  // namespace

// The scene must stand before the benchmarks run. As quiet is declared before base, it is still in
// force while the scene is torn down.
int main(int argc, char** argv) {
    QuietChannels quiet;
    Base base;
    gBase = &base;
    const int status = runBenchmarksWithRatios(argc, argv);
    gBase = nullptr;
    return status;
}
