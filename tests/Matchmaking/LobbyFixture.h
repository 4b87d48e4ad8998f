#pragma once
// The lobby's tests in the process: a hosted game the test sets up, and a menu whose lobby loads
// the recording stand-in under the plug-ins' names from a program folder of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestServerHost.h"
#include "Engine/Core/Debug.h"
#include "Matchmaking/DataStorage.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/IHostedGame.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/Matchmaking.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "QvMenu/QvMenu.h"
#include "support/TestPaths.h"

// Hands over the calls recorded since the last take, oldest first, and leaves the record empty.
// Tests compare whole lists, so a take that is left out makes the next comparison fail.
std::vector<std::string> takeStandInCalls();

namespace lobby_test {

using namespace vosk::qv;
using vosk::matchmaking::DataPair;
using vosk::matchmaking::DataStorage;
using vosk::matchmaking::HostMatchmaking;
using vosk::matchmaking::ServiceContainer;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The hosted game as the test sets it up: a conquest server of 16 slots, playing, LAN only.
struct StagedGame final : IHostedGame {
    bool game = true;
    bool server = true;
    // Kept apart from settings.serverGamePlayMode: the info list takes its game type from this
    // one, the rules list follows the one in the settings. A test that changes the mode has to set
    // the one its callback reads.
    int playMode = 2;
    int status = 1;
    int port = 14567;
    std::string password;
    float spawnDelay = 3.0f;
    std::vector<HostedPlayer> players;
    HostedSettings settings;
    int idleTime = 25;
    // Empty stands for a program folder that is not known; the lobby then refuses to load
    // plug-ins.
    std::string programFolder;
    int mhzCalls = 0;

    // The rules test spells these values out in its expected list, for example serverSpawnTime 20
    // as "Spawn Wave Time=20s", so a change here has to be made there too.
    StagedGame() {
        settings.serverDedicated = true;
        settings.serverGamePlayMode = 2;
        settings.serverNumberOfRounds = 5;
        settings.serverSpawnTime = 20;
        settings.serverGameStartDelay = 20;
        settings.serverSoldierFriendlyFire = settings.serverVehicleFriendlyFire = 100;
        settings.serverTicketRatio = 100;
        settings.serverSoldierFriendlyFireOnSplash = settings.serverVehicleFriendlyFireOnSplash = 100;
        settings.serverCoopAiSkill = 75;
        settings.serverCoopCpu = 20;
        settings.serverAlliedTeamRatio = settings.serverAxisTeamRatio = 1;
        settings.serverNameTagDistance = 50;
        settings.serverNameTagDistanceScope = 300;
        settings.serverAllowNoseCam = settings.serverExternalViews = true;
    }

