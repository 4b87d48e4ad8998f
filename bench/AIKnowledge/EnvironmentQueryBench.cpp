// The environment's area and line queries beside the plain work they stand for, in the same run.
// Enemies: 32 bots of side 1 ask for the occupied units of side 2 within 75 among 500 units on a
// 1024 x 1024 map (grids of 32 x 32 cells), beside a plain scan of all records with the same
// filter giving the same answers (goal: at most 0.25 times the scan). Lines: the line test in its
// ray form (the terrain, then the object manager's ray cast with the ignore list) beside the
// object manager's ray cast alone over the same segments (goal: at most 1.2 times the cast).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "AI/Module/AISettings.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/QVEnvironment.h"
#include "AIKnowledge/Knowledge/VehicleOccupied.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/SensingStandIns.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace ai = vosk::qv::ai;
namespace world = vosk::zarn::world;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;
using vosk::zarn::Vec3;

namespace {

constexpr float kMapSize = 1024.0f;
constexpr int kUnits = 500;
// Bot b sits in unit 2 * b, so 2 * (kBots - 1) must stay below kUnits: with 500 units at most 250
// bots fit.
constexpr int kBots = 32;
// Used by the plain scan alone. The environment's query is passed -1.0f instead, and answersAgree
// shows whether both cover the same circle.
constexpr float kEnemyRadius = 75.0f;

// A unit someone occupies.
class Manned final : public standin::Object, public korrin_test::PlayerControlStandIn {
public:
    explicit Manned(world::IObjectManagerForImpl* manager)
        : standin::Object(manager, nullptr, sensing_standins::kPlaced) {}
    // Both counting calls go to standin::Object, so the unit has one reference count whichever
    // base it is reached through.
    int32_t addRef() override { return standin::Object::addRef(); }
    int32_t release() override { return standin::Object::release(); }
    // The cast picks the player control base inside this object; the const_cast is needed because
    // the method is const and the interface pointer is not. Other ids go on to standin::Object.
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == world::IID_IPlayerControlObject)
            return static_cast<world::IPlayerControlObject*>(const_cast<Manned*>(this));
        return standin::Object::queryInterface(iid);
    }
    bool isOccupied() const override { return true; }
};

class BenchBot final : public ai::BotMain {
public:
    BenchBot(unsigned id, int side)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, side, nullptr,
                  nullptr) {}
};

