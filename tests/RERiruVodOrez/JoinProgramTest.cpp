// Real game clients (korrin_testclient) join the real program hosting a copy of the sample game:
// the events of a join in their order, the level check, repeated join requests, a level without
// the camera template, and eight clients one after another.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClientReport.h"
#include "RERiruVodOrez/Program/SelfRestart.h"
#include "ServerProcess.h"
#include "support/TestPaths.h"
#include "support/TextPattern.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::runClients;
using korrin_test::ServedGame;

// The events arrive in the order of acceptance: server info, content edition, level and session
// id, the two maps, the sample's objects, the client's own player, the database end and the
// status, the two welcome lines and the rules, then the simulation event; the client stays.
// The number of the state in the sample's machine: states are numbered in the order the script
// makes them.
int sampleStateNumber(const std::string& name) {
    std::ifstream script(korrin_test::sourceDir() + "/sample/Animations/AnimationStates.con");
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        if (line.rfind("AnimationStateMachine.createState ", 0) != 0) continue;
        if (line.substr(std::strlen("AnimationStateMachine.createState ")) == name) return number;
        ++number;
    }
    return -1;
}

TEST(Join, AClientIsAcceptedInOrderAndStaysConnected) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    const std::vector<ClientLine> lines =
        runClients(game.port, std::string("--seconds 31 --levelcheck ") + kTinyLevelCheck + " --name Scout");
    ASSERT_EQ(lines.size(), 1u) << lines[0].text;
    const ClientLine& c = lines[0];
    EXPECT_TRUE(korrin_test::containsMatch(c.field("events"), "^26 20 54 55 19 19( 7| 5)+ 8 52 36 23 23 22 4( |$)"))
        << c.text;
    EXPECT_EQ(c.field("level"), "korrin/levels/Tiny/") << c.text;
    EXPECT_EQ(c.field("mode"), "conquest.con");
    EXPECT_EQ(c.field("maps"), "Tiny Outpost");
    EXPECT_NE(c.field("objects"), "0");
    EXPECT_EQ(c.field("welcome"), "\"Welcome to the Korrin sample server\" \"Two teams, two maps: Tiny and Outpost\"");
    EXPECT_EQ(c.field("ready"), "yes");
    EXPECT_EQ(c.field("disconnect"), "none");
    const std::string out = game.server->out();
    EXPECT_NE(out.find("SKIPPING CHECKSUMTEST"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("Got TexAck from client ") + kTinyLevelCheck + " server " + kTinyLevelCheck),
              std::string::npos);
    // The session names the connection the server made ready (a retried connect has the next id).
    const std::vector<std::string> ready = korrin_test::firstMatch(out, "conn:([0-9]+) connection ready");
    ASSERT_EQ(ready.size(), 2u) << out;
    EXPECT_TRUE(korrin_test::containsMatch(c.field("session"), "_[0-9]{8}_[0-9]{4}_ClientID_" + ready[1] + "$"))
        << c.text;
    EXPECT_EQ(c.field("players"), "Scout0:" + ready[1] + ":own") << c.text;  // a player has its connection's id
    EXPECT_EQ(out.find("Disconnecting"), std::string::npos);
    EXPECT_FALSE(game.server->exited());
}

// On Tiny (level check set) a wrong report and no report end with reason 27; on Outpost, its level
// check taken out, a client without a report is made ready and is still connected a second later.
TEST(Join, TheLevelCheckDecidesWhoStays) {
    // Both servers start at once; Outpost's is asked once Tiny's clients are done.
    ServedGame tiny;
    ServedGame outpost([](const fs::path& dir) {
        const fs::path maps = dir / "mods" / "KORRIN" / "Settings" / "maplist.con";
        std::ofstream(maps, std::ios::app) << "game.setCurrentLevel Outpost\n";
        korrin::test::removeLevelCheck(dir / "korrin/levels/Outpost/Init.con");
    });
    struct Case {
        const char* options;
        const char* disconnect;
    };
    for (const Case& k : {Case{"--levelcheck 1", "27"}, Case{"", "27"}}) {
        const ClientLine c = runClients(tiny.port, std::string("--seconds 4 ") + k.options)[0];
        EXPECT_EQ(c.field("disconnect"), k.disconnect) << k.options << c.text;
        // Closed in the frame that takes its acknowledgement of the database: the simulation
        // event queued there never leaves.
        EXPECT_NE(c.field("events").find(" 52 "), std::string::npos) << c.text;
        EXPECT_EQ(c.field("ready"), "no") << c.text;
    }
    EXPECT_EQ(korrin_test::occurrences(tiny.server->out(), "Client Checksum differs from servers. Disconnecting"), 2)
        << tiny.server->out();

    const ClientLine c = runClients(outpost.port, "--seconds 1")[0];
    EXPECT_EQ(c.field("level"), "korrin/levels/Outpost/") << c.text;
    EXPECT_EQ(c.field("ready"), "yes");
    EXPECT_EQ(c.field("disconnect"), "none");
    EXPECT_EQ(outpost.server->out().find("Disconnecting"), std::string::npos);
}

