// One server frame of control points: the capture steps of 20 points with 64 living players of two
// teams about them, beside a plain loop over the same 64 positions and 20 centres that makes the
// same distance tests and counts (own team, attackers of one team, a second attacking team) in
// the same run. Prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

// Times capture updates on real control point objects against a flat loop over copied data. `main`
// builds one `World` and publishes it through `gWorld`, which both benchmarks read. The points run
// against the installed `GameObjectHost` and the global `playerManager`, while the baseline reads
// the `centres`, `positions` and `teams` vectors filled during set-up. Neither benchmark moves a
// body, so the copies keep matching the objects.
constexpr int kPoints = 20;
constexpr int kPlayers = 64;
constexpr float kRadius = 10.0f;

// A player whose vehicle is the soldier the benchmark gives it.
class BenchPlayer final : public Player {
public:
    // Null until `World` assigns a body, which it does before adding the player to the manager.
    IObject* getVehicle() override { return body; }
    IObject* body = nullptr;
    int team = 1;
};

// The server of a round being played: teams and lives from the players.
class BenchServer final : public GameObjectHost {
public:
    bool isServer() override { return true; }
    void giveDamage(IObject*, float, const Pos3&) override {}
    void destroyObject(IObject*) override {}
    void setCamera(IPlayer*, ICameraObject*) override {}
    // The cast holds because `World` adds only `BenchPlayer` objects to the player manager.
    int getTeam(IPlayer* player) override { return static_cast<BenchPlayer*>(player)->team; }
    bool getIsAlive(IPlayer*) override { return true; }
    bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
    int getMaterialToGiveDamage() override { return 0; }
    bool setPositionNetworkable(IObject*) override { return false; }
    int getGameStatus() override { return 1; }
};

// Builds the scene in its constructor and takes it down in its destructor. The module is
// registered and initialised, and the host installed, before any template or point is created.
struct World {
    World() {
        module = new ObjTemplQVModule();
        classManager->registerServer(module);
        module->init();
        GameObjectHost::install(&server);
        // Cast first to the interface requested by id, then down to the class, so that any pointer
        // adjustment between the two is applied.
        players = static_cast<PlayerManager*>(
            static_cast<IPlayerManager*>(PlayerManager::create(IID_IPlayerManager, nullptr)));
        playerManager = players;
        auto* t = world.createTemplate<ControlPointTemplate>("ControlPoint", "benchPoint");
        t->setRadius(kRadius);
        // The points stay neutral and contested or being taken: every step counts every player.
        t->setTimeToGetControl(1.0e9f);
        auto* bodyTemplate = world.createTemplate<SimpleObjectTemplate>("SimpleObject", "benchBody");
        for (int i = 0; i < kPoints; ++i) {
            ControlPoint* point = world.createObject<ControlPoint>(t);
            point->init();
            // Five columns and four rows, 30 apart: point 7 lies at (60, 0, 30). With a radius of
            // 10 the spheres don't overlap, so a player is within reach of one point at most.
            const Pos3 centre(float(i % 5) * 30.0f, 0.0f, float(i / 5) * 30.0f);
            point->setAbsolutePosition(centre);
            points.push_back(point);
            centres.push_back(centre);
        }
        // The fixed seed repeats the same layout on each run of a build; the ranges reach 10
        // beyond the outer centres in x and z.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> x(-10.0f, 130.0f), z(-10.0f, 100.0f), y(-2.0f, 2.0f);
        for (int i = 0; i < kPlayers; ++i) {
            auto* player = new BenchPlayer();
            player->setId(i);
            // Alternates teams 1 and 2, 32 players each; nobody has the 0 that the baseline counts
            // as the own team.
            player->team = 1 + i % 2;
            IObject* body = world.createObject<IObject>(bodyTemplate);
            body->setAbsolutePosition(Pos3(x(rng), y(rng), z(rng)));
            player->body = body;
            players->addPlayer(player);
            bench.push_back(player);
            // Read back from the body, so the baseline measures from the position the object
            // reports.
            positions.push_back(body->getAbsolutePosition());
            teams.push_back(player->team);
        }
    }
    ~World() {
        // Players leave the manager before their references are released, and the global is
        // cleared before the manager itself goes.
        for (BenchPlayer* p : bench) players->removePlayer(p);
        for (BenchPlayer* p : bench) p->release();
        playerManager = nullptr;
        players->release();
        // `server` is a member and dies after this body, so the host pointer must be dropped here.
        GameObjectHost::install(nullptr);
        world.manager->deleteAllRegisteredObjects();
        module->release();
    }

    simple_world::SimpleWorld world;
    ObjTemplQVModule* module = nullptr;
    BenchServer server;
    PlayerManager* players = nullptr;
    std::vector<ControlPoint*> points;
    std::vector<BenchPlayer*> bench;
    // `positions` and `teams` share the player's index, and `centres` follows the order of
    // `points`.
    std::vector<Pos3> centres, positions;
    std::vector<int> teams;
};

// Not owned; set only while `main` runs the benchmarks.
World* gWorld = nullptr;

void BM_PlainCountsBaseline(benchmark::State& state) {
    const World& w = *gWorld;
    int counted = 0;
    for (auto _ : state) {
        for (const Pos3& c : w.centres) {
            bool own = false;
            int attackers = 0, count = 0;
            for (int i = 0; i < kPlayers; ++i) {
                const Pos3& p = w.positions[size_t(i)];
                const float dx = p.x - c.x, dy = p.y - c.y, dz = p.z - c.z;
                // Written as a negated `<=`, so a NaN distance is skipped too.
                if (!(std::sqrt(dx * dx + dy * dy + dz * dz) <= kRadius)) continue;
                const int team = w.teams[size_t(i)];
                if (team == 0) {
                    own = true;
                    continue;
                }
                // A second attacking team ends the scan with -1: teams 1, 1, 2 in range give
                // counts 1, 2, then -1.
                if (count > 0 && team != attackers) {
                    count = -1;
                    break;
                }
                ++count;
                attackers = team;
            }
            // Summing into `counted`, which is handed to `DoNotOptimize` after the loop, keeps the
            // compiler from dropping the work.
            counted += count + (own ? 1 : 0);
            benchmark::DoNotOptimize(attackers);
        }
    }
    benchmark::DoNotOptimize(counted);
}

// One iteration is one frame of 1/60 for all the points; their state carries over from iteration
// to iteration.
void BM_CaptureStepsOfTwentyPoints(benchmark::State& state) {
    for (auto _ : state)
        for (ControlPoint* point : gWorld->points) point->handleFrameUpdate(1.0f / 60.0f);
    benchmark::DoNotOptimize(gWorld->points.front()->getStatus());
}

BENCHMARK(BM_PlainCountsBaseline)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_CaptureStepsOfTwentyPoints)->MinTime(0.5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Declared before `world`, so it is in place while the world is built and outlives its
    // teardown.
    QuietChannels quiet;
    World world;
    gWorld = &world;
    const int status = runBenchmarksWithRatios(argc, argv);
    gWorld = nullptr;
    return status;
}
