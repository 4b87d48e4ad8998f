#pragma once
// The sample game served by the real program, and the report of korrin_testclient
// (tests/tools/testclient) on it: one line per client, its fields separated by " | ", each opened
// by its name.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/CommandOutput.h"
#include "ServerProcess.h"
#include "support/TestPaths.h"
#include "support/TextCount.h"
#include "support/TextPattern.h"

namespace korrin_test {

// The level check of the sample's Tiny.
inline constexpr const char* kTinyLevelCheck = "305419896";

// Replaces the first `times` occurrences of `from` in the file by `to`, one after the other; a
// missing one fails the test.
inline void replaceInFile(const std::filesystem::path& file, const std::string& from, const std::string& to,
                          int times = 1) {
    std::string text = korrin::test::readFile(file);
    for (int i = 0; i < times; ++i) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    std::ofstream(file, std::ios::trunc) << text;
}

// The copy's Tiny without its path maps, so that its bots play the one-area world: for a copy whose
// objects or spawn points were moved (the shipped maps fit the level as it ships) or whose vehicle
// is driven in a way the maps were not made for.
inline void withoutTinysPathMaps(const std::filesystem::path& game) {
    const std::filesystem::path coop = game / "korrin" / "levels" / "Tiny" / "coop.con";
    std::istringstream in(korrin::test::readFile(coop));
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        bool dropped = false;
        for (const char* row : {"AI.addSearchMap ", "AI.addSearchType ", "AI.setMapSpawnPoints ", "AI.loadMaps"})
            dropped = dropped || line.rfind(row, 0) == 0;
        if (!dropped) kept += line + "\n";
    }
    std::ofstream(coop, std::ios::trunc) << kept;
}

// The id the server numbered the template with ("Template id: <id> named <name>" at level load).
inline std::string templateIdOf(const std::string& out, const std::string& name) {
    const std::string named = " named " + name + "\n";
    const size_t at = out.find(named);
    const size_t from = at == std::string::npos ? at : out.rfind("Template id: ", at);
    return from == std::string::npos ? std::string("<none>") : out.substr(from + 13, at - from - 13);
}

// The sample game served on the loopback address, started in the background; `prepare` changes
// the copy first. It is there once the server has loaded its level (or has ended): its port is
// open before, but a client that asked to connect while the level loaded may be answered too late
// for it and try again, its first attempt then holding a connection id of its own.
struct ServedGame {
    korrin::test::ServerProcess files;
    int port = files.serveOnLoopback();
    std::unique_ptr<korrin::test::BackgroundServer> server;
    template <typename Prepare>
    explicit ServedGame(Prepare prepare) {
        prepare(files.dir());
        server = std::make_unique<korrin::test::BackgroundServer>(files.dir());
        server->waitForOutput("\nSTREAM_LOG: Level:");
    }
    ServedGame() : ServedGame([](const std::filesystem::path&) {}) {}
};

struct ClientLine {
    std::string text;
    // The field's text; empty for a field without items.
    std::string field(const std::string& name) const {
        const std::string key = " | " + name;
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            const size_t end = at + key.size();
            if (end == text.size() || text.compare(end, 3, " | ") == 0) return "";
            if (text[end] != ' ') continue;  // a longer name
            const size_t to = text.find(" | ", end + 1);
            return text.substr(end + 1, to == std::string::npos ? std::string::npos : to - end - 1);
        }
        return "<no " + name + ">";
    }
    // A field of "id:count" items.
    std::map<int, int> counts(const std::string& name) const {
        std::map<int, int> out;
        std::istringstream in(field(name));
        for (std::string item; in >> item;) {
            int id = 0, n = 0;
            if (std::sscanf(item.c_str(), "%d:%d", &id, &n) == 2) out[id] = n;
        }
        return out;
    }
    // A field of numbers.
    std::vector<double> numbers(const std::string& name) const {
        std::vector<double> out;
        std::istringstream in(field(name));
        for (double n; in >> n;) out.push_back(n);
        return out;
    }
    // Datagrams, the largest of them and their bytes in each whole second since connecting.
    struct Second {
        int datagrams = 0, largest = 0, bytes = 0;
    };
    std::vector<Second> seconds() const {
        std::vector<Second> out;
        std::istringstream in(field("seconds"));
        for (std::string item; in >> item;) {
            Second s;
            if (std::sscanf(item.c_str(), "%d/%d/%d", &s.datagrams, &s.largest, &s.bytes) == 3) out.push_back(s);
        }
        return out;
    }
};