// A second challenge response and a second player request are refused with their warnings; a
// type the server does not take from clients is unrecognized; the client is accepted once and stays.
TEST(Join, RepeatedJoinRequestsAndUnknownTypesChangeNothing) {
    ServedGame game;
    const ClientLine c =
        runClients(game.port, std::string("--seconds 1 --twice --unrecognized --levelcheck ") + kTinyLevelCheck)[0];
    EXPECT_EQ(korrin_test::occurrences(c.field("events"), " 54 "), 1) << c.text;
    EXPECT_EQ(c.field("ready"), "yes");
    EXPECT_EQ(c.field("disconnect"), "none");
    const std::string out = game.server->out();
    const std::vector<std::string> ready = korrin_test::firstMatch(out, "conn:([0-9]+) connection ready");
    ASSERT_EQ(ready.size(), 2u) << out;
    const std::string client = "client " + ready[1];
    EXPECT_EQ(c.field("players"), "Client0:" + ready[1] + ":own") << c.text;
    EXPECT_EQ(korrin_test::occurrences(
                  out, "ClientCheckSumsEvent from " + client + " ignored: the client is accepted already"),
              1)
        << out;
    EXPECT_EQ(korrin_test::occurrences(
                  out, "CreatePlayerEvent from " + client + " ignored: the client has player " + ready[1] + " already"),
              1);
    EXPECT_EQ(korrin_test::occurrences(out, "unrecognized event recvd"), 1);
    EXPECT_EQ(korrin_test::occurrences(out, "SKIPPING CHECKSUMTEST"), 1);
}

// Without the camera template no player can be made: each client ends with reason 13, and the
// next client fails the same way (nothing was left under the first one's player id).
TEST(Join, WithoutTheCameraTemplateEveryClientEndsWithReason13) {
    ServedGame game([](const fs::path& dir) { fs::remove(dir / "objects" / "Players" / "MultiPlayerFreeCamera.con"); });
    for (int i = 0; i < 2; ++i) {
        const ClientLine c = runClients(game.port, "--seconds 4")[0];
        EXPECT_EQ(c.field("disconnect"), "13") << c.text;
        EXPECT_EQ(c.field("ready"), "no");
    }
    const std::string out = game.server->out();
    EXPECT_EQ(korrin_test::occurrences(out, "MultiPlayerFreeCamera template not found"), 2) << out;
    EXPECT_EQ(korrin_test::occurrences(out, "Failed to create player for connection "), 2) << out;
    EXPECT_EQ(out.find("player id already exists"), std::string::npos);
}

// Eight clients, each starting once the one before is ready: all become ready, each one's
// database holds the players of those before it, and each reports its accept's id and its own
// player's as its connection's id, with no event read otherwise by the one than by the other.
TEST(Join, EightClientsJoinOneAfterAnother) {
    ServedGame game;
    const std::vector<ClientLine> lines =
        runClients(game.port, std::string("--clients 8 --one-by-one --seconds 1 --levelcheck ") + kTinyLevelCheck);
    ASSERT_EQ(lines.size(), 8u) << lines[0].text;
    // A player has its connection's id; the clients were made ready in their order.
    const auto ready = korrin_test::allMatches(game.server->out(), "conn:([0-9]+) connection ready");
    ASSERT_EQ(ready.size(), 8u) << game.server->out();
    for (size_t i = 0; i < 8; ++i) {
        const ClientLine& c = lines[i];
        EXPECT_EQ(c.field("ready"), "yes") << c.text;
        EXPECT_EQ(c.field("disconnect"), "none") << c.text;
        std::string before;
        for (size_t j = 0; j < i; ++j) before += "Client" + std::to_string(j) + ":" + ready[j][1] + ":remote ";
        EXPECT_EQ(c.field("players").rfind(before + "Client" + std::to_string(i) + ":" + ready[i][1] + ":own", 0), 0u)
            << c.text;
        EXPECT_EQ(c.field("accept"), ready[i][1]) << c.text;
        EXPECT_EQ(c.field("own"), ready[i][1]) << c.text;
        EXPECT_EQ(c.field("wire faults"), "0") << c.text;
    }
}

