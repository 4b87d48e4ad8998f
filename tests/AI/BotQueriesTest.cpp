// The console's queries on bots and strategies over a running AI, the moral administrators the
// console keeps by name with its built-in "default", each side's standard personality and moral
// administrator, a new firing target given by a handle that no longer resolves, the console's
// orders to one bot with the lists they build, and the bounds of the bot ids.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "AI/Module/AIConsole.h"
#include "AI/Module/AIMain.h"
#include "AI/Module/AISettings.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AI/Module/BotManager.h"
#include "AI/Module/SmartFunctionContainer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/BotMoral.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AI/Module/SAI.h"
#include "BotWorld.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/ObjectManager.h"

using namespace vosk::qv::ai;
using korrin_test::AssertCapture;
using korrin_test::BotPlayer;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

namespace {

struct BotQueries : ::testing::Test {
    BotQueries() {
        settings.setNVehiclesTypes(1);
        settings.setNBehaviours(2);
        settings.setWorldMapSize(512, 512);
        settings.setMaxNBots(4);
        settings.setNSides(2);
        main = std::make_unique<AIMain>();
        world.standIn(aldo, 1, Pos3(10.0f, 1.0f, 20.0f));
        aldo.setName("Aldo");
        dora.setName("Dora");
    }
    // The module's query container is the one instance again once the test's goes.
    ~BotQueries() override {
        main.reset();
        SmartFunctionContainer::m_instance = previousQueries;
    }
    BotManager& bots() { return *main->getBotManager(); }

