// Bot players, the AI's share of the step and the round settings the clients are told of, on the
// running server with loopback clients whose queued events are read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AI/BotServices.h"
#include "AI/IAIMain.h"
#include "AI/Module/BotSpawner.h"
#include "Engine/RendMisc/IRenderView.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/TeamKillRules.h"
#include "CreationFixture.h"

namespace {

// The AI main object, its settings and the bot spawner's choice as the test sets them.
class StandInAI final : public ai::IAIMain {
public:
    StandInAI() { settings.setViewDistance(321.0f); }
    ~StandInAI() override { ai::BotSpawner::sChooser = nullptr; }
    void updateAIObject(ai::IAIObject*) override {}
    bool isInitialised() const override { return initialised; }
    void tick(float seconds) override { ticks.push_back(seconds); }
    bool action() override {
        ++actions;
        return true;
    }
    void addNewPlayer(vosk::zarn::world::IPlayer* player) override { added.push_back(player); }

    ai::AISettings settings;
    bool initialised = false;
    std::vector<float> ticks;
    int actions = 0;
    std::vector<vosk::zarn::world::IPlayer*> added;
};

struct BotReport {
    std::string expression, message, source;
};
std::vector<BotReport>& botReports() {
    static std::vector<BotReport> made;
    return made;
}
void recordBotReport(DebugType, const std::string&, const std::string&, int, const std::string& expression,
                     const std::string& message, const std::string& source) {
    botReports().push_back({expression, message, source});
}

// The assertion reports raised while it lives.
struct BotReports {
    BotReports() {
        botReports().clear();
        setDebugCallback(DTAssert, recordBotReport);
        turnOnAllDebug(DTAssert);
    }
    ~BotReports() { setDebugCallback(DTAssert, nullptr); }
    std::vector<BotReport> take() {
        Debug::flushPending();
        std::vector<BotReport> out = botReports();
        botReports().clear();
        return out;
    }
};

int sChosenGroup = 0;
std::vector<int> sTeamsAsked;
int chosenGroup(int team) {
    sTeamsAsked.push_back(team);
    return sChosenGroup;
}

class BotCreation : public Creation {};

}  // namespace

// Without an AI main object no bot is made and none is left behind.
TEST_F(BotCreation, BotsNeedTheAI) {
    world.takeChannel();
    EXPECT_EQ(server.createAIPlayer("Alpha", 1, KTMedic, Pos3(1, 2, 3)), -1);
    EXPECT_NE(world.takeChannel().find("No active AIMain!"), std::string::npos);
    EXPECT_EQ(server.createUnspawnedAIPlayer("Bravo", 1), -1);
    EXPECT_TRUE(players->getPlayers().empty());
    EXPECT_EQ(server.getNrOfAllPlayers(), 0);
}

// Bots take 255, 254, ... with their own view (the bots' view distance), the kit and the group the
// spawner chooses; a group of 0 and a failed spawn are reported and the bot stays. An unspawned bot
// waits at the origin without kit or group. The AI runs in the step only once it is set up, and the
// step's result is false either way.
TEST_F(BotCreation, BotsGetTheirKitGroupAndViewAndStayWhenTheyCannotSpawn) {
    StandInAI ai;
    BotReports asserted;
    ai::BotSpawner::sChooser = &chosenGroup;
    sChosenGroup = 7;
    server.getClient(0)->setDatabaseSent(true);
    // Conquest without tickets: the spawn fails before it looks at the group.
    server.setGamePlayMode(GPM_CQ);
    world.takeChannel();
    const int first = server.createAIPlayer("Alpha", 2, KTMedic, Pos3(1, 2, 3));
    ASSERT_EQ(first, 255);
    QVPlayer* alpha = server.getPlayer(first);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->getKit(), KTMedic);
    EXPECT_EQ(sTeamsAsked, std::vector<int>{2});
    EXPECT_EQ(alpha->getSpawnGroup(), 7);
    EXPECT_NE(world.takeChannel().find("\nSTREAM_DEBUG: No Tickets."), std::string::npos);
    EXPECT_TRUE(static_cast<world::IPlayer*>(alpha)->getIsRemote());
    EXPECT_TRUE(static_cast<world::IPlayer*>(alpha)->getIsAIPlayer());
    ASSERT_NE(alpha->getRenderView(), nullptr);
    EXPECT_EQ(alpha->getRenderView()->getAspect(), 0.75f);
    EXPECT_EQ(alpha->getRenderView()->getViewDistance(), 321.0f);
    EXPECT_EQ(alpha->getDefaultCamera()->getAbsolutePosition().x, 1.0f);
    EXPECT_EQ(ai.added, std::vector<vosk::zarn::world::IPlayer*>{alpha});
    std::vector<BotReport> raised = asserted.take();
    ASSERT_EQ(raised.size(), 1u) << "the sample world has no spawn points";
    EXPECT_EQ(raised[0].expression, "this->spawnPlayer(player)");
    EXPECT_EQ(raised[0].message, "Spawning of bot Alpha failed.");
    EXPECT_EQ(raised[0].source, "REZudizUruruz/GameServer");

    sChosenGroup = 0;
    EXPECT_EQ(server.createAIPlayer("Bravo", 1, KTScout, Pos3(0, 0, 0)), 254);
    EXPECT_EQ(server.getPlayer(254)->getKit(), KTScout);
    raised = asserted.take();
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].expression, "player->getSpawnGroup() > 0");
    EXPECT_EQ(raised[0].message, "Bot Bravo could not spawn, no available spawngroup found.");
    EXPECT_EQ(raised[0].source, "REZudizUruruz/GameServer");
    EXPECT_EQ(raised[1].message, "Spawning of bot Bravo failed.");

    sChosenGroup = 7;
    EXPECT_EQ(server.createUnspawnedAIPlayer("Charlie", 1), 253);
    QVPlayer* charlie = server.getPlayer(253);
    ASSERT_NE(charlie, nullptr);
    const Pos3 at = charlie->getDefaultCamera()->getAbsolutePosition();
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(at.z, 0.0f);
    EXPECT_EQ(charlie->getSpawnGroup(), 0);
    EXPECT_FALSE(charlie->getIsAlive());
    EXPECT_TRUE(static_cast<world::IPlayer*>(charlie)->getIsRemote());
    EXPECT_EQ(charlie->getRenderView()->getViewDistance(), 321.0f);
    EXPECT_TRUE(asserted.take().empty());
    EXPECT_EQ(sTeamsAsked, (std::vector<int>{2, 1}));
    EXPECT_EQ(players->getPlayers().size(), 3u);

    EXPECT_FALSE(server.updateAI(0.5f));
    EXPECT_TRUE(ai.ticks.empty());
    ai.initialised = true;
    EXPECT_FALSE(server.updateAI(0.25f));
    EXPECT_EQ(ai.ticks, std::vector<float>{0.25f});
    EXPECT_EQ(ai.actions, 1);
}