// On a server with a join password, a client whose requests carry it joins from the port it was
// told to bind (the administrator's list names it), and one whose requests carry none (from an
// address of its own: its wrong guesses hold its address back) is refused, at once or at its
// proof, until it gives up; the
// password is written nowhere the server writes.
TEST(Join, AClientCarriesTheJoinPasswordFromThePortItWasBound) {
    ServedGame game([](const fs::path& dir) {
        std::ofstream(dir / "mods/KORRIN/Settings/ServerSettings.con", std::ios::app)
            << "\ngame.serverPassword \"sesame\"\n";
    });
    const int bound = korrin::test::freeUdpPort();
    ASSERT_GT(bound, 0);
    const std::string options = std::string("--connect-seconds 3 --levelcheck ") + kTinyLevelCheck;
    const std::vector<ClientLine> refused =
        runClients(game.port, options + " --seconds 0 --name Stranger --source 127.0.0.9");
    ASSERT_EQ(refused.size(), 1u);
    // Denied at once, or, once its address has guessed five times, told at its proof (reason 17).
    const std::string why = refused[0].field("disconnect");
    EXPECT_TRUE(why == "never connected" || why == "17") << refused[0].text;
    EXPECT_EQ(refused[0].field("ready"), "no") << refused[0].text;
    korrin_test::ClientsUntilStopped client(
        game.port, options + " --name Friend --password sesame --source-port " + std::to_string(bound),
        game.files.dir() / "friend.pid");
    ASSERT_TRUE(client.started());
    const int id = korrin::test::waitForConnection(*game.server, " connection ready");
    ASSERT_GE(id, 0) << game.server->out();
    game.server->send("game.listPlayers\n");
    EXPECT_TRUE(game.server->waitForOutput("Friend0 is remote ip: 127.0.0.1:" + std::to_string(bound) + "\n"))
        << game.server->out();
    const std::vector<ClientLine> lines = client.stop();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].field("ready"), "yes") << lines[0].text;
    EXPECT_EQ(lines[0].field("accept"), std::to_string(id)) << lines[0].text;
    EXPECT_EQ(game.server->out().find("sesame"), std::string::npos);
}

// Clients spread over processes (six over four: two, two, one and one) all become ready and
// report in order as from one process, each under its own index and name.
TEST(Join, ClientsSpreadOverProcessesReportAsFromOne) {
    ServedGame game;
    const std::vector<ClientLine> lines =
        runClients(game.port, std::string("--clients 6 --processes 4 --seconds 1 --levelcheck ") + kTinyLevelCheck);
    ASSERT_EQ(lines.size(), 6u) << (lines.empty() ? std::string() : lines[0].text);
    for (int i = 0; i < 6; ++i) {
        const ClientLine& c = lines[static_cast<size_t>(i)];
        EXPECT_EQ(c.text.rfind("client " + std::to_string(i) + " |", 0), 0u) << c.text;
        EXPECT_EQ(c.field("ready"), "yes") << c.text;
        EXPECT_EQ(c.field("disconnect"), "none") << c.text;
        // Its own player, under its name ("Client<i>:<player id>:own").
        const std::string players = c.field("players");
        const size_t at = players.find("Client" + std::to_string(i) + ":");
        ASSERT_NE(at, std::string::npos) << c.text;
        const std::string entry = players.substr(at, players.find(' ', at) - at);
        ASSERT_GE(entry.size(), 4u) << c.text;
        EXPECT_EQ(entry.substr(entry.size() - 4), ":own") << c.text;
    }
}

