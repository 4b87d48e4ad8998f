// The AI main object on an injected clock: construction and reset, the frame's stages and their
// budgets, bots with their A* resources, the strategic AIs, quotients, the debug switches and the
// checkpoint ring.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AI/Module/AICollisionHandler.h"
#include "AI/Module/AIDebugRenderer.h"
#include "AI/Module/AIMain.h"
#include "AI/Module/AIPathfinding.h"
#include "AI/Module/AIRadio.h"
#include "AI/Module/AISettings.h"
#include "AI/Module/BotManager.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/QVEnvironment.h"
#include "AIPathFinding/MapPos.h"
#include "AI/Module/SAI.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIUtils/Checkpoint.h"
#include "BotWorld.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"

using namespace vosk::qv::ai;
using korrin_test::AssertCapture;
using korrin_test::BotPlayer;

namespace {

// The clock the AI reads: it moves on by the step at every reading.
double sNow = 100.0;
double sStep = 0.0;
double testClock() { return sNow += sStep; }

const char* lastCheckpoint() { return codeCheckpointsStr[currentCheckpoint]; }

constexpr double kStep = 1.0 / 30.0;

// Settings as the sample sets them before "AI.init", and the main object on the test clock.
struct AIMainFixture : ::testing::Test {
    AIMainFixture() {
        AIMain::setClock(&testClock);
        sStep = 0.0;
        settings.setNVehiclesTypes(2);
        settings.setNBehaviours(4);
        settings.setWorldMapSize(4096, 4096);
        settings.setMaxNBots(16);
        settings.setNSides(2);
        main = std::make_unique<AIMain>();
        for (int i = 0; i < 12; ++i) {
            players[i].setId(200 + i);
            world.standIn(players[i], 1 + i % 2, vosk::zarn::Pos3(float(i), 0.0f, 0.0f));
        }
    }
    ~AIMainFixture() override {
        main.reset();
        AIMain::setClock(nullptr);
    }
    // One step of 1/30 s.
    void step() {
        main->tick(float(kStep));
        main->action();
    }
    BotManager& bots() { return *main->getBotManager(); }

