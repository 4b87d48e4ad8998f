// The bot manager's registry in a small world: adding bots from the pool and anew with every
// refusal, ids kept equal to places, the player table, deactivation, reactivation and reset, the
// game's news of its bots' players, and the look-ups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AI/Module/BotManager.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "BotWorld.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/Player.h"

using namespace vosk::qv::ai;
using korrin_test::AssertCapture;
using korrin_test::BotPlayer;
using vosk::zarn::Pos3;

namespace {

struct BotManagerTest : ::testing::Test {
    // The manager is made by each test after it set the maximum.
    void make(int most) {
        settings.setNBehaviours(2);
        settings.setMaxNBots(most);
        manager = std::make_unique<BotManager>();
    }
    BotPlayer& player(int id, int team = 1) {
        BotPlayer& made = players.emplace_back(id);
        world.standIn(made, team, Pos3(float(id), 0.0f, 2.0f * float(id)));
        return made;
    }
    std::vector<int> list(const std::list<int>& ids) { return {ids.begin(), ids.end()}; }

    korrin_test::SoldierWorld world;
    std::list<BotPlayer> players;
    AISettings settings;
    std::unique_ptr<BotManager> manager;
};

TEST_F(BotManagerTest, APoolBotGoesIntoPlayForItsPlayer) {
    make(2);
    EXPECT_EQ(manager->getPoolSize(), 2u);
    EXPECT_EQ(manager->getPlayerTableSize(), 256u);
    BotPlayer& aldo = player(300);
    AssertCapture capture;
    ASSERT_TRUE(manager->addBot(&aldo, 1, nullptr, nullptr, nullptr));
    Bot* bot = manager->getLastCreatedBot();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(manager->getPoolSize(), 1u);
    EXPECT_EQ(bot->getBotId(), 0u);
    EXPECT_EQ(bot->getSide(), 1);
    EXPECT_EQ(bot->getPlayer()->getPlayer(), &aldo);
    // The table grew to take player 300.
    EXPECT_EQ(manager->getPlayerTableSize(), 301u);
    EXPECT_EQ(manager->getBotFromPlayerId(300), bot);
    EXPECT_EQ(list(manager->getAliveBots()), std::vector<int>{0});
    // In its soldier: the soldier's information warmed by 1.0 and the first waypoint at it.
    Information* info = world.table.getInformation(bot->getCurrentEquipment());
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(info->getTemperature(), 1.0f + 1.0f / 3.0f + 1.0f);
    Pos3 goal;
    ASSERT_NE(bot->getWaypoints(), nullptr);
    ASSERT_TRUE(bot->getWaypoints()->getGoalPoint(goal));
    EXPECT_EQ(goal.x, 300.0f);
    EXPECT_EQ(goal.z, 600.0f);
    // It took an order for "Idle" (no behaviour of that name: none) with factors 1.0.
    auto* main = static_cast<BotMain*>(bot);
    EXPECT_EQ(main->getOrderedBehaviour(), 255);
    EXPECT_EQ(main->getCurrentBehaviourMods()[1], 1.0f);
    const BotManager::BotInfo* record = manager->getBotInfo(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_damageAttacker, -1);
    EXPECT_TRUE(record->m_lastPathfindingSucceeded);
    EXPECT_EQ(capture.output().find("No information!"), std::string::npos) << capture.output();
}

// Each refusal creates nothing and leaves no last created bot.
TEST_F(BotManagerTest, AddBotRefusesAndSaysWhy) {
    make(3);
    BotPlayer& aldo = player(1);
    ASSERT_TRUE(manager->addBot(&aldo, 1, nullptr, nullptr, nullptr));

    vosk::zarn::world::Player stranger;
    stranger.setId(7);
    BotPlayer walker(8);  // no vehicle
    BotPlayer rider(9);   // in a thing without AI object
    korrin_test::Thing& bare = world.thing(-1, 1, Pos3(5.0f, 0.0f, 5.0f));
    bare.setName("Crate");
    rider.control(&bare);
    BotPlayer& dora = player(10, 2);
    korrin_test::Thing& seat = world.thing(ITSoldier, 2, Pos3(1.0f, 0.0f, 1.0f));
    struct Case {
        const char* what;
        vosk::zarn::world::IPlayer* player;
        vosk::zarn::world::IObject* object;
        std::string output, reports;
    };
    const Case cases[] = {
        {"a player with a bot", &aldo, nullptr, "", ""},
        {"another class", &stranger, &seat, "\nSTREAM_DEBUG: Not a QVPlayer!", ""},
        {"no player control", &dora, &seat, "\nSTREAM_DEBUG: Not a PlayerControlObject!", ""},
        {"no vehicle", &walker, nullptr, "", "pQVPlayer->getVehicle() != __null|No object as equipment.;"},
        {"no AI object", &rider, nullptr, "", "pNewObject != __null|Bot  assigned to an unknown object type: ;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssertCapture capture;
        EXPECT_FALSE(manager->addBot(c.player, 1, nullptr, nullptr, c.object));
        EXPECT_EQ(manager->getLastCreatedBot(), nullptr);
        EXPECT_EQ(manager->getBotCount(), 1u);
        EXPECT_EQ(manager->getPoolSize(), 2u);
        EXPECT_EQ(capture.output(), c.output);
        EXPECT_EQ(capture.expressions(), c.reports);
    }
    // A full list refuses; a bot waiting for its spawn is still added (its caller counts).
    ASSERT_TRUE(manager->addBot(&dora, 2, nullptr, nullptr, nullptr));
    ASSERT_TRUE(manager->addBot(&player(11), 1, nullptr, nullptr, nullptr));
    EXPECT_FALSE(manager->addBot(&player(12), 1, nullptr, nullptr, nullptr));
    EXPECT_TRUE(manager->addUnspawnedBot(&player(13), 1, nullptr, nullptr));
    EXPECT_EQ(manager->getBotCount(), 4u);
    EXPECT_EQ(list(manager->getDeadBots()), std::vector<int>{3});
}

// A bot of side 0 asks for its soldier's record of side 0, which is reported and made: its first
// waypoint stands at the soldier.
TEST_F(BotManagerTest, WithoutInformationTheFirstWaypointIsTheVehicle) {
    make(2);
    BotPlayer& aldo = player(4);
    AssertCapture capture;
    ASSERT_TRUE(manager->addBot(&aldo, 0, nullptr, nullptr, nullptr));
    EXPECT_NE(capture.expressions().find("iSide != 0|"), std::string::npos) << capture.expressions();
    Pos3 goal;
    ASSERT_TRUE(manager->getLastCreatedBot()->getWaypoints()->getGoalPoint(goal));
    EXPECT_EQ(goal.x, 4.0f);
    EXPECT_EQ(goal.z, 8.0f);
}

// Ids stay places in the list whichever way bots come: a pool bot after an unspawned one takes
// the next place, and every look-up by id, player and name agrees.
TEST_F(BotManagerTest, IdsStayPlacesWhenBothWaysMix) {
    make(4);
    ASSERT_TRUE(manager->addUnspawnedBot(&player(20), 1, nullptr, nullptr));
    ASSERT_TRUE(manager->addBot(&player(21), 1, nullptr, nullptr, nullptr));
    ASSERT_TRUE(manager->addUnspawnedBot(&player(22), 2, nullptr, nullptr));
    ASSERT_TRUE(manager->addBot(&player(23), 2, nullptr, nullptr, nullptr));
    ASSERT_EQ(manager->getBotCount(), 4u);
    int i = 0;
    for (BotPlayer& p : players) {
        p.setName("Bot" + std::to_string(i));
        Bot* bot = manager->getBotFromId(unsigned(i));
        ASSERT_NE(bot, nullptr);
        EXPECT_EQ(bot->getBotId(), unsigned(i));
        EXPECT_EQ(manager->getBot(unsigned(i)), bot);
        EXPECT_EQ(manager->getBotFromPlayerId(p.getId()), bot);
        EXPECT_EQ(manager->getBotFromName("Bot" + std::to_string(i)), bot);
        ++i;
    }
    EXPECT_EQ(list(manager->getAliveBots()), (std::vector<int>{1, 3}));
    EXPECT_EQ(list(manager->getDeadBots()), (std::vector<int>{0, 2}));
    // Out of range: null, reported for an index; a damage changes nothing.
    AssertCapture capture;
    EXPECT_EQ(manager->getBot(4u), nullptr);
    EXPECT_EQ(manager->getBotFromId(4), nullptr);
    EXPECT_EQ(manager->getBotFromPlayerId(-1), nullptr);
    EXPECT_EQ(manager->getBotFromPlayerId(5000), nullptr);
    EXPECT_EQ(manager->getBotFromName("Bot"), nullptr);
    EXPECT_EQ(manager->getBot(static_cast<IAIObject*>(nullptr)), nullptr);
    manager->registerDamageOnBot(5.0f, 4, 1);
    manager->registerDamageOnBot(5.0f, -1, 1);
    EXPECT_EQ(capture.expressions(), "index < m_bots.size()|;object|;");
    manager->registerDamageOnBot(2.5f, 1, 3);
    manager->registerDamageOnBot(1.0f, 1, 0);
    EXPECT_EQ(manager->getBotInfo(1)->m_damage, 3.5f);
    EXPECT_EQ(manager->getBotInfo(1)->m_damageAttacker, 0);
    // The vehicle map is made by the frame: the alive bots' soldiers.
    manager->action(0.01);
    EXPECT_EQ(manager->getBot(players.back().getVehicle()->getAIObject()), manager->getBotFromId(3));
}

TEST_F(BotManagerTest, DeactivationReactivationAndReset) {
    make(8);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(manager->addUnspawnedBot(&player(30 + i, 1 + i % 2), 1 + i % 2, nullptr, nullptr));
    ASSERT_TRUE(manager->addBot(&player(40, 2), 2, nullptr, nullptr, nullptr));
    {
        AssertCapture capture;
        EXPECT_EQ(manager->deactivateBot(2), 1);
        EXPECT_EQ(manager->deactivateBot(2), 3);
        EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: Bot 1 deactivated\nSTREAM_DEBUG: Bot 3 deactivated");
    }
    EXPECT_EQ(manager->getNumberOfActiveBots(), 4);
    EXPECT_EQ(manager->getNumberOfDeactivedBots(), 2);
    // No waiting bot of side 2 is left, and the living one stays in play.
    EXPECT_EQ(manager->deactivateBot(2), -1);
    EXPECT_EQ(manager->deactivateBotFromPlayerId(40), -1);
    EXPECT_EQ(list(manager->getDeadBots()), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(list(manager->getAliveBots()), std::vector<int>{5});
    // Out of play: no game player, its player maps to no bot, and it still tells whose it was.
    Bot* out = manager->getBotFromId(1);
    EXPECT_TRUE(out->isDeactivated());
    EXPECT_EQ(out->getPlayer()->getPlayer(), nullptr);
    EXPECT_EQ(out->getPlayerId(), 31);
    EXPECT_EQ(manager->getBotFromPlayerId(31), nullptr);
    // A waiting bot leaves by its player's id.
    EXPECT_EQ(manager->deactivateBotFromPlayerId(30), 0);
    EXPECT_EQ(list(manager->getDeactivatedBots()), (std::vector<int>{1, 3, 0}));
    // A dead bot still in the alive list leaves it.
    players.back().setIsAlive(false);
    EXPECT_EQ(manager->deactivateBotFromPlayerId(40), 5);
    EXPECT_TRUE(manager->getAliveBots().empty());

    // The first bot out of play serves a new player of side 1 and waits for its spawn.
    BotPlayer& bruno = player(50, 1);
    {
        AssertCapture capture;
        ASSERT_TRUE(manager->reactivateBot(&bruno, 1, "Bruno"));
        EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: 1 1 Bruno");
    }
    EXPECT_EQ(manager->getBotFromPlayerId(50), out);
    EXPECT_FALSE(out->isDeactivated());
    EXPECT_EQ(out->getSide(), 1);
    EXPECT_EQ(list(manager->getDeadBots()), (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(list(manager->getDeactivatedBots()), (std::vector<int>{3, 0, 5}));

    // A reset destroys the bots, keeps the pool and the game players.
    EXPECT_TRUE(manager->reset());
    EXPECT_EQ(manager->getBotCount(), 0u);
    EXPECT_EQ(manager->getLastCreatedBot(), nullptr);
    for (BotPlayer& p : players) EXPECT_EQ(manager->getBotFromPlayerId(p.getId()), nullptr);
    EXPECT_FALSE(manager->reactivateBot(&bruno, 1, "Bruno"));
    EXPECT_EQ(manager->getPoolSize(), 7u);
    EXPECT_EQ(bruno.getName(), "Bruno");
    EXPECT_NE(bruno.getVehicle(), nullptr);
    // Bots come again after a reset, from the pool, with ids from 0.
    ASSERT_TRUE(manager->addBot(&bruno, 1, nullptr, nullptr, nullptr));
    EXPECT_EQ(manager->getLastCreatedBot()->getBotId(), 0u);
}

TEST_F(BotManagerTest, TheGameNewsOfABotsPlayer) {
    make(2);
    BotPlayer& aldo = player(60);
    ASSERT_TRUE(manager->addBot(&aldo, 1, nullptr, nullptr, nullptr));
    auto* bot = static_cast<BotMain*>(manager->getLastCreatedBot());
    aldo.setName("Aldo");
    // Alive news for a bot that is not between death and spawn changes nothing.
    bot->setSpawnCoord(vosk::zarn::Vec3(-1.0f, -1.0f, -1.0f));
    manager->setBotIsAlive(60);
    EXPECT_EQ(bot->getSpawnCoord().x, -1.0f);
    // It died: between death and spawn, vehicle news is ignored.
    manager->setBotIsDead(60);
    EXPECT_TRUE(bot->isInTransitionPhase());
    {
        AssertCapture capture;
        manager->setBotChangedVehicle(60, nullptr);
        EXPECT_EQ(capture.output(), "");
    }
    // Spawned: it takes its soldier again and remembers where it entered.
    manager->setBotIsAlive(60);
    EXPECT_FALSE(bot->isInTransitionPhase());
    EXPECT_EQ(bot->getSpawnCoord().x, 60.0f);
    EXPECT_EQ(bot->getSpawnCoord().z, 120.0f);
    {
        AssertCapture capture;
        manager->setBotChangedVehicle(60, nullptr);
        EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: Bot Changed equipment: 0 Aldo"), std::string::npos)
            << capture.output();
        aldo.setIsAlive(false);
        manager->setBotChangedVehicle(60, nullptr);
        EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: Bot dead: Aldo"), std::string::npos) << capture.output();
    }
    // News of a player without a bot reaches no bot.
    manager->setBotIsDead(61);
    manager->setBotChangedVehicle(61, nullptr);
    // A human of another team is not taken along; a dead bot asks for nothing.
    BotPlayer& dora = player(62, 2);
    dora.setIsAIPlayer(false);
    manager->playerRequestPlayerControlObject(&dora, &aldo);
    EXPECT_EQ(manager->getBotRequestedPlayerControlObject(&aldo), nullptr);
    EXPECT_EQ(manager->getBotRequestedPlayerControlObject(nullptr), nullptr);
}

}  // namespace