    korrin_test::SoldierWorld world;
    BotPlayer aldo{255}, dora{254};
    AISettings settings;
    std::unique_ptr<AIMain> main;
    SmartFunctionContainer* previousQueries = SmartFunctionContainer::m_instance;
    SmartFunctionContainer queries;
};

TEST_F(BotQueries, BotsAnswerByIdAndUnknownIdsAnswerNone) {
    EXPECT_EQ(queries.getAllBots(), "");
    ASSERT_TRUE(main->addBot(&aldo, 1, nullptr, nullptr, nullptr));
    ASSERT_TRUE(main->addUnspawnedBot(&dora, 2, nullptr, nullptr));
    EXPECT_EQ(queries.getAllBots(), "0 Aldo\n1 Dora\n");
    // On foot, and waiting for a spawn without soldier: no vehicle either way.
    EXPECT_EQ(queries.getBotVehicle(0), "NoVehicle");
    EXPECT_EQ(queries.getBotVehicle(1), "NoVehicle");
    EXPECT_EQ(queries.getBotVehicle(99), "NoBot");
    const Vec3 at = queries.getBotPosition(0);
    EXPECT_EQ(at.x, 10.0f);
    EXPECT_EQ(at.z, 20.0f);
    const Vec3 goal = queries.getBotGoalPosition(0);
    EXPECT_EQ(goal.x, 10.0f);
    EXPECT_EQ(goal.z, 20.0f);
    for (const Vec3& none : {queries.getBotPosition(1), queries.getBotPosition(7), queries.getBotGoalPosition(7)}) {
        EXPECT_EQ(none.x, 0.0f);
        EXPECT_EQ(none.y, 0.0f);
        EXPECT_EQ(none.z, 0.0f);
    }
    {
        AssertCapture capture;
        EXPECT_EQ(queries.getBotSide(1), 2);
        EXPECT_EQ(queries.getBotSide(9), 0);
        EXPECT_FALSE(queries.getBotVitals(0));
        EXPECT_TRUE(queries.getBotVitals(1));  // not spawned: dead
        EXPECT_FALSE(queries.getBotVitals(9));
        EXPECT_EQ(capture.output(),
                  "\nSTREAM_DEBUG: Getting bot side\nSTREAM_DEBUG: Getting bot side\nSTREAM_DEBUG: Getting bot vitals"
                  "\nSTREAM_DEBUG: Getting bot vitals\nSTREAM_DEBUG: Getting bot vitals\nSTREAM_DEBUG: apa");
    }
    aldo.setKit(3);
    EXPECT_EQ(queries.getBotKit(0), vosk::qv::KitType(3));
    EXPECT_EQ(queries.getBotKit(9), vosk::qv::KitType(0));
    // Behaviours: no names set, no generators, the modifiers 1.0; none active yet.
    EXPECT_EQ(queries.getBotBehaviourList(0), "0 \n1 \n");
    EXPECT_EQ(queries.getBotBehaviourList(9), "NoBot");
    EXPECT_EQ(queries.getBehaviourInfo(1, 0), "0 1\n");
    EXPECT_EQ(queries.getBehaviourInfo(5, 0), "0 0\n");
    EXPECT_EQ(queries.getBehaviourInfo(0, 9), "NoBot");
    EXPECT_EQ(queries.getActiveBehaviour(0), -1);
    EXPECT_EQ(queries.getActiveBehaviour(9), 0);
}

TEST_F(BotQueries, SidesWithoutACommanderOrStrategyWarn) {
    {
        AssertCapture capture;
        const vosk::zarn::Vec2 heat = queries.getStrategyHeat(0, 1);
        EXPECT_EQ(heat.x, 0.0f);
        EXPECT_EQ(heat.y, 0.0f);
        EXPECT_EQ(queries.listSAIStrategies(2), "0");
        EXPECT_EQ(queries.getActiveStrategy(3), "0");
        EXPECT_EQ(capture.output(),
                  "\nSTREAM_WARNING: Error: No SAI available for side 1\nSTREAM_WARNING: Error: No SAI available for "
                  "side 2\nSTREAM_WARNING: Error: No SAI available for side 3");
    }
    main->createSAI();
    AssertCapture capture;
    EXPECT_EQ(queries.getActiveStrategy(1), "0");
    EXPECT_EQ(queries.listSAIStrategies(1), "");
    EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: Error: No active strategy for side 1");
}

// The commander's pass hands its queued dead bots to the spawner: with no spawn point for the side
// the bot's target is -1, and without kit templates it keeps its player's kit; a bot alive is left.
// The pass gets a slice no loaded machine uses up, so that it runs through to the hand-over.
TEST_F(BotQueries, TheCommandersPassSendsQueuedDeadBotsToTheSpawner) {
    constexpr float kSliceForTheWholePass = 10.0f;
    main->createSAI();
    dora.setKit(1);
    ASSERT_TRUE(main->addUnspawnedBot(&dora, 2, nullptr, nullptr));
    ASSERT_TRUE(main->addBot(&aldo, 2, nullptr, nullptr, nullptr));
    AssertCapture capture;
    main->getSAI(2)->update(kSliceForTheWholePass);
    EXPECT_EQ(dora.getSpawnGroup(), -1);
    EXPECT_EQ(dora.getKit(), 1);
    EXPECT_EQ(aldo.getSpawnGroup(), 0);  // alive
    EXPECT_NE(capture.expressions().find("!kitTemplates.empty()|No kits found.;"), std::string::npos);
}

TEST(MoralAdmins, DefaultIsBuiltOnceAndServesEveryBot) {
    AISettings settings;
    settings.setNBehaviours(5);
    BotMain::setNBehaviours(5);
    AIConsole console;
    BotMoralAdmin* admin = console.getMoralAdminFromName("default");
    ASSERT_NE(admin, nullptr);
    EXPECT_EQ(console.getMoralAdminFromName("default"), admin);
    EXPECT_EQ(console.getMoralAdminFromName("Default"), nullptr);
    EXPECT_EQ(console.getMoralAdminFromName("brave"), nullptr);
    // One band: 0 at 0.5 and at -3, where the moral stays; five modifiers of 1.0 taking orders.
    for (float moral : {0.5f, -3.0f}) {
        SCOPED_TRACE(moral);
        BotMain bot(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr);
        bot.setMoral(moral);
        admin->moralUpdate(&bot);
        EXPECT_EQ(bot.getMode(), 0);
        EXPECT_EQ(bot.getPresentMoral(), moral);
        ASSERT_NE(bot.getCurrentMoralMods(), nullptr);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(bot.getCurrentMoralMods()[i], 1.0f);
        EXPECT_TRUE(bot.isTakingOrders());
    }

    // Each side's standard: the registered administrator itself, and a personality set itself.
    AssertCapture capture;
    console.setStandardMoralAdmin("default", 1);
    console.setStandardMoralAdmin("default", 2);
    EXPECT_EQ(settings.getStandardMoralAdmin(1), admin);
    EXPECT_EQ(settings.getStandardMoralAdmin(2), admin);
    console.setStandardMoralAdmin("Default", 1);
    console.setStandardPersonality("Even", 1);
    EXPECT_EQ(console.findBehaviourModifiers("Even"), nullptr);
    console.createBehaviourModifiers("Even");
    console.setStandardPersonality("Even", 2);
    console.setStandardPersonality("Even", 3);
    EXPECT_EQ(settings.getStandardPersonality(2), console.findBehaviourModifiers("Even"));
    EXPECT_EQ(settings.getStandardPersonality(1), nullptr);
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: Error: BotMoralAdmin 'Default' doesn't exist\nSTREAM_WARNING: Error: Personality "
              "'Even' doesn't exist\nSTREAM_WARNING: Side must be 1 or 2, current side: 3");
    // The console's reset frees its administrators and sets once; the settings let go of them.
    console.reset();
    EXPECT_EQ(settings.getStandardMoralAdmin(1), nullptr);
    EXPECT_EQ(settings.getStandardPersonality(2), nullptr);
    BotMain::setNBehaviours(0);
}

