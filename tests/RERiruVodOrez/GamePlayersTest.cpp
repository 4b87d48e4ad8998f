// The game base's player tables: kits, team skins, spawn groups and templates, scout cameras,
// the player and map listings, remote admin, bot names, tickets, and the operations only the
// concrete games implement.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/PlayerRecord.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/PlayerModule.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "support/TestGame.h"

using namespace vosk::zarn;

namespace game_players_test {

using player_manager_test::kRecordClass;
using player_manager_test::Record;

// The game base with the bot-name draws taken from a list; spawning a record is noted.
class BaseGame final : public korrin_test::TestGame {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    std::string getGameLevelPath() const override { return std::string(); }
    void toggleScoutCamera(uint32_t id) override { toggled.push_back(id); }

    void setTickets(int team1, int team2) { m_tickets = {team1, team2}; }
    void setViewedScoutCamera(int id) { m_viewedScoutCameraId = id; }
    void giveInputList(int id) { m_playerInputs[id]; }
    size_t inputCount(int id) { return m_playerInputs[id].size(); }
    std::deque<int> draws;
    std::vector<uint32_t> toggled;

private:
    int nextRandom() override {
        int v = draws.empty() ? 0 : draws.front();
        if (!draws.empty()) draws.pop_front();
        return v;
    }
};

class Host final : public vosk::qv::IGameServerHost {
public:
    void loadAdminSettings() override {}
    std::string getServerName() const override { return std::string(); }
    std::string getValidLoadSettingsDir(const std::string& name) const override { return name; }
    bool isHostingNetworkGame() const override { return true; }
    bool runScript(const std::string&) override { return true; }
    void storeBanList() override {}
    size_t getMapListSize() const override { return maps.size(); }
    std::vector<std::string> getMapList() const override { return maps; }
    bool setRemoteAdmin(bool enabled, const std::string& password) override {
        calls.push_back((enabled ? "on " : "off ") + password);
        return accept;
    }
    bool isDedicatedServer() const override { return true; }
    void saveSettingsAndRestart(const std::string&) override { std::abort(); }
    std::vector<std::string> maps, calls;
    bool accept = true;
};

class GamePlayers : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedClasses = classManager;
        classManager = new ClassManager();
        for (ModuleBase* server : {static_cast<ModuleBase*>(new world::PlayerModule()),
                                   static_cast<ModuleBase*>(new player_manager_test::ModuleClasses())}) {
            classManager->registerServer(server);
            server->release();
        }
        mManager = static_cast<world::PlayerManager*>(static_cast<world::IPlayerManager*>(
            classManager->createInstance(world::CID_PlayerManager, world::IID_IPlayerManager, nullptr)));
        world::playerManager = mManager;
        mManager->registerPlayerClass(kRecordClass, "QVPlayer");
        vosk::qv::gameServerHost = &host;
        setChannelStream(&channel);
        channel.str("");
    }
    void TearDown() override {
        setChannelStream(nullptr);
        vosk::qv::gameServerHost = nullptr;
        for (world::IPlayer* p : mMade) p->release();
        world::playerManager = nullptr;
        mManager->release();
        classManager->release();
        classManager = mSavedClasses;
    }
    // A record of the player manager; what the record prints when it is made is not the test's.
    Record* record(const std::string& name, int id = -1) {
        const std::string before = take();
        auto* p = dynamic_cast<Record*>(mManager->createPlayer(kRecordClass, name, id));
        if (p) mMade.push_back(p);
        take();
        channel << before;
        return p;
    }
    std::string take() {
        std::string text = channel.str();
        channel.str("");
        return text;
    }

    std::ostringstream channel;
    Host host;
    BaseGame game;
    ClassManager* mSavedClasses = nullptr;
    world::PlayerManager* mManager = nullptr;
    std::vector<world::IPlayer*> mMade;
};

}  // namespace game_players_test

using namespace game_players_test;

TEST_F(GamePlayers, KitsAndTeamSkinsKeepTheirFirstSetting) {
    game.setKit(1, 2, "X");
    game.setKit(1, 2, "Y");
    game.setKit(2, 2, "Y");
    EXPECT_EQ(game.getKits(), (std::map<int32_t, std::string>{{258, "X"}, {514, "Y"}}));
    // Teams beyond what 256 times them holds: the key wraps instead of overflowing.
    game.setKit(-2147483647 - 1, 3, "Z");
    EXPECT_EQ(game.getKits().at(3), "Z");

    game.setTeamSkin(1, "A");
    game.setTeamSkin(1, "B");
    take();
    EXPECT_EQ(game.getTeamSkin(1), "A");
    EXPECT_EQ(take(), "\nSTREAM_DEBUG: getTeamSkin - returning: A");
    EXPECT_EQ(game.getTeamSkin(2), "");
    EXPECT_EQ(take(), "\nSTREAM_WARNING: getTeamSkin - couldn't find team!");
}

