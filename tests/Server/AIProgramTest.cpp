// The AI of a co-operative game of the sample on the play harness: the bots that fill its free
// slots, their answers on the console, their orders, eyes and idling; a game without automatic bots
// whose joined client's player is made a bot that drives a jeep placed for it, and two bots driven
// at each other. (The AI's commands on standard input are cases of the real program.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AIKnowledge/IAIInformationGrid.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::startOnceJoined;
using korrin_test::between;
using korrin_test::botAnswer;
using korrin_test::botPosition;
using korrin_test::ClientLine;
using korrin_test::occurrences;
using korrin_test::PlayServer;

namespace {

// The copy's server settings switched to the co-operative mode.
void playCooperatively(const fs::path& dir) {
    korrin_test::replaceInFile(korrin::test::settingsFile(dir), "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
}

// How often a case asks the server for a state it waits for, in simulated seconds.
constexpr double kPoll = 0.25;

// Asks for the bot's active behaviour until it is the sample's MoveTo (1), for up to 20 s.
bool takesUpMoveTo(PlayServer& server, int& asked, int bot) {
    for (const double end = server.seconds() + 20.0;; server.run(kPoll)) {
        if (botAnswer(server, asked, "getActiveBehaviour", bot) == 1) return true;
        if (server.seconds() >= end) return false;
    }
}

// The co-operative copy whose game waits in its pre-game, the bots made and waiting for their
// soldiers, until the test starts it once its client has joined (startOnceJoined); then a spawn
// wave opens every three seconds (two open, one closed), so the bots and the client's soldier enter
// play at once, and the dead come back within seconds, instead of after the sample's waits.
void playCooperativelyOnCue(const fs::path& dir) {
    playCooperatively(dir);
    korrin::test::quickRoundsOnCue(dir);
}

// The co-operative copy on cue with all eight bots on foot at the bases: none is seated in the
// plane by the airfield's spawn point, away from the fights, nor respawns at the hill's point, whose
// spawn group keeps no side.
void playOnFootOnCue(const fs::path& dir) {
    playCooperativelyOnCue(dir);
    korrin_test::jeepOnTheBasesGround(dir);
    korrin_test::withoutTheAirfieldSpawn(dir);
    korrin_test::withoutTheHillsSpawnSide(dir);
}

// The co-operative copy without the jeep's spawner: no vehicle by the base draws a bot to it, and
// no commander sends one anywhere.
void playWithoutTheJeep(const fs::path& dir) {
    playCooperativelyOnCue(dir);
    korrin_test::removeJeepSpawner(dir);
    korrin_test::withoutCommandersStrategies(dir);
}

// Waits, for up to `seconds`, until the bot's position has held within `still` on the ground plane
// for three polls in a row; false without an answer.
bool holdsStill(PlayServer& server, int& asked, int bot, float still, int seconds) {
    float x = 0.0f, z = 0.0f;
    if (!botPosition(server, asked, x, z, bot)) return false;
    for (auto [end, held] = std::pair(server.seconds() + seconds, 0); held < 3 && server.seconds() < end;) {
        server.run(kPoll);
        float x1 = 0.0f, z1 = 0.0f;
        if (!botPosition(server, asked, x1, z1, bot)) return false;
        held = std::hypot(x1 - x, z1 - z) <= still ? held + 1 : 0;
        x = x1, z = z1;
    }
    return true;
}

// As above, with the bots spawning unarmed (the copy gives the first kit type no kit): nothing they
// could fire draws a bot away from where it is sent.
void playWithoutTheJeepUnarmed(const fs::path& dir) {
    playWithoutTheJeep(dir);
    const fs::path mode = dir / "korrin/levels/Tiny/coop.con";
    korrin_test::replaceInFile(mode, "Game.setKit 1 Scout NorthAssaultKit\n", "");
    korrin_test::replaceInFile(mode, "Game.setKit 2 Scout SouthAssaultKit\n", "");
}

// A co-operative game with one client, once its bot 3 lives. `more` gives the client's further
// options once the server runs.
struct GameWithScout {
    explicit GameWithScout(const std::function<std::string(PlayServer&)>& more = nullptr,
                           void (*prepare)(const fs::path&) = playCooperativelyOnCue)
        : server(prepare), clients(server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck +
                                               " --name Scout" + (more ? more(server) : std::string()))) {}
    bool started() {
        return server.started() && clients.started() && startOnceJoined(server) &&
               server.waitForOutput("\nSTREAM_DEBUG: Bot 3 alive '");
    }
    void quit() {
        clients.stop();
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0) << server.err();
        EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
    }
    PlayServer server;
    korrin_test::PlayClients& clients;
};

// The co-operative level's AI script builds its strategic areas: every line is known, and the
// areas answer with their names and neighbours.
TEST(AIProgram, TheCooperativeLevelBuildsItsStrategicAreas) {
    PlayServer server(playCooperatively);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    server.send(
        "echo <\nAIStrategicArea.list\necho |\nAIStrategicArea.setActive Hill\necho |\n"
        "AIStrategicArea.getNeighbours\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<Airfield\nHill\nLake\nNorthBase\nSouthBase\n|1|NorthBase\nSouthBase\nLake\n>"))
        << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    EXPECT_FALSE(contains(server.out(), "Unknown object or method!")) << server.out();
}

// Each side of the co-operative level has a commander that takes the level's strategy and answers
// the AI's queries about it; both sides' maps take the console's fast threshold, and a map restart
// resets both commanders.
TEST(AIProgram, TheCooperativeCommandersTakeTheirStrategyAndAnswerTheConsole) {
    PlayServer server(playCooperatively);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    server.send(
        "echo <\nAI.listSAIStrategies 2\necho |\nAI.getStrategyHeat 3 1\necho |\n"
        "aiStrategy.thresholdSpeed 12.5\naiStrategy.thresholdSpeed\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<0 TakeTheHill\n|0/0|12.5>")) << server.out();
    server.send("admin.restartMap\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: SAI reseted.", 2)) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    const std::string out = server.out();
    EXPECT_EQ(occurrences(out, "\nSTREAM_DEBUG: SAI being created.\nSTREAM_DEBUG: SAI created."), 2) << out;
    EXPECT_TRUE(contains(out,
                         "\nSTREAM_DEBUG: Added strategy TakeTheHill to side 1"
                         "\nSTREAM_DEBUG: Added strategy TakeTheHill to side 2"))
        << out;
    EXPECT_TRUE(contains(out, "\nSTREAM_DEBUG: Didn't find strategy with id: 3")) << out;
    EXPECT_EQ(occurrences(out, "\nSTREAM_DEBUG: SAI being reseted.\nSTREAM_DEBUG: SAI reseted."), 2) << out;
    EXPECT_FALSE(contains(out, "doesn't exist")) << out;
    EXPECT_FALSE(contains(out, "STREAM_ERROR")) << out;
}

