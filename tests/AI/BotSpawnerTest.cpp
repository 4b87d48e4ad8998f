// The spawner: which spawn point a new bot of a side takes (weighed by the heat of the strategic
// areas and their unclaimed empty vehicles), and the kit and point of a dead bot in its commander's
// respawn queue. The generator's next draw is set by the test, so that each choice is seen on
// either side of its bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AI/Module/AITemplateManagers.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AI/Module/SAI.h"
#include "AIStrategicEntity/AIStrategicArea.h"
#include "AI/Module/BotSpawner.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "BotWorld.h"
#include "StrategicKnowledge.h"

namespace {
namespace bot_spawner {

namespace ai = vosk::qv::ai;
using korrin_test::strategic::nextDrawIs;
using korrin_test::strategic::StrategicKnowledge;
using korrin_test::strategic::UnitKind;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;

// A dead bot as the spawner sees it: its spawn point and kit are what the test sets and what the
// spawner gives it, apart from its player's group.
class DeadBot final : public ai::BotMain {
public:
    DeadBot(unsigned id, int side, ai::AIPlayer* player = nullptr)
        : BotMain(player, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, side, nullptr,
                  nullptr) {}
    int getSpawnPoint() const override { return point; }
    int getSpawnKit() const override { return kit; }
    void setSpawnTarget(int spawnPoint, int kitType) override {
        point = spawnPoint, kit = kitType;
        ++targets;
    }
    int point = 0, kit = 4, targets = 0;
};

// The shared generator's state once `draws` numbers are drawn, the first of them `u`.
int32_t stateAfterDraws(float u, int draws) {
    nextDrawIs(u);
    for (int i = 0; i < draws; ++i) vosk::zarn::Rand.getUniform();
    return vosk::zarn::Rand.getState();
}

// Side 1's commander over three areas 100 m apart (temperatures given by each case), each with
// a spawn point of side 1 at its centre.
struct Spawner : ::testing::Test {
    Spawner() {
        world.settings.setMaxNBots(8);
        world.settings.setNBehaviours(4);
        const char* names[] = {"Idle", "MoveTo", "Avoid", "Fire"};
        for (int id = 0; id < 4; ++id) behaviours.setBehaviourName(id, names[id]);
        commander = std::make_unique<ai::SAI>(1, 1, 1, Vec2(0, 0), Vec2(400, 400));
        world.commanders.sai[0] = commander.get();
        ai::BotSpawner::sChooser = &ai::BotSpawner::chooseSpawnGroup;  // as the AI main object does
    }
    ~Spawner() override {
        ai::BotSpawner::sChooser = chooser;
        vosk::zarn::Rand.setState(uint32_t(before));
    }

    static Pos3 centre(int id) { return Pos3(50.0f + 100.0f * float(id), 0.0f, 50.0f); }
    // Areas 0.. with these temperatures, and spawn points 11.. at their centres.
    void areasAt(const std::vector<float>& temperatures) {
        for (size_t i = 0; i < temperatures.size(); ++i) {
            const int id = int(i);
            areas.addStrategicArea(std::make_unique<ai::AIStrategicArea>("Area" + std::to_string(id), id, centre(id),
                                                                         40.0f, temperatures[i]));
            world.environment.spawnPoints.push_back({11 + id, 1, centre(id)});
        }
    }
    // An empty jeep of side 1 (as side 1 knows it) in the area.
    void jeepIn(int area) {
        UnitKind jeep;
        jeep.mobile = true;
        jeep.occupied = false;
        jeep.strengthType = ai::CSTLightArmour;
        world.list(1, world.unit(1, jeep, Pos3(centre(area).x + 3.0f, 0.0f, centre(area).z)));
    }
    int choose(float u) {
        nextDrawIs(u);
        return ai::BotSpawner::chooseSpawnGroup(1);
    }