// Short rounds on Tiny without its spawn points, so both teams drain at the end rate: the joined
// client is told the game status as the rounds go (play 1, end 2 when it is set and again in the
// first end step, the next countdown 3 after the map restart, play again), follows the tickets and
// the winner in the score manager's ghost and, at the end of the second and last round, gets the
// restart (5) with the four digits of the reconnect password that the restarted program gets in
// its environment, not on its command line; then it is sent away with reason 25.
TEST(Join, AClientFollowsTheRoundsToTheRestartOfTheServer) {
    ServedGame game([](const fs::path& dir) {
        korrin::test::quickRounds(dir, "game.serverNumberOfRounds 2\n");
        std::ofstream(dir / "korrin/levels/Tiny/conquest.con", std::ios::app)
            << "Game.setNumberOfTickets 1 20\nGame.setNumberOfTickets 2 10\nGame.setTicketLostPerMin 1 60\n"
               "Game.setTicketLostPerMin 2 60\nGame.timeBeforeRestartMap 1\n";
        korrin::test::removeSpawnPoints(dir / "korrin/levels/Tiny/StaticObjects.con");
    });
    const ClientLine c =
        runClients(game.port, std::string("--seconds 60 --levelcheck ") + kTinyLevelCheck + " --name Watcher")[0];
    EXPECT_EQ(c.field("ready"), "yes") << c.text;
    const std::vector<std::string> digits =
        korrin_test::firstMatch(c.field("status"), "(^| )1 2 2 3 1 2 5:([0-9]{4}) 2$");
    ASSERT_FALSE(digits.empty()) << c.text;
    EXPECT_EQ(c.field("disconnect"), "25") << c.text;
    // The score manager's ghost: both sides' tickets fall until team 2 has none and team 1, which
    // kept tickets, wins; the map restart brings full tickets and no winner; they fall again.
    const std::string score = c.field("score");
    const std::vector<std::string> round =
        korrin_test::firstMatch(score, "(^| )10/0:w1 20/10((?: [0-9]+/[0-9]+)*) 10/0:w1$");
    ASSERT_FALSE(round.empty()) << c.text;
    std::istringstream falling(round[2]);
    int before[2] = {20, 10};
    for (std::string pair; falling >> pair;) {
        int now[2] = {0, 0};
        ASSERT_EQ(std::sscanf(pair.c_str(), "%d/%d", &now[0], &now[1]), 2) << pair;
        EXPECT_TRUE(now[0] <= before[0] && now[1] < before[1]) << score;
        before[0] = now[0];
        before[1] = now[1];
    }
    // The map restart: the countdown's status, the rules of the new round, then the map reset. The
    // restart clears the world of vehicles: the round's jeep is destroyed (event 6) on the way, and
    // its spawner, reset with the map, makes the new round's jeep (event 7) before the next status.
    std::string events = " " + c.field("events") + " ";
    EXPECT_TRUE(contains(events, " 6 ")) << c.text;
    for (size_t at; (at = events.find(" 6 ")) != std::string::npos;) events.erase(at, 2);
    const size_t restart = events.find(" 36 36 36 22 24 ");
    ASSERT_NE(restart, std::string::npos) << c.text;
    const size_t again = events.find(" 7 ", restart), next = events.find(" 36 ", restart + 14);
    EXPECT_TRUE(again != std::string::npos && again < next) << c.text;
    BackgroundServer& server = *game.server;
    EXPECT_GE(korrin::test::waitForConnection(server, " Ghosting is disabled"), 0) << server.out();
    ASSERT_TRUE(server.waitForOutput("StartHost:", 2)) << server.out();
    const std::string proc = "/proc/" + std::to_string(server.pid());
    EXPECT_FALSE(contains(readFile(proc + "/cmdline"), digits[2]));
    EXPECT_TRUE(contains(readFile(proc + "/environ"),
                         std::string(vosk::qv::kReconnectPasswordVariable) + "=" + digits[2] + std::string(1, '\0')));
}

// A side of the spawn case: its client's player, team, skin and spawn points, and what it is told.
struct JoinSide {
    const char* name;
    int team;
    const char* skin;
    std::vector<std::pair<float, float>> points;  // x and z of the group's spawn points in Tiny
    int damage;                                   // done to the soldier once the client knows it
    const char* life;                             // its hit points and life after that
    FILE* client;
};