// Owns the whole scene and points the engine's globals at it, so two of these must not exist at
// once. The raw pointers are released by hand in the destructor.
struct World {
    World() {
        QuietChannels quiet;
        settings.setNSides(2);
        settings.setInformationGridDimension(32);
        vosk::zarn::WorldPref::mWorldMapSizeX = vosk::zarn::WorldPref::mWorldMapSizeZ = kMapSize;
        ai::informationManager = &table;
        manager = new world::ObjectManager();
        manager->initGrid(Vec2(0, 0), Vec2(kMapSize, kMapSize), 7, Vec3(0, 200, 2000));
        world::objectManager = manager;
        terrain = static_cast<vosk::zarn::geom::ITerrain*>(
            vosk::zarn::geom::NullTerrain::create(vosk::zarn::geom::IID_ITerrain, nullptr));
        vosk::zarn::geom::terrainBase = terrain;
        environment = std::make_unique<ai::QVEnvironment>();
        unitTemplate = std::make_shared<ai::AITemplate>("Unit");
        unitTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        unitTemplate->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        // A fixed seed repeats the same scene from run to run of one build. Units and lines draw
        // from one sequence, so changing kUnits moves the lines as well.
        std::mt19937 random(23);
        std::uniform_real_distribution<float> anywhere(10.0f, kMapSize - 10.0f);
        for (int i = 0; i < kUnits; ++i) {
            auto* body = new Manned(manager);
            geometries.push_back(
                sensing_standins::placeInGrid(*manager, *body, Pos3(anywhere(random), 1.0f, anywhere(random)), 1.0f));
            bodies.push_back(body);
            // Sides alternate: unit 0 is on side 1, unit 1 on side 2, which gives 250 units each.
            auto* unit = static_cast<ai::AIObject*>(unitTemplate->createObject(i % 2 + 1, body));
            body->mAIObjectComp = unit;
            units.push_back(unit);
            handles.push_back(unit->getInformation(1));  // what side 1 knows of every unit
            // Side 2 is asked for its record too, but that handle is not kept, as the scan goes by
            // what side 1 knows.
            unit->getInformation(2);
        }
        // Done once, after the last unit is placed and before the first query.
        manager->updateObjectsInGrid();
        for (int b = 0; b < kBots; ++b) {
            bots.push_back(std::make_unique<BenchBot>(unsigned(b), 1));
            // Even indices are side 1, the side of the bots: bot 3 sits in unit 6, and 6 % 2 + 1
            // is 1.
            bots.back()->setCurrentEquipment(units[size_t(2 * b)]->getInformation(1));
        }
        for (int i = 0; i < 256; ++i) {
            const Pos3 from(anywhere(random), 1.0f, anywhere(random));
            const float a = float(i) * 0.7f;
            segments.push_back({from, Vec3(60.0f * std::cos(a), 0.0f, 60.0f * std::sin(a))});
        }
    }
    // The AI objects go before the bodies they were created with, and the geometries after the
    // manager they were placed in. The table, the bots and the other members are destroyed after
    // this body, when informationManager is already null.
    ~World() {
        QuietChannels quiet;
        for (ai::AIObject* u : units) u->release();
        for (standin::Object* b : bodies) b->release();
        environment.reset();
        manager->release();
        for (standin::Geometry* g : geometries) g->release();
        world::objectManager = nullptr;
        vosk::zarn::geom::terrainBase = nullptr;
        terrain->release();
        ai::informationManager = nullptr;
    }
    // A copy would release the same raw pointers a second time, and the globals would still point
    // at the first object's table.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The plain scan: every record side 1 keeps, with the enemy filter and the distance (a record
    // reaches the circle by its physical radius, as the grids count it).
    void scanEnemies(BenchBot& bot, std::vector<unsigned>& out) const {
        // Matches are appended to out without clearing it, so the caller empties it between bots.
        const Pos3& at = ai::informationOf(bot.getCurrentEquipment())->getPosition();
        for (unsigned handle : handles) {
            ai::Information* record = ai::informationOf(handle);
            if (record == nullptr || !record->isUnit() || record->getSide() == bot.getSide()) continue;
            if (!ai::vehicleOccupied(handle, bot.getSide())) continue;
            const auto* physical = static_cast<const ai::IPIPhysical*>(record->getPlugIn(ai::IPTPhysical));
            // With a physical radius of 2 the reach is 77, so a unit 76 away counts: 77 * 77 =
            // 5929 is more than 76 * 76 = 5776. Height is left out, and a unit exactly at the
            // reach is not listed.
            const float reach = kEnemyRadius + (physical != nullptr ? physical->getRadius() : 0.0f);
            const Pos3& p = record->getPosition();
            const float dx = p.x - at.x, dz = p.z - at.z;
            if (reach * reach > dx * dx + dz * dz) out.push_back(handle);
        }
    }

    struct Segment {
        Pos3 from;
        // The offset from start to end, not a unit direction: the end point is from + along.
        Vec3 along;
    };
    ai::AISettings settings;
    ai::InformationManager table;
    world::ObjectManager* manager = nullptr;
    vosk::zarn::geom::ITerrain* terrain = nullptr;
    std::unique_ptr<ai::QVEnvironment> environment;
    std::shared_ptr<ai::AITemplate> unitTemplate;
    std::vector<standin::Object*> bodies;
    std::vector<standin::Geometry*> geometries;
    std::vector<ai::AIObject*> units;
    // Side 1's handles, in the order of units. The scan is therefore meant for bots of side 1.
    std::vector<unsigned> handles;
    std::vector<std::unique_ptr<BenchBot>> bots;
    std::vector<Segment> segments;
    // Although declared last, it is built before the constructor's body runs, and so before the
    // manager is created.
    standin::CullerClasses classes;
};

// Built at the first call and shared by the benchmarks and the check. The benchmarks call it ahead
// of their loops, which keeps the setup out of the measured time.
World& world() {
    static World w;
    return w;
}