// Bots count down to the ids the transport gives clients (16 here) and no further: the next one is
// refused with a warning and leaves no player behind. Once the count has reached the clients, a
// bot takes the highest id a bot before it freed.
TEST_F(BotCreation, BotIdsStopAboveTheClientsAndFreedOnesAreTakenAgain) {
    StandInAI ai;
    BotReports asserted;
    server.setGamePlayMode(GPM_CQ);
    for (int id = 255; id >= 16; --id) ASSERT_EQ(server.createUnspawnedAIPlayer("Bot", 1), id);
    const size_t made = players->getPlayers().size();
    const int all = server.getNrOfAllPlayers();
    world.takeChannel();
    EXPECT_EQ(server.createAIPlayer("Late", 1, KTScout, Pos3(0, 0, 0)), -1);
    EXPECT_NE(world.takeChannel().find("\nSTREAM_WARNING: CreatePlayer: no player id is left for Late (ids 16 to "
                                       "255 are taken, the lower ones are the clients'), refused"),
              std::string::npos);
    EXPECT_EQ(players->getPlayers().size(), made);
    EXPECT_EQ(server.getNrOfAllPlayers(), all);
    EXPECT_EQ(server.getLocalPlayerInputs().count(15), 0u);
    for (int freed : {200, 17}) {
        server.destroyObject(server.getPlayer(freed)->getDefaultCamera());
        ASSERT_TRUE(server.destroyPlayer(server.getPlayer(freed)));
    }
    EXPECT_EQ(server.createUnspawnedAIPlayer("Again", 1), 200);
    EXPECT_EQ(server.createUnspawnedAIPlayer("Again", 1), 17);
    EXPECT_EQ(server.createUnspawnedAIPlayer("Again", 1), -1);
    asserted.take();
}

// Each of the three round settings sends the database-sent clients the rules as they now stand,
// the ticket ratio fourth in every game play mode; the team-kill settings live in the team-kill
// rules, a negative number of team kills to kick kept as 0.
TEST_F(BotCreation, RoundSettingsReachTheClientsAndTeamKillSettingsLiveInOnePlace) {
    server.getClient(0)->setDatabaseSent(true);
    server.setTicketRatio(0.5f);
    server.setSoldierFFRatio(0.25f);
    for (GamePlayMode mode : {GPM_CQ, GPM_TDM}) {
        server.setGamePlayMode(mode);
        server.setTimeLimit(600);
        EXPECT_EQ(server.getTimeLimit(), 600u);
        server.setAllowNoseCam(false);
        server.setExternalViews(false);
        const Events sent = queued(0);
        ASSERT_EQ(types(sent), (std::vector<int>{GEGameRules, GEGameRules, GEGameRules})) << mode;
        const auto& limit = as<GameRulesEvent>(sent, 0);
        EXPECT_EQ(limit.timeLimit, 600u);
        EXPECT_EQ(limit.ticketRatio, 0.5f) << mode;
        EXPECT_EQ(limit.soldierFFRatio, 0.25f);
        EXPECT_TRUE(limit.allowNoseCam);
        EXPECT_FALSE(as<GameRulesEvent>(sent, 1).allowNoseCam);
        EXPECT_TRUE(as<GameRulesEvent>(sent, 1).externalViews);
        EXPECT_FALSE(as<GameRulesEvent>(sent, 2).externalViews);
        EXPECT_EQ(as<GameRulesEvent>(sent, 2).timeLimit, 600u);
        EXPECT_TRUE(queued(1).empty());
        server.setAllowNoseCam(true);
        server.setExternalViews(true);
        queued(0);
    }
    EXPECT_TRUE(server.getAllowNoseCam());

    IGameServer& settings = server;
    for (auto [set, held] : {std::pair{-2.0f, 0.0f}, std::pair{3.0f, 3.0f}, std::pair{0.0f, 0.0f}}) {
        settings.setNrOfTKToKick(set);
        EXPECT_EQ(settings.getNrOfTKToKick(), held) << set;
        EXPECT_EQ(server.getTeamKillRules()->getNrOfTKToKick(), held);
    }
    settings.setSpawnDelayPenaltyForTK(-1.5f);
    EXPECT_EQ(settings.getSpawnDelayPenaltyForTK(), -1.5f);
    EXPECT_EQ(server.getTeamKillRules()->getSpawnDelayPenaltyForTK(), -1.5f);
}