    int32_t before = vosk::zarn::Rand.getState();
    ai::BotSpawner::SpawnGroupChooser chooser = ai::BotSpawner::sChooser;
    StrategicKnowledge world;
    ai::BotBehaviourManager behaviours;
    ai::AIStrategicObjectManager areas;
    std::unique_ptr<ai::SAI> commander;
};

TEST_F(Spawner, TheSpawnGroupChoiceWeighsHeatAndUnclaimedEmptyVehicles) {
    // Just under and over each bound: the generator's steps are 2^-23, the float sums' error less.
    constexpr float kStep = 1.0e-5f;
    struct Case {
        const char* name;
        bool jeep;
        int sentBefore;
        float u;
        int chosen;
    } cases[] = {
        {"10 and 0: the first up to 11/12", false, 0, 11.0f / 12.0f - kStep, 11},
        {"10 and 0: the second above", false, 0, 11.0f / 12.0f + kStep, 12},
        {"10 and 0: the least draw", false, 0, 0x1p-23f, 11},
        {"10 and 0: the greatest draw", false, 0, 1.0f, 12},
        {"a jeep by the first: up to 16/17", true, 0, 16.0f / 17.0f - kStep, 11},
        {"a jeep by the first: above", true, 0, 16.0f / 17.0f + kStep, 12},
        {"the jeep claimed by a bot sent there: 11/12 again", true, 1, 11.0f / 12.0f - kStep, 11},
        {"the jeep claimed: above 11/12", true, 1, 11.0f / 12.0f + kStep, 12},
    };
    areasAt({10.0f, 0.0f});
    jeepIn(0);
    std::vector<unsigned int> seen;
    areas.getStrategicArea(0)->getKnownEmptyVehicles(seen, 1);
    ASSERT_EQ(seen.size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the jeep the first area's vehicles are all claimed (one bot sent per vehicle).
        commander->clearSpawnsToPoints();
        for (int i = 0; i < (c.jeep ? c.sentBefore : 1); ++i) commander->addSpawnToPoint(11);
        const int countBefore = commander->getSpawnsToPoint(c.chosen);
        EXPECT_EQ(choose(c.u), c.chosen);
        EXPECT_EQ(commander->getSpawnsToPoint(c.chosen), countBefore + 1);
        const std::vector<ai::spawnChoice>& table = ai::BotSpawner::getPointWeights();
        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table[0].vehicleExcess, c.jeep ? 1 - c.sentBefore : 0);
        EXPECT_EQ(table[1].temperature, 0.0f);
    }
}

TEST_F(Spawner, OneEligiblePointIsAlwaysChosenAndNoneGivesZero) {
    EXPECT_EQ(choose(0.5f), 0) << "no spawn point";
    world.environment.spawnPoints.push_back({11, 1, centre(0)});
    EXPECT_EQ(choose(0.5f), 0) << "no strategic object";
    areasAt({3.0f, 8.0f, 0.0f});
    world.environment.spawnPoints.erase(world.environment.spawnPoints.begin());  // the first's second entry
    world.environment.spawnPoints[1].eligible = false;
    world.environment.spawnPoints[2].side = 2;
    // The one point is chosen whatever the draw, and a number is drawn for it all the same.
    for (float u : {0x1p-23f, 0.5f, 1.0f}) {
        nextDrawIs(u);
        EXPECT_EQ(ai::BotSpawner::chooseSpawnGroup(1), 11) << u;
        const int32_t after = vosk::zarn::Rand.getState();
        EXPECT_EQ(after, stateAfterDraws(u, 1)) << u;
    }
    EXPECT_EQ(commander->getSpawnsToPoint(11), 3);
    EXPECT_EQ(commander->getSpawnsToPoint(12), 0);

    // Without a commander for the side the point is chosen all the same, and nothing counted.
    world.commanders.sai[0] = nullptr;
    EXPECT_EQ(choose(0.5f), 11);
    EXPECT_EQ(commander->getSpawnsToPoint(11), 3);

    // A dead bot's respawn with one kit template and that one point draws three numbers: the
    // target's, the kit's and the point's.
    {
        ai::KitTemplateManager kits;
        kits.create("Plain", vosk::qv::KitType(1));
        DeadBot bot(7, 1);
        const float strengths[6] = {};
        nextDrawIs(0.25f);
        EXPECT_TRUE(ai::BotSpawner::findSuitableSpawnGroup(strengths, strengths, strengths, strengths, -1, &bot));
        EXPECT_EQ(bot.point, 11);
        EXPECT_EQ(bot.kit, 1);
        const int32_t after = vosk::zarn::Rand.getState();
        EXPECT_EQ(after, stateAfterDraws(0.25f, 3));
    }
}

TEST(BotSpawnerWeights, AKitWeighsOnePlusItsSquaredAnswersToTheEnemysTypes) {
    ai::AISettings settings;  // armour class values 1, 3, 8, 15, 1, 6
    const float enemyTypes[6] = {3, 0, 0, 0, 0, 0}, mixed[6] = {1, 1, 0, 0, 0, 0}, unused[6] = {9, 9, 9, 9, 9, 9};
    struct Case {
        int kit[6];
        const float* types;
        float weight;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, enemyTypes, 1.0f},
        {{2, 0, 0, 0, 0, 0}, enemyTypes, 37.0f},
        {{0, 5, 0, 0, 0, 0}, enemyTypes, 1.0f},           // no enemy of that type
        {{1, 1, 0, 0, 0, 0}, mixed, 1.0f + 1.0f + 9.0f},  // each type by its armour class value
    };
    for (const Case& c : cases)
        EXPECT_EQ(ai::BotSpawner::findKitDiff(unused, c.types, unused, unused, c.kit), c.weight)
            << c.kit[0] << c.kit[1];