TEST_F(GamePlayers, SpawnGroupsTemplatesAndInputsByPlayer) {
    Record* bob = record("Bob", 4);
    ASSERT_NE(bob, nullptr);
    take();
    game.setSpawnGroup(bob, 128);
    EXPECT_EQ(take(), "\nSTREAM_WARNING: Invalid spawngroup for player Bob");
    EXPECT_EQ(bob->getSpawnGroup(), 128);
    game.setSpawnGroup(bob, -1);
    EXPECT_EQ(take(), "");
    EXPECT_EQ(bob->getSpawnGroup(), -1);
    game.setSpawnGroup(nullptr, 200);
    EXPECT_EQ(take(), "");

    EXPECT_EQ(game.getPlayer(4), bob);
    EXPECT_EQ(game.getPlayer(5), nullptr);
    EXPECT_TRUE(game.spawnTemplateName(4, "Grunt"));
    EXPECT_EQ(bob->getSpawnTemplateName(), "Grunt");
    EXPECT_FALSE(game.spawnTemplateName(5, "Grunt"));
    // By id the base finds the record and hands it to the record form, which only the concrete
    // games implement.
    EXPECT_FALSE(game.spawnPlayer(5));
    EXPECT_TRUE(game.spawnPlayer(4));
    EXPECT_EQ(take(), "\nSTREAM_ERROR: spawnPlayer in Game are not in use any more, use client or Server version!");
    EXPECT_TRUE(game.killPlayer(4));
    EXPECT_FALSE(game.killPlayer(5));

    io::PlayerInput input;
    game.addPlayerInput(4, input);  // no input list for the player: nothing kept
    EXPECT_EQ(game.inputCount(4), 0u);
    game.giveInputList(4);
    game.addPlayerInput(4, input);
    game.addPlayerInput(4, input);
    EXPECT_EQ(game.inputCount(4), 2u);
}

TEST_F(GamePlayers, ScoutCameraCheckWithoutALocalPlayerDoesNothing) {
    game.removeScoutCamera(nullptr);  // not in the list: nothing changes
    EXPECT_TRUE(game.getScoutCameraList().empty());
    game.setViewedScoutCamera(0);
    game.checkIfLocalPlayersArtCameraIsRemoved(0);
    EXPECT_TRUE(game.toggled.empty());
}

TEST_F(GamePlayers, PlayerAndMapListings) {
    EXPECT_EQ(game.listPlayers(), "");
    record("Ann", 0);
    record("Bot", 1)->setIsAIPlayer(true);
    record("Rex", 2)->setIsRemote(true);
    EXPECT_EQ(game.listPlayers(), "id:0 Ann is local \nid:1 Bot is local  is ai \nid:2 Rex is remote \n");
    EXPECT_EQ(game.listMaps(), "");
    host.maps = {"A", "B"};
    EXPECT_EQ(game.listMaps(), "Map:0 A\nMap:1 B\n");
}

TEST_F(GamePlayers, RemoteAdminPasswordsOfAtMostEightCharacters) {
    EXPECT_TRUE(game.enableRemoteAdmin("12345678"));
    EXPECT_TRUE(game.getRemoteConsoleActive());
    EXPECT_EQ(game.getRemoteConsolePassword(), "12345678");
    EXPECT_FALSE(game.enableRemoteAdmin("123456789"));
    EXPECT_EQ(game.getRemoteConsolePassword(), "12345678");
    game.disableRemoteAdmin();
    EXPECT_FALSE(game.getRemoteConsoleActive());
    EXPECT_EQ(game.getRemoteConsolePassword(), "12345678");
    // The admin settings refuse a password their script could not keep: nothing changes.
    host.accept = false;
    EXPECT_FALSE(game.enableRemoteAdmin("a b"));
    EXPECT_FALSE(game.getRemoteConsoleActive());
    EXPECT_EQ(game.getRemoteConsolePassword(), "12345678");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"on 12345678", "off ", "on a b"}));
}

TEST_F(GamePlayers, BotNamesOfThePlayerSeries) {
    EXPECT_EQ(game.getRandomNameForTeam(1), "Player");
    record("Player");
    record("player2");  // names compare without case
    EXPECT_EQ(game.getRandomNameForTeam(1), "Player3");
    EXPECT_EQ(game.getRandomNameForTeam(3), "Player3");
    game.addFirstNameOnTeam(3, "Al");
    game.addSecondNameOnTeam(3, "Xu");
    EXPECT_EQ(game.getRandomNameForTeam(3), "Player3");
    game.addFirstNameOnTeam(1, "Al");  // no second names yet
    EXPECT_EQ(game.getRandomNameForTeam(1), "Player3");
}

