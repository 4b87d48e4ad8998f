// The sample's co-operative game on Tiny, eight bots a side, with a test client of each side
// standing at its base in the open, on the play harness with the real server-browser plug-ins. The
// bots take the jeep, shoot the clients dead, and what the game records of the clients' kills,
// deaths and scores reaches the clients themselves (the kill messages and the teams' tickets, each
// client its own player's record) and the answers of both browsers' query ports: the GameSpy
// players query and the All-Seeing Eye status query, asked by UDP sockets of the test's own.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/WorldObject/IObject.h"
#include "LoopbackDatagrams.h"
#include "Engine/WorldObject/IPlayer.h"
#include "QVScoreSystem/IScoreManager.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "support/SampleCopy.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin_test::ClientLine;
using korrin_test::PlayServer;
namespace world = vosk::zarn::world;

namespace {

// The copy plays co-operatively with quick rounds and sixteen bots, eight a side.
void coopWithSixteenBots(const fs::path& dir) {
    korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
    korrin::test::quickRounds(dir);
    korrin_test::replaceInFile(dir / "korrin/Game/AIDefault.con", "aiSettings.setMaxNBots 8",
                               "aiSettings.setMaxNBots 16");
}

// What the game records of a human player in this round: "<kills>/<deaths>/<score>".
using Tallies = std::map<std::string, std::string>;
Tallies humansTallies() {
    Tallies tallies;
    vosk::qv::rules::forEachPlayer([&](world::IPlayer& player, vosk::qv::QVPlayer& record) {
        if (player.getIsAIPlayer()) return;
        tallies[player.getName()] = std::to_string(record.getKills()) + "/" + std::to_string(record.getDeaths()) + "/" +
                                    std::to_string(record.getScore());
    });
    return tallies;
}

// A UDP socket on the loopback address that asks a query port of the harness's server. The server
// answers within its frames, so the answer is read after each frame.
class BrowserSocket {
public:
    BrowserSocket() : mFd(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {}
    ~BrowserSocket() { close(mFd); }
    BrowserSocket(const BrowserSocket&) = delete;
    BrowserSocket& operator=(const BrowserSocket&) = delete;

    // The query sent; frames until `whole` holds for the datagrams come back (at most 5 simulated
    // seconds). The human players' tallies before and after the frame that completed the answer.
    std::vector<std::string> ask(PlayServer& server, int port, const std::string& query,
                                 const std::function<bool(const std::vector<std::string>&)>& whole, Tallies& before,
                                 Tallies& after) {
        korrin_test::sendToLoopback(mFd, port, query);
        std::vector<std::string> got;
        const double until = server.seconds() + 5.0;
        while (server.seconds() < until) {
            before = humansTallies();
            if (!server.step()) break;
            korrin_test::takeWaiting(mFd, got);
            if (whole(got)) break;
        }
        after = humansTallies();
        return got;
    }

private:
    int mFd;
};

// The GameSpy players answer's pairs, "\key\value", of all its datagrams.
std::map<std::string, std::string> gamespyPairs(const std::vector<std::string>& datagrams) {
    std::map<std::string, std::string> pairs;
    for (const std::string& datagram : datagrams) {
        std::vector<std::string> items;
        std::istringstream in(datagram.substr(datagram.empty() || datagram[0] != '\\' ? 0 : 1));
        for (std::string item; std::getline(in, item, '\\');) items.push_back(item);
        for (size_t i = 0; i + 1 < items.size(); i += 2) pairs[items[i]] = items[i + 1];
    }
    return pairs;
}

// Each player's tally in the GameSpy answer, by name.
Tallies gamespyTallies(const std::map<std::string, std::string>& pairs) {
    Tallies tallies;
    for (int index = 0;; ++index) {
        const std::string n = "_" + std::to_string(index);
        const auto name = pairs.find("playername" + n);
        if (name == pairs.end()) break;
        auto value = [&](const char* key) {
            const auto at = pairs.find(key + n);
            return at != pairs.end() ? at->second : std::string("?");
        };
        tallies[name->second] = value("kills") + "/" + value("deaths") + "/" + value("score");
    }
    return tallies;
}

// The players' scores in an All-Seeing Eye status reply in one piece ("EYE1", nine counted
// texts, rule pairs up to an empty text, then per player a flags byte and a counted text per flag:
// 1 name, 2 team, 4 skin, 8 score, 16 ping, 32 time), by name; false for a reply not so made.
bool aseScores(const std::string& reply, std::map<std::string, std::string>& scores) {
    if (reply.rfind("EYE1", 0) != 0) return false;
    size_t at = 4;
    auto text = [&](std::string& out) {
        if (at >= reply.size()) return false;
        const size_t n = static_cast<uint8_t>(reply[at]);
        if (n < 1 || at + n > reply.size()) return false;
        out = reply.substr(at + 1, n - 1);
        at += n;
        return true;
    };
    std::string field;
    for (int i = 0; i < 9; ++i)
        if (!text(field)) return false;
    for (;;) {
        if (!text(field)) return false;
        if (field.empty()) break;
        if (!text(field)) return false;
    }
    while (at < reply.size()) {
        const unsigned flags = static_cast<uint8_t>(reply[at++]);
        std::string name, score;
        for (unsigned bit = 0; bit < 6; ++bit) {
            if ((flags & (1u << bit)) == 0) continue;
            if (!text(field)) return false;
            if (bit == 0) name = field;
            if (bit == 3) score = field;
        }
        scores[name] = score;
    }
    return true;
}

// The tallies with only the score kept, "<score>", by name.
std::map<std::string, std::string> scoresOf(const Tallies& tallies) {
    std::map<std::string, std::string> scores;
    for (const auto& [name, tally] : tallies) scores[name] = tally.substr(tally.rfind('/') + 1);
    return scores;
}

std::string shown(const Tallies& tallies) {
    std::string text;
    for (const auto& [name, tally] : tallies) text += name + " " + tally + "; ";
    return text;
}

}  // namespace

TEST(CooperativeBrowsersProgram, KillsAndScoresOfTwoClientsShotByBotsReachTheClientsAndBothBrowsers) {
    korrin_test::PlayOptions options;
    options.prepare = coopWithSixteenBots;
    options.maxPlayers = 18;
    PlayServer server(options);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    const std::string settings = readFile(korrin_test::settingsFile(server.dir()));
    const size_t key = settings.rfind("game.setGamespyPort ");
    ASSERT_NE(key, std::string::npos) << settings;
    const int gamespyPort = std::atoi(settings.c_str() + key + 20);
    const int asePort = server.port() + 123;
    ASSERT_GT(gamespyPort, 0);

    std::vector<korrin_test::PlayClients*> clients;
    for (const char* team : {"1", "2"}) {
        clients.push_back(&server.join(std::string("--team ") + team + " --spawn-group " + team +
                                       " --kit 1 --seconds 400 --levelcheck " + korrin_test::kTinyLevelCheck +
                                       " --name Stand" + team));
        ASSERT_TRUE(clients.back()->started()) << clients.back()->error();
    }
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con")) << server.out();
    ASSERT_TRUE(server.waitForOutput("Adding backend service: ", 3)) << server.out();
    server.send("game.setMinNrOfPlayers 0\n");
    ASSERT_TRUE(server.waitForOutput(" alive '", 16, 120)) << server.out();

    // Play until each client has been killed and a bot sits in a vehicle, at most five minutes.
    std::set<std::string> vehicles;  // the templates bots sat in other than their soldiers
    auto played = [&] {
        bool bothDied = true;
        int humans = 0;
        vosk::qv::rules::forEachPlayer([&](world::IPlayer& player, vosk::qv::QVPlayer& record) {
            if (!player.getIsAIPlayer()) {
                ++humans;
                bothDied = bothDied && record.getTotDeaths() >= 1;
                return;
            }
            const world::IObject* vehicle = player.getVehicle();
            if (record.getIsAlive() && vehicle != nullptr && !vosk::qv::rules::isSoldier(vehicle) &&
                vehicle->getTemplate() != nullptr)
                vehicles.insert(vehicle->getTemplate()->getName());
        });
        return humans == 2 && bothDied && !vehicles.empty();
    };
    ASSERT_TRUE(server.runUntil(played, 300.0)) << "vehicles " << vehicles.size() << "\n" << shown(humansTallies());
    EXPECT_TRUE(vehicles.count("Jeep") + vehicles.count("JeepGunner") > 0) << *vehicles.begin();

    // The GameSpy players query lists both clients with what the game records of them.
    BrowserSocket browser;
    Tallies before, after;
    const std::vector<std::string> players = browser.ask(
        server, gamespyPort, "\\players\\",
        [](const std::vector<std::string>& got) { return !got.empty() && contains(got.back(), "\\final\\"); }, before,
        after);
    const Tallies listed = gamespyTallies(gamespyPairs(players));
    ASSERT_EQ(listed.size(), 2u) << (players.empty() ? std::string("no answer") : players.front());
    std::printf("bots' vehicles %s...; GameSpy players (kills/deaths/score): %s\n", vehicles.begin()->c_str(),
                shown(listed).c_str());
    EXPECT_TRUE(listed == before || listed == after) << shown(listed) << "\n" << shown(before) << "\n" << shown(after);
    // The All-Seeing Eye status query shows both clients' scores.
    const std::vector<std::string> status = browser.ask(
        server, asePort, "s", [](const std::vector<std::string>& got) { return !got.empty(); }, before, after);
    ASSERT_EQ(status.size(), 1u);
    std::map<std::string, std::string> scores;
    ASSERT_TRUE(aseScores(status.front(), scores)) << status.front();
    EXPECT_EQ(scores.size(), 2u) << status.front();
    EXPECT_TRUE(scores == scoresOf(before) || scores == scoresOf(after)) << shown(before) << "\n" << shown(after);

    // What the clients were told: the server's tickets and each client's own tally as they stood
    // within the last second, and a kill of each client in both clients' kill messages.
    std::set<std::string> tickets, tallies[2];
    std::map<std::string, int> ids;
    const double settle = server.seconds() + 1.0;
    while (server.seconds() < settle) {
        ASSERT_TRUE(server.step());
        tickets.insert(std::to_string(world::scoreManager->getTeamScore(1)->tickets) + "/" +
                       std::to_string(world::scoreManager->getTeamScore(2)->tickets));
        vosk::qv::rules::forEachPlayer([&](world::IPlayer& player, vosk::qv::QVPlayer& record) {
            if (player.getIsAIPlayer() || (record.getTeam() != 1 && record.getTeam() != 2)) return;
            ids[player.getName()] = record.getId();
            tallies[record.getTeam() - 1].insert("k" + std::to_string(record.getKills()) + "/dead" +
                                                 std::to_string(record.getDeaths()) + "/s" +
                                                 std::to_string(record.getScore()));
        });
    }
    ASSERT_EQ(ids.size(), 2u);
    for (int side = 0; side < 2; ++side) {
        const std::vector<ClientLine> lines = korrin_test::clientLines(clients[size_t(side)]->stop());
        ASSERT_EQ(lines.size(), 1u);
        const ClientLine& line = lines[0];
        std::istringstream states(line.field("score")), own(line.field("tally"));
        std::string state, tally;
        while (states >> state) {
        }
        while (own >> tally) {
        }
        EXPECT_EQ(tickets.count(state.substr(0, state.find(':'))), 1u) << state << "\n" << line.text;
        EXPECT_EQ(tallies[side].count(tally), 1u) << tally << "\n" << line.text;
        const std::string kills = " " + line.field("kills") + " ";
        std::printf("client of side %d at %.1f s: tickets %s, own tally %s, kills seen%s\n", side + 1, server.seconds(),
                    state.c_str(), tally.c_str(), kills.c_str());
        for (const auto& [name, id] : ids)
            EXPECT_TRUE(contains(kills, ">" + std::to_string(id) + " ")) << name << "\n" << line.text;
    }

    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
    EXPECT_FALSE(contains(server.out() + server.err(), "Failed to load")) << server.out();
}
