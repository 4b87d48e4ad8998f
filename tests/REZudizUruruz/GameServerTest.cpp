// The game server object: its interfaces, the values init gives it, the setter rules of its
// settings, and what it answers without a transport.
#include <gtest/gtest.h>

#include <limits>

#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoNetworkProtocolNew/SWConnection.h"
#include "Engine/WorldObject/ISpawnPointManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QVScoreSystem/IScoreManager.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/InfoBuffer.h"
#include "TestEvents.h"
#include "engine/world-networkable/NetworkableBase.h"

using vosk::qv::GameServer;
using vosk::qv::IGameServer;

namespace {

// A host that notes the scripts it is asked to run.
class ScriptHost final : public vosk::qv::IGameServerHost {
public:
    std::vector<std::string> scripts;
    // Noted as a fixed text in the same list as the script paths, so a test can compare everything
    // the server asked for, in order.
    void loadAdminSettings() override { scripts.push_back("admin settings"); }
    std::string getServerName() const override { return "test"; }
    std::string getValidLoadSettingsDir(const std::string& name) const override { return "valid/" + name; }
    bool isHostingNetworkGame() const override { return true; }
    bool runScript(const std::string& path) override {
        scripts.push_back(path);
        return true;
    }
    void storeBanList() override {}
    size_t getMapListSize() const override { return maps.size(); }
    std::vector<std::string> getMapList() const override { return maps; }
    bool setRemoteAdmin(bool enabled, const std::string& password) override {
        adminCalls.push_back((enabled ? "on " : "off ") + password);
        return acceptAdmin;
    }
    bool isDedicatedServer() const override { return dedicated; }
    std::vector<std::string> maps;
    std::vector<std::string> adminCalls;
    bool acceptAdmin = true;
    bool dedicated = false;
    // Ends the whole test process, so a server that asks for a restart in these tests cannot go
    // unnoticed.
    void saveSettingsAndRestart(const std::string&) override { std::abort(); }
};

// The networkable part of a world manager: it notes its start.
class ManagerPart final : public vosk::zarn::world::NetworkableBase {
public:
    // The counts are constants: the part is a member of a WorldManager and lives as long as it
    // does, whatever references are taken or dropped.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    bool init(void* owner) override {
        // Stays false if init is called with an owner, so a test that finds it true knows both
        // that init ran and that it was given null.
        started = owner == nullptr;
        return true;
    }
    bool getNetUpdate(vosk::zarn::io::BitStream&, vosk::zarn::io::BaseLineData*, unsigned, int) override {
        return true;
    }
    void setNetUpdate(vosk::zarn::io::BitStream&, float, bool, vosk::zarn::io::BaseLineData*) override {}
    bool started = false;
};

// The score manager's operations, doing nothing.
class NullScores : public vosk::zarn::world::IScoreManager {
public:
    void scoreEvent(vosk::zarn::world::IGamePlayer*, vosk::zarn::world::ScoreMsg) override {}
    vosk::zarn::world::TeamScore* getTeamScore(unsigned) override { return nullptr; }
    void setDeath(int) override {}
    int getDeath() const override { return 0; }
    void setKill(int) override {}
    int getKill() const override { return 0; }
    void setCapture(int) override {}
    int getCapture() const override { return 0; }
    void setTK(int) override {}
    int getTK() const override { return 0; }
    void setAttack(int) override {}
    int getAttack() const override { return 0; }
    void setDefence(int) override {}
    int getDefence() const override { return 0; }
    void setWinner(uint8_t) override {}
    uint8_t getWinner() const override { return 0; }
    void setVictoryType(uint8_t) override {}
    uint8_t getVictoryType() const override { return 0; }
    void reset() override {}

protected:
    // Protected and not virtual: nobody can delete a manager through this base, and the tests hold
    // their managers by value.
    ~NullScores() = default;
};

// A spawn-point or score manager, replicated when it has a networkable part.
class WorldManager final : public vosk::zarn::world::ISpawnPointManager, public NullScores {
public:
    // With false the part still exists but queryInterface hides it, which gives the case of a
    // manager that has nothing to replicate.
    explicit WorldManager(bool replicated) : mReplicated(replicated) {}
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    // The method is const while callers need a part they can change, hence the const_cast. No
    // reference is counted, in line with the constant addRef and release.
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::zarn::io::IID_INetworkable && mReplicated)
            return static_cast<vosk::zarn::io::INetworkable*>(const_cast<ManagerPart*>(&part));
        return nullptr;
    }
    bool add(vosk::zarn::world::ISpawnPoint*) override { return false; }
    vosk::zarn::world::ISpawnPoint* remove(const vosk::zarn::world::ISpawnPoint*) override { return nullptr; }
    void removeAll() override {}
    ManagerPart part;