// At one of its points: the x and z of "x/y/z" (the soldier may have settled on the ground).
bool atASpawnPoint(const std::string& position, const JoinSide& side) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int used = 0;
    if (std::sscanf(position.c_str(), "%f/%f/%f%n", &x, &y, &z, &used) != 3 || size_t(used) != position.size())
        return false;
    for (const auto& [px, pz] : side.points)
        if (std::abs(x - px) < 0.5f && std::abs(z - pz) < 0.5f) return true;
    return false;
}

// The network ids of the kits the server's lines say were taken up.
std::vector<std::string> kitsTakenUp(const std::string& out) {
    std::vector<std::string> ids;
    for (size_t at = 0; (at = out.find("Kit Picked Up: on object ", at)) != std::string::npos;) {
        at += std::strlen("Kit Picked Up: on object ");
        ids.push_back(out.substr(at, out.find_first_not_of("0123456789", at) - at));
    }
    return ids;
}

// The template ids of the two assault kits, as the server numbered its templates (those found).
std::set<std::string> assaultKitTemplateIds(const std::string& out) {
    std::set<std::string> ids;
    for (const char* kit : {"NorthAssaultKit", "SouthAssaultKit"}) {
        const size_t at = out.find(std::string(" named ") + kit + "\n");
        const size_t from = at == std::string::npos ? at : out.rfind("Template id: ", at);
        if (from != std::string::npos) ids.insert(out.substr(from + 13, at - from - 13));
    }
    return ids;
}

// The side's client, reading its soldier with the sample's content, its process id in a file of the
// game folder; null when it cannot be started.
FILE* startSpawningClient(ServedGame& game, const JoinSide& side) {
    const fs::path pidFile = game.files.dir() / (std::string(side.name) + ".pid");
    const std::string team = std::to_string(side.team);
    return popen(("echo $$ >'" + pidFile.string() + "'; exec " +
                  korrin_test::clientCommand(game.port, "--seconds 150 --team " + team + " --spawn-group " + team +
                                                            " --kit 1 --levelcheck " + kTinyLevelCheck + " --name " +
                                                            side.name + " --content '" + game.files.dir().string() +
                                                            "' --soldier " + side.skin))
                     .c_str(),
                 "r");
}

