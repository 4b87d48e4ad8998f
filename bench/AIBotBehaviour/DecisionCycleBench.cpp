// The decision cycle of 64 soldier bots a step, each with a budget it never spends: the bot's own
// decision making over its behaviours Idle, MoveTo (a move-to list of two far points), Fire
// (three spotted enemy soldiers, two weapons each; half the bots see theirs out of reach) and
// MedicSupport (each bot a medic with two hurt friends within 40) and Avoid (each bot walks at 2
// towards its list, a friend's jeep coming at it head-on from 6 away), its choice by the urgencies' 0.87 to 1.15 band
// and the chosen behaviour's plan. Beside it, in the same run, a plain loop computes the same
// urgencies from flat arrays of the same inputs and picks with the same band test. Goal: at most
// 2 times the plain loop per bot and step, and no heap allocation per decision after warm-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <list>
#include <memory>
#include <vector>

#include "../AllocationCount.h"
#include "../BaselineRatioReporter.h"
#include "AI/Module/AISettings.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/SpottedObject.h"
#include "AIBot/Main/UrgencyMerger.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBotBehaviour/BBAvoid.h"
#include "AIBotBehaviour/BBFireInfantery.h"
#include "AIBotBehaviour/BBIdle.h"
#include "AIBotBehaviour/BBMedicAssist.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIBotBehaviourPattern/BBPAvoidCollision.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIBotBehaviourPattern/BBPIdle.h"
#include "AIBotBehaviourPattern/BBPMedicAssist.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "Armoury.h"
#include "SoldierRatingWorld.h"
#include "support/TestPlayerRecord.h"