private:
    bool mReplicated;
};

// Installs its host in the global pointer for the length of a test and clears it on the way out,
// also when an ASSERT returns early. The tests declare it before their server, so it is destroyed
// after the server.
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
    // A created object starts with one reference, which belongs to the caller.
    EXPECT_EQ(server->refCount(), 1);
    EXPECT_EQ(server->queryInterface(vosk::qv::IID_IGameNetworked), made);
    EXPECT_EQ(server->queryInterface(vosk::qv::IID_IGameServer), made);
    // IBase is answered with the IGame part of the object, so both ids give the same pointer. The
    // casts matter because a class with several bases can have a different address for each.
    EXPECT_EQ(server->queryInterface(vosk::qv::IID_IGame), static_cast<vosk::qv::IGame*>(server));
    EXPECT_EQ(server->queryInterface(vosk::zarn::IID_IBase), static_cast<vosk::qv::IGame*>(server));
    EXPECT_EQ(server->queryInterface(120002), nullptr);
    EXPECT_EQ(server->queryInterface(120004), nullptr);
    // The successful queries above took no reference: the count is still the 1 from creation, so a
    // single release reaches 0. A caller that keeps a queried pointer has to add its own
    // reference.
    EXPECT_EQ(made->release(), 0);
    // No aggregation, and an interface the server does not have destroys the new object.
    GameServer outer;
    EXPECT_EQ(GameServer::create(vosk::qv::IID_IGame, static_cast<vosk::qv::IGame*>(&outer)), nullptr);
    EXPECT_EQ(GameServer::create(120002, nullptr), nullptr);
}

TEST(GameServerObject, InitValuesAndNeutralAnswersWithoutTransport) {
    Hosted hosted;
    GameServer s;
    // The status is 0 on a server that was only constructed, and init moves it to 3.
    EXPECT_EQ(s.getGameStatus(), 0);
    EXPECT_TRUE(s.init());
    // The whole list is compared: init asks for the admin settings once and runs no other script.
    EXPECT_EQ(hosted.host.scripts, std::vector<std::string>{"admin settings"});
    EXPECT_EQ(s.getGameStatus(), 3);
    // Later tests build on these defaults; the 16 players, for instance, are the starting point of
    // the percentage sums in SettingRules.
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

    // From here on the calls concern the network. With no transport they must neither crash nor
    // fail, and the getters answer with 0, an empty text or a default such as port 14567.
    EXPECT_EQ(s.getTime(), 0u);
    EXPECT_EQ(s.getPacketDropRatio(), 0.0f);
    s.setPacketDropRatio(0.5f);
    EXPECT_EQ(s.getServerAddress(), "");
    EXPECT_EQ(s.getPort(), 14567);
    EXPECT_FALSE(s.simulationActive());
    EXPECT_EQ(s.getStateString(), "");
    korrintest::Capture out;
    IGameServer& server = s;
    // The setter keeps nothing: it writes the warning, and the getter answers CTLanT1 although
    // another type was just given.
    server.setConnectionType(vosk::qv::CTModem28Kbps);
    EXPECT_EQ(server.getConnectionType(), vosk::qv::CTLanT1);
    EXPECT_EQ(out.text(), "\nFORMAT_WARNING: call to unimplemented method, should set the serverlimit for bandwidth");
    // Connection 1 does not exist, and dropping it must be harmless.
    s.disconnect(1);
    EXPECT_FALSE(s.isServing());
}