    bool hasGame() const override { return game; }
    // Without a game there is no game server either, so clearing game alone switches both off,
    // while clearing server leaves the game in place.
    bool hasGameServer() const override { return game && server; }
    std::string getVersionNumber() const override { return "v1.31"; }
    int getGamePlayMode() const override { return playMode; }
    int getGameStatus() const override { return status; }
    int getGamePort() const override { return port; }
    std::string getServerPassword() const override { return password; }
    float getSpawnDelay() const override { return spawnDelay; }
    std::vector<HostedPlayer> getPlayers() const override { return players; }
    HostedSettings getSettings() const override { return settings; }
    int getIdleTime() const override { return idleTime; }
    std::string getModId() const override { return "KORRIN"; }
    std::string getMapId() const override { return std::string(); }
    // Not const like its neighbours because it counts its calls, which lets a test check how often
    // one fill asks for the speed.
    int getProcessorMhz() override {
        ++mhzCalls;
        return 2400;
    }
    // Name, slots and map come from the menu passed in, so the info list shows what the fixture
    // gave the menu, not values of this struct.
    std::string getServerName(const QvMenu& menu) const override { return menu.getServerName(); }
    int getMaxPlayers(const QvMenu& menu) const override { return menu.getMaxPlayers(); }
    std::string getCurrentMap(const QvMenu& menu) const override { return menu.getCurrentMap(); }
    std::string getProgramFolder() const override { return programFolder; }
    void checkForPatch() override {}
    std::string gameId = "KORRIN";
    std::string getGameId() const override { return gameId; }
    std::string getServerInfoIcon(const std::string& gameName) const override {
        return gameName == "KORRIN" ? std::string() : "Mods/" + gameName + "/serverInfo.tga";
    }
    // Games this client cannot join: "Other".
    bool isCompatibleServer(const std::string& gameName, const std::string&) const override {
        return gameName != "Other";
    }
};

// The fields are filled by position: 5 is the score, 40 the ping, and the closing false marks a
// human. The players test looks for "score_2=5" and "ping_1=40".
HostedPlayer human(const std::string& name, int team) { return HostedPlayer{name, 2, 1, 5, 40, team, false}; }
HostedPlayer bot(const std::string& name) { return HostedPlayer{name, 0, 0, 0, 0, 1, true}; }

// The pairs of a list from the first: "key=value", or "key_index=value" for an indexed pair.
Lines pairs(const DataStorage* list) {
    Lines lines;
    for (const DataPair* pair = list->getFirst(); pair != nullptr; pair = pair->getNext())
        lines.push_back(std::string(pair->getKey()) + (pair->getIndex() ? std::string("_") + pair->getIndex() : "") +
                        "=" + pair->getValue());
    return lines;
}

bool has(const Lines& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

// One listed server's fourteen values, as the row operations take them.
struct Server {
    std::string hostname = "Alpha", hostip = "10.0.0.1", hostport = "14567", mapname = "GULF", numPlayers = "12",
                maxPlayers = "32", gameType = "CONQUEST", ping = "50", password = "0", dedicated = "yes", status = "1",
                version = "v1.31", gameName = "KORRIN", mapId = "";
};

// The row builder's row for the server.
inline void outputRow(ReZudizururuzLobby& lobby, bool lan, const Server& s) {
    lobby.outputNewServer(lan, s.hostname, s.hostip, s.hostport, s.mapname, s.numPlayers, s.maxPlayers, s.gameType,
                          s.ping, s.password, s.dedicated, s.status, s.version, s.gameName, s.mapId);
}

// Has the stand-in service report the server: its record gets the info pairs (and any further
// "\category\key\value" text) and is handed to the lobby.
inline void reportServer(ReZudizururuzLobby& lobby, const char* service, unsigned int queryPort,
                         const std::map<std::string, std::string>& values, unsigned int progress = 100,
                         const std::string& more = "") {
    std::string text;
    for (const auto& [key, value] : values)
        if (key != "address") text += "\\info\\" + key + "\\" + value;
    // "@": reported by address and port.
    lobby.getJoinMatchmaking()->addServer(service, values.at("address"), queryPort, progress,
                                          more == "@" ? "@" + text : text + more);
}

class Lobby : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken for its side effect: calls left by an earlier test would otherwise show up in this
        // test's first comparison.
        takeStandInCalls();
        vosk::zarn::setChannelStream(&out);
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/korrin-lobby-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        program = pattern;
        fs::create_directory(program + "/MultiplayerServers");
        game.programFolder = program;
        hostedGame = &game;
        settingsHost.settings.serverName = "Korrin_Sample_Server";
        settingsHost.settings.serverMaxPlayers = 16;
        previousHost = vosk::qv::gameServerHost;
        // Set before the menu is made and loads its settings, so that the menu finds the name and
        // the 16 slots filled in above.
        vosk::qv::gameServerHost = &settingsHost;
        menu = std::make_unique<QvMenu>();
        menu->loadServerSettings();
        // The underscores matter: the info list turns this into "Gulf of Oman", whereas the server
        // name keeps its underscores.
        menu->setCurrentMap("Gulf_of_Oman");
    }
    void TearDown() override {
        // The menu goes first: its destruction still writes to the channel and releases the
        // services, so the stream, the game and the plug-in files must be there until it is done.
        menu.reset();
        vosk::qv::gameServerHost = previousHost;
        hostedGame = nullptr;
        vosk::zarn::setChannelStream(nullptr);
        fs::remove_all(program);
    }

    std::string plugin(const char* file) const { return program + "/MultiplayerServers/" + file; }
    // The same recorder library is copied under whichever name is asked for. copy_file throws if
    // the target exists, so a name can be installed once per test.
    void install(const char* file) const { fs::copy_file(korrin_test::binaryPath(RECORDER_FILE), plugin(file)); }
    void installBoth() const {
        install("Quellar.so");
        install("Ostrel.so");
    }
    // Null until the menu or the lobby has hosted, so tests call it after a start.
    HostMatchmaking* host() const { return menu->getLobby()->getHostMatchmaking(); }
    // The host page reads its values from these settings.
public:
    // The installed custom games and the running one are the test's.
    struct SettingsHost : korrin_test::ServerHost {
        vosk::qv::ServerSettings settings;
        std::vector<vosk::qv::CustomGame> customGames;
        vosk::qv::CustomGame currentGame{"KORRIN", "KORRIN", "", "", "", "", {}};
        vosk::qv::ServerSettings loadServerSettings() override { return settings; }
        std::vector<vosk::qv::CustomGame> getCustomGames() const override { return customGames; }
        vosk::qv::CustomGame getCurrentCustomGame() const override { return currentGame; }
    };

protected:
    SettingsHost settingsHost;
    vosk::qv::IGameServerHost* previousHost = nullptr;
    // The lobby hosted without the plug-ins being loaded: a front end the callbacks can fill.
    HostMatchmaking* hostWithoutServices() {
        // With the folder gone hosting finds no plug-in, yet the front end and its lists are still
        // created. The failed loads leave messages in the stream, which is why it is emptied
        // afterwards.
        fs::remove_all(program + "/MultiplayerServers");
        menu->getLobby()->host("0.0.0.0");
        out.str("");
        return host();
    }
    // The query callbacks take the lobby as an untyped pointer, so it is handed out in that form.
    void* lobby() const { return menu->getLobby(); }
    std::string taken() {
        std::string text = out.str();
        out.str("");
        return text;
    }

    std::ostringstream out;
    std::string program;
    StagedGame game;
    // Declared last, so it would be destroyed before the stream, the game and the settings it uses
    // even if TearDown had not reset it.
    std::unique_ptr<QvMenu> menu;
};

}  // namespace lobby_test