// The client lines of a report, in client order; one line naming the whole output when there is
// none.
inline std::vector<ClientLine> clientLines(const std::string& out) {
    std::vector<ClientLine> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("client ", 0) == 0) lines.push_back({line});
    if (lines.empty()) lines.push_back({"<no report> " + out});
    return lines;
}

// The test client's command line for a server on the port.
inline std::string clientCommand(int port, const std::string& options) {
    return "'" + binaryPath(KORRIN_TESTCLIENT_FILE) + "' --port " + std::to_string(port) + " " + options + " 2>&1";
}

// Runs the test client against the port; its report lines in client order.
inline std::vector<ClientLine> runClients(int port, const std::string& options) {
    return clientLines(commandOutput(clientCommand(port, options)));
}

// Test clients that run in the background and stay until the test ends their stay with SIGTERM
// (they leave at once and report), so that a slow machine cannot end it before the test is done
// with them. `pidFile` is where the client's process id is written.
class ClientsUntilStopped {
public:
    ClientsUntilStopped(int port, const std::string& options, const std::filesystem::path& pidFile)
        : mPidFile(pidFile),
          mPipe(popen(
              ("echo $$ >'" + pidFile.string() + "'; exec " + clientCommand(port, "--seconds 3600 " + options)).c_str(),
              "r")) {}
    ~ClientsUntilStopped() {
        if (mPipe != nullptr) stop();
    }
    ClientsUntilStopped(const ClientsUntilStopped&) = delete;
    ClientsUntilStopped& operator=(const ClientsUntilStopped&) = delete;