    korrin_test::SoldierWorld world;
    AISettings settings;
    std::unique_ptr<AIMain> main;
    BotPlayer players[12];
};

TEST_F(AIMainFixture, ConstructionAndResetValues) {
    AIMain& m = *main;
    EXPECT_EQ(IAIMain::instance, static_cast<IAIMain*>(&m));
    EXPECT_EQ(IAITimer::instance, static_cast<IAITimer*>(&m));
    EXPECT_FALSE(m.isInitialised());
    EXPECT_EQ(m.getGameTime(), 0.0f);
    EXPECT_EQ(m.getBotManagerQuotient(), 0.875);
    EXPECT_EQ(m.getSAIQuotient(), 0.125);
    EXPECT_EQ(m.getAISystemQuotient(), 0.2);
    EXPECT_EQ(m.getBotStatisticUpdateSpeed(), 3.0);
    EXPECT_EQ(m.getSAIMapXDimension(), 32);
    EXPECT_EQ(m.getSAIMapYDimension(), 32);
    EXPECT_TRUE(m.getShowStrategies() && m.getShowBotStats() && m.getShowStrategicAreas());
    EXPECT_FALSE(m.getShowBotUrgencies() || m.getShowSAIStats() || m.getShowBotSpawnCoord());
    EXPECT_EQ(m.getRenderSide(), 1);
    EXPECT_FALSE(m.isDrawEnabled());
    EXPECT_FALSE(m.isRenderStatsEnabled());
    EXPECT_EQ(IAICollisionHandler::instance, m.getCollisionHandler());
    EXPECT_EQ(m.getCollisionHandler()->getSlotCount(), 16);  // one tracking record per bot id
    EXPECT_EQ(IAIPathfinding::instance, m.getPathfinding());
    EXPECT_EQ(IAIPathfindingSetup::instance, m.getPathfinding());
    EXPECT_EQ(IAIDebugRenderer::instance, m.getDebugRenderer());
    EXPECT_EQ(IBotManager::instance, m.getBotManager());
    EXPECT_EQ(MapPos::mSizeXInBits, 12);
    EXPECT_EQ(MapPos::mSizeY, 1);  // 32 bits: size 1, mask 0
    EXPECT_EQ(MapPos::mMaskY, 0);
    EXPECT_EQ(MapPos::mScaleX, 1.0f);

    EXPECT_EQ(m.init(7), "AIMain initiated.");
    EXPECT_TRUE(m.isInitialised());
    ASSERT_NE(m.getEnvironment(), nullptr);
    EXPECT_EQ(IAIEnvironment::instance, m.getEnvironment());

    m.tick(0.5f);
    m.setRenderSide(2);
    m.setSnoopBot(3);
    m.showAll(true);
    m.setShowStrategies(false);
    m.setShowBotSpawnCoord(true);
    m.setSAIMapXDimension(8);
    m.setAISystemQuotient(0.5);
    m.setValidateDataStructuresEnabled(true);
    m.setSAIEnable(true);
    m.createSAI();
    ASSERT_TRUE(m.addBot(&players[0], 1, nullptr, nullptr, nullptr));
    m.setAttachCamera(true);
    m.addNewPlayer(&players[1]);
    EXPECT_TRUE(m.reset());
    EXPECT_FALSE(m.isInitialised());
    EXPECT_EQ(m.getGameTime(), 0.0f);
    EXPECT_EQ(m.getTimeIncrease(), 0.0f);
    EXPECT_EQ(m.getBotManagerQuotient(), 0.75);
    EXPECT_EQ(m.getSAIQuotient(), 0.25);
    EXPECT_EQ(m.getAISystemQuotient(), 0.2);
    EXPECT_EQ(m.getRenderSide(), 1);
    EXPECT_EQ(m.getSnoopBot(), 0);
    EXPECT_FALSE(m.getShowBotUrgencies());
    EXPECT_FALSE(m.getSAIEnable());
    EXPECT_FALSE(m.getAttachCamera());
    EXPECT_FALSE(m.getValidateDataStructuresEnabled());
    EXPECT_EQ(m.getSAIMapXDimension(), 32);
    EXPECT_EQ(m.getSAI(1), nullptr);
    EXPECT_EQ(m.getSAI(2), nullptr);
    EXPECT_EQ(bots().getBotCount(), 0u);
    EXPECT_EQ(IBotManager::instance, m.getBotManager());
    // Left as they were: the display switches, the new players and the environment.
    EXPECT_FALSE(m.getShowStrategies());
    EXPECT_TRUE(m.getShowSAIStats());
    EXPECT_TRUE(m.getShowBotSpawnCoord());
    EXPECT_EQ(m.popPlayer(), &players[1]);
    EXPECT_EQ(IAIEnvironment::instance, m.getEnvironment());

    main.reset();
    for (auto* instance :
         {static_cast<void*>(IAIMain::instance), static_cast<void*>(IAITimer::instance),
          static_cast<void*>(IBotManager::instance), static_cast<void*>(IAIPathfinding::instance),
          static_cast<void*>(IAIDebugRenderer::instance), static_cast<void*>(IAICollisionHandler::instance),
          static_cast<void*>(IAIEnvironment::instance)})
        EXPECT_EQ(instance, nullptr);
}

// The game's environment asks the spawn-point manager of a group other than 0: group 0 is none
// even when the manager holds one of that id; a missing group stands at the origin.
TEST_F(AIMainFixture, TheGamesEnvironmentReadsTheSpawnGroups) {
    ASSERT_EQ(main->init(7), "AIMain initiated.");
    IAIEnvironment& environment = *main->getEnvironment();
    using vosk::qv::QVSpawnPointManager;
    auto* spawns = dynamic_cast<QVSpawnPointManager*>(static_cast<vosk::zarn::world::ISpawnPointManager*>(
        QVSpawnPointManager::create(vosk::zarn::world::IID_ISpawnPointManager, nullptr)));
    ASSERT_NE(spawns, nullptr);
    vosk::zarn::world::spawnPointManager = spawns;
    for (const uint32_t id : {0u, 3u, 4u}) {
        spawns->setGroup(id);
        spawns->getGroupPtr()->setTeam(1);
    }
    spawns->getSpawnGroup(4)->setOnlyForHuman(true);
    EXPECT_FALSE(environment.isEligibleSpawnpoint(1, 0));
    EXPECT_EQ(environment.getEnterOnSpawnSpawnpointObject(0, 1), 0u);
    EXPECT_TRUE(environment.isEligibleSpawnpoint(1, 3));
    EXPECT_FALSE(environment.isEligibleSpawnpoint(2, 3)) << "another team's group";
    EXPECT_FALSE(environment.isEligibleSpawnpoint(1, 4)) << "for humans only";
    EXPECT_FALSE(environment.isEligibleSpawnpoint(1, 9)) << "no such group";
    EXPECT_FALSE(environment.isEnterOnSpawnSpawnpoint(3)) << "no spawn point to put a bot into anything";
    EXPECT_EQ(environment.getEnterOnSpawnSpawnpointObject(3, 1), 0xFFFFFFFFu);
    EXPECT_EQ(environment.getSpawnPointPosition(9), vosk::zarn::Pos3(0, 0, 0));
    vosk::zarn::world::spawnPointManager = nullptr;
    spawns->release();
    EXPECT_EQ(environment.getSpawnPointList(1).size(), 0u);
}

// The settings checks report and go on; the grid's bits follow the world's size.
TEST(AIMain, SettingsChecksAndMapBits) {
    struct Case {
        float size;
        int bits;
    };
    for (const Case c :
         {Case{4096, 12}, Case{3000, 11}, Case{2048, 11}, Case{512, 9},
          Case{std::numeric_limits<float>::quiet_NaN(), 0}, Case{std::numeric_limits<float>::infinity(), 0}}) {
        SCOPED_TRACE(c.size);
        AISettings settings;
        settings.setWorldMapSize(c.size, 4096);
        AssertCapture capture;
        AIMain main;
        EXPECT_EQ(MapPos::mSizeXInBits, c.bits);
        EXPECT_EQ(MapPos::mSizeZInBits, 12);
        EXPECT_EQ(MapPos::mSizeYInBits, 32);
    }
    AssertCapture capture;
    {
        AISettings settings;
        AIMain main;
        main.reset();
    }
    std::string made;
    for (const auto& r : capture.get())
        if (r.path == "AI/AIMain") made += r.expression + "|" + r.message + ";";
    const std::string once =
        "vehicleCount >= 0|Vehicle types count has not been initialized, can't initialize AIMain!;"
        "behaviourCount >= 0|Behaviour count has not been initialized, can't initialize AIMain!;"
        "worldMapSizeX > 0|World map size X has not been correctly set before AI init!;"
        "worldMapSizeZ > 0|World map size Z has not been correctly set before AI init!;";
    EXPECT_EQ(made, once + once);  // construction, then reset()
    EXPECT_EQ(MapPos::mSizeXInBits, 0);
}

// Without path-finding maps every point of a 512 x 512 world is passable: a straight trace reaches
// its end cell and the valid point of a trace is its start; a point beyond the world is not, and a
// trace from there stays where it began.
TEST(AIMain, WithoutMapsThePathQueriesPassEveryPointOfTheWorld) {
    AISettings settings;
    settings.setWorldMapSize(512, 512);
    AssertCapture capture;
    AIMain main;
    const IAIPathfinding& paths = *main.getPathfinding();
    using vosk::zarn::Pos2;
    const struct Case {
        Pos2 from, to;
        bool valid, reached;
        Pos2 last, validPoint;
    } cases[] = {
        {{10.5f, 20.25f}, {300.75f, 480.5f}, true, true, {300, 480}, {10.5f, 20.25f}},
        {{511.5f, 0.0f}, {0.0f, 511.5f}, true, true, {0, 511}, {511.5f, 0.0f}},
        {{5.0f, 5.0f}, {5.0f, 5.0f}, true, true, {5, 5}, {5.0f, 5.0f}},
        // From beyond the world towards it: the first point inside, a cell's step on (cells are cut
        // toward 0, so x -0.5 lies in cell 0).
        {{-1.5f, 100.0f}, {99.0f, 100.0f}, false, false, {-1.5f, 100.0f}, {-1.5f + 100.5f * (1.0f / 101.0f), 100.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y);
        EXPECT_EQ(paths.isValidPosition(0, c.from), c.valid);
        Pos2 last(-7.0f, -7.0f), valid(-7.0f, -7.0f);
        EXPECT_EQ(paths.trace(0, c.from, c.to, &last), c.reached);
        EXPECT_EQ(last.x, c.last.x);
        EXPECT_EQ(last.y, c.last.y);
        EXPECT_TRUE(paths.traceValidPoint(0, c.from, c.to, valid));
        EXPECT_EQ(valid.x, c.validPoint.x);
        EXPECT_EQ(valid.y, c.validPoint.y);
    }
    Pos2 untouched(-7.0f, -7.0f);
    EXPECT_FALSE(paths.traceValidPoint(0, Pos2(600.0f, 5.0f), Pos2(700.0f, 5.0f), untouched));
    EXPECT_EQ(untouched.x, -7.0f);
    EXPECT_FALSE(paths.isValidPosition(0, Pos2(5.0f, 512.0f)));
}

// The commanders take turns 1, 2, 1 with their share; the bot manager gets the rest of 95 %.
TEST_F(AIMainFixture, FrameStagesAndBudgets) {
    main->createSAI();
    SAI* one = main->getSAI(1);
    SAI* two = main->getSAI(2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->getSide(), 1);
    EXPECT_EQ(one->getMapXDimension(), 32);
    EXPECT_EQ(one->getMaximum().x, vosk::zarn::WorldPref::mWorldMapSizeX);
    const double b = float(kStep) * 0.2;
    EXPECT_NEAR(b, 6.67e-3, 1e-5);

    step();  // off: no commander runs, the bot manager gets 95 %
    EXPECT_EQ(one->getUpdateCount() + two->getUpdateCount(), 0);
    EXPECT_NEAR(bots().getLastBudget(), 6.33e-3, 1e-5);
    EXPECT_STREQ(lastCheckpoint(), "AI End");

    main->setSAIEnable(true);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        const int before1 = one->getUpdateCount(), before2 = two->getUpdateCount();
        step();
        order.push_back(one->getUpdateCount() > before1 ? 1 : two->getUpdateCount() > before2 ? 2 : 0);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
    EXPECT_NEAR(one->getLastBudget(), 0.79e-3, 1e-5);
    EXPECT_FLOAT_EQ(one->getLastBudget(), float(b * 0.95 * 0.125));
    EXPECT_NEAR(bots().getLastBudget(), 5.54e-3, 1e-5);
    EXPECT_DOUBLE_EQ(bots().getLastBudget(), b * 0.95 * 0.875);

    main->setAISystemComponentsQuotient(3, 1);
    step();
    EXPECT_DOUBLE_EQ(bots().getLastBudget(), b * 0.95 * 0.75);
    main->setSAIEnable(false);
    step();
    EXPECT_DOUBLE_EQ(bots().getLastBudget(), b * 0.95);  // whatever the quotient
}

// Over budget after the radio: neither the debug renderer nor the camera is updated.
TEST_F(AIMainFixture, AnOverBudgetFrameEndsAfterTheRadio) {
    step();
    EXPECT_STREQ(lastCheckpoint(), "AI End");
    EXPECT_FALSE(main->getDebugRenderer()->isEnabled());  // switched off by the render-statistics request time
    main->getDebugRenderer()->setEnable(true);
    sStep = 0.01;  // every reading of the clock is 10 ms later: over the 6.67 ms by the end of the radio
    step();
    EXPECT_STREQ(lastCheckpoint(), "AIRadio::updateRadioEnd");
    EXPECT_TRUE(main->getDebugRenderer()->isEnabled());
    EXPECT_GT(main->getUpdateTime(), 6.67e-3);
}

// After reset() with two sides and no createSAI the strategic step runs without a commander; so
// does a game with no side.
TEST_F(AIMainFixture, StrategicStepsWithoutCommanders) {
    main->createSAI();
    main->reset();
    main->setSAIEnable(true);
    step();
    step();
    EXPECT_STREQ(lastCheckpoint(), "AI End");
    EXPECT_EQ(main->getSAITurn(), 0);
    EXPECT_DOUBLE_EQ(bots().getLastBudget(), float(kStep) * 0.2 * 0.95 * 0.75);
    settings.setNSides(0);
    step();
    EXPECT_EQ(main->getSAITurn(), 0);
    // A second createSAI replaces the commanders of the sides with slots, and only those.
    settings.setNSides(2);
    main->createSAI();
    main->createSAI();
    EXPECT_NE(main->getSAI(1), nullptr);
    EXPECT_EQ(main->getSAI(3), nullptr);
    step();
    step();
    step();
    EXPECT_EQ(main->getSAITurn(), 1);  // sides 1, 2 and 1 took their turns
    EXPECT_EQ(main->getSAI(1)->getUpdateCount(), 2);
    EXPECT_EQ(main->getSAI(2)->getUpdateCount(), 1);
}

TEST_F(AIMainFixture, AStarResourcesFollowTheBotCount) {
    std::vector<unsigned> added, unspawned;
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(main->addBot(&players[i], 1 + i % 2, nullptr, nullptr, nullptr));
        added.push_back(main->getPathfinding()->getNAStarResources());
    }
    EXPECT_EQ(added, (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 4, 4}));
    EXPECT_FALSE(main->addBot(&players[0], 1, nullptr, nullptr, nullptr));  // that player has a bot