namespace {

using namespace soldier_rating;
using Clock = std::chrono::steady_clock;
using vosk::zarn::Vec3;

constexpr int kBots = 64;
constexpr unsigned kIdle = 0, kMoveTo = 1, kFire = 2, kMedic = 3, kAvoid = 4, kBehaviours = 5;
constexpr int kFriends = 2;
// The behaviours' basic weights, in the order of their ids.
// Avoid's weight keeps it below MoveTo, so that it is rated every step but its plan never made.
float gWeights[kBehaviours] = {0.2f, 0.5f, 1.0f, 0.2f, 0.0003f};
constexpr float kBotSpacing = 300.0f;

// The game's record of a bot's player, controlling the soldier the test gives it.
struct Player : korrin_test::PlayerRecord {
    explicit Player(int id) : PlayerRecord(id) {}
    void control(vosk::zarn::world::IObject* object) { m_vehicle = object; }
};

// A bot's own choice among its behaviours; made before the bot, which keeps it.
struct Choice {
    std::array<UrgencyGenerator*, kBehaviours> generators{};
    UrgencyMerger merger{int(kBehaviours), nullptr, generators.data()};
};

// A bot whose senses have spotted the enemies the benchmark gives it.
class DecidingBot final : private Choice, public BotMain {
public:
    DecidingBot(unsigned id, Player& player)
        : Choice(), BotMain(new AIPlayer(&player), id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new BotMemory(),
                            nullptr, 1, &merger, generators.data()) {}
    ~DecidingBot() override {
        for (SpottedObject* s : spotted) delete s;
    }
    std::list<SpottedObject*>& getSpottedEnemyObjects() override { return spotted; }
    std::list<SpottedObject*> spotted;
};

// The ground is dry and level; each bot's friends are the ones the benchmark lists for it, and
// near each bot's place lies one thing of its side, the jeep at it (found when within the radius).
class Ward final : public IAIEnvironment {
public:
    float getHeight(float, float) const override { return 0.0f; }
    float getWaterLevel(float, float) const override { return -100.0f; }
    void getFriendlyUnits(std::vector<unsigned int>& handles, const Pos3&, Bot* bot) const override {
        const auto& listed = friends[bot->getBotId()];
        handles.insert(handles.end(), listed.begin(), listed.end());
    }
    void getObjectsWithinRadius(std::vector<unsigned int>& results, const Pos3& at, float radius, int side, bool unit,
                                const IAIInformationGridPredicate* predicate) const override {
        const long b = std::lround(at.x / kBotSpacing);
        if (side != 1 || !unit || b < 0 || b >= kBots) return;
        Information* record = informationManager->getInformation(near[size_t(b)]);
        const float dx = record->getPosition().x - at.x, dz = record->getPosition().z - at.z;
        if (dx * dx + dz * dz > radius * radius) return;
        if (predicate == nullptr || predicate->includeInformation(record)) results.push_back(near[size_t(b)]);
    }
    std::array<std::array<unsigned int, kFriends>, kBots> friends{};
    std::array<unsigned int, kBots> near{};
};

// The jeep as the plain avoid rating reads it: its place and velocity relative to the bot's, the
// sum of both radii, its mass, and the bot's own search radius.
struct FlatThreat {
    vosk::zarn::Vec3 p, v;
    float radii, mass, searchRadius;
};

// A hurt friend as the plain medic rating reads it.
struct FlatFriend {
    float temperature, health, d;
};

// The plain form of one bot: the fire rating's inputs, the squared distance to the first point of
// the move-to list and its reach, and the urgencies and target at the last choice.
struct FlatBot {
    FlatShooter fire;
    float routeDistanceSqr, reachSqr;
    size_t routePoints;
    FlatFriend friends[kFriends];
    FlatThreat threat;
    float urgency[kBehaviours] = {};
    float active[kBehaviours] = {};
    unsigned int chosen = kBehaviours;
};

// How far ahead a soldier looks for collisions (its template's default).
constexpr float kLookAhead = 5.0f;

bool outsideBand(float urgency, float active) {
    if (active == 0.0f) return urgency > 0.0f;
    if (urgency == 0.0f) return true;
    const float q = urgency / active;
    return q < 0.87f || q > 1.15f;
}

// One bot's decision from the flat arrays: the chosen behaviour's id.
unsigned int plainDecision(FlatBot& b, vosk::zarn::Random& random, const CustomCurve& curve) {
    const unsigned int target = b.fire.target;
    float* u = b.urgency;
    u[kIdle] = gWeights[kIdle];
    const float move = b.routeDistanceSqr < b.reachSqr ? 0.0f
                       : b.routePoints > 1             ? 1.0f
                                           : std::clamp(b.routeDistanceSqr / (4.0f * b.reachSqr), 0.1f, 1.0f);
    u[kMoveTo] = gWeights[kMoveTo] * move;
    u[kFire] = plainFireUrgency(b.fire, random, curve);
    float care = 0.0f;
    for (const FlatFriend& f : b.friends) care += f.temperature / (SCurve::calculate(f.health) * f.d);
    u[kMedic] = DecleiningSlopeCurve::calculate(care) * 4.0f * gWeights[kMedic];
    const FlatThreat& t = b.threat;
    u[kAvoid] = 0.0f;
    if (t.p.x * t.p.x + t.p.z * t.p.z <= t.searchRadius * t.searchRadius) {
        vosk::zarn::Vec3 contact(0.0f, 0.0f, 0.0f);
        float when = 0.0f;
        const float c = BBAvoid::collisionPredicted(t.p, t.v, 2, kLookAhead, t.radii, contact, when);
        u[kAvoid] = gWeights[kAvoid] * t.mass * std::sqrt(t.v.dot(t.v)) / std::max(std::sqrt(t.p.dot(t.p)), 0.01f) * c;
    }
    bool changed = b.chosen == kBehaviours || b.fire.target != target;
    for (unsigned i = 0; i < kBehaviours && !changed; ++i) changed = outsideBand(u[i], b.active[i]);
    if (changed) {
        float best = 0.0f;
        for (unsigned i = 0; i < kBehaviours; ++i) {
            b.active[i] = u[i];
            if (u[i] > best) best = u[i], b.chosen = i;
        }
    }
    return b.chosen;
}

void decisionCycle(benchmark::State& state) {
    korrin_test::Armoury armoury;
    QuietChannels quiet;
    InformationManager table;
    informationManager = &table;
    BotMain::setNBehaviours(kBehaviours);
    BotMain::setBasicWeights(gWeights);
    {
        AISettings settings;
        settings.setMaxNBots(kBots);
        settings.setNBehaviours(int(kBehaviours));
        GameClock clock;
        Ward ward;
        SoldierWorld world;
        BBIdle idle(kIdle, 0, new BBPIdleInfantery(kIdle), nullptr, nullptr);
        BBMoveTo moveTo(kMoveTo, 1, new BBPGotoWaypointSoldier(kMoveTo), {}, nullptr, nullptr);
        BBFireInfantery fire(kFire, 0, new BBPFireInfantery(kFire), {}, nullptr, nullptr);
        BBMedicAssist medic(kMedic, 1, new BBPMedicAssist(kMedic), nullptr, nullptr);
        BBAvoid avoid(kAvoid, 1, new BBPAvoidCollisionInfantery(kAvoid), {}, nullptr, nullptr);
        BotBehaviour* const behaviours[kBehaviours] = {&idle, &moveTo, &fire, &medic, &avoid};
        std::vector<std::unique_ptr<Player>> players;
        std::vector<std::unique_ptr<DecidingBot>> bots;
        std::vector<FlatBot> flat(kBots);
        const korrin_test::Arm rifle{10, 0.0f, 150.0f, 30}, pistol{4, 0.0f, 40.0f, 12};
        // A medic's kit heals at arm's length: it adds no reach to the fire rating.
        korrin_test::Arm kit{5, 0.0f, 2.0f, 20};
        kit.healing = true;
        for (int b = 0; b < kBots; ++b) {
            players.push_back(std::make_unique<Player>(b));
            players.back()->setTeam(1);
            players.back()->setIsAlive(true);
            bots.push_back(std::make_unique<DecidingBot>(unsigned(b), *players.back()));
            DecidingBot& bot = *bots.back();
            const Pos3 at(float(b) * kBotSpacing, 0.0f, 0.0f);
            world.soldier(1, at, 6, armoury.list({&rifle, &pistol, &kit}));
            const Vec3 walk(0.0f, 0.0f, 2.0f), drive(0.0f, 0.0f, -4.0f);
            world.move(*world.soldiers.back(), walk, 80.0f);
            players.back()->control(world.soldiers.back());
            bot.updateBotVehicle(nullptr);
            bot.addBehaviour(&idle, kIdle);
            bot.addBehaviour(&moveTo, kMoveTo);
            bot.addBehaviour(&fire, kFire);
            bot.addBehaviour(&medic, kMedic);
            bot.addBehaviour(&avoid, kAvoid);
            const std::list<Pos3> route{Pos3(at.x, 0.0f, 1000.0f), Pos3(at.x, 0.0f, 2000.0f)};
            bot.setWaypoints(new WPMoveTo(5.0f, 0, route, -1));
            FlatBot& f = flat[size_t(b)];
            f.fire = FlatShooter{bot.getCurrentEquipment(), {30, 12}, {10, 4}, {0, 0}, {150, 40}, gWeights[kFire], {}};
            const float reach = std::ceil(5.0f) + bot.getMaxPathPosRemovalDistance();
            f.reachSqr = reach * reach;
            f.routeDistanceSqr = 1000.0f * 1000.0f;
            f.routePoints = route.size();
            ward.near[size_t(b)] = world.jeep(1, Pos3(at.x, 0.0f, 6.0f), drive, 1000.0f, 1.5f);
            f.threat = FlatThreat{Vec3(0.0f, 0.0f, 6.0f), Vec3(drive.x - walk.x, drive.y - walk.y, drive.z - walk.z),
                                  1.5f + 1.0f, 1000.0f, kLookAhead * 2.0f + 1.0f};
            const Pos3 hurt[kFriends] = {Pos3(at.x + 10.0f, 0.0f, 5.0f), Pos3(at.x - 12.0f, 0.0f, -20.0f)};
            const float health[kFriends] = {0.5f, 0.3f};
            for (int i = 0; i < kFriends; ++i) {
                ward.friends[size_t(b)][size_t(i)] = world.soldier(1, hurt[i], 2, {}, health[i]);
                const float dx = hurt[i].x - at.x, dz = hurt[i].z - at.z;
                f.friends[i] = FlatFriend{1.0f, health[i], std::sqrt(dx * dx + dz * dz)};
            }
            for (int e = 0; e < kEnemies; ++e) {
                // Odd bots see their enemies beyond their weapons' reach: they walk on.
                const float d = 20.0f + 15.0f * float(e) + float(b % 7) + (b % 2 == 1 ? 300.0f : 0.0f);
                const unsigned int h =
                    world.soldier(2, Pos3(at.x + d, 0.0f, 0.0f), 2 + e, armoury.list({&rifle, &pistol}));
                bot.spotted.push_back(new Bot::SpottedObject(h));
                bot.spotted.back()->worldPosition = vosk::zarn::Vec3(at.x + d, 0.0f, 0.0f);
                f.fire.enemies[e] = FlatEnemy{h, d, 1.0f, float(2 + e), 6.0f, 1.0f};
            }
        }
        vosk::zarn::Random random;
        CustomCurve curve(&CustomCurve::modifiedSoftStepFunc, 0.0f, 1.0f, 0.03f);
        // Warm-up: every enemy gets its feedback record, every bot its first plan.
        for (int warm = 0; warm < 3; ++warm) {
            for (auto& bot : bots) bot->decisionMaking(1e9);
            for (FlatBot& f : flat) plainDecision(f, random, curve);
        }

        PairFigures figures;
        uint64_t fireChosen = 0, medicChosen = 0;
        for (auto _ : state) {
            const uint64_t before = gAllocations.load();
            const auto t0 = Clock::now();
            int rated = 0;
            for (auto& bot : bots) rated += bot->decisionMaking(1e9);
            const auto t1 = Clock::now();
            const uint64_t heap = gAllocations.load() - before;
            unsigned int plain = 0;
            for (FlatBot& f : flat) plain += plainDecision(f, random, curve);
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(rated);
            benchmark::DoNotOptimize(plain);
            bool same = true;
            for (int b = 0; b < kBots; ++b) {
                BotBehaviour* active = bots[size_t(b)]->getActiveBehaviour();
                const unsigned int id = active != nullptr ? active->getId() : kBehaviours;
                same = same && id == flat[size_t(b)].chosen;
                for (unsigned i = 0; i < kBehaviours; ++i) {
                    const float real = behaviours[i]->getUrgency(bots[size_t(b)].get()),
                                plain = flat[size_t(b)].urgency[i];
                    same = same && std::fabs(real - plain) <= 1e-4f * std::max(1.0f, std::fabs(plain));
                }
                fireChosen += id == kFire ? 1 : 0;
                medicChosen += id == kMedic ? 1 : 0;
            }
            figures.step(t0, t1, t2, heap, same);
        }
        figures.report(state, kBots, "same_urgencies_and_choices");
        const double decisions = double(figures.steps * kBots);
        state.counters["fire_chosen"] = decisions > 0.0 ? double(fireChosen) / decisions : 0.0;
        state.counters["medic_chosen"] = decisions > 0.0 ? double(medicChosen) / decisions : 0.0;
        // Rated though never chosen: the mean of the last step.
        float avoiding = 0.0f;
        for (auto& bot : bots) avoiding += avoid.getUrgency(bot.get());
        state.counters["avoid_urgency"] = avoiding / float(kBots);
        bots.clear();
    }
    BotMain::setBasicWeights(nullptr);
    BotMain::setNBehaviours(0);
    informationManager = nullptr;
}
BENCHMARK(decisionCycle)->Name("BM_DecisionCycle64SoldierBots");

}  // namespace

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv); }