// "default" is one administrator of the console's: the bots added with it and the side that has it
// as its standard only point at it, so the bots go and the console's reset frees it once.
TEST_F(BotQueries, BotsAndASideShareTheOneDefault) {
    AIConsole console;
    BotMoralAdmin* admin = console.getMoralAdminFromName("default");
    ASSERT_NE(admin, nullptr);
    ASSERT_TRUE(main->addBot(&aldo, 1, admin, nullptr, nullptr));
    ASSERT_TRUE(main->addUnspawnedBot(&dora, 1, console.getMoralAdminFromName("default"), nullptr));
    console.setStandardMoralAdmin("default", 1);
    for (unsigned i = 0; i < 2; ++i) {
        auto* bot = dynamic_cast<BotMain*>(bots().getBot(i));
        ASSERT_NE(bot, nullptr);
        EXPECT_EQ(bot->getMoralAdmin(), admin) << i;
    }
    EXPECT_EQ(settings.getStandardMoralAdmin(1), admin);
    main.reset();
    console.reset();
    EXPECT_EQ(settings.getStandardMoralAdmin(1), nullptr);
}

// The points of a list, as x values.
template <class List>
std::vector<float> routeOf(const List& list) {
    std::list<Pos3> points;
    list.getCoords(points);
    std::vector<float> xs;
    for (const Pos3& p : points) xs.push_back(p.x);
    return xs;
}