// During play a client of each team asks to spawn in its side's group: the server takes the
// requests and its playing step spawns each player as his team's skin, a soldier of the sample
// named after the player, standing at a point of the group; the player enters it, and it becomes
// the client's control object. Each asks for its side's assault kit (position 1 of the levels'
// kit lists): the kit is made on every client with its helmet and taken up by the soldier. The
// clients stay until the server has spawned them (on a loaded machine the playing step may come
// late, and a client that left takes its player with it); told to stop, they report.
TEST(Join, ASpawnRequestDuringPlayMakesTheServerSpawnThePlayer) {
    ServedGame game([](const fs::path& dir) { korrin::test::quickRounds(dir); });
    JoinSide sides[] = {{"Spawner", 1, "NorthUniform", {{244.0f, 236.0f}, {248.0f, 232.0f}}, 30, "hp70 alive", nullptr},
                        {"Raider", 2, "SouthUniform", {{224.0f, 264.0f}}, 100, "hp0 dead", nullptr}};
    // The round is not restarted when the second human joins (the game waits for two by default and
    // restarts the map when they are there): with no minimum the soldiers stay where they spawned.
    BackgroundServer& server = *game.server;
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    for (JoinSide& side : sides) {
        side.client = startSpawningClient(game, side);
        ASSERT_NE(side.client, nullptr);
    }
    for (JoinSide& side : sides) {
        SCOPED_TRACE(side.name);
        const std::string team = std::to_string(side.team);
        EXPECT_TRUE(server.waitForOutput(std::string("\nSTREAM_DEBUG: player ") + side.name + "0 will spawn on team " +
                                         team + " sg " + team))
            << server.out();
        EXPECT_TRUE(
            server.waitForOutput(std::string("\nSTREAM_DEBUG: trying to spawn object of template ") + side.skin))
            << server.out();
        EXPECT_TRUE(server.waitForOutput(std::string("\nSTREAM_DEBUG: entervehicle ") + side.skin)) << server.out();
        EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Kit Picked Up: on object ", side.team)) << server.out();
        // The soldier answers to the player's name followed by the skin.
        const std::string marker = std::string("[") + side.name + "-at]";
        const size_t from = server.out().size();
        server.send(std::string("Object.active ") + side.name + "0" + side.skin + "\nObject.absolutePosition\necho " +
                    marker + "\n");
        ASSERT_TRUE(server.waitForOutput(marker)) << server.out();
        // The answer is the line of three numbers among the lines the server wrote meanwhile.
        const std::string out = server.out();
        std::istringstream lines(out.substr(from, out.rfind(marker) - from));
        bool placed = false;
        for (std::string line; std::getline(lines, line);) placed = placed || atASpawnPoint(line, side);
        EXPECT_TRUE(placed) << out.substr(from);
        // It stands in its template's default states, whose phases the frames move on.
        server.send(std::string("Object.active ") + side.name + "0" + side.skin +
                    "\nObject.showAnimationStateInfo\necho " + marker + "states\n");
        ASSERT_TRUE(server.waitForOutput(marker + "states")) << server.out();
        EXPECT_TRUE(korrin_test::containsMatch(server.out().substr(from),
                                               "\nSTREAM_INFO: Lower State: Lb_Stand speed:1/1/1 frame:[0-9.e-]+"
                                               "\nSTREAM_INFO: Upper State: Ub_StandAim speed:1/1/1 frame:[0-9.e-]+"))
            << server.out().substr(from);
    }
    // The network ids of the kits taken up and the template ids of the two assault kits; the kit
    // template's own type answers while it is active, and it holds the helmet.
    const std::vector<std::string> kitIds = kitsTakenUp(server.out());
    EXPECT_EQ(kitIds.size(), 2u) << server.out();
    const std::set<std::string> kitTemplateIds = assaultKitTemplateIds(server.out());
    ASSERT_EQ(kitTemplateIds.size(), 2u) << server.out();
    server.send("ObjectTemplate.active NorthMedicKit\nObjectTemplate.type\nObjectTemplate.printScript\necho [kit]\n");
    ASSERT_TRUE(server.waitForOutput("[kit]")) << server.out();
    EXPECT_TRUE(contains(server.out(), "\nKTMedic")) << server.out();
    EXPECT_TRUE(contains(server.out(), "ObjectTemplate.addTemplate Helmet")) << server.out();
    // A second on, so that the clients have been sent their soldiers' states, the soldiers are hit;
    // the states of two seconds more reach the clients.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (const JoinSide& side : sides) {
        server.send(std::string("Object.active ") + side.name + "0" + side.skin + "\nObject.handleDamage " +
                    std::to_string(side.damage) + "\necho [" + side.name + "-hit]\n");
        ASSERT_TRUE(server.waitForOutput(std::string("[") + side.name + "-hit]")) << server.out();
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    for (JoinSide& side : sides) {
        SCOPED_TRACE(side.name);
        pid_t pid = 0;
        std::ifstream(game.files.dir() / (std::string(side.name) + ".pid")) >> pid;
        if (pid > 0) kill(pid, SIGTERM);
        const ClientLine c = korrin_test::clientLines(korrin_test::readAndClose(side.client))[0];
        // One of the objects whose control state the client was sent stands where its soldier was
        // placed.
        std::istringstream controls(c.field("control")), placed(c.field("placed"));
        std::map<std::string, std::string> where;
        for (std::string item; placed >> item;)
            if (size_t at = item.find('@'); at != std::string::npos) where[item.substr(0, at)] = item.substr(at + 1);
        bool soldier = false;
        for (std::string id; controls >> id;) soldier = soldier || (where.count(id) && atASpawnPoint(where[id], side));
        EXPECT_TRUE(soldier) << c.text;
        // The state read by a soldier of the skin: the soldier at its point with the skin's 100 hit
        // points less the damage done, alive or dead, from records that all read (the camera's before
        // the spawn and after the death do not read as a soldier's).
        unsigned id = 0;
        float x = 0, y = 0, z = 0;
        int hitPoints = -1, item = 0, lower = -1, upper = -1, full = 0, deltas = 0, records = 0, failed = -1,
            others = 0;
        char life[8] = {};
        ASSERT_EQ(
            std::sscanf(c.field("soldier").c_str(),
                        "%u %f/%f/%f hp%d %7s item%d body%d/%d full%d delta%d records%d failed%d others%d", &id, &x, &y,
                        &z, &hitPoints, life, &item, &lower, &upper, &full, &deltas, &records, &failed, &others),
            14)
            << c.text;
        EXPECT_TRUE(contains(" " + c.field("control") + " ", " " + std::to_string(id) + " ")) << c.text;
        char at[64];
        std::snprintf(at, sizeof at, "%g/%g/%g", x, y, z);
        EXPECT_TRUE(atASpawnPoint(at, side)) << c.text;
        EXPECT_EQ("hp" + std::to_string(hitPoints) + " " + life, side.life) << c.text;
        if (side.damage < 100) {
            // The hit reaction of the arms is over: back in the pose of the legs.
            EXPECT_EQ(lower, sampleStateNumber("Lb_Stand")) << c.text;
            EXPECT_EQ(upper, sampleStateNumber("Ub_StandAim")) << c.text;
        } else {
            // A standing soldier hit from the front dies slowly or falls on his back.
            const bool slow = lower == sampleStateNumber("Lb_DieSlow") && upper == sampleStateNumber("Ub_DieSlow");
            const bool chest =
                lower == sampleStateNumber("Lb_DieChestStand") && upper == sampleStateNumber("Ub_DieChestStand");
            EXPECT_TRUE(slow || chest) << c.text;
        }
        EXPECT_GT(full, 0) << c.text;
        EXPECT_EQ(failed, 0) << c.text;
        // A soldier that lives on stays controlled: deltas against the baselines follow its full
        // records. A dead one is controlled no more, and its update records tell of its death.
        if (side.damage < 100)
            EXPECT_GT(deltas, 0) << c.text;
        else
            EXPECT_GT(records, 0) << c.text;
        // The living soldier holds the kit's rifle (its item index 3); the killed one holds nothing.
        EXPECT_EQ(item, side.damage < 100 ? 3 : -1) << c.text;
        // Both kits the server took up were created on the client, one from each assault kit
        // template, whose bundle holds the helmet.
        std::istringstream created(c.field("created"));
        std::map<std::string, std::string> templateOf;
        for (std::string item; created >> item;)
            if (size_t at = item.find(':'); at != std::string::npos)
                templateOf[item.substr(0, at)] = item.substr(at + 1);
        std::set<std::string> kitTemplates;
        for (const std::string& kit : kitIds) {
            EXPECT_TRUE(templateOf.count(kit)) << kit << c.text;
            kitTemplates.insert(templateOf[kit]);
        }
        EXPECT_EQ(kitTemplates, kitTemplateIds) << c.text;
    }
    const std::string out = server.out();
    EXPECT_FALSE(contains(out, "Unable to create the requested kit!")) << out;
    EXPECT_FALSE(contains(out, "No objects in Kit!")) << out;
    EXPECT_FALSE(contains(out, "FAILED entervehicle FAILED")) << out;
    EXPECT_FALSE(contains(out, "no skeleton set")) << out;
    EXPECT_FALSE(contains(out, "Failed to find networkable vehicle")) << out;
    // The sample's animation states hold every state a soldier looks for.
    EXPECT_FALSE(contains(out, "die state not found")) << out;
    EXPECT_FALSE(contains(out, "default init state not found:")) << out;
    EXPECT_FALSE(contains(out, "findState fails")) << out;
}