// One iteration serves all 32 bots, so it looks at 32 * 500 = 16000 records. Clearing keeps the
// vector's capacity, so later rounds seldom have to allocate.
void BM_Baseline_ScanEnemies(benchmark::State& state) {
    World& w = world();
    std::vector<unsigned> found;
    for (auto _ : state)
        for (auto& bot : w.bots) {
            found.clear();
            w.scanEnemies(*bot, found);
            benchmark::DoNotOptimize(found.data());
        }
}

// Same bots and same clearing as in the scan, so the two times per iteration can be divided
// directly.
void BM_GetEnemyObjects(benchmark::State& state) {
    World& w = world();
    std::vector<unsigned> found;
    for (auto _ : state)
        for (auto& bot : w.bots) {
            found.clear();
            w.environment->getEnemyObjects(found, bot.get(), -1.0f);
            benchmark::DoNotOptimize(found.data());
        }
}

void BM_Baseline_ObjectRaycast(benchmark::State& state) {
    World& w = world();
    size_t hits = 0;
    for (auto _ : state)
        for (const auto& s : w.segments) {
            // Passed by address, so it is set afresh for each line rather than carrying over what
            // the last cast left in it.
            unsigned int count = 1;
            hits += w.manager->raycast(s.from, s.along, nullptr, nullptr, &count) ? 1 : 0;
        }
    benchmark::DoNotOptimize(hits);
}

void BM_CollideLineWithWorld(benchmark::State& state) {
    World& w = world();
    const std::vector<ai::IAIObject*> ignore;
    size_t hits = 0;
    for (auto _ : state)
        for (const auto& s : w.segments) {
            // The line test takes an end point where the cast takes an offset, so these three
            // additions are part of its measured time.
            const Pos3 to(s.from.x + s.along.x, s.from.y + s.along.y, s.from.z + s.along.z);
            hits += w.environment->collideLineWithWorld(s.from, to, ignore, false, 0.0f, false) ? 1 : 0;
        }
    benchmark::DoNotOptimize(hits);
}

// The grid query and the scan find the same enemies for every bot, and the line test the same
// hits as the cast alone (no object is listed or see-through, the ground lies below the lines).
bool answersAgree() {
    World& w = world();
    size_t enemies = 0;
    for (auto& bot : w.bots) {
        std::vector<unsigned> grid, scan;
        w.environment->getEnemyObjects(grid, bot.get(), -1.0f);
        w.scanEnemies(*bot, scan);
        // The two searches may list the units in different orders, so both lists are sorted before
        // they are compared.
        std::sort(grid.begin(), grid.end());
        std::sort(scan.begin(), scan.end());
        if (grid != scan) {
            std::fprintf(stderr, "bot %u: the grid finds %zu enemies, the scan %zu\n", bot->getBotId(), grid.size(),
                         scan.size());
            return false;
        }
        enemies += grid.size();
    }
    size_t differ = 0;
    for (const auto& s : w.segments) {
        unsigned int count = 1;
        const bool cast = w.manager->raycast(s.from, s.along, nullptr, nullptr, &count);
        const Pos3 to(s.from.x + s.along.x, s.from.y + s.along.y, s.from.z + s.along.z);
        // The comparison binds before the conditional, so this adds 1 for a line where just one of
        // the two reports a hit.
        differ += cast != w.environment->collideLineWithWorld(s.from, to, {}, false, 0.0f, false) ? 1 : 0;
    }
    if (differ != 0) {
        std::fprintf(stderr, "%zu of the lines differ from the ray cast\n", differ);
        return false;
    }
    std::printf("%zu enemies for %d bots\n", enemies, kBots);
    // Two empty lists would agree as well, so a scene in which no bot finds an enemy counts as a
    // failure.
    return enemies > 0;
}

}  // namespace

// Each baseline is registered ahead of the query it is compared with, and the library runs them in
// this order by default.
BENCHMARK(BM_Baseline_ScanEnemies);
BENCHMARK(BM_GetEnemyObjects);
BENCHMARK(BM_Baseline_ObjectRaycast);
BENCHMARK(BM_CollideLineWithWorld);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersAgree); }
