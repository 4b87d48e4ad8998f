// The game server object: its interfaces, the values init gives it, the setter rules of its
// settings, and what it answers without a transport.
#include <gtest/gtest.h>

#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/IGameServerHost.h"
#include "TestEvents.h"

using vosk::qv::GameServer;
using vosk::qv::IGameServer;

namespace {

// A host that notes the scripts it is asked to run.
class ScriptHost final : public vosk::qv::IGameServerHost {
public:
    std::vector<std::string> scripts;
    void loadAdminSettings() override { scripts.push_back("admin settings"); }
    std::string getServerName() const override { return "test"; }
    std::string getValidLoadSettingsDir(const std::string& name) const override { return "valid/" + name; }
    bool isHostingNetworkGame() const override { return true; }
    bool runScript(const std::string& path) override {
        scripts.push_back(path);
        return true;
    }
    void storeBanList() override {}
    size_t getMapListSize() const override { return 0; }
    vosk::qv::RemoteCommandResult executeRemoteCommand(const std::string&, const std::string&) override {
        return vosk::qv::RemoteCommandResult::Refused;
    }
    void saveSettingsAndRestart(const std::string&) override { std::abort(); }
};

struct Hosted {
    ScriptHost host;
    Hosted() { vosk::qv::gameServerHost = &host; }
    ~Hosted() { vosk::qv::gameServerHost = nullptr; }
};

}  // namespace

TEST(GameServerObject, InterfacesAndCreation) {
    korrintest::Capture out;
    auto* made = static_cast<IGameServer*>(GameServer::create(vosk::qv::IID_IGameServer, nullptr));
    ASSERT_NE(made, nullptr);
    auto* server = static_cast<GameServer*>(made);
    EXPECT_EQ(server->refCount(), 1);
    EXPECT_EQ(server->queryInterface(vosk::qv::IID_IGameNetworked), made);
    EXPECT_EQ(server->queryInterface(vosk::qv::IID_IGameServer), made);
    EXPECT_EQ(server->queryInterface(vosk::qv::IID_IGame), static_cast<vosk::qv::IGame*>(server));
    EXPECT_EQ(server->queryInterface(vosk::zarn::IID_IBase), static_cast<vosk::qv::IGame*>(server));
    EXPECT_EQ(server->queryInterface(120002), nullptr);
    EXPECT_EQ(server->queryInterface(120004), nullptr);
    EXPECT_EQ(made->release(), 0);
    // No aggregation, and an interface the server does not have destroys the new object.
    GameServer outer;
    EXPECT_EQ(GameServer::create(vosk::qv::IID_IGame, static_cast<vosk::qv::IGame*>(&outer)), nullptr);
    EXPECT_EQ(GameServer::create(120002, nullptr), nullptr);
}

TEST(GameServerObject, InitValuesAndNeutralAnswersWithoutTransport) {
    Hosted hosted;
    GameServer s;
    EXPECT_EQ(s.getGameStatus(), 0);
    EXPECT_TRUE(s.init());
    EXPECT_EQ(hosted.host.scripts, std::vector<std::string>{"admin settings"});
    EXPECT_EQ(s.getGameStatus(), 3);
    EXPECT_EQ(s.getMaxNrOfPlayers(), 16);
    EXPECT_EQ(s.getTimeAllowedOutSideWorld(), 10);
    EXPECT_FALSE(s.getIsAiLevel());
    EXPECT_FALSE(s.getMinNrOfPlayersUsed());
    EXPECT_EQ(s.getSpawnDelay(), 3.0f);
    EXPECT_EQ(s.getSpawnWaveTime(), 5.0f);
    EXPECT_EQ(s.getTimeToNextWave(), 20.0f);
    EXPECT_EQ(s.getTimeBeforeRestartMap(), 10.0f);
    EXPECT_EQ(s.getDamageForBeingOutSideWorld(), 5.0f);
    EXPECT_TRUE(s.getSpawnPlayers());
    EXPECT_TRUE(s.getSpawnWaves());
    EXPECT_EQ(s.getTimeLimit(), 0u);
    EXPECT_EQ(s.getScoreLimit(), 0u);
    EXPECT_EQ(s.getSoldierFFRatio(), 0.3f);
    EXPECT_EQ(s.getVehicleFFRatio(), 0.8f);
    EXPECT_TRUE(s.getAllowNoseCam());
    EXPECT_TRUE(s.getExternalViews());

    EXPECT_EQ(s.getTime(), 0u);
    EXPECT_EQ(s.getPacketDropRatio(), 0.0f);
    s.setPacketDropRatio(0.5f);
    EXPECT_EQ(s.getServerAddress(), "");
    EXPECT_EQ(s.getPort(), 14567);
    EXPECT_FALSE(s.simulationActive());
    EXPECT_EQ(s.getStateString(), "");
    korrintest::Capture out;
    IGameServer& server = s;
    server.setConnectionType(vosk::qv::CTModem28Kbps);
    EXPECT_EQ(server.getConnectionType(), vosk::qv::CTLanT1);
    EXPECT_EQ(out.text(), "\nFORMAT_WARNING: call to unimplemented method, should set the serverlimit for bandwidth");
    s.disconnect(1);
    EXPECT_FALSE(s.isServing());
}