// With the animation machine's debug mode on, a spawned soldier's bodies name the default states
// they enter (the spawn test above checks that the client decodes those states' numbers).
TEST(Join, ASpawnedSoldiersBodiesNameTheirDefaultStatesInTheMachinesDebugLines) {
    ServedGame game([](const fs::path& dir) { korrin::test::quickRounds(dir); });
    BackgroundServer& server = *game.server;
    server.send("game.setMinNrOfPlayers 0\nAnimationStateMachine.debugMode 1\necho [debug]\n");
    ASSERT_TRUE(server.waitForOutput("[debug]")) << server.out();
    korrin_test::ClientsUntilStopped client(game.port,
                                            std::string("--team 1 --spawn-group 1 --kit 1 --levelcheck ") +
                                                kTinyLevelCheck + " --name Spawner --content '" +
                                                game.files.dir().string() + "' --soldier NorthUniform",
                                            game.files.dir() / "spawner.pid");
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    for (const char* state : {"Lb_Stand", "Ub_StandAim"}) {
        bool named = false;
        for (int i = 0; i < 100 && !named; ++i) {
            named = korrin_test::containsMatch(
                server.out(), std::string("\nSTREAM_WARNING: set new state: 0x[0-9a-f]+ ") + state + " speed:");
            if (!named) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_TRUE(named) << state << server.out();
    }
    // Every state the soldier's bodies look for exists in the sample.
    EXPECT_FALSE(contains(server.out(), "findState fails")) << server.out();
    server.send("AnimationStateMachine.debugMode 0\n");
    client.stop();
}

// A spawned player's soldier takes its kit (the assault kit, position 1 of the kit lists) as a
// whole, with no slot or kit message; killed from standard input, it drops the kit, which lies
// until the server removes it after the kit template's time to live and not before. The copy's
// assault kit lives 8 s after its owner's death (the sample's kits keep the default 30 s).
TEST(Join, AKilledPlayersKitLiesUntilItsTimeToLiveIsOver) {
    static constexpr int kTimeToLive = 8;
    ServedGame game([](const fs::path& dir) {
        korrin::test::quickRounds(dir);
        std::ofstream(dir / "objects/Kits/Kits.con", std::ios::app)
            << "\nObjectTemplate.active NorthAssaultKit\nObjectTemplate.timeToLiveAftherDeath " << kTimeToLive << "\n";
    });
    BackgroundServer& server = *game.server;
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    korrin_test::ClientsUntilStopped client(
        game.port, "--team 1 --spawn-group 1 --kit 1 --levelcheck " + std::string(kTinyLevelCheck) + " --name Dropper",
        game.files.dir() / "dropper.pid");
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Kit Picked Up: on object ")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    server.send("Game.killPlayer 0\necho [killed]\n");
    ASSERT_TRUE(server.waitForOutput("[killed]")) << server.out();
    const auto killed = std::chrono::steady_clock::now();
    const std::string removal = "destroying object of template NorthAssaultKit";
    EXPECT_TRUE(server.waitForOutput(removal, 1, kTimeToLive + 15)) << server.out();
    // Seen at most a few steps after the kill: the kit lay its whole time to live.
    const auto lay =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed).count();
    EXPECT_GE(lay, (kTimeToLive - 1) * 1000) << server.out();
    const std::string out = server.out();
    for (const char* message : {"wrong index", "child not found", "getWeaponFromId not found", "Unknown part in kit",
                                "Unable to add kitPart", "kitpart not found", "bone not found"})
        EXPECT_FALSE(contains(out, message)) << message << out;
    const std::vector<ClientLine> lines = client.stop();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].field("disconnect"), "none") << lines[0].text;
}