    // What the six types have beyond the wanted counts squared, what they lack summed.
    float sqrDist = -1.0f, excess = -1.0f;
    const float wanted[6] = {1, 5, 0, 0, 0, 0};
    const int actual[6] = {3, 2, 0, 0, 0, 0};
    ai::BotSpawner::sqrDistAndExcess(wanted, actual, sqrDist, excess);
    EXPECT_EQ(sqrDist, 4.0f);
    EXPECT_EQ(excess, 3.0f);
}

// The respawn choice: the player's own group is kept; the kit drawn from the templates' weights;
// an eligible current point kept; with a target (drawn above 0.5) the nearest eligible point;
// without spawn points -1 and false; else the weighted choice.
TEST_F(Spawner, TheRespawnChoiceKeepsAGroupDrawsAKitAndPicksThePoint) {
    areasAt({10.0f, 0.0f, 0.0f});
    const float strengths[6] = {}, enemyTypes[6] = {3, 0, 0, 0, 0, 0};
    const auto respawn = [&](DeadBot& bot, int lastOrdered, float u1) {
        nextDrawIs(u1);
        return ai::BotSpawner::findSuitableSpawnGroup(strengths, enemyTypes, strengths, strengths, lastOrdered, &bot);
    };

    // Its player's group above 0: nothing changes and nothing is drawn.
    korrin_test::BotPlayer record(3);
    record.setSpawnGroup(12);
    DeadBot withGroup(1, 1, new ai::AIPlayer(static_cast<vosk::qv::QVPlayer*>(&record)));  // the bot's own
    nextDrawIs(0.25f);
    const int32_t state = vosk::zarn::Rand.getState();
    EXPECT_TRUE(ai::BotSpawner::findSuitableSpawnGroup(strengths, enemyTypes, strengths, strengths, 2, &withGroup));
    EXPECT_EQ(withGroup.targets, 0);
    EXPECT_EQ(vosk::zarn::Rand.getState(), state);

    // Without kit templates it is reported and the bot keeps its kit.
    {
        korrin_test::AssertCapture capture;
        DeadBot bot(2, 1);
        EXPECT_TRUE(respawn(bot, -1, 0.25f));
        EXPECT_EQ(capture.expressions(), "!kitTemplates.empty()|No kits found.;");
        EXPECT_EQ(capture.get()[0].path, "AIStrategicMap/BotSpawner");
        EXPECT_EQ(bot.kit, 4);
        EXPECT_TRUE(bot.point == 11 || bot.point == 12 || bot.point == 13) << bot.point;
    }

    ai::KitTemplateManager kits;
    kits.create("Plain", vosk::qv::KitType(0));
    kits.create("AntiInfantry", vosk::qv::KitType(2));
    kits.getTemplate(vosk::qv::KitType(2))->setBattleStrength(0, 2);

    // A current point still eligible is kept and counted; the kit drawn is not applied.
    commander->clearSpawnsToPoints();
    DeadBot current(3, 1);
    current.point = 13;
    EXPECT_TRUE(respawn(current, 0, 0.75f));
    EXPECT_EQ(current.targets, 0);
    EXPECT_EQ(commander->getSpawnsToPoint(13), 1);
    const auto& weights = ai::BotSpawner::getKitWeights();
    ASSERT_EQ(weights.size(), 2u);
    EXPECT_EQ(weights[0], (std::pair<float, vosk::qv::KitType>{1.0f, vosk::qv::KitType(0)}));
    EXPECT_EQ(weights[1], (std::pair<float, vosk::qv::KitType>{37.0f, vosk::qv::KitType(2)}));

    // With the target drawn, the eligible point nearest it (the hottest is elsewhere); a point
    // nearer still but not eligible is passed over.
    world.environment.spawnPoints.push_back({14, 1, Pos3(centre(2).x + 1.0f, 0.0f, centre(2).z), false});
    for (float u1 : {0.5f + 1.0e-5f, 1.0f}) {
        commander->clearSpawnsToPoints();
        DeadBot bot(4, 1);
        EXPECT_TRUE(respawn(bot, 2, u1));
        EXPECT_EQ(bot.point, 13) << u1;
        EXPECT_TRUE(bot.kit == 0 || bot.kit == 2) << bot.kit;
        EXPECT_EQ(commander->getSpawnsToPoint(13), 1);
    }
    // Not drawn (0.5 or less), or no such object: the weighted choice, which counts its point.
    for (auto [lastOrdered, u1] : {std::pair{2, 0.5f}, std::pair{-1, 0.75f}, std::pair{99, 0.75f}}) {
        commander->clearSpawnsToPoints();
        DeadBot bot(5, 1);
        EXPECT_TRUE(respawn(bot, lastOrdered, u1));
        ASSERT_TRUE(bot.point >= 11 && bot.point <= 13) << bot.point;
        EXPECT_EQ(commander->getSpawnsToPoint(bot.point), 1);
    }

    // A side without spawn points: -1 with the kit drawn, and false.
    DeadBot stranger(6, 2);
    world.environment.spawnPoints.clear();
    EXPECT_FALSE(respawn(stranger, -1, 0.75f));
    EXPECT_EQ(stranger.point, -1);
    EXPECT_TRUE(stranger.kit == 0 || stranger.kit == 2) << stranger.kit;
}