// A client that joins the co-operative game is told of the eight bots that filled the free slots:
// ids 255 down to 248, named from the level's name lists of their teams, on both teams.
TEST(AIProgram, BotsFillTheFreeSlotsOfACooperativeGame) {
    PlayServer server(playCooperatively);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    // The bots' players come with the game's database, before the client is ready; its stay lets
    // its own player be made.
    const std::vector<ClientLine> lines = korrin_test::clientLines(
        server.runClients(std::string("--seconds 2 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout"));
    ASSERT_EQ(lines.size(), 1u);
    const std::string players = lines[0].field("players");
    const std::set<std::string> north = {"Aldo", "Bruno", "Carl"}, south = {"Dora", "Elsa", "Fenna"};
    std::set<int> ids;
    int teamOne = 0, teamTwo = 0;
    std::istringstream words(players);
    std::string first;
    for (std::string word; words >> word;) {
        const size_t colon = word.find(':');
        if (colon == std::string::npos) {
            first = word;  // a bot's first name; its second name ends with its id
            continue;
        }
        if (word.find(":remote") == std::string::npos) continue;
        ids.insert(std::stoi(word.substr(colon + 1)));
        teamOne += north.count(first) ? 1 : 0;
        teamTwo += south.count(first) ? 1 : 0;
    }
    EXPECT_EQ(ids, (std::set<int>{248, 249, 250, 251, 252, 253, 254, 255})) << players;
    EXPECT_EQ(teamOne + teamTwo, 8) << players;
    EXPECT_GT(teamOne, 0) << players;
    EXPECT_GT(teamTwo, 0) << players;
    EXPECT_TRUE(contains(players, "Scout0:0:own")) << players;
}

// A client of team 1 stays in the co-operative game while the console asks the AI about its bots:
// eight, all in play, each listed with the name the client knows for player 255 - id; each bot's
// player spawns its soldier in a group of its team, which the client sees, and a bot on foot has
// no vehicle (the one the airfield's spawn point seats in the plane has that, and a bot of team 2
// may spawn into the boat moored by the lake). Unknown bots and sides without a strategic AI are
// answered as such.
TEST(AIProgram, TheBotsOfACooperativeGameAnswerTheConsole) {
    PlayServer server(playCooperativelyOnCue);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_TRUE(startOnceJoined(server)) << server.out();
    // Each bot's player spawns in a group of its team: group 1 or the airfield's 4 for team 1,
    // group 2 for team 2.
    ASSERT_TRUE(server.waitForOutput("trying to spawn object of template ", 8)) << server.out();
    server.send(
        "echo <\nAI.getBotCount\necho |\nAI.getNumberOfActiveBots\necho |\nAI.getNumberOfDeactivedBots\n"
        "echo >\n");
    EXPECT_TRUE(server.waitForOutput("<8|8|0>")) << server.out();
    server.send("echo [\nAI.getAllBots\necho ]\n");
    ASSERT_TRUE(server.waitForOutput("]")) << server.out();
    server.send("echo {\nAI.getBotVehicle 99\necho |\nAI.getActiveStrategy 3\necho }\n");
    EXPECT_TRUE(server.waitForOutput("{NoBot|0}")) << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: Error: No SAI available for side 3")) << server.out();
    std::string vehicles;
    for (int id = 0; id < 8; ++id) vehicles += "echo (\nAI.getBotVehicle " + std::to_string(id) + "\necho )\n";
    server.send(vehicles + "echo vehicles-asked\n");
    ASSERT_TRUE(server.waitForOutput("vehicles-asked")) << server.out();
    const std::vector<ClientLine> lines = korrin_test::clientLines(clients.stop());
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    const std::string out = server.out();

    // The listing: "id name" lines, each name the client's for player 255 - id.
    ASSERT_EQ(lines.size(), 1u);
    const std::string players = lines[0].field("players");
    const size_t from = out.find("[");
    const size_t to = out.find("]", from);
    ASSERT_NE(to, std::string::npos) << out;
    std::istringstream listing(out.substr(from + 1, to - from - 1));
    int listed = 0;
    for (std::string line; std::getline(listing, line);) {
        if (line.empty()) continue;
        const size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        const int id = std::stoi(line.substr(0, blank));
        EXPECT_EQ(id, listed);
        const std::string name = line.substr(blank + 1);
        EXPECT_TRUE(contains(players, name + ":" + std::to_string(255 - id) + ":remote")) << name << " " << players;
        ++listed;
    }
    EXPECT_EQ(listed, 8) << out;
    // The soldiers of both teams, from the groups of their teams, reached the client.
    EXPECT_EQ(occurrences(out, "trying to spawn object of template NorthUniform") +
                  occurrences(out, "trying to spawn object of template SouthUniform"),
              8)
        << out;
    EXPECT_FALSE(contains(out, "not controlled by your team")) << out;
    EXPECT_FALSE(contains(out, "could not spawn")) << out;
    EXPECT_GE(occurrences(lines[0].field("placed"), "@"), 8) << lines[0].text;
    // The one boat takes one bot of team 2 at most, spawned into it by the lake.
    const int inTheBoat = occurrences(out, "(Boat)") - occurrences(out, "(Boat) is spawn");
    EXPECT_LE(inTheBoat, 1) << out;
    EXPECT_EQ(occurrences(out, "(NoVehicle)") + occurrences(out, "(Plane)") + inTheBoat, 8) << out;
    EXPECT_FALSE(contains(out, "STREAM_ERROR")) << out;
}

// In a co-operative game each bot enters play once its soldier spawns, leaves it when its player
// is killed and enters it again when the game spawns it anew; the bot manager's tuning answers on
// standard input, and the level's level-of-detail manager exists already.
TEST(AIProgram, BotsOfACooperativeGameGoIntoPlayAndComeBackAfterDeath) {
    PlayServer server(playCooperativelyOnCue);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_TRUE(startOnceJoined(server)) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot ", 8)) << server.out();
    for (int id = 0; id < 8; ++id)
        EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot " + std::to_string(id) + " alive '")) << server.out();
    // Bot 0 plays as player 255.
    server.send("Game.killPlayer 255\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 dead '")) << server.out();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '", 2)) << server.out();

    server.send(
        "AIBotManager.setSystemQuotient 2 1 1\necho <\nAIBotManager.getSystemDecisionMakingQuotient\necho |\n"
        "AIBotManager.getSystemPathfindingQuotient\necho |\nAIBotManager.getSystemSensingQuotient\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<0.5|0.25|0.25>")) << server.out();
    server.send("AIBotManager.setSystemQuotient 0 0 0\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Total quotient cant be zero")) << server.out();
    server.send(
        "AIBotManager.setPlannedDecisionMakingThreshold -1 2 -3\necho <\n"
        "AIBotManager.getPlannedDecisionMakingThresholdFull\necho |\n"
        "AIBotManager.getPlannedDecisionMakingThresholdMedium\necho |\n"
        "AIBotManager.getPlannedDecisionMakingThresholdLight\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<1|2|3>")) << server.out();
    server.send(
        "AIBotManager.setSensingQuotient 3 1\necho <\nAIBotManager.getSensingQuotient\necho |\n"
        "AIBotManager.getMemoryUpdateQuotient\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<0.75|0.25>")) << server.out();
    server.send("echo [\naiSettings.createLODManager 100 0.5\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[LODManager already created.]")) << server.out();
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// Each side's commander announces every bot of the co-operative game once, records it at its next
// pass, and hears of a bot's death; the game runs on with its client for two minutes.
TEST(AIProgram, TheCommandersRecordTheirBotsAndHearOfTheirDeaths) {
    PlayServer server(playCooperativelyOnCue);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_TRUE(startOnceJoined(server)) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '", 1, 8)) << server.out();
    server.send("Game.killPlayer 255\n");  // bot 0
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 registrered as dead @ ")) << server.out();
    server.run(120.0);
    server.send("echo <\nAI.getNumberOfActiveBots\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<8>")) << server.out();
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    const std::string out = server.out();
    for (int id = 0; id < 8; ++id) {
        SCOPED_TRACE(id);
        const std::string added = "\nSTREAM_DEBUG: NEW BOT ADDED: " + std::to_string(id) + " ";
        EXPECT_EQ(occurrences(out, added), 1) << out;
        const size_t at = out.find(added);
        const size_t side = at == std::string::npos ? at : out.find(" on side ", at);
        ASSERT_NE(side, std::string::npos) << out;
        const std::string recorded =
            "\nSTREAM_DEBUG: " + out.substr(side + 9, 1) + " Bot added, id = " + std::to_string(id) + "\n";
        EXPECT_NE(out.find(recorded, at), std::string::npos) << recorded << out;
    }
    EXPECT_FALSE(contains(out, "STREAM_ERROR")) << out;
    EXPECT_FALSE(contains(out, "has no closest strategic area.")) << out;
}