TEST(GameServerObject, SettingRules) {
    GameServer s;
    s.init();
    struct Case {
        float set, held;
    };
    // Held within 1 to 30: 0.5 and -3 rise to 1, 45 falls to 30, and 12.5 stays as it is.
    for (Case c : {Case{0.5f, 1.0f}, Case{45.0f, 30.0f}, Case{1.0f, 1.0f}, Case{12.5f, 12.5f}, Case{-3.0f, 1.0f}}) {
        s.setTimeBeforeRestartMap(c.set);
        EXPECT_EQ(s.getTimeBeforeRestartMap(), c.held) << c.set;
    }
    // Each call scales the maximum held at that moment, so repeating a percentage shrinks it
    // again: the 16 from init becomes 8 here, and further down 32 becomes 16 and then 8.
    s.setTeamPercentage(0.5f);
    EXPECT_EQ(s.getMaxNrOfPlayers(), 8);
    // Back to 1.0 before the 32 is set, because setMaxNrOfPlayers applies the percentage as well:
    // at 0.5 the server would hold 16.
    s.setTeamPercentage(1.0f);
    s.setMaxNrOfPlayers(32);
    s.setTeamPercentage(0.5f);
    EXPECT_EQ(s.getMaxNrOfPlayers(), 16);
    s.setTeamPercentage(0.5f);
    EXPECT_EQ(s.getMaxNrOfPlayers(), 8);
    // The maximum itself is scaled by the percentage and held within 0 to 64.
    struct Limit {
        float percentage;
        int set, held;
    };
    // The product loses its fraction before it is held in range: 0.5 * 1 gives 0, 0.5 * 33 gives
    // 16, and 2 * 40 = 80 gives 64. Converting a float beyond the range of int, or a NaN, is
    // undefined in C++, so the bounds have to be applied before the conversion; NaN ends as 0.
    for (Limit l : {Limit{1.0f, 1, 1}, Limit{0.5f, 1, 0}, Limit{0.5f, 33, 16}, Limit{1.0f, 100, 64},
                    Limit{2.0f, 40, 64}, Limit{1.0f, -5, 0},
                    // Counts and percentages beyond an integer's range, as remote lines give them.
                    Limit{1.0f, 2147483647, 64}, Limit{1e30f, 2147483647, 64}, Limit{1.0f, -2147483647 - 1, 0},
                    Limit{std::numeric_limits<float>::quiet_NaN(), 5, 0}}) {
        // The percentage goes first. Its scaling of the old maximum is then overwritten, whereas
        // in the other order the new count would be scaled twice, by the old percentage and by the
        // new one.
        s.setTeamPercentage(l.percentage);
        s.setMaxNrOfPlayers(l.set);
        EXPECT_EQ(s.getMaxNrOfPlayers(), l.held) << l.percentage << " " << l.set;
    }

    // Setting the game delay overwrites the round delay too, so a round delay of its own has to be
    // set afterwards: 7 gives 7 and 7, then 3 changes the round's alone.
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
    // Without a level path there is nothing to load, and both calls report this by returning
    // false.
    EXPECT_FALSE(s.load());
    EXPECT_FALSE(s.loadBots(0));
    // The path ends in a slash because the script names are appended to it directly: "levels/L/"
    // and "SinglePlayer/Bots.con" make the full path.
    s.setGameLevelPath("levels/L/");
    EXPECT_FALSE(s.loadBots(0));  // not an AI level
    s.setIsAiLevel(true);
    struct Case {
        int mode;
        const char* script;
    };
    // Of the modes tried, 2 alone picks Bots.con; 0, 1 and the out-of-range 7 all lead to
    // Skirmish.con.
    for (Case c : {Case{0, "levels/L/SinglePlayer/Skirmish.con"}, Case{1, "levels/L/SinglePlayer/Skirmish.con"},
                   Case{2, "levels/L/SinglePlayer/Bots.con"}, Case{7, "levels/L/SinglePlayer/Skirmish.con"}}) {
        // The host's list grows with every script, so it is emptied to compare one call at a time.
        hosted.host.scripts.clear();
        EXPECT_TRUE(s.loadBots(c.mode));
        EXPECT_EQ(hosted.host.scripts, std::vector<std::string>{c.script}) << c.mode;
    }
    // The level loads with the unset level check: the server warns.
    korrintest::Capture out;
    EXPECT_TRUE(s.load());
    // Searched for, not compared whole, so other lines that load writes do not matter here.
    EXPECT_NE(
        out.text().find("\nFORMAT_WARNING: The setLevelCheck should be set to improve security for level levels/L/"),
        std::string::npos);
}