// The console's orders to one bot: a move on the ground (its radius raised to 5), in the air while
// the bot's equipment is an air object (the radius serving all three values), on the ground again
// once that handle went stale; patrols of some points; a behaviour with a set made after the first
// look-up failed.
TEST_F(BotQueries, OrdersGiveTheBotTheListForItsEquipment) {
    AIConsole console;
    BotBehaviourManager behaviours;
    behaviours.setBehaviourName(0, "Idle");
    behaviours.setBehaviourName(1, "MoveTo");
    ASSERT_TRUE(main->addBot(&aldo, 1, console.getMoralAdminFromName("default"), nullptr, nullptr));
    auto* bot = dynamic_cast<BotMain*>(bots().getBot(0u));
    ASSERT_NE(bot, nullptr);
    const Pos3 a(1.0f, 0.0f, 1.0f), b(2.0f, 0.0f, 2.0f), c(3.0f, 0.0f, 3.0f);

    console.botMoveTo(2.0f, a, 0);
    const auto* ground = dynamic_cast<WPMoveTo*>(bot->getWaypoints());
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getMinDist(), 5.0f);
    EXPECT_EQ(ground->getValue(), 1u);
    EXPECT_EQ(routeOf(*ground), std::vector<float>{1.0f});

    korrin_test::Thing& plane = world.thing(ITAir, 1, Pos3(50.0f, 80.0f, 50.0f));
    const unsigned handle = plane.getAIObject()->getInformation(1);
    bot->setCurrentEquipment(handle);
    console.botMoveTo(2.0f, b, 0);
    const auto* air = dynamic_cast<WPAltitudeMoveTo*>(bot->getWaypoints());
    ASSERT_NE(air, nullptr);
    EXPECT_EQ(air->getWayPointRadius(), 2.0f);
    EXPECT_EQ(air->getMinHeightDiff(), 2.0f);
    EXPECT_EQ(air->getMinAltitude(), 2.0f);
    EXPECT_EQ(air->getValue(), 1u);
    EXPECT_EQ(routeOf(*air), std::vector<float>{2.0f});

    world.table.unregisterInformation(handle);
    console.botMoveTo(2.0f, c, 0);
    ASSERT_NE(dynamic_cast<WPMoveTo*>(bot->getWaypoints()), nullptr);
    {
        AssertCapture capture;
        const WaypointList* kept = bot->getWaypoints();
        console.botFlyTo(0, 3.0f, 4.0f, 50.0f, a);
        EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: Error: Not a flying bot");
        EXPECT_EQ(bot->getWaypoints(), kept);
    }

    const struct {
        int count;
        unsigned value;
        std::vector<float> route;
    } patrols[] = {{2, 3u, {1.0f, 2.0f}}, {5, 6u, {1.0f, 2.0f, 3.0f}}, {0, 1u, {}}};
    for (const auto& patrol : patrols) {
        console.botSetWaypoints_Patrol(0, 1.0f, patrol.count, a, b, c);
        const auto* list = dynamic_cast<WPPatrol*>(bot->getWaypoints());
        ASSERT_NE(list, nullptr) << patrol.count;
        EXPECT_EQ(list->getMinDist(), 5.0f);
        EXPECT_EQ(list->getValue(), patrol.value) << patrol.count;
        EXPECT_EQ(routeOf(*list), patrol.route) << patrol.count;
    }
    console.botSetWaypoints_Patrol3d(0, 7.0f, 3, a, b, c);
    const auto* high = dynamic_cast<WPAltitudePatrol*>(bot->getWaypoints());
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->getWayPointRadius(), 7.0f);
    EXPECT_EQ(high->getMinHeightDiff(), 10.0f);
    EXPECT_EQ(high->getMinAltitude(), 4.0f);
    EXPECT_EQ(high->getValue(), 100u);
    EXPECT_EQ(routeOf(*high), (std::vector<float>{1.0f, 2.0f, 3.0f}));

    {
        AssertCapture capture;
        console.botGiveOrder(0, "Nope", "Calm");
        console.botGiveOrder(0, "MoveTo", "Calm");
        EXPECT_EQ(capture.output(),
                  "\nSTREAM_WARNING: Error: Behaviour 'Nope' doesn't exist"
                  "\nSTREAM_WARNING: Error: Behaviour modifiers 'Calm' doesn't exist");
    }
    EXPECT_EQ(bot->getOrderedBehaviour(), 0u);
    console.createBehaviourModifiers("Calm");
    console.botGiveOrder(0, "MoveTo", "Calm");
    EXPECT_EQ(bot->getOrderedBehaviour(), 1u);
    EXPECT_EQ(bot->getCurrentOrders(), console.findBehaviourModifiers("Calm"));
    main.reset();
    console.reset();
}