// The commander's pass gives each bot of its respawn queue the spawner's choice, while bots may
// respawn; the entry stays until the bot is alive. Between passes every call asks again for a
// queued bot whose point the game took back, and for a dead bot added since the pass.
TEST_F(Spawner, TheCommanderServesItsRespawnQueueAtEveryCall) {
    areasAt({10.0f});
    ai::KitTemplateManager kits;
    kits.create("Plain", vosk::qv::KitType(1));
    DeadBot dead(2, 1);  // without a player: dead
    commander->addBot(&dead);
    world.settings.setRespawnAllowed(false);
    commander->update(1.0f);
    EXPECT_EQ(dead.targets, 0);
    world.settings.setRespawnAllowed(true);
    commander->reset();
    commander->update(1.0f);
    EXPECT_EQ(dead.targets, 1);
    EXPECT_EQ(dead.point, 11);
    EXPECT_EQ(dead.kit, 1);
    EXPECT_EQ(commander->getRespawnQueue(), (std::list<std::pair<int, int>>{{2, -1}}));

    // Seconds later, long before the next pass: a point kept is left alone, one taken back chosen
    // again; a dead bot added meanwhile gets the spawn-group choice with its own kit.
    world.clock.now = 5.0f;
    const float lastPass = commander->getLastUpdateTime();
    commander->update(1.0f);
    EXPECT_EQ(dead.targets, 1);
    dead.point = 0;
    DeadBot late(3, 1);
    commander->addBot(&late);
    for (int call = 0; call < 2; ++call) commander->update(1.0f);
    EXPECT_EQ(commander->getLastUpdateTime(), lastPass);
    EXPECT_EQ(dead.targets, 2);
    EXPECT_EQ(dead.point, 11);
    EXPECT_EQ(late.targets, 1);
    EXPECT_EQ(late.point, 11);
    EXPECT_EQ(late.kit, 4);

    // A side without spawn points is asked for by the pass alone.
    world.environment.spawnPoints.clear();
    dead.point = 0;
    commander->update(1.0f);
    EXPECT_EQ(dead.targets, 2);
}

}  // namespace bot_spawner
}  // namespace