// Orders to the bots of a co-operative game: a move-to point becomes the bot's goal; a soldier is
// no flying bot; an unknown id is refused. The bots asked are of the second side, none of which
// spawns by the plane.
TEST(AIProgram, BotsTakeOrdersWhereToGo) {
    PlayServer server(playCooperativelyOnCue);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_TRUE(startOnceJoined(server)) << server.out();
    ASSERT_TRUE(server.waitForOutput("trying to spawn object of template ", 8)) << server.out();
    server.send(
        "AI.botMoveTo 2 12/0/34 2\necho <\nAI.getBotGoalPosition 2\necho |\nAI.getActiveBehaviour 2\n"
        "echo >\n");
    EXPECT_TRUE(server.waitForOutput("<12/0/34|")) << server.out();
    server.send(
        "AI.botFlyTo 2 10 10 100 1/2/3\nAI.botMoveTo 2 1/2/3 99\n"
        "AI.botSetWaypoints_Patrol 4 3 2 5/0/5 6/0/6\necho [\nAI.getBotGoalPosition 4\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Error: Not a flying bot")) << server.out();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Error: Illegal bot id")) << server.out();
    EXPECT_TRUE(server.waitForOutput("[5/0/5]")) << server.out();
    server.send("echo {\nAI.getBotGoalPosition 2\necho }\n");
    EXPECT_TRUE(server.waitForOutput("{12/0/34}")) << server.out();
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

TEST(AIProgram, ABotOrderedToAPointTakesUpItsMoveBehaviourAndPlansItsRoute) {
    GameWithScout scout;
    PlayServer& server = scout.server;
    ASSERT_TRUE(scout.started()) << server.out();
    int asked = 0;
    float x = 0.0f, z = 0.0f;
    ASSERT_TRUE(botPosition(server, asked, x, z)) << server.out();
    // A point 60 away on the ground plane, inside the level's 512 by 512.
    const float goalX = x + 60.0f < 500.0f ? x + 60.0f : x - 60.0f;
    std::ostringstream order;
    order << "AI.botMoveTo 3 " << goalX << "/0/" << z << " 3\n";
    server.send(order.str());
    EXPECT_TRUE(takesUpMoveTo(server, asked, 3)) << server.out();
    scout.quit();
    EXPECT_FALSE(contains(server.out(), "Step out!")) << server.out();
}