// No bot is added while the maximum is unset, nor past id 255, which the behaviours' per-bot state
// cannot hold, whatever the maximum says.
TEST(BotIds, NoBotWithoutAMaximumNorBeyondId255) {
    korrin_test::SoldierWorld world;
    struct OpenSettings final : AISettings {
        int most = -1;
        int getMaxNBots() const override { return most; }
    } settings;
    settings.setNVehiclesTypes(1);
    settings.setNBehaviours(2);
    settings.setWorldMapSize(512, 512);
    auto main = std::make_unique<AIMain>();
    BotPlayer aldo{255}, dora{254};
    world.standIn(aldo, 1, Pos3(10.0f, 1.0f, 20.0f));
    EXPECT_FALSE(main->addBot(&aldo, 1, nullptr, nullptr, nullptr));
    EXPECT_FALSE(main->addUnspawnedBot(&dora, 1, nullptr, nullptr));
    settings.most = 1000;
    for (unsigned i = 0; i <= AIMain::kHighestBotId; ++i)
        ASSERT_TRUE(main->addUnspawnedBot(&dora, 2, nullptr, nullptr)) << i;
    EXPECT_FALSE(main->addUnspawnedBot(&dora, 2, nullptr, nullptr));
    EXPECT_FALSE(main->addBot(&aldo, 1, nullptr, nullptr, nullptr));
    ASSERT_EQ(main->getBotManager()->getBotCount(), 256u);
    EXPECT_EQ(main->getBotManager()->getBot(255u)->getBotId(), 255u);
    main.reset();
}

// What a side knows of the grid's objects with an AI part, in the grid's order; objects without one
// and information that no longer resolves are left out.
TEST(StrategicWorld, TheObjectsASideKnows) {
    struct State final : StrategicWorldState {
        void update() override {}
    } state;
    korrin_test::SoldierWorld world;
    vosk::zarn::world::ObjectManager objects;
    vosk::zarn::world::IObjectManager* before = vosk::zarn::world::objectManager;
    vosk::zarn::world::objectManager = &objects;
    korrin_test::Thing& first = world.thing(ITSoldier, 1, Pos3(1.0f, 0.0f, 0.0f));
    korrin_test::Thing& bare = world.thing(-1, 1, Pos3(2.0f, 0.0f, 0.0f));
    korrin_test::Thing& gone = world.thing(ITSoldier, 1, Pos3(3.0f, 0.0f, 0.0f));
    korrin_test::Thing& last = world.thing(ITSoldier, 2, Pos3(4.0f, 0.0f, 0.0f));
    auto& grid = objects.getAllObjectsFromGrid();
    grid[4] = &last;
    grid[1] = &first;
    grid[2] = &bare;
    grid[3] = &gone;
    world.table.unregisterInformation(gone.getAIObject()->getInformation(2));
    std::list<Information*> out{nullptr};
    state.getObjects(2, out);
    // Side 2 gets its own information of each object, made when it had none; the removed one
    // is made again, so only the object without AI part is missing.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.front()->getAIObject(), first.getAIObject());
    EXPECT_EQ(out.back()->getAIObject(), last.getAIObject());
    EXPECT_TRUE(state.reset());
    grid.clear();
    vosk::zarn::world::objectManager = before;
}

TEST(FireCorrection, ANewTargetOfAStaleHandleIsNone) {
    korrin_test::SoldierWorld world;
    korrin_test::Thing& tank = world.thing(ITSoldier, 1, Pos3(1.0f, 2.0f, 3.0f));
    const unsigned int handle = tank.getAIObject()->getInformation(1);
    FireCorrectionData data;
    data.newTarget(handle);
    EXPECT_EQ(data.target, &tank);
    data.aimCorrection = Vec3(1.0f, 1.0f, 1.0f);
    data.hit = data.mayFire = false;
    world.table.unregisterInformation(handle);
    data.newTarget(handle);
    EXPECT_EQ(data.target, nullptr);
    EXPECT_EQ(data.aimCorrection.x, 0.0f);
    EXPECT_EQ(data.aimCorrection.z, 0.0f);
    EXPECT_TRUE(data.hit);
    EXPECT_TRUE(data.mayFire);
    EXPECT_EQ(data.missTime, -1.0f);
}

}  // namespace