// An administrator lists the players on standard input while a client is connected: the client's
// player is remote and its line carries the address the transport knows for it. The client stays
// until the listing has been seen, and is still connected then.
TEST(Join, TheAdministratorListsAConnectedClientWithItsAddress) {
    ServedGame game;
    korrin_test::ClientsUntilStopped client(game.port, std::string("--levelcheck ") + kTinyLevelCheck + " --name Scout",
                                            game.files.dir() / "scout.pid");
    ASSERT_TRUE(client.started());
    const int id = korrin::test::waitForConnection(*game.server, " connection ready");
    ASSERT_GE(id, 0) << game.server->out();
    game.server->send("game.listPlayers\n");
    const std::string listed = "Id:" + std::to_string(id) + " - Scout0 is remote ip: 127";
    EXPECT_TRUE(game.server->waitForOutput(listed)) << game.server->out();
    const std::vector<ClientLine> lines = client.stop();
    ASSERT_EQ(lines.size(), 1u) << lines[0].text;
    EXPECT_EQ(lines[0].field("disconnect"), "none") << lines[0].text;
    const std::string out = game.server->out();
    EXPECT_TRUE(korrin_test::containsMatch(
        out, "\nId:" + std::to_string(id) + " - Scout0 is remote ip: 127\\.0\\.0\\.1:[0-9]+\n"))
        << out;
}