// A copy whose script gives the Soldier no entry for releasing its controls: nothing is reported
// while the bots wait for their soldiers; once one runs its idle plan, the interpreter names the
// bot, its level and the kind it cannot run, and the bots play on.
TEST(AIProgram, AKindTheSoldiersInterpreterCannotRunIsNamedOnceItsBotPlays) {
    PlayServer server([](const fs::path& dir) {
        playCooperativelyOnCue(dir);
        const fs::path script = dir / "korrin" / "Game" / "AIBehaviours.con";
        std::string text = readFile(script);
        const std::string line = "aiSettings.addInterpreterEntry Soldier InfanteryResetControls BLLFull\n";
        const size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << text;
        text.erase(at, line.size());
        std::ofstream(script, std::ios::trunc) << text;
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con")) << server.out();
    server.run(2.0);
    EXPECT_FALSE(contains(server.err(), "cannot interpret")) << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_TRUE(startOnceJoined(server)) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '")) << server.out();
    // Assertions go to standard error and the log.
    const std::string named = " lod level BLLFull cannot interpret \n (BAPSTResetControls) BAPSTResetControls.";
    for (int i = 0; i < 300 && !contains(server.err(), named); ++i) server.run(0.2);
    EXPECT_TRUE(contains(server.err(), "AIPlanInterpreter/BAPInterpreter(144): Assert: ")) << server.err();
    EXPECT_TRUE(contains(server.err(), named)) << server.err();
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

// The co-operative copy's AI scripts (settings, behaviours, radio, templates, path maps, areas,
// landing zone, strategies, the bot manager's tuning and the bot scripts) configure the AI with no
// line refused, and a client joined for two minutes of play sees the eight bots play: every bot in
// play and listed, bots moving away from where they spawned, and both teams' tickets falling,
// together faster than holding the map alone takes them (all the bots fight on foot, at the hill
// some 68 m from their bases).
TEST(AIProgram, TheCooperativeAIScriptsRefuseNoLineAndTheBotsPlayForTwoMinutes) {
    PlayServer server(playOnFootOnCue);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_TRUE(startOnceJoined(server)) << server.out();
    ASSERT_TRUE(server.waitForOutput(" alive '", 8)) << server.out();
    int asked = 0;
    float spawnX[8] = {}, spawnZ[8] = {};
    for (int bot = 0; bot < 8; ++bot) ASSERT_TRUE(botPosition(server, asked, spawnX[bot], spawnZ[bot], bot)) << bot;
    server.run(120.0);
    int moved = 0;
    for (int bot = 0; bot < 8; ++bot) {
        float x = 0.0f, z = 0.0f;
        ASSERT_TRUE(botPosition(server, asked, x, z, bot)) << bot;
        moved += std::hypot(x - spawnX[bot], z - spawnZ[bot]) > 5.0f ? 1 : 0;
    }
    EXPECT_GE(moved, 1) << server.out();
    server.send("echo <\nAI.getNumberOfActiveBots\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<8>")) << server.out();
    const std::vector<ClientLine> lines = korrin_test::clientLines(clients.stop());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(occurrences(lines[0].field("players"), ":remote"), 8) << lines[0].text;
    // The bots fight: both teams lose tickets, together more than the four a minute the map's holder
    // takes over the two minutes (which side loses more is the draws' doing: the spawner's choices
    // take numbers of the game's shared generator too).
    const std::string scores = lines[0].field("score");
    int north = 0, south = 0;
    ASSERT_EQ(std::sscanf(scores.substr(scores.rfind(' ') + 1).c_str(), "%d/%d", &north, &south), 2) << scores;
    EXPECT_LT(north, 100) << scores;
    EXPECT_LT(south, 80) << scores;
    EXPECT_GT((100 - north) + (80 - south), 8) << scores;
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    for (const char* refusal :
         {"Unknown object or method!", "Too few arguments", "Too many arguments", "Properties only takes one argument!",
          "Property is only", "Unauthorised method!", "is not a valid", "STREAM_ERROR"})
        EXPECT_FALSE(contains(server.out(), refusal)) << refusal << "\n" << server.out();
}

// The bots' eyes in the program: in a co-operative game with a client, every bot in play sweeps its
// view cone each step the bot manager gives it, through the game's environment (the level's patch
// terrain and the object grid), without a report of the sweep, its lines of sight or its sightings.
TEST(AIProgram, TheBotsOfACooperativeGameSweepWithoutAReport) {
    PlayServer server(playCooperativelyOnCue);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_TRUE(startOnceJoined(server)) << server.out();
    ASSERT_TRUE(server.waitForOutput("trying to spawn object of template ", 8)) << server.out();
    ASSERT_TRUE(server.waitForOutput(" alive '", 8)) << server.out();
    // Four seconds of play: 120 steps, two bots' sweeps each.
    server.run(4.0);
    server.send("echo <\nAI.getNumberOfActiveBots\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<8>")) << server.out();
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    const std::string reports = server.out() + server.err();
    for (const char* source : {"AIBot/BotMain", "AIKnowledge/QVEnvironment", "Bot has no equipment",
                               "Bot didn't get updated", "Unknown pose"})
        EXPECT_FALSE(contains(reports, source)) << source << "\n" << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// With no enemy to take cover from and no vehicle near (the copy's jeep spawner is gone), a soldier
// bot idles where it spawned: Idle (id 0) is its behaviour, rated at a tenth of its weight by Idle's
// curve, and the idle loop runs without a report. The two sides' bases lie some 35 apart, within each
// other's sight, so taking cover and firing (the bots carry rifles) are weighed 0.
TEST(AIProgram, ASoldierBotWithNoEnemyNearIdlesWhereItSpawned) {
    PlayServer server(playWithoutTheJeep);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    // The client's soldier and the other side's are enemies the bot's side knows of: going after
    // them (roaming), taking cover from them and firing at them weigh nothing here.
    server.send(
        "aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier TakeCover 0\n"
        "aiSettings.setBehaviourModifier Fire 0\naiSettings.setBehaviourModifier Roam 0\n");
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_TRUE(startOnceJoined(server)) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '")) << server.out();
    const auto position = [&](const char* mark) {
        const std::string open = std::string("<") + mark, close = std::string(mark) + ">";
        server.send("echo " + open + "\nAI.getBotPosition 0\necho " + close + "\n");
        EXPECT_TRUE(server.waitForOutput(close)) << server.out();
        std::istringstream at(between(server.out(), open, close));
        float x = 0.0f, y = 0.0f, z = 0.0f;
        char slash = 0;
        EXPECT_TRUE(at >> x >> slash >> y >> slash >> z) << server.out();
        return std::pair<float, float>(x, z);
    };
    // A soldier placed at a spawn point settles on the ground first.
    server.run(2.0);
    const auto spawned = position("p1");
    server.run(3.0);
    server.send(
        "echo <b\nAI.getActiveBehaviour 0\necho b>\necho <l\nAI.getBotBehaviourList 0\necho l>\n"
        "echo <i\nAI.getBehaviourInfo 0 0\necho i>\n");
    ASSERT_TRUE(server.waitForOutput("i>")) << server.out();
    const auto later = position("p2");
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    const std::string out = server.out();

    std::istringstream active(between(out, "<b", "b>"));
    int behaviour = -2;
    EXPECT_TRUE(active >> behaviour) << out;
    EXPECT_EQ(behaviour, 0) << out;
    EXPECT_TRUE(contains(between(out, "<l", "l>"), "0")) << out;
    std::istringstream info(between(out, "<i", "i>"));
    float first = 0.0f, second = 0.0f;
    ASSERT_TRUE(info >> first >> second) << out;
    EXPECT_GT(second, 0.0f) << out;
    EXPECT_NEAR(first, second / 10.0f, 1e-4f) << out;
    EXPECT_NEAR(later.first, spawned.first, 0.5f) << out;
    EXPECT_NEAR(later.second, spawned.second, 0.5f) << out;
    const std::string reports = out + server.err();
    EXPECT_FALSE(contains(reports, "cannot interpret")) << server.err();
    EXPECT_FALSE(contains(reports, "Unsupported BBP")) << server.err();
    EXPECT_FALSE(contains(out, "STREAM_ERROR")) << out;
}

// A co-operative game without automatic bots whose round starts at once, with one client on side 1
// (its player "Scout0"), once the client's soldier has spawned.
struct GameWithoutBots {
    GameWithoutBots()
        : server([](const fs::path& dir) {
              playCooperatively(dir);
              korrin::test::quickRounds(dir);
              const fs::path coop = dir / "korrin/levels/Tiny/coop.con";
              std::string text = readFile(coop);
              const std::string from = "game.autoSpawnBots 1";
              text.replace(text.find(from), from.size(), "game.autoSpawnBots 0");
              std::ofstream(coop, std::ios::trunc) << text;
          }),
          client(&server.join(std::string("--team 1 --spawn-group 1 --kit 1 --levelcheck ") +
                              korrin_test::kTinyLevelCheck + " --name Scout")) {
        server.send("game.setMinNrOfPlayers 0\n");
    }
    bool started() {
        return server.started() && client->started() &&
               server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform");
    }
    void quit() {
        client->stop();
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0) << server.err();
        EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
    }
    PlayServer server;
    korrin_test::PlayClients* client;
};

// A bot added with "default", adds refused at the administrator, the personality and the player,
// then the AI reset while the game goes on: the bot and both sides' standards only pointed at the
// console's one "default", so under the instrumented build the reset frees it once and nothing
// is reported.
TEST(AIProgram, BotsAddedWithTheDefaultAdministratorAndRefusedAddsThenAReset) {
    GameWithoutBots scouted;
    PlayServer& server = scouted.server;
    ASSERT_TRUE(scouted.started()) << server.out();
    server.send(
        "Object.create Jeep\nObject.absolutePosition 300/8/300\nObject.name BotJeep\n"
        "echo <add>\nAI.addBot Scout0 1 default Personality BotJeep\necho |\n"
        "AI.addBot Scout0 1 Default Personality BotJeep\necho |\n"
        "AI.addBot Scout0 1 default Nobody BotJeep\necho |\n"
        "AI.addBot Nobody 1 default Personality BotJeep\necho </add>\n");
    ASSERT_TRUE(server.waitForOutput("</add>")) << server.out();
    EXPECT_EQ(between(server.out(), "<add>", "</add>"), "0|-1|-1|-1") << server.out();
    for (const char* refusal : {"Error: BotMoralAdmin 'Default' doesn't exist",
                                "Error: Personality 'Nobody' doesn't exist", "Error: Player 'Nobody' doesn't exist"}) {
        EXPECT_TRUE(contains(server.out(), refusal)) << refusal << server.out();
    }
    for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(server.step());
    server.send("echo <reset>\nAI.reset\necho </reset>\n");
    ASSERT_TRUE(server.waitForOutput("</reset>")) << server.out();
    const size_t from = server.out().size();
    for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(server.step());
    EXPECT_FALSE(contains(server.out().substr(from), "STREAM_ERROR")) << server.out().substr(from);
    scouted.quit();
}

// On a co-operative level whose bots all come from the script, two players the game makes become
// bots of their sides with the console's "default" administrator; a player that has a bot already
// is refused. The joined client is told of both players and their teams and receives their
// soldiers.
TEST(AIProgram, TwoPlayersTheGameMadeBecomeBotsOfTheirSides) {
    GameWithoutBots scouted;
    PlayServer& server = scouted.server;
    ASSERT_TRUE(scouted.started()) << server.out();
    const size_t from = server.out().size();
    server.send(
        "aiSettings.createBehaviourModifiers Steady\ngame.createAIPlayer Yara 1 KTAssault\n"
        "game.createAIPlayer Zeno 2 KTAssault\n"
        "echo <add>\nAI.addBot Yara 1 default Steady NoEquipment\necho |\n"
        "AI.addBot Zeno 2 default Steady NoEquipment\necho |\n"
        "AI.addBot Zeno 2 default Steady NoEquipment\necho |\nAI.getBotCount\necho </add>\n");
    ASSERT_TRUE(server.waitForOutput("</add>")) << server.out();
    EXPECT_EQ(between(server.out(), "<add>", "</add>"), "0|1|-1|2") << server.out().substr(from);
    const std::string printed = server.out().substr(from);
    EXPECT_EQ(occurrences(printed, "\nSTREAM_DEBUG: Successfully added bot"), 2) << printed;
    EXPECT_EQ(occurrences(printed, "\nSTREAM_WARNING: Error while adding bot"), 1) << printed;
    server.run(3.0);
    const ClientLine client{scouted.client->stop()};
    EXPECT_EQ(client.field("players"), "Scout0:0:own Yara:255:remote Zeno:254:remote") << client.text;
    // Each bot's player on its team, with a soldier whose ghost the client received.
    std::istringstream teams(client.field("playerteams"));
    std::map<int, std::pair<int, int>> byPlayer;
    for (std::string item; teams >> item;) {
        int id = -1, team = -1, soldier = -1;
        if (std::sscanf(item.c_str(), "%d:t%d/v%d", &id, &team, &soldier) == 3) byPlayer[id] = {team, soldier};
    }
    for (const auto& [id, team] : {std::pair(255, 1), std::pair(254, 2)}) {
        ASSERT_EQ(byPlayer.count(id), 1u) << id << client.text;
        EXPECT_EQ(byPlayer[id].first, team) << id << client.text;
        EXPECT_NE(byPlayer[id].second, 0) << id << client.text;
        EXPECT_TRUE(contains(" " + client.field("created"), " " + std::to_string(byPlayer[id].second) + ":"))
            << id << client.text;
    }
    scouted.quit();
}

// A co-operative game without automatic bots: the joined client's player becomes a bot that
// drives a jeep placed for it. Sent to a point, it takes up the jeep's move-to behaviour and drives
// towards the point.
TEST(AIProgram, ABotInAJeepIsSentToAPoint) {
    GameWithoutBots scouted;
    PlayServer& server = scouted.server;
    ASSERT_TRUE(scouted.started()) << server.out();
    // The client's spawned player leaves its soldier for the jeep, its bot's vehicle.
    server.send(
        "Object.create Jeep\nObject.absolutePosition 300/8/300\nObject.name BotJeep\n"
        "echo <add>\nAI.addBot Scout0 1 default Personality BotJeep\necho </add>\n");
    ASSERT_TRUE(server.waitForOutput("</add>")) << server.out();
    EXPECT_EQ(between(server.out(), "<add>", "</add>"), "0") << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG: Successfully added bot")) << server.out();
    server.send("echo <vehicle>\nAI.getBotVehicle 0\necho </vehicle>\n");
    ASSERT_TRUE(server.waitForOutput("</vehicle>")) << server.out();
    EXPECT_TRUE(contains(between(server.out(), "<vehicle>", "</vehicle>"), "Jeep")) << server.out();
    server.send("AI.botMoveTo 10 300/0/340 0\necho <goal>\nAI.getBotGoalPosition 0\necho </goal>\n");
    ASSERT_TRUE(server.waitForOutput("</goal>")) << server.out();
    EXPECT_TRUE(contains(between(server.out(), "<goal>", "</goal>"), "300/0/340")) << server.out();
    int asked = 0;
    EXPECT_TRUE(takesUpMoveTo(server, asked, 0)) << server.out();
    // Its drive through the jeep's car entries takes it nearer to the point ahead of the jeep.
    const auto distance = [&](int question) {
        const std::string open = "<d" + std::to_string(question) + ">", close = "</d" + std::to_string(question) + ">";
        server.send("echo " + open + "\nAI.getBotPosition 0\necho " + close + "\n");
        if (!server.waitForOutput(close)) return -1.0f;
        std::istringstream at(between(server.out(), open, close));
        float x = 0.0f, y = 0.0f, z = 0.0f;
        char slash = 0;
        return at >> x >> slash >> y >> slash >> z ? std::hypot(300.0f - x, 340.0f - z) : -1.0f;
    };
    const float start = distance(0);
    ASSERT_GT(start, 0.0f) << server.out();
    float nearest = start;
    for (auto [end, question] = std::pair(server.seconds() + 20.0, 1); nearest > start - 5.0f && server.seconds() < end;
         ++question) {
        server.run(kPoll);
        const float now = distance(question);
        ASSERT_GE(now, 0.0f) << server.out();
        nearest = std::min(nearest, now);
    }
    EXPECT_LT(nearest, start - 5.0f) << server.out();
    // The client leaves: its bot lets go of the player the game destroys.
    scouted.client->stop();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 deactivated")) << server.out();
    scouted.quit();
}

// Two bots drive jeeps at each other, on one line through the hill's point that both their routes
// take: as they come near, each predicts the other's jeep hitting it within its look-ahead and
// takes up its avoid behaviour in its jeep (neither gets out to avoid on foot).
TEST(AIProgram, TwoJeepsDrivenAtEachOtherAvoidTheCollision) {
    GameWithoutBots scouted;
    PlayServer& server = scouted.server;
    ASSERT_TRUE(scouted.started()) << server.out();
    server.send(
        "Object.create Jeep\nObject.absolutePosition 288/8/255\nObject.name NorthJeep\n"
        "Object.create Jeep\nObject.absolutePosition 288/8/321\nObject.rotation 180/0/0\nObject.name SouthJeep\n"
        "game.createAIPlayer North 1 KTAssault 286/8/255\ngame.createAIPlayer South 1 KTAssault 286/8/321\n"
        "echo <add>\nAI.addBot North 1 default Personality NorthJeep\necho |\n"
        "AI.addBot South 1 default Personality SouthJeep\necho </add>\n");
    ASSERT_TRUE(server.waitForOutput("</add>")) << server.out();
    ASSERT_EQ(between(server.out(), "<add>", "</add>"), "0|1") << server.out();
    server.send("AI.botMoveTo 10 300/0/400 0\nAI.botMoveTo 10 300/0/230 1\n");
    bool avoided[2] = {false, false};
    for (auto [end, step] = std::pair(server.seconds() + 30.0, 0);
         !(avoided[0] && avoided[1]) && server.seconds() < end; ++step) {
        const std::string open = "<b" + std::to_string(step) + ">", close = "</b" + std::to_string(step) + ">";
        std::string ask = "echo " + open;
        ask += "\nAI.getActiveBehaviour 0\necho |\nAI.getBotVehicle 0\necho |\n";
        ask += "AI.getActiveBehaviour 1\necho |\nAI.getBotVehicle 1\necho " + close + "\n";
        server.send(ask);
        ASSERT_TRUE(server.waitForOutput(close)) << server.out();
        std::istringstream answer(between(server.out(), open, close));
        for (bool& bot : avoided) {
            std::string behaviour, vehicle;
            std::getline(answer, behaviour, '|');
            std::getline(answer, vehicle, '|');
            // The sample's Avoid, taken in the jeep.
            if (std::atoi(behaviour.c_str()) == 7 && contains(vehicle, "Jeep")) bot = true;
        }
        if (!(avoided[0] && avoided[1])) server.run(kPoll);
    }
    EXPECT_TRUE(avoided[0] && avoided[1]) << server.out();
    // Once the evasive drive is over, the bots go where they were sent again.
    bool resumed = false;
    for (auto [end, step] = std::pair(server.seconds() + 30.0, 0);
         avoided[0] && avoided[1] && !resumed && server.seconds() < end; ++step) {
        const std::string open = "<m" + std::to_string(step) + ">", close = "</m" + std::to_string(step) + ">";
        server.send("echo " + open + "\nAI.getActiveBehaviour 0\necho |\nAI.getActiveBehaviour 1\necho " + close +
                    "\n");
        ASSERT_TRUE(server.waitForOutput(close)) << server.out();
        std::istringstream answer(between(server.out(), open, close));
        int first = -1, second = -1;
        char bar = 0;
        resumed = answer >> first >> bar >> second && first != 7 && second != 7 && (first == 1 || second == 1);
        if (!resumed) server.run(kPoll);
    }
    EXPECT_TRUE(resumed) << server.out();
    scouted.quit();
}

// A jeep placed on the co-operative level and given side 1 is filed in side 1's unit grid, where a
// circle query around it finds its live record; side 2 knows nothing of it until it asks for its
// record, which is then filed in side 2's grid as a known one.
TEST(AIProgram, APlacedJeepIsFoundInTheGridsOfTheSidesThatKnowIt) {
    GameWithoutBots scouted;
    PlayServer& server = scouted.server;
    ASSERT_TRUE(scouted.started()) << server.out();
    server.send(
        "Object.create Jeep\nObject.absolutePosition 300/8/300\nObject.name GridJeep\nObject.aiSide 1\n"
        "echo <placed>\n");
    ASSERT_TRUE(server.waitForOutput("<placed>")) << server.out();
    vosk::qv::ai::IAIEnvironment* environment = vosk::qv::ai::IAIEnvironment::instance;
    ASSERT_NE(environment, nullptr);
    const auto jeepsIn = [&](int side) {
        std::vector<unsigned> found, jeeps;
        if (vosk::qv::ai::IAIInformationGrid* grid = environment->getInformationGrid(0, true))
            grid->getInformationWithinCircle(vosk::zarn::Vec2(300, 300), 10.0f, found, nullptr);
        if (vosk::qv::ai::IAIInformationGrid* grid = environment->getInformationGrid(side, true))
            grid->getInformationWithinCircle(vosk::zarn::Vec2(300, 300), 10.0f, found, nullptr);
        for (unsigned handle : found)
            if (vosk::qv::ai::Information* record = vosk::qv::ai::informationOf(handle);
                record != nullptr && record->getName() == "GridJeep")
                jeeps.push_back(handle);
        return jeeps;
    };
    const std::vector<unsigned> own = jeepsIn(1);
    ASSERT_EQ(own.size(), 1u) << server.out();
    vosk::qv::ai::Information* live = vosk::qv::ai::informationOf(own[0]);
    EXPECT_EQ(live->getInformationSort(), vosk::qv::ai::Information::Real);
    EXPECT_TRUE(jeepsIn(2).empty());
    const unsigned asked = live->getAIObject()->getInformation(2);
    EXPECT_EQ(jeepsIn(2), std::vector<unsigned>{asked});
    EXPECT_EQ(vosk::qv::ai::informationOf(asked)->getInformationSort(), vosk::qv::ai::Information::Known);
    scouted.quit();
}

}  // namespace