TEST(GameServerObject, SettingRules) {
    GameServer s;
    s.init();
    struct Case {
        float set, held;
    };
    for (Case c : {Case{0.5f, 1.0f}, Case{45.0f, 30.0f}, Case{1.0f, 1.0f}, Case{12.5f, 12.5f}, Case{-3.0f, 1.0f}}) {
        s.setTimeBeforeRestartMap(c.set);
        EXPECT_EQ(s.getTimeBeforeRestartMap(), c.held) << c.set;
    }
    s.setTeamPercentage(0.5f);
    EXPECT_EQ(s.getMaxNrOfPlayers(), 8);
    s.setMaxNrOfPlayers(32);
    s.setTeamPercentage(0.5f);
    EXPECT_EQ(s.getMaxNrOfPlayers(), 16);
    s.setTeamPercentage(0.5f);
    EXPECT_EQ(s.getMaxNrOfPlayers(), 8);
    s.setMaxNrOfPlayers(1);
    s.setTeamPercentage(0.5f);
    EXPECT_EQ(s.getMaxNrOfPlayers(), 0);

    s.setDelayBeforeStartingGame(7);
    EXPECT_EQ(s.getDelayBeforeStartingGame(), 7.0f);
    EXPECT_EQ(s.getRoundDelayBeforeStartingGame(), 7.0f);
    s.setRoundDelayBeforeStartingGame(3);
    EXPECT_EQ(s.getDelayBeforeStartingGame(), 7.0f);
    EXPECT_EQ(s.getRoundDelayBeforeStartingGame(), 3.0f);
    s.setNrOfRounds(4);
    EXPECT_EQ(s.getNrOfRounds(), 4);
    s.setSpawnWaveTime(9);
    EXPECT_EQ(s.getSpawnWaveTime(), 9.0f);
    s.setMinNrOfPlayers(6);
    s.setMinNrOfPlayersUsed(true);
    EXPECT_EQ(s.getMinNrOfPlayers(), 6);
    EXPECT_TRUE(s.getMinNrOfPlayersUsed());
}

TEST(GameServerObject, LoadNeedsALevelPathAndBotsAnAiLevel) {
    Hosted hosted;
    GameServer s;
    EXPECT_FALSE(s.load());
    EXPECT_FALSE(s.loadBots(0));
    s.setGameLevelPath("levels/L/");
    EXPECT_FALSE(s.loadBots(0));  // not an AI level
    s.setIsAiLevel(true);
    struct Case {
        int mode;
        const char* script;
    };
    for (Case c : {Case{0, "levels/L/SinglePlayer/Skirmish.con"}, Case{1, "levels/L/SinglePlayer/Skirmish.con"},
                   Case{2, "levels/L/SinglePlayer/Bots.con"}, Case{7, "levels/L/SinglePlayer/Skirmish.con"}}) {
        hosted.host.scripts.clear();
        EXPECT_TRUE(s.loadBots(c.mode));
        EXPECT_EQ(hosted.host.scripts, std::vector<std::string>{c.script}) << c.mode;
    }
    // The level loads with the unset level check: the server warns.
    korrintest::Capture out;
    EXPECT_TRUE(s.load());
    EXPECT_NE(out.text().find("\nFORMAT_WARNING: The setLevelCheck should be set to improve security for level levels/L/"),
              std::string::npos);
}