    main->reset();
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(main->addUnspawnedBot(&players[i], 1, nullptr, nullptr));
        unspawned.push_back(main->getPathfinding()->getNAStarResources());
    }
    EXPECT_EQ(unspawned, (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 4, 5}));
}

// At the maximum (and with none set) no bot is added and nothing is touched.
TEST(AIMain, UnspawnedBotsStopAtTheMaximum) {
    for (int most : {-1, 0, 2}) {
        SCOPED_TRACE(most);
        AISettings settings;
        settings.setNSides(2);
        if (most >= 0) settings.setMaxNBots(most);
        AssertCapture capture;
        AIMain main;
        main.createSAI();
        BotPlayer players[3];
        int added = 0;
        for (BotPlayer& p : players) added += main.addUnspawnedBot(&p, 2, nullptr, nullptr) ? 1 : 0;
        EXPECT_EQ(added, std::max(most, 0));
        EXPECT_EQ(main.getBotManager()->getBotCount(), unsigned(added));
        EXPECT_EQ(main.getSAI(2)->getBots().size(), size_t(added));
        EXPECT_EQ(main.getPathfinding()->getNAStarResources(), unsigned(added));
    }
}

TEST_F(AIMainFixture, BotsComeAndGoWithTheirCommanders) {
    main->createSAI();
    EXPECT_FALSE(main->activateBot(nullptr, 1, "Nobody"));
    ASSERT_TRUE(main->activateBot(&players[0], 1, "Aldo"));
    ASSERT_TRUE(main->activateBot(&players[1], 2, "Dora"));
    ASSERT_TRUE(main->activateBot(&players[2], 2, "Elsa"));
    EXPECT_EQ(main->getSAI(1)->getBots().size(), 1u);
    EXPECT_EQ(main->getSAI(2)->getBots().size(), 2u);

    int playerId = 0;
    EXPECT_TRUE(main->deactivateBot(playerId, 2));
    EXPECT_EQ(playerId, 201);  // the first waiting bot of side 2
    EXPECT_EQ(main->getSAI(2)->getBots().size(), 1u);
    EXPECT_TRUE(bots().getBotFromId(1)->isDeactivated());
    EXPECT_FALSE(main->deactivateBot(201));  // no longer in play
    EXPECT_TRUE(main->deactivateBot(200));
    EXPECT_TRUE(main->getSAI(1)->getBots().empty());
    playerId = 5;
    EXPECT_FALSE(main->deactivateBot(playerId, 1));
    EXPECT_EQ(playerId, -1);

    // The first bot out of play serves the next player of any side.
    ASSERT_TRUE(main->activateBot(&players[3], 1, "Bruno"));
    EXPECT_EQ(bots().getBotCount(), 3u);
    EXPECT_FALSE(bots().getBotFromId(1)->isDeactivated());
    EXPECT_EQ(bots().getBotFromId(1)->getSide(), 1);
    EXPECT_EQ(bots().getBotFromId(1)->getPlayerId(), 203);
    EXPECT_EQ(bots().getBotFromPlayerId(203), bots().getBotFromId(1));
    EXPECT_EQ(main->getSAI(1)->getBots().size(), 1u);

    EXPECT_EQ(main->popPlayer(), nullptr);
    for (int i : {4, 5, 6}) main->addNewPlayer(&players[i]);
    for (int i : {4, 5, 6}) EXPECT_EQ(main->popPlayer(), &players[i]);
    EXPECT_EQ(main->popPlayer(), nullptr);
}