namespace {

// A soldier bot sent to a point 40 behind it turns on the spot, walks there along its searched
// path at the soldier's own pace, halts near the point, stays there and stands idle again.
TEST(AIProgram, ASoldierBotWalksToThePointItIsSentTo) {
    // The scout's client reads the soldiers of both sides as the sample's soldier templates.
    GameWithScout scout(
        [](PlayServer& server) {
            if (!server.waitForOutput(" named SouthUniform\n")) return std::string();
            const std::string out = server.out();
            return " --content '" + server.dir().string() + "' --soldier NorthUniform --soldiers " +
                   korrin_test::templateIdOf(out, "NorthUniform") + ":NorthUniform," +
                   korrin_test::templateIdOf(out, "SouthUniform") + ":SouthUniform";
        },
        playWithoutTheJeepUnarmed);
    PlayServer& server = scout.server;
    ASSERT_TRUE(scout.started()) << server.out();
    // Nothing else draws it away: the other side's soldiers within sight (neither taking cover from
    // them nor firing at them, the bots spawn unarmed here) and the soldiers that spawn beside it
    // weigh nothing here, and no bot goes after the enemy soldiers its side knows of (a bot of the
    // other side roaming this way stood in its path).
    server.send(
        "aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier TakeCover 0\n"
        "aiSettings.setBehaviourModifier Avoid 0\naiSettings.setBehaviourModifier Fire 0\n"
        "aiSettings.setBehaviourModifier Roam 0\n");
    int asked = 0, askedBehaviour = 0;
    // A bot of the scout's side, whose soldier the scout's client is sent.
    int bot = 0;
    while (bot < 7 && botAnswer(server, askedBehaviour, "getBotSide", bot) != 1) ++bot;
    // The soldier settles on the ground after its spawn, and the soldiers that spawn beside it
    // have come.
    server.run(2);
    const auto position = [&](float& x, float& z) { return botPosition(server, asked, x, z, bot); };
    const auto activeBehaviour = [&] { return botAnswer(server, askedBehaviour, "getActiveBehaviour", bot); };
    float x0 = 0.0f, z0 = 0.0f;
    ASSERT_TRUE(position(x0, z0)) << server.out();
    ASSERT_TRUE(x0 != 0.0f || z0 != 0.0f) << "bot " << bot << " has no soldier\n" << server.out();
    // The sample's soldiers spawn facing north (+z): the point lies behind.
    const float goalX = x0, goalZ = z0 - 40.0f;
    std::ostringstream order;
    order << "AI.botMoveTo 3 " << goalX << "/0/" << goalZ << " " << bot << "\n";  // radius 3
    const double sent = server.seconds();
    server.send(order.str());
    // Turning round on the spot first: it does not walk off at once.
    {
        server.run(0.2);
        float x = 0.0f, z = 0.0f;
        ASSERT_TRUE(position(x, z)) << server.out();
        EXPECT_LT(std::hypot(x - x0, z - z0), 0.3f);
    }
    float x = x0, z = z0, closest = 40.0f;
    bool walkedAsMoveTo = false;
    // The sample's soldier runs at up to 6 a second (a bot's at 0.7 to 1 of that): some 10 s for the
    // way and the turn, within 15 s.
    while (closest > 7.0f && server.seconds() - sent < 15.0) {
        server.run(kPoll);
        ASSERT_TRUE(position(x, z)) << server.out();
        closest = std::min(closest, std::hypot(goalX - x, goalZ - z));
        if (std::hypot(x - x0, z - z0) > 5.0f && !walkedAsMoveTo) walkedAsMoveTo = activeBehaviour() == 1;
    }
    const double took = server.seconds() - sent;
    EXPECT_LT(closest, 7.0f) << "from 40 now " << std::hypot(goalX - x, goalZ - z) << " after " << took << " s\n"
                             << server.out();
    EXPECT_TRUE(walkedAsMoveTo);
    // There it halts, stays, and its move behaviour gives way to standing idle.
    ASSERT_TRUE(holdsStill(server, asked, bot, 0.05f, 5)) << server.out();
    float x1 = 0.0f, z1 = 0.0f;
    ASSERT_TRUE(position(x1, z1)) << server.out();
    server.run(2);
    ASSERT_TRUE(position(x, z)) << server.out();
    EXPECT_LT(std::hypot(x - x1, z - z1), 0.3f);
    EXPECT_LT(std::hypot(goalX - x, goalZ - z), 7.0f);
    int behaviour = -2;
    for (const double end = server.seconds() + 10.0; (behaviour = activeBehaviour()) != 0 && server.seconds() < end;)
        server.run(kPoll);
    EXPECT_EQ(behaviour, 0);
    // The scout saw a soldier move from where the bot stood to where it halted.
    const std::vector<korrin_test::ClientLine> lines = korrin_test::clientLines(scout.clients.stop());
    ASSERT_EQ(lines.size(), 1u);
    std::istringstream soldiers(lines[0].field("soldiers"));
    bool seen = false;
    for (unsigned id = 0; soldiers >> id;) {
        float from[3] = {}, to[3] = {};
        std::string first, arrow, last, hp1, hp2, records;
        soldiers >> first >> hp1 >> arrow >> last >> hp2 >> records;
        if (std::sscanf(first.c_str(), "%f/%f/%f", &from[0], &from[1], &from[2]) != 3 ||
            std::sscanf(last.c_str(), "%f/%f/%f", &to[0], &to[1], &to[2]) != 3)
            continue;
        // The first record is the spawn point's, before the soldier settled by it.
        if (std::hypot(from[0] - x0, from[2] - z0) < 3.0f && std::hypot(to[0] - goalX, to[2] - goalZ) < 7.0f)
            seen = true;
    }
    EXPECT_TRUE(seen) << "from " << x0 << "/" << z0 << " to " << goalX << "/" << goalZ << ": " << lines[0].text;
    scout.quit();
    EXPECT_FALSE(contains(server.out(), "Step out!")) << server.out();
}

}  // namespace

