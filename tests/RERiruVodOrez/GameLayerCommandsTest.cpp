// The game layer's commands: the registration table row by row (object, method, kind, argument
// counts, type names and access, in registration order), and what a user of the running program
// sees of it: the access masks at level 1 and the order of Console.getActiveMethods.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "RERiruVodOrez/GameBindings.h"
#include "ServerProcess.h"
#include "engine/console/ConsoleObject.h"

using korrin::test::BackgroundServer;
using korrin::test::ServerProcess;

namespace {

constexpr int kMethod = vosk::zarn::CTMethod;
constexpr int kVariable = vosk::zarn::CTProperty;

struct Row {
    const char* object;
    const char* method;
    int kind;
    int minArgs;
    int maxArgs;
    const char* result;
    std::vector<std::string> args;
    unsigned int access;
};

// Every command built so far, in registration order: blocks 4 and 6 to 11.
const std::vector<Row> kRows = {
    {"game", "listPlayers", kMethod, 0, 0, "_STL::string", {}, 1},
    {"game", "listMaps", kMethod, 0, 0, "_STL::string", {}, 1},
    {"game", "debugCallbackDisabled", kVariable, 0, 1, "bool", {"bool"}, 1},
    {"game", "viewDistance", kVariable, 0, 1, "float", {"float"}, 4},
    {"game", "levelCheck", kVariable, 0, 1, "U32", {"U32"}, 2},
    {"game", "joinServer", kMethod, 2, 2, "void", {"_STL::string", "bool"}, 2},
    {"game", "hostServer", kMethod, 1, 1, "void", {"bool"}, 2},
    {"game", "continueCampaign", kMethod, 4, 4, "void", {"bool", "_STL::string", "int", "bool"}, 2},
    {"game", "continueSkirmish", kMethod, 1, 1, "void", {"bool"}, 2},
    {"game", "goToInterface", kMethod, 1, 1, "void", {"int"}, 2},
    {"game", "addLevel", kMethod, 1, 1, "void", {"_STL::string"}, 2},
    {"game", "addModPath", kMethod, 1, 1, "void", {"_STL::string"}, 2},
    {"game", "settingsPath", kVariable, 0, 1, "_STL::string", {"_STL::string"}, 2},
    {"game", "customGameName", kVariable, 0, 1, "_STL::string", {"_STL::string"}, 2},
    {"game", "customGameVersion", kVariable, 0, 1, "_STL::string", {"_STL::string"}, 2},
    {"game", "customGameUrl", kVariable, 0, 1, "_STL::string", {"_STL::string"}, 2},
    {"game", "customGameInfo", kVariable, 0, 1, "_STL::string", {"_STL::string"}, 2},
    {"game", "addModServerInfoIcon", kMethod, 2, 2, "void", {"_STL::string", "_STL::string"}, 2},
    {"game", "worldBorderFog", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "createBillboards", kMethod, 0, 0, "void", {}, 2},
    {"game", "gamePlayMode", kVariable, 0, 1, "GamePlayMode", {"GamePlayMode"}, 2},
    {"game", "serverName", kVariable, 0, 1, "_STL::string", {"_STL::string"}, 2},
    {"game", "serverDedicated", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "serverGamePlayMode", kVariable, 0, 1, "GamePlayMode", {"GamePlayMode"}, 2},
    {"game", "serverGameTime", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverMaxPlayers", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverScoreLimit", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverInternet", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "serverNumberOfRounds", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverSpawnTime", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverSpawnDelay", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverGameStartDelay", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverGameRoundStartDelay", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverSoldierFriendlyFire", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverVehicleFriendlyFire", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverTicketRatio", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverAlliedTeamRatio", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverAxisTeamRatio", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverCoopAiSkill", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverCoopCpu", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverPassword", kVariable, 0, 1, "_STL::string", {"_STL::string"}, 2},
    {"game", "setServerWelcomeMessage", kMethod, 2, 2, "void", {"int", "_STL::string"}, 2},
    {"game", "getServerWelcomeMessage", kMethod, 1, 1, "void", {"int"}, 2},
    {"game", "serverAutoBalanceTeams", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "serverNameTagDistance", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverNameTagDistanceScope", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverBandwidthChokeLimit", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverMaxAllowedConnectionType", kVariable, 0, 1, "ConnectionType", {"ConnectionType"}, 2},
    {"game", "serverAllowNoseCam", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "serverFreeCamera", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "serverExternalViews", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "serverKickBack", kVariable, 0, 1, "float", {"float"}, 2},
    {"game", "serverKickBackOnSplash", kVariable, 0, 1, "float", {"float"}, 2},
    {"game", "serverSoldierFriendlyFireOnSplash", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverVehicleFriendlyFireOnSplash", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverIP", kVariable, 0, 1, "_STL::string", {"_STL::string"}, 2},
    {"game", "serverPort", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "gamespyPort", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "gamespyLanPort", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "asePort", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "useTosLowDelay", kVariable, 0, 1, "int", {"int"}, 2},
    {"game", "serverHitIndication", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "serverTKPunishMode", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "addLanguageRunTimeDirectory", kMethod, 1, 1, "void", {"_STL::string"}, 2},
    {"game", "setNameTagDistance", kMethod, 2, 2, "void", {"float", "float"}, 2},
    {"game", "getNameTagDistance", kMethod, 0, 0, "void", {}, 2},
    {"game", "intensityScale", kVariable, 0, 1, "float", {"float"}, 2},
    {"game", "mouseLook", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "spawnPlayer", kMethod, 1, 1, "void", {"int"}, 2},
    {"game", "killPlayer", kMethod, 1, 1, "void", {"int"}, 2},
    {"game", "spawnTemplateName", kMethod, 2, 2, "void", {"int", "_STL::string"}, 2},
    {"game", "setTeamSkin", kMethod, 2, 2, "void", {"int", "_STL::string"}, 2},
    {"game", "setKit", kMethod, 3, 3, "void", {"int", "KitType", "_STL::string"}, 2},
    {"game", "restartZoviduzod", kMethod, 0, 0, "void", {}, 2},
    {"game", "setTicketLostPerMin", kMethod, 2, 2, "void", {"U32", "float"}, 2},
    {"game", "setNumberOfTickets", kMethod, 2, 2, "void", {"U32", "U32"}, 2},
    {"game", "runLevel", kMethod, 1, 1, "void", {"_STL::string"}, 2},
    {"game", "setCurrentLevel", kMethod, 1, 1, "void", {"_STL::string"}, 2},
    {"game", "exitAtRestart", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "restartServer", kMethod, 0, 0, "void", {}, 2},
    {"game", "addFirstNameOnTeam", kMethod, 2, 2, "void", {"U32", "_STL::string"}, 2},
    {"game", "addSecondNameOnTeam", kMethod, 2, 2, "void", {"U32", "_STL::string"}, 2},
    {"game", "getRandomNameForTeam", kMethod, 1, 1, "_STL::string", {"U32"}, 2},
    {"game", "randomNames", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"game", "packetDropRatio", kVariable, 0, 1, "float", {"float"}, 2},
    {"game", "toggleGamePause", kMethod, 0, 0, "void", {}, 2},
    {"game", "runNextLevel", kMethod, 0, 0, "void", {}, 2},
    {"game", "setNextLevel", kMethod, 1, 1, "void", {"_STL::string"}, 2},
    {"game", "timeBeforeRestartMap", kVariable, 0, 1, "float", {"float"}, 2},
    {"game", "setNrOfRounds", kMethod, 1, 1, "void", {"int"}, 2},
    {"admin", "spawnDelayPenaltyForTK", kVariable, 0, 1, "float", {"float"}, 1},
    {"admin", "nrOfTKToKick", kVariable, 0, 1, "int", {"int"}, 1},
    {"admin", "banPlayerOnTKKick", kVariable, 0, 1, "bool", {"bool"}, 1},
    {"admin", "TKPunishMode", kVariable, 0, 1, "bool", {"bool"}, 1},
    {"admin", "getRemoteConsoleEnabled", kMethod, 0, 0, "bool", {}, 1},
    {"admin", "enableRemoteConsole", kMethod, 2, 3, "void", {"_STL::string", "_STL::string", "int"}, 1},
    {"admin", "disableRemoteConsole", kMethod, 0, 0, "void", {}, 1},
    {"admin", "enableConsoleInfoServer", kMethod, 0, 0, "void", {}, 1},
    {"admin", "disableConsoleInfoServer", kMethod, 0, 0, "void", {}, 1},
    {"admin", "maxAllowedConnectionType", kVariable, 0, 1, "ConnectionType", {"ConnectionType"}, 1},
    {"admin", "enableRemoteAdmin", kMethod, 1, 1, "void", {"_STL::string"}, 1},
    {"admin", "disableRemoteAdmin", kMethod, 0, 0, "bool", {}, 1},
    {"admin", "execRemoteCommand", kMethod, 1, 1, "bool", {"_STL::string"}, 1},
    {"admin", "addAddressToBanList", kMethod, 1, 1, "void", {"_STL::string"}, 1},
    {"admin", "toggleGamePause", kMethod, 0, 0, "void", {}, 1},
    {"admin", "runNextLevel", kMethod, 0, 0, "void", {}, 1},
    {"admin", "setNextLevel", kMethod, 1, 1, "void", {"_STL::string"}, 1},
    {"admin", "timeBeforeRestartMap", kVariable, 0, 1, "float", {"float"}, 1},
    {"admin", "setNrOfRounds", kMethod, 1, 1, "void", {"int"}, 1},
    {"console", "engineSpeed", kVariable, 0, 1, "float", {"float"}, 2},
    {"console", "worldsize", kVariable, 0, 1, "int", {"int"}, 2},
    {"console", "debugOutputOnlyToFile", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"console", "showFPS", kVariable, 0, 1, "bool", {"bool"}, 1},
    {"console", "showClientPredictionStatus", kVariable, 0, 1, "bool", {"bool"}, 1},
    {"console", "drawFpsGraph", kVariable, 0, 1, "bool", {"bool"}, 1},
    {"console", "showStats", kVariable, 0, 1, "bool", {"bool"}, 1},
    {"console", "showNetGraph", kVariable, 0, 1, "bool", {"bool"}, 1},
    {"sound", "showSoundInfo", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"sound", "drawSoundObjects", kVariable, 0, 1, "bool", {"bool"}, 2},
    {"sound", "updateFrequency", kVariable, 0, 1, "float", {"float"}, 2},
    {"sound", "soundBufferCacheSize", kVariable, 0, 1, "int", {"int"}, 2},
    {"sound", "reserve2dMonoChans", kVariable, 0, 1, "Vec3", {"Vec3"}, 2},
    {"sound", "reserve2dStereoChans", kVariable, 0, 1, "Vec3", {"Vec3"}, 2},
    {"sound", "relaxHwReservations", kVariable, 0, 1, "Vec3", {"Vec3"}, 2},
    {"sound", "soundStreamUpdateFrequency", kVariable, 0, 1, "int", {"int"}, 2},
};

std::string describe(const Row& r) {
    std::string text = std::string(r.object) + "." + r.method + " kind " + std::to_string(r.kind) + " args " +
                       std::to_string(r.minArgs) + "-" + std::to_string(r.maxArgs) + " (";
    for (const std::string& a : r.args) text += a + ",";
    return text + ") -> " + r.result + " access " + std::to_string(r.access);
}

Row rowOf(vosk::zarn::ConsoleObject* b) {
    Row r{b->getObjectName(), b->getFunctionName(), b->getType(), b->getMinNoArgs(), b->getMaxNoArgs(),
          b->getReturnType(), {}, b->getAccess()};
    for (int i = 0; i < b->getMaxNoArgs(); ++i) r.args.push_back(b->getArgType(i) ? b->getArgType(i) : "<null>");
    return r;
}

// The methods that Console.getActiveMethods lists for the object, in registration order.
std::string methodsOf(const char* object) {
    std::string text;
    for (const Row& r : kRows)
        if (std::string(r.object) == object) text += std::string(r.method) + "\n";
    return text;
}

// Sends one line to the running program and returns what it printed for it.
std::string ask(BackgroundServer& server, const std::string& line) {
    size_t before = server.out().size();
    server.send(line + "\n");
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         server.out().size() == before && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The answer is printed and flushed at once; a little more time lets a long one arrive whole.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return server.out().substr(before);
}

}  // namespace

TEST(GameLayerCommands, RegistrationTableRowByRow) {
    const vosk::qv::BindingList& all = vosk::qv::gameLayerCommands();
    size_t i = 0;
    for (vosk::zarn::ConsoleObject* binding : all) {
        ASSERT_LT(i, kRows.size()) << "more commands than rows, from " << describe(rowOf(binding));
        EXPECT_EQ(describe(rowOf(binding)), describe(kRows[i])) << "row " << i;
        ++i;
    }
    EXPECT_EQ(i, kRows.size()) << "fewer commands than rows";
}

TEST(GameLayerCommands, AccessMasksAndActiveMethodsInTheRunningProgram) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    // The first frame sorts the culler of the level's static objects and reports it; the report is
    // printed with the next output. Lines are echoed until one comes out after the report, so that
    // the report lands before the answers below whether the first frame ran before a line or after.
    bool flushed = false;
    for (int i = 0; i < 100 && !flushed; ++i) {
        const std::string mark = "frame_report_flushed_" + std::to_string(i) + "\n";
        server.send("echo " + mark);
        ASSERT_TRUE(server.waitForOutput(mark)) << server.out();
        const std::string out = server.out();
        const size_t report = out.find("After  balanceTree weight:");
        flushed = report != std::string::npos && report < out.find(mark);
        if (!flushed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(flushed) << server.out();

    // Registration order: the game server's settings list serverScoreLimit before serverInternet;
    // the console's three full-access settings come before its end-user ones. The template base
    // module's free-camera switch and then the networkable module's "game" command follow the game
    // layer's.
    EXPECT_EQ(ask(server, "Console.getActiveMethods game"),
              "\n" + methodsOf("game") + "EnableFreeCamera\nglobalPredictionMode\n\n");
    std::string console = ask(server, "Console.getActiveMethods console");
    size_t at = 0;
    for (const char* method : {"engineSpeed", "worldsize", "debugOutputOnlyToFile", "showFPS", "showStats",
                               "showNetGraph"}) {
        size_t found = console.find(std::string("\n") + method + "\n", at);
        ASSERT_NE(found, std::string::npos) << method << " missing or out of order in:" << console;
        at = found + 1;
    }

    // The sample's map list, and the bot names its tiny level gives each team: paired by position
    // while random names are off; a team without names gets one of the Player series.
    EXPECT_EQ(ask(server, "game.listMaps"), "\nMap:0 Tiny\nMap:1 Outpost\n\n");
    const std::string north = ask(server, "game.getRandomNameForTeam 1");
    EXPECT_TRUE(north == "\nAldo North\n" || north == "\nBruno Hill\n" || north == "\nCarl Ridge\n") << north;
    EXPECT_EQ(ask(server, "game.getRandomNameForTeam 3"), "\nPlayer\n");

    // As an end user: the two end-user (and access 4) settings answer, full-access ones do not.
    EXPECT_EQ(ask(server, "Console.access 1"), "\n\n");
    EXPECT_EQ(ask(server, "game.viewDistance"), "\n1\n");
    EXPECT_EQ(ask(server, "game.viewDistance 2.5"), "\n\n");
    EXPECT_EQ(ask(server, "game.viewDistance"), "\n2.5\n");
    EXPECT_EQ(ask(server, "game.debugCallbackDisabled"), "\n0\n");
    EXPECT_EQ(ask(server, "console.debugOutputOnlyToFile"), "\nUnauthorised method!\n");
    EXPECT_EQ(ask(server, "game.serverName"), "\nUnauthorised method!\n");
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}