TEST_F(GamePlayers, BotNamesFromTheTeamsLists) {
    for (const char* n : {"Al", "Bo", "Cy"}) game.addFirstNameOnTeam(1, n);
    for (const char* n : {"Xu", "Yi", "Zo"}) game.addSecondNameOnTeam(1, n);
    game.draws = {4};
    EXPECT_EQ(game.getRandomNameForTeam(1), "Bo Yi");
    game.setRandomNames(true);
    game.draws = {4, 7};
    EXPECT_EQ(game.getRandomNameForTeam(1), "Bo Yi");
    game.setRandomNames(false);
    EXPECT_FALSE(game.getRandomNames());

    // Every draw gives 0: after twenty taken draws the pairs are tried in order, then numbers.
    record("Al Xu");
    EXPECT_EQ(game.getRandomNameForTeam(1), "Bo Yi");
    record("Bo Yi");
    record("Cy Zo");
    EXPECT_EQ(game.getRandomNameForTeam(1), "Al Xu1");
    record("Al Xu1");
    EXPECT_EQ(game.getRandomNameForTeam(1), "Al Xu2");
    EXPECT_EQ(take(), "");
}

TEST_F(GamePlayers, UnevenNameListsWarnAndPairOnlyTheShorterLength) {
    game.addFirstNameOnTeam(2, "Al");
    game.addFirstNameOnTeam(2, "Bo");
    for (const char* n : {"Xu", "Yi", "Zo"}) game.addSecondNameOnTeam(2, n);
    for (int draw : {5, 2, 3, 7}) {
        game.draws = {draw};
        EXPECT_NE(game.getRandomNameForTeam(2), "Al Zo");
        EXPECT_EQ(take(), "\nSTREAM_WARNING: QMR: Not equal amout of first and second names on team 2");
    }
    game.draws = {5};
    EXPECT_EQ(game.getRandomNameForTeam(2), "Bo Yi");
}

TEST_F(GamePlayers, TicketsOfTheTwoTeams) {
    game.setTickets(30, 40);
    EXPECT_EQ(game.getNumberOfTickets(1), 30);
    EXPECT_EQ(game.getNumberOfTickets(2), 40);
    EXPECT_EQ(game.getNumberOfTickets(0), 0);
    EXPECT_EQ(game.getNumberOfTickets(3), 0);
}

TEST_F(GamePlayers, OperationsOnlyTheConcreteGamesImplementReport) {
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    const Case cases[] = {
        {[&] { EXPECT_EQ(game.createPlayer("a", 1, nullptr, Pos3(), false), -1); },
         "\nSTREAM_ERROR: createPlayer in Game are not in use any more, use client or Server version!"},
        {[&] { EXPECT_EQ(game.createAIPlayer("a", 1, vosk::qv::KTScout, Pos3()), -1); },
         "\nSTREAM_ERROR: This function is outdated, look in GameServer instead."},
        {[&] { EXPECT_EQ(game.createUnspawnedAIPlayer("a", 1), -1); },
         "\nSTREAM_ERROR: This function is outdated, look in GameServer instead."},
        {[&] { game.update(1, 0.03f); }, "\nSTREAM_ERROR: Game::update should NOT be called!"},
        {[&] { EXPECT_FALSE(game.spawnPlayer(static_cast<vosk::qv::QVPlayer*>(nullptr))); },
         "\nSTREAM_ERROR: spawnPlayer in Game are not in use any more, use client or Server version!"},
        {[&] { game.killPlayer(static_cast<vosk::qv::QVPlayer*>(nullptr)); },
         "\nSTREAM_ERROR: killPlayer in Game are not in use any more, use client or Server version!"},
        {[&] { EXPECT_TRUE(game.simulateFrame(0.03f)); },
         "\nSTREAM_ERROR: simulateFram in Game are not in use any more, use client or Server version!"},
        {[&] { EXPECT_FALSE(game.updatePlayers()); },
         "\nSTREAM_ERROR: updatePlayer in Game are not in use any more, use client or Server version!"},
        {[&] { EXPECT_FALSE(game.destroyObject(nullptr)); },
         "\nFORMAT_ERROR: game::destroyObjects Should never get here "},
        {[&] { game.handleCollision(nullptr, nullptr, Vec3(), Vec3(), Vec3(), 0, 0); },
         "\nFORMAT_ERROR: old handleCollision"},
        {[&] { game.handleCollisionForProjectile(nullptr, nullptr, Vec3(), Vec3(), Vec3(), 0, 0); },
         "\nFORMAT_ERROR: old handleCollision"},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(take(), c.line);
    }
    game.removePlayer(1);
    game.handleScore(nullptr, world::SMKill, nullptr, 0, 0);
    game.handleDropChild(nullptr);
    game.handlePickup(nullptr, nullptr, nullptr, false);
    game.handleDrop(nullptr, nullptr, nullptr, false);
    EXPECT_EQ(take(), "");
}