namespace {

// The AI of a co-operative game with its bots in play killed twice, made anew and started again:
// 300 frames later the server has reported nothing and answers its console.
TEST(AIProgram, KillResetAndInitWhileBotsPlay) {
    PlayServer server(playCooperatively);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    server.run(2.0);
    server.send("echo {\nAI.getBotCount\necho }\n");
    ASSERT_TRUE(server.waitForOutput("}")) << server.out();
    EXPECT_EQ(between(server.out(), "{", "}"), "8") << server.out();
    // A marker no start-up line holds (the level's load prints "->").
    server.send("echo <made\nAI.kill\nAI.kill\nAI.reset\nAI.init 1\necho anew>\n");
    ASSERT_TRUE(server.waitForOutput("anew>")) << server.out();
    const size_t from = server.out().size();
    for (int frame = 0; frame < 300; ++frame) ASSERT_TRUE(server.step());
    server.send("echo [\naiSettings.getNSides\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[0]")) << server.out().substr(from);
    EXPECT_FALSE(contains(server.out().substr(from), "STREAM_ERROR")) << server.out().substr(from);
    EXPECT_FALSE(contains(server.out().substr(from), "STREAM_WARNING")) << server.out().substr(from);
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
}

}  // namespace

namespace {

// The co-operative game gives the AI the share of the step that the host page read from the
// settings (35 in place of the sample's 20).
TEST(AIProgram, TheCooperativeGameTakesTheBotsShareFromTheHostPage) {
    PlayServer server([](const fs::path& dir) {
        playCooperatively(dir);
        korrin_test::replaceInFile(korrin::test::settingsFile(dir), "game.serverCoopCpu 20", "game.serverCoopCpu 35");
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    server.send("echo {\nAI.aiSystemQuotient\necho }\n");
    ASSERT_TRUE(server.waitForOutput("}")) << server.out();
    EXPECT_EQ(between(server.out(), "{", "}"), "0.35") << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
}

}  // namespace