TEST_F(AIMainFixture, ResetLevelResetsCommanders) {
    AIStrategicObjectManager areas;
    main->createSAI();
    ASSERT_TRUE(main->activateBot(&players[0], 1, "Aldo"));
    main->setSAIEnable(true);
    step();
    EXPECT_EQ(main->getSAI(1)->getUpdateCount(), 1);
    AssertCapture capture;
    EXPECT_TRUE(main->resetLevel());
    EXPECT_EQ(capture.output(),
              "\nSTREAM_DEBUG: SAI being reseted.\nSTREAM_DEBUG: SAI reseted."
              "\nSTREAM_DEBUG: SAI being reseted.\nSTREAM_DEBUG: SAI reseted.");
    EXPECT_EQ(areas.getAreaResetCount(), 1);
    // The commander keeps its bots and starts its cycle again.
    EXPECT_EQ(main->getSAI(1)->getBots().size(), 1u);
    EXPECT_EQ(main->getSAI(1)->getUpdateState(), 18);
}

TEST_F(AIMainFixture, QuotientsRefuseWhatTheyCannotTake) {
    struct Case {
        double q;
        double kept;
        const char* warning;
    };
    const Case cases[] = {{1.5, 0.2, "\nSTREAM_WARNING: System quotient must be in [0,1]"},
                          {-0.1, 0.2, "\nSTREAM_WARNING: System quotient must be in [0,1]"},
                          {std::nan(""), 0.2, "\nSTREAM_WARNING: System quotient must be in [0,1]"},
                          {0.0, 0.0, ""},
                          {1.0, 1.0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        main->setAISystemQuotient(0.2);
        AssertCapture capture;
        main->setAISystemQuotient(c.q);
        EXPECT_EQ(main->getAISystemQuotient(), c.kept);
        EXPECT_EQ(capture.output(), c.warning);
    }
    struct Split {
        unsigned a, b;
        double bots, sai;
        const char* warning;
    };
    const Split splits[] = {{3, 1, 0.75, 0.25, ""},
                            {0, 0, 0.75, 0.25, "\nSTREAM_WARNING: Total cant be zero"},
                            {0, 5, 0.0, 1.0, ""},
                            {0xFFFFFFFFu, 1, 0xFFFFFFFFu / 4294967296.0, 1 / 4294967296.0, ""}};
    for (const Split& s : splits) {
        SCOPED_TRACE(s.a);
        AssertCapture capture;
        main->setAISystemComponentsQuotient(s.a, s.b);
        EXPECT_DOUBLE_EQ(main->getBotManagerQuotient(), s.bots);
        EXPECT_DOUBLE_EQ(main->getSAIQuotient(), s.sai);
        EXPECT_EQ(capture.output(), s.warning);
    }
    main->setBotStatisticUpdateSpeed(-2.0);
    EXPECT_EQ(main->getBotStatisticUpdateSpeed(), 2.0);
}

TEST_F(AIMainFixture, DebugSwitchesAndTheAttachedCamera) {
    struct Case {
        void (AIMain::*show)(bool);
        bool urgencies, strategies, saiStats, botStats, areas;
    };
    const Case cases[] = {{&AIMain::showAll, true, true, true, true, true},
                          {&AIMain::showStrategic, false, true, true, false, true},
                          {&AIMain::showBot, true, false, false, true, false}};
    for (const Case& c : cases) {
        main->showAll(false);
        (main.get()->*c.show)(true);
        EXPECT_EQ(main->getShowBotUrgencies(), c.urgencies);
        EXPECT_EQ(main->getShowStrategies(), c.strategies);
        EXPECT_EQ(main->getShowSAIStats(), c.saiStats);
        EXPECT_EQ(main->getShowBotStats(), c.botStats);
        EXPECT_EQ(main->getShowStrategicAreas(), c.areas);
        EXPECT_FALSE(main->getShowBotSpawnCoord());
    }
    {
        AssertCapture capture;
        main->setAttachCamera(true);
        EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: Can't attach camera without any bots.");
        EXPECT_FALSE(main->getAttachCamera());
    }
    main->attachCameraCycle();  // not attached: nothing moves
    EXPECT_EQ(main->getAttachedCameraBot(), 0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(main->addBot(&players[i], 1, nullptr, nullptr, nullptr));
    main->setAttachCamera(true);
    EXPECT_TRUE(main->getAttachCamera());
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        main->attachCameraCycle();
        seen.push_back(main->getAttachedCameraBot());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    step();  // the bots hold no equipment yet: the camera stays
    EXPECT_STREQ(lastCheckpoint(), "AI End");
    main->setAttachCamera(false);
    EXPECT_FALSE(main->getAttachCamera());
}

// The ring's first entry written is 1, and the ninth write overwrites the first.
TEST(AICheckpoints, RingOfEight) {
    currentCheckpoint = 0;
    static const char* const names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    checkpointPassed(names[0]);
    EXPECT_EQ(currentCheckpoint, 1);
    EXPECT_STREQ(codeCheckpointsStr[1], "a");
    EXPECT_EQ(codeCheckpointsInt[1], 0);
    for (int i = 1; i < 8; ++i) checkpointPassed(names[i]);
    EXPECT_EQ(currentCheckpoint, 0);
    EXPECT_STREQ(codeCheckpointsStr[0], "h");
    checkpointPassed("AIMain.cpp", 42);
    EXPECT_EQ(currentCheckpoint, 1);
    EXPECT_STREQ(codeCheckpointsStr[1], "AIMain.cpp");
    EXPECT_EQ(codeCheckpointsInt[1], 42);
}

// The radio hears the game time go back to 0, and fades only in steps of half a second.
TEST_F(AIMainFixture, TheRadioFollowsTheGameTime) {
    AIRadio* radio = AIRadio::m_instance;
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->getLastUpdateTime(), 0.0);
    for (int i = 0; i < 20; ++i) step();
    // Half a second passed by the 15th step; the five after it do not make another half.
    EXPECT_GT(radio->getLastUpdateTime(), 0.45);
    EXPECT_LT(radio->getLastUpdateTime(), 0.55);
    main->resetGameTime();
    EXPECT_EQ(main->getGameTime(), 0.0f);
    EXPECT_EQ(radio->getLastUpdateTime(), 0.0);
    for (int i = 0; i < 20; ++i) step();
    main->reset();
    EXPECT_EQ(radio->getLastUpdateTime(), 0.0);
}

}  // namespace