TEST(GameServerObject, LoadRegistersTheReplicatedWorldManagers) {
    Hosted hosted;
    vosk::zarn::io::NetworkManager network;
    WorldManager spawns(true), scores(true), plain(false);
    vosk::zarn::io::networkManager = &network;
    // The three globals point at locals of this test, so they are cleared on every way out, a
    // failed ASSERT included. Being declared after those locals and before the server, this object
    // is destroyed after the server and before the managers.
    struct Globals {
        ~Globals() {
            vosk::zarn::world::spawnPointManager = nullptr;
            vosk::zarn::world::scoreManager = nullptr;
            vosk::zarn::io::networkManager = nullptr;
        }
    } restore;
    GameServer s;
    s.setGameLevelPath("levels/L/");
    // Puts the given managers in the globals, loads the same server again and returns just the
    // text of that load, since the Capture lives inside the call.
    auto loadWith = [&](WorldManager* spawnManager, WorldManager* scoreManager) {
        vosk::zarn::world::spawnPointManager = spawnManager;
        vosk::zarn::world::scoreManager = scoreManager;
        korrintest::Capture out;
        EXPECT_TRUE(s.load());
        return out.text();
    };
    const std::string text = loadWith(&spawns, &scores);
    const size_t spawnLine = text.find("\nSTREAM_DEBUG: Adding networkable for spawnPointManager");
    const size_t scoreLine = text.find("\nSTREAM_DEBUG: Adding networkable for ScoreManager");
    ASSERT_NE(spawnLine, std::string::npos) << text;
    ASSERT_NE(scoreLine, std::string::npos) << text;
    // The order is part of the check: the spawn-point manager is registered before the score
    // manager.
    EXPECT_LT(spawnLine, scoreLine);
    for (ManagerPart* part : {&spawns.part, &scores.part}) {
        EXPECT_TRUE(part->started);
        EXPECT_EQ(part->getBasePriority(), -1.0f);
        // An id of 0 would mean that the part was not registered. The descriptor is then looked up
        // among the static ones, where each part must appear under its own id.
        ASSERT_NE(part->getNetworkId(), 0);
        EXPECT_EQ(network.getStaticDescriptors().count(part->getNetworkId()), 1u);
    }
    EXPECT_NE(spawns.part.getNetworkId(), scores.part.getNetworkId());
    // The managers are destroyed before `network`, which was declared first, so their parts are
    // taken out while they still exist; otherwise descriptors of dead objects would remain.
    for (ManagerPart* part : {&spawns.part, &scores.part}) network.removeObject(part->getNetworkId());
    // A manager without a networkable part, or none at all, is not registered.
    EXPECT_EQ(loadWith(&plain, nullptr).find("Adding networkable"), std::string::npos);
    // The part is there, but the server asks for it through queryInterface, gets null and so does
    // not start it.
    EXPECT_FALSE(plain.part.started);
}

TEST(GameServerObject, InitResetsTheWorldClockAndKeepsInfoLines) {
    Hosted hosted;
    // Values other than zero, so that the reset done by init can be seen. The clock is static and
    // shared by the process, not a member of the server.
    vosk::zarn::WorldPref::mTickCount = 77;
    vosk::zarn::WorldPref::mWorldTime = 12.5;
    GameServer s;
    s.init();
    EXPECT_EQ(vosk::zarn::WorldPref::mTickCount, 0u);
    EXPECT_EQ(vosk::zarn::WorldPref::mWorldTime, 0.0);
    vosk::qv::InfoBuffer* info = static_cast<IGameServer&>(s).getInfoBuffer();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getSize(), 5u);
    // Without a transport the per-connection operations answer their neutral values.
    vosk::zarn::io::ConnectionStatus status{};
    EXPECT_FALSE(s.getConnectionStatus(0, status));
    // Without a connection there is nowhere to keep the flag, so the getter still answers false
    // after it was set.
    s.setStatsGatheringEnabled(0, true);
    EXPECT_FALSE(s.getStatsGatheringEnabled(0));
    EXPECT_EQ(s.getGhostManagerInfoBuffer(0), nullptr);
    // Rule settings with their defaults.
    EXPECT_EQ(s.getMinorVictory(), 0.4f);
    EXPECT_EQ(s.getMajorVictory(), 0.8f);
    // All 32 bits set, the unsigned form of -1; code that compares the number with a signed -1
    // should keep that conversion in mind.
    EXPECT_EQ(s.getMissionNr(), 0xFFFFFFFFu);
    EXPECT_EQ(s.getMaterialToGiveDamage(), 7);
    EXPECT_TRUE(s.getAutoSpawnBots());
    EXPECT_FALSE(s.getGodMode());
    EXPECT_FALSE(s.getForcePlayerToTeam());
    s.setSpawnWaveTime(8.0f);
    EXPECT_EQ(s.getSpawnWaveTime(), 8.0f);
}

TEST(GameServerObject, TheAbstractOperationsOfTheGameBase) {
    // Neither init nor a host comes before these calls, so the answers have to hold for a server
    // that was only constructed.
    GameServer s;
    EXPECT_FALSE(s.destroyObject(nullptr));
    EXPECT_FALSE(s.changePlayerName("Neo"));  // no local human player
    korrintest::Capture out;
    s.handleCollision(nullptr, nullptr, {}, {}, {}, 0, 0);  // no damage rules yet: silent
    s.handleCollisionForProjectile(nullptr, nullptr, {}, {}, {}, 0, 0);
    EXPECT_EQ(out.text(), "");
}