    bool started() const { return mPipe != nullptr; }
    // Ends the stay; the report lines in client order.
    std::vector<ClientLine> stop() {
        if (mPipe == nullptr) return clientLines("");
        pid_t pid = 0;
        // The shell writes the file before it becomes the client.
        for (int tries = 0; pid <= 0 && tries < 100; ++tries) {
            std::ifstream(mPidFile) >> pid;
            if (pid <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (pid > 0) ::kill(pid, SIGTERM);
        const std::string out = readAndClose(mPipe);
        mPipe = nullptr;
        return clientLines(out);
    }

private:
    std::filesystem::path mPidFile;
    FILE* mPipe;
};

// Takes the jeep spawner out of the copy's tiny level (a bot near the jeep would rather get into
// it than fight or take cover).
inline void removeJeepSpawner(const std::filesystem::path& dir) {
    const std::filesystem::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    std::string placed = korrin::test::readFile(objects);
    const std::string last = "Object.setTeam 1\n";
    const size_t spawner = placed.find("Object.create JeepSpawner");
    const size_t team = placed.find(last, spawner);
    ASSERT_TRUE(spawner != std::string::npos && team != std::string::npos) << placed;
    placed.erase(spawner, team + last.size() - spawner);
    std::ofstream(objects, std::ios::trunc) << placed;
}

// Takes the object of the template placed at the position out of the copy's tiny level.
inline void removeTinyObject(const std::filesystem::path& dir, const std::string& templateName,
                             const std::string& position) {
    replaceInFile(dir / "korrin/levels/Tiny/StaticObjects.con",
                  "Object.create " + templateName + "\nObject.absolutePosition " + position + "\n", "");
}

// Takes the boat crew's spawn point out of the copy's tiny level (a bot of the second side would
// spawn into the moored boat rather than at its base).
inline void removeBoatCrew(const std::filesystem::path& dir) {
    removeTinyObject(dir, "SpawnPointLake", "476/3.9421875/448");
}

// The copy played co-operatively with quick rounds, the team ratio line given in place of the
// sample's (its side's share 1) and that many bots; the jeep spawner and the boat crew's spawn
// point go.
inline void playWithBots(const std::filesystem::path& dir, const std::string& ratio, int bots) {
    const std::filesystem::path settings = dir / "mods/KORRIN/Settings/ServerSettings.con";
    replaceInFile(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    replaceInFile(settings, ratio.substr(0, ratio.rfind(' ')) + " 1", ratio);
    korrin::test::quickRounds(dir);
    replaceInFile(dir / "korrin/Game/AIDefault.con", "aiSettings.setMaxNBots 8",
                  "aiSettings.setMaxNBots " + std::to_string(bots));
    removeJeepSpawner(dir);
    removeBoatCrew(dir);
}

// The hill point's network id, which the level load gives it (the client's level gives it the same);
// "none" before the load.
inline std::string pointNetworkId(const std::string& out) {
    const std::vector<std::string> found =
        firstMatch(out, "\nSTREAM_DEBUG: Adding descriptor for object of templateHillPoint id ([0-9]+) ");
    return found.empty() ? std::string("none") : found[1];
}

// A place of a soldier's track on the ground, with the seconds the client had been connected.
struct TrackPlace {
    float x = 0.0f, z = 0.0f;
    float seconds = 0.0f;
};
// The track ("<seconds>:x/y/z" items after the soldier's network id) of each soldier in the
// client's "soldiertrack" field.
inline std::vector<std::vector<TrackPlace>> soldierTracks(const std::string& field) {
    std::vector<std::vector<TrackPlace>> tracks;
    std::istringstream items(field);
    for (std::string item; items >> item;) {
        float seconds = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f;
        if (std::sscanf(item.c_str(), "%f:%f/%f/%f", &seconds, &x, &y, &z) == 4) {
            if (!tracks.empty()) tracks.back().push_back({x, z, seconds});
        } else {
            tracks.emplace_back();  // a soldier's network id opens its track
        }
    }
    return tracks;
}

// One side's commander alone gets none: the other takes the hill unopposed by its commander.
inline void withoutCommanderStrategy(const std::filesystem::path& dir, int side) {
    replaceInFile(dir / "korrin/levels/Tiny/coop.con", "AI.addSAIStrategy " + std::to_string(side) + " TakeTheHill\n",
                  "");
}
// The co-operative copy's commanders get no strategy: they keep their bots' records and spawn them,
// but neither draw a strategy (which takes a number of the game's shared generator) nor send bots
// anywhere, for a case about what one bot does where it stands.
inline void withoutCommandersStrategies(const std::filesystem::path& dir) {
    withoutCommanderStrategy(dir, 1);
    withoutCommanderStrategy(dir, 2);
}

// The copy's jeep spawner on the base's level ground at 260/256 (its jeep turned to +x, as the
// level's), for a case laid out around a jeep standing on flat ground: the level's own spawner
// stands on the rise toward the hill, at 280/256.
inline void jeepOnTheBasesGround(const std::filesystem::path& dir) {
    replaceInFile(dir / "korrin/levels/Tiny/StaticObjects.con",
                  "Object.create JeepSpawner\nObject.absolutePosition 280/8.245/256\n",
                  "Object.create JeepSpawner\nObject.absolutePosition 260/7.9/256\n");
}

// The copy's Tiny without the airfield's spawn point, which seats a bot of the first side in the
// plane: for a case about where the first side's bots spawn and what they do there.
inline void withoutTheAirfieldSpawn(const std::filesystem::path& dir) {
    removeTinyObject(dir, "SpawnPointAirfield", "144/6.09375/146");
}

// The copy's Tiny whose hill spawn group, at the hill's point (a bot spawning there is seated in a
// jeep standing within 15 m), keeps no side when the hill is taken: every bot respawns at its base,
// as the case's fights need.
inline void withoutTheHillsSpawnSide(const std::filesystem::path& dir) {
    replaceInFile(dir / "korrin/levels/Tiny/coop.con",
                  "SpawnPointManager.groupTeam -1\nSpawnPointManager.groupEnableToChangeTeam 1\n",
                  "SpawnPointManager.groupTeam -1\nSpawnPointManager.groupEnableToChangeTeam 0\n");
}

// What the server answers to the command, between two markers of its own numbered by `asked`;
// empty when the closing marker does not come.
inline std::string askServer(ServerConsole& server, const std::string& command, int& asked) {
    const std::string open = "<q" + std::to_string(asked) + ">", close = "</q" + std::to_string(asked++) + ">";
    server.send("echo " + open + "\n" + command + "\necho " + close + "\n");
    if (!server.waitForOutput(close)) return "";
    const std::string out = server.out();
    const size_t from = out.rfind(open);
    const size_t to = from == std::string::npos ? from : out.find(close, from);
    return to == std::string::npos ? "" : out.substr(from + open.size(), to - from - open.size());
}

// The name the bot listing ("AI.getAllBots", one "id name" line a bot) gives the bot; empty when it
// lists no such bot.
inline std::string listedBotName(ServerConsole& server, int& asked, int bot) {
    std::istringstream listing(askServer(server, "AI.getAllBots", asked));
    const std::string id = std::to_string(bot) + " ";
    for (std::string line; std::getline(listing, line);)
        if (line.rfind(id, 0) == 0) return line.substr(id.size());
    return "";
}

// The text the server printed between the last `open` and the `close` after it.
inline std::string between(const std::string& out, const std::string& open, const std::string& close) {
    const size_t from = out.rfind(open);
    if (from == std::string::npos) return "";
    const size_t to = out.find(close, from + open.size());
    return to == std::string::npos ? "" : out.substr(from + open.size(), to - from - open.size());
}

// A bot's answer to an "AI." query of one bot (its active behaviour: 0 Idle, 1 MoveTo in the
// sample; its side), -2 without an answer.
inline int botAnswer(ServerConsole& server, int& asked, const std::string& query, int bot) {
    const std::string open = "<b" + std::to_string(asked) + ">", close = "</b" + std::to_string(asked++) + ">";
    server.send("echo " + open + "\nAI." + query + " " + std::to_string(bot) + "\necho " + close + "\n");
    if (!server.waitForOutput(close)) return -2;
    std::istringstream answer(between(server.out(), open, close));
    int value = -2;
    answer >> value;
    return value;
}

// The text the server printed between the marks of a question: the lines (each ending in '\n')
// run between two echoed marks numbered by `asked`; empty when the closing mark does not come.
inline std::string answerTo(ServerConsole& server, const std::string& lines, int& asked) {
    const std::string open = "<q" + std::to_string(asked) + ">", close = "</q" + std::to_string(asked++) + ">";
    server.send("echo " + open + "\n" + lines + "echo " + close + "\n");
    if (!server.waitForOutput(close)) return "";
    const std::string out = server.out();
    const size_t from = out.rfind(open) + open.size();
    return out.substr(from, out.find(close, from) - from);
}

// A place as the console writes it ("x/y/z"); found when the text reads as one.
struct ConsolePlace {
    float x = 0, y = 0, z = 0;
    bool found = false;
};

inline ConsolePlace placeIn(const std::string& text) {
    ConsolePlace place;
    std::istringstream at(text);
    char slash = 0;
    place.found = bool(at >> place.x >> slash >> place.y >> slash >> place.z);
    return place;
}

// The named object's absolute position, from the line of the server's answer that is a place and
// nothing more (the marker closes the answer).
inline ConsolePlace objectPlace(ServerConsole& server, const std::string& object, const std::string& marker) {
    const size_t from = server.out().size();
    server.send("Object.active " + object + "\nObject.absolutePosition\necho " + marker + "\n");
    ConsolePlace place;
    if (!server.waitForOutput(marker)) return place;
    const std::string out = server.out();
    std::istringstream lines(out.substr(from, out.rfind(marker) - from));
    for (std::string line; std::getline(lines, line);) {
        int used = 0;
        if (std::sscanf(line.c_str(), "%f/%f/%f%n", &place.x, &place.y, &place.z, &used) == 3 &&
            size_t(used) == line.size())
            place.found = true;
    }
    return place;
}

// The x and z of a position answer "x/y/z".
inline bool groundPosition(const std::string& text, float& x, float& z) {
    const ConsolePlace place = placeIn(text);
    if (place.found) {
        x = place.x;
        z = place.z;
    }
    return place.found;
}

// A bot's position on the ground plane as the server answers it; `asked` numbers the question.
inline bool botPosition(ServerConsole& server, int& asked, float& x, float& z, int bot = 3) {
    const std::string open = "<p" + std::to_string(asked) + ">", close = "</p" + std::to_string(asked++) + ">";
    server.send("echo " + open + "\nAI.getBotPosition " + std::to_string(bot) + "\necho " + close + "\n");
    if (!server.waitForOutput(close)) return false;
    return groundPosition(between(server.out(), open, close), x, z);
}

}  // namespace korrin_test
