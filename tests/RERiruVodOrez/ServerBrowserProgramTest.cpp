// Server-browser hosting in the real program: a copy of the program whose "MultiplayerServers"
// holds a stand-in under both plug-in names serves a copy of the sample game as a LAN game; the
// stand-in's LAN service prints the five lists the game's callbacks fill. The built program with
// the real GameSpy plug-in answers raw queries and a real query client on its internet query port,
// lists the players of two test clients, and limits what one address is answered; its All-Seeing
// Eye plug-in answers raw datagrams, the independent reader (tools/testtools/ase_probe.py) and
// quakestat, and beats to stand-in masters.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/types.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/Base/Game.h"
#include "ClientReport.h"
#include "ServerProcess.h"
#include "support/TestPaths.h"
#include "support/TextCount.h"
#include "support/TextPattern.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

using Lines = std::vector<std::string>;

// The number after `key` in the text; -1 when it is not there.
int settingAfter(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

// The lines of the output that begin with the prefix, in order, without it.
Lines linesStarting(const std::string& out, const std::string& prefix) {
    Lines lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    return lines;
}

// A copy of the built program in a folder of its own, with the stand-in as both plug-ins.
class ProgramCopy {
public:
    ProgramCopy() {
        char pattern[] = "/tmp/korrinsrv-program-XXXXXX";
        mDir = mkdtemp(pattern) != nullptr ? pattern : "";
        fs::copy_file(korrin::test::builtProgram(), mDir + "/korrinsrv");
        fs::create_directory(mDir + "/MultiplayerServers");
        for (const char* name : {"Quellar.so", "Ostrel.so"})
            fs::copy_file(korrin_test::binaryPath(LIST_PRINTER_FILE), mDir + "/MultiplayerServers/" + name);
    }
    ~ProgramCopy() {
        std::error_code ec;
        if (!mDir.empty()) fs::remove_all(mDir, ec);
    }
    const std::string& dir() const { return mDir; }

private:
    std::string mDir;
};

}  // namespace

TEST(ServerBrowserProgram, TheLanServiceIsAskedForTheSamplesLists) {
    ServerProcess game;
    ProgramCopy program;
    ASSERT_FALSE(program.dir().empty());
    const int gamePort = game.serveOnLoopback();
    const fs::path settingsFile = game.dir() / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    std::ofstream(settingsFile, std::ios::app) << "\ngame.serverInternet 0\n";
    const std::string settings = readFile(settingsFile);
    const int gamespyPort = settingAfter(settings, "game.setGamespyPort ");
    const int lanPort = settingAfter(settings, "game.gamespyLanPort ");
    ASSERT_GT(gamePort, 0);
    ASSERT_GT(gamespyPort, 0);
    ASSERT_GT(lanPort, 0);

    BackgroundServer server(game.dir(), program.dir() + "/korrinsrv");
    ASSERT_TRUE(server.waitForOutput("LISTS DONE lan")) << server.out() << server.err();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
    const std::string out = server.out();

    const std::string folder = program.dir() + "/MultiplayerServers/";
    EXPECT_NE(out.find("\nSTREAM_DEBUG: Dedicated server setting level to: Tiny\n"), std::string::npos) << out;
    EXPECT_EQ(linesStarting(out, "STREAM_DEBUG: Adding backend service: "),
              (Lines{folder + "Quellar.so", folder + "Quellar.so", folder + "Ostrel.so"}));
    EXPECT_EQ(linesStarting(out, "SERVICE "),
              (Lines{"gamespy 127.0.0.1:" + std::to_string(gamespyPort), "lan 127.0.0.1:" + std::to_string(lanPort),
                     "ase 127.0.0.1:23001"}));
    EXPECT_EQ(out.find("Failed to load"), std::string::npos) << out;
    EXPECT_EQ(korrin_test::occurrences(out, "\nSTREAM_DEBUG: Starting lan dll\n"), 1) << out;
    EXPECT_EQ(out.find("Starting gamespy dll"), std::string::npos);
    EXPECT_EQ(korrin_test::occurrences(out, "\nSTREAM_DEBUG: StopHost"), 2) << out;
    // Only the started service asks.
    EXPECT_EQ(linesStarting(out, "LISTS DONE "), Lines{"lan"});

    const std::string version = vosk::qv::Game::getVersionNumber();
    EXPECT_EQ(linesStarting(out, "LIST lan basic: "), (Lines{"gamever=" + version, "gamename=tessiq"}));
    // The first update comes before the main loop's first pause: status 4. The game waits for its
    // players before it starts.
    EXPECT_EQ(linesStarting(out, "LIST lan info: "),
              (Lines{"mapId=KorrinTiny", "gameId=KORRIN", "version=" + version, "status=4", "dedicated=2", "password=0",
                     "gamemode=pre", "maxplayers=16", "numplayers=0", "gametype=conquest", "mapname=Tiny",
                     "hostport=" + std::to_string(gamePort), "hostname=Korrin Sample Server"}));
    EXPECT_EQ(linesStarting(out, "LIST lan players: "), Lines{});
    EXPECT_EQ(linesStarting(out, "LIST lan teams: "), (Lines{"teamname_1=allied", "teamname_0=axis"}));
    Lines rules = linesStarting(out, "LIST lan rules: ");
    ASSERT_EQ(rules.size(), 26u) << out;
    EXPECT_EQ(rules.front().rfind("CPU=", 0), 0u);
    EXPECT_GT(std::atoi(rules.front().c_str() + 4), 0);
    rules.erase(rules.begin());
    EXPECT_EQ(rules, (Lines{"Vehicle Friendly Fire On Splash=100%",
                            "Soldier Friendly Fire On Splash=100%",
                            "Kickback On Splash=0%",
                            "Kickback=0%",
                            "Name Tag Distance Scope=300",
                            "Name Tag Distance=50",
                            "Auto Balance Teams=off",
                            "Free Camera=off",
                            "Bandwidth Choke Limit=0",
                            "Axis Team Ratio=1",
                            "Allied Team Ratio=1",
                            "External View=on",
                            "Allow Nose Cam=yes",
                            "Ticket Ratio=100%",
                            "Game Start Delay=20s",
                            "Vehicle Friendly Fire=100%",
                            "Soldier Friendly Fire=100%",
                            "Spawn Delay=3s",
                            "Spawn Wave Time=20s",
                            "Number Of Rounds=5",
                            "Dedicated=linux",
                            "password=0",
                            "Time Limit=unlimited",
                            "Game Id=KORRIN",
                            "Version=" + version}));
}

namespace {

// A UDP socket on the loopback address that asks the server's query port.
class QueryClient {
public:
    explicit QueryClient(int port) : mFd(socket(AF_INET, SOCK_DGRAM, 0)) {
        mTo.sin_family = AF_INET;
        mTo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        mTo.sin_port = htons(static_cast<uint16_t>(port));
    }
    ~QueryClient() { close(mFd); }
    QueryClient(const QueryClient&) = delete;
    QueryClient& operator=(const QueryClient&) = delete;

    // The datagrams of the reply, up to the one with "\final\" (or none within `waitMs`).
    Lines ask(const std::string& query, int waitMs = 5000) {
        sendto(mFd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&mTo), sizeof mTo);
        Lines got;
        pollfd p{mFd, POLLIN, 0};
        while (poll(&p, 1, waitMs) > 0) {
            char buffer[2048];
            ssize_t n = recv(mFd, buffer, sizeof buffer, 0);
            if (n < 0) break;
            got.emplace_back(buffer, static_cast<size_t>(n));
            if (got.back().find("\\final\\") != std::string::npos) break;
        }
        return got;
    }

    // Sends the query `count` times at once; the datagrams that come back until none has for a second.
    Lines flood(const std::string& query, int count) {
        for (int i = 0; i < count; ++i)
            sendto(mFd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&mTo), sizeof mTo);
        Lines got;
        pollfd p{mFd, POLLIN, 0};
        while (poll(&p, 1, 1000) > 0) {
            char buffer[2048];
            ssize_t n = recv(mFd, buffer, sizeof buffer, 0);
            if (n < 0) break;
            got.emplace_back(buffer, static_cast<size_t>(n));
        }
        return got;
    }

private:
    int mFd;
    sockaddr_in mTo{};
};

}  // namespace

namespace {

// The output of a command line.
std::string outputOf(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

bool haveQuakestat() {
    if (std::system("command -v quakestat >/dev/null 2>&1") == 0) return true;
    std::cout << "quakestat is not installed (Debian's qstat): its part of this test is skipped\n";
    return false;
}

// quakestat's XML, rules and players included, for the server of the type ("gps", or "eye" for the
// game port, to which it adds the 123 itself) on the loopback port, asked every half second until it
// holds `part` or the time is up.
std::string quakestatXml(const std::string& type, int port, const std::string& part = "", int seconds = 30) {
    const std::string command = "quakestat -" + type + " 127.0.0.1:" + std::to_string(port) + " -R -P -xml 2>&1";
    std::string xml;
    for (int i = 0; i < seconds * 2; ++i) {
        xml = outputOf(command);
        if (xml.find(part) != std::string::npos) break;
        usleep(500 * 1000);
    }
    return xml;
}

}  // namespace

// The sample is an internet game: its GameSpy service answers on the internet query port.
TEST(ServerBrowserProgram, TheGameSpyServiceAnswersRawQueriesAndLimitsOneAddress) {
    ServerProcess game;
    game.serveOnLoopback();
    const std::string settings = readFile(game.dir() / "mods" / "KORRIN" / "Settings" / "ServerSettings.con");
    const int queryPort = settingAfter(settings, "game.setGamespyPort ");
    ASSERT_GT(queryPort, 0);
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("Starting gamespy dll")) << server.out() << server.err();
    QueryClient client(queryPort);
    const std::string version = vosk::qv::Game::getVersionNumber();
    EXPECT_EQ(client.ask("\\basic\\"), Lines{"\\gamever\\" + version + "\\gamename\\tessiq\\final\\\\queryid\\2.1"})
        << server.err();
    EXPECT_EQ(client.ask("\\echo\\abc"), Lines{"\\echoresponse\\abc\\final\\\\queryid\\3.1"});
    const Lines packets = client.ask("\\packets\\");
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_NE(packets[3].find("\\teamname_0\\axis"), std::string::npos) << packets[3];
    EXPECT_NE(packets[3].find("\\final\\\\queryid\\4.4"), std::string::npos) << packets[3];
    EXPECT_NE(packets[2].find("\\timelimit\\"), std::string::npos) << packets[2];  // the key map's name
    EXPECT_EQ(client.ask("\\echo\\" + std::string(51, 'e')), Lines{"\\final\\\\queryid\\5.1"});
    EXPECT_EQ(client.ask(";x", 300), Lines{});

    if (haveQuakestat()) {
        const std::string xml = quakestatXml("gps", queryPort);
        for (const char* part :
             {"status=\"UP\"", "<name>Korrin Sample Server</name>", "<map>Tiny</map>", "<gametype>conquest</gametype>",
              "<numplayers>0</numplayers>", "<maxplayers>16</maxplayers>", "<rule name=\"timelimit\">unlimited</rule>"})
            EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
        // The rules in the list's order: the version comes last.
        EXPECT_LT(xml.find("<rule name=\"CPU\">"), xml.find("<rule name=\"Version\">")) << xml;
    }

    // A hundred status queries at once from one address: the address's budget of reply bytes
    // answers a part of them; three seconds later it is answered again.
    const Lines flood = client.flood("\\status\\", 100);
    EXPECT_GE(flood.size(), 1u);
    EXPECT_LE(flood.size(), 25u);
    sleep(3);
    EXPECT_EQ(client.ask("\\echo\\again").size(), 1u) << server.out();

    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
    // The plug-in's one complaint: the refused queries, reported once.
    const std::string err = server.err();
    EXPECT_EQ(korrin_test::occurrences(err, "Quellar"), 1) << err;
    EXPECT_TRUE(korrin_test::containsMatch(err, "\nQuellar: [0-9]+ queries refused: reply budget spent\n")) << err;
}

// Two test clients of team 1 are listed with their names and team while they play; after they
// leave the list is empty again.
TEST(ServerBrowserProgram, AQueryClientListsThePlayersWhileTheyPlay) {
    if (!haveQuakestat()) return;
    korrin_test::ServedGame game;
    ASSERT_GT(game.port, 0);
    const int queryPort = settingAfter(
        readFile(game.files.dir() / "mods" / "KORRIN" / "Settings" / "ServerSettings.con"), "game.setGamespyPort ");
    ASSERT_TRUE(game.server->waitForOutput("Starting gamespy dll")) << game.server->out();
    std::future<std::vector<korrin_test::ClientLine>> clients = std::async(std::launch::async, [&] {
        return korrin_test::runClients(
            game.port, std::string("--clients 2 --team 1 --seconds 6 --levelcheck ") + korrin_test::kTinyLevelCheck);
    });
    const std::string playing = quakestatXml("gps", queryPort, "<numplayers>2</numplayers>", 60);
    const std::vector<korrin_test::ClientLine> lines = clients.get();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].field("ready"), "yes") << lines[0].text;
    EXPECT_NE(playing.find("<numplayers>2</numplayers>"), std::string::npos) << playing;
    for (const char* player : {"<name>Client0</name>", "<name>Client1</name>"})
        EXPECT_NE(playing.find(player), std::string::npos) << player << "\n" << playing;
    EXPECT_EQ(korrin_test::occurrences(playing, "<team>axis</team>"), 2) << playing;

    const std::string left = quakestatXml("gps", queryPort, "<numplayers>0</numplayers>");
    EXPECT_NE(left.find("<numplayers>0</numplayers>"), std::string::npos) << left;
    EXPECT_EQ(left.find("<player>"), std::string::npos) << left;
}

TEST(ServerBrowserProgram, AnInternetServerBeatsToTheNamedMasterAtStartAndAtQuit) {
    ServerProcess game;
    game.serveOnLoopback();
    const fs::path settingsFile = game.dir() / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    const int gamespyPort = settingAfter(readFile(settingsFile), "game.setGamespyPort ");
    ASSERT_GT(gamespyPort, 0);
    // The sample is an internet game; the stand-in master.
    const int master = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(master, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    getsockname(master, reinterpret_cast<sockaddr*>(&address), &size);
    setenv("KORRIN_GAMESPY_MASTER", ("127.0.0.1:" + std::to_string(ntohs(address.sin_port))).c_str(), 1);
    BackgroundServer server(game.dir());
    unsetenv("KORRIN_GAMESPY_MASTER");
    auto beat = [&](int waitMs) {
        pollfd p{master, POLLIN, 0};
        char buffer[512];
        if (poll(&p, 1, waitMs) <= 0) return std::string();
        ssize_t n = recv(master, buffer, sizeof buffer, 0);
        return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
    };
    const std::string expected = "\\heartbeat\\" + std::to_string(gamespyPort) + "\\gamename\\tessiq";
    EXPECT_EQ(beat(60000), expected) << server.out() << server.err();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
    EXPECT_EQ(beat(5000), expected + "\\statechanged\\2");
    close(master);
}

namespace {

// quakestat's XML for the All-Seeing Eye server of the game port, asked until it shows the players
// counted or the time is up.
std::string eyeXml(int gamePort, int players, int seconds = 30) {
    return quakestatXml("eye", gamePort, "<numplayers>" + std::to_string(players) + "</numplayers>", seconds);
}

// The independent reader's JSON of the status reply on the query port.
std::string probeStatus(int queryPort) {
    return outputOf("/usr/bin/python3 '" + korrin_test::sourceDir() + "/tools/testtools/ase_probe.py' status " +
                    std::to_string(queryPort));
}

// The numbers of the JSON list that follows the text, up to its "]".
std::vector<long> numbersAfter(const std::string& json, const std::string& text) {
    std::vector<long> numbers;
    size_t at = json.find(text);
    if (at == std::string::npos) return numbers;
    std::istringstream in(json.substr(at + text.size(), json.find(']', at) - at - text.size()));
    for (std::string item; std::getline(in, item, ',');) numbers.push_back(std::atol(item.c_str()));
    return numbers;
}

// A UDP socket on a loopback address: a stand-in master, or a browser sending raw datagrams.
class Udp {
public:
    explicit Udp(const char* address) : mFd(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, address, &a.sin_addr);
        bind(mFd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        getsockname(mFd, reinterpret_cast<sockaddr*>(&a), &size);
        mPort = ntohs(a.sin_port);
    }
    ~Udp() { close(mFd); }
    Udp(const Udp&) = delete;
    Udp& operator=(const Udp&) = delete;
    int port() const { return mPort; }
    void send(const std::string& data, int port) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(port));
        sendto(mFd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    // One datagram within the time, with its source port; empty when none came.
    std::string receive(int waitMs, int* sourcePort = nullptr) const {
        pollfd p{mFd, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return "";
        char buffer[2048];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        ssize_t n = recvfrom(mFd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (sourcePort != nullptr) *sourcePort = ntohs(from.sin_port);
        return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
    }

private:
    int mFd;
    int mPort = 0;
};

// Test clients of the sample's Tiny, joined in the background while the test goes on.
class BackgroundClients {
public:
    BackgroundClients(int gamePort, const std::string& options)
        : mPipe(popen(("'" + korrin_test::binaryPath(KORRIN_TESTCLIENT_FILE) + "' --port " + std::to_string(gamePort) +
                       " --levelcheck 305419896 " + options + " 2>&1")
                          .c_str(),
                      "r")) {}
    ~BackgroundClients() {
        if (mPipe != nullptr) {
            char buffer[4096];
            while (fread(buffer, 1, sizeof buffer, mPipe) > 0) {
            }
            pclose(mPipe);
        }
    }
    BackgroundClients(const BackgroundClients&) = delete;
    BackgroundClients& operator=(const BackgroundClients&) = delete;

private:
    FILE* mPipe;
};

// A copy of the sample served on loopback as an internet server.
int internetServer(const ServerProcess& game, const std::string& more = "") {
    const int gamePort = game.serveOnLoopback();
    std::ofstream(game.dir() / "mods" / "KORRIN" / "Settings" / "ServerSettings.con", std::ios::app)
        << "\ngame.serverInternet 1\n"
        << more;
    return gamePort;
}

}  // namespace

// The port that game.setASEPort names is saved but not used: the query port is the game port + 123.
TEST(ServerBrowserProgram, AllSeeingEyeBrowsersAndMastersAreAnsweredOnTheGamePortPlus123) {
    ServerProcess game;
    const int gamePort = internetServer(game);
    ASSERT_GT(gamePort, 0);
    std::ofstream(game.dir() / "mods/KORRIN/Settings/ServerSettings.con", std::ios::app)
        << "game.setASEPort " << gamePort + 7 << "\n";
    const int queryPort = gamePort + 123;
    Udp primary("127.0.0.1"), secondary("127.0.0.2");
    setenv("KORRIN_ASE_MASTER", ("127.0.0.1:" + std::to_string(primary.port())).c_str(), 1);
    setenv("KORRIN_ASE_MASTER2", ("127.0.0.2:" + std::to_string(secondary.port())).c_str(), 1);
    BackgroundServer server(game.dir());
    unsetenv("KORRIN_ASE_MASTER");
    unsetenv("KORRIN_ASE_MASTER2");

    // The first check beats to both masters from the query port.
    const std::string beat = "\\hb\\" + std::to_string(queryPort) + "\\korrin";
    int from = 0;
    EXPECT_EQ(secondary.receive(60000, &from), beat) << server.out() << server.err();
    EXPECT_EQ(from, queryPort);
    EXPECT_EQ(primary.receive(5000, &from), beat);
    EXPECT_EQ(from, queryPort);

    // Raw datagrams; the master's challenge gets the answer of an independent computation.
    Udp browser("127.0.0.1");
    const std::string ping = "p" + std::string(18, 'x');
    browser.send(ping, queryPort);
    EXPECT_EQ(browser.receive(5000), "P" + ping.substr(1));
    for (const std::string& unanswered : Lines{ping + "y", "v1234567", "v123456789", "x"})
        browser.send(unanswered, queryPort);
    primary.send("v\x01\x02\x03\x04\x05\x06\x07\x08", queryPort);
    const std::string answer = primary.receive(5000);
    ASSERT_EQ(answer.size(), 5u) << answer;
    EXPECT_EQ(answer[0], 'V');
    uint32_t value = 0;
    for (int b = 3; b >= 0; --b) value = value << 8 | static_cast<uint8_t>(answer[1 + static_cast<size_t>(b)]);
    const std::string expected = outputOf("/usr/bin/python3 '" + korrin_test::sourceDir() +
                                          "/tools/testtools/ase_probe.py' answer --builds 1 0102030405060708");
    EXPECT_EQ(std::to_string(value) + "\n", expected);
    EXPECT_EQ(browser.receive(300), "");  // nothing for the four unanswered ones

    // The independent reader checks the reply byte by byte.
    const std::string version = vosk::qv::Game::getVersionNumber();
    const std::string json = probeStatus(queryPort);
    for (const std::string& part :
         Lines{"\"game\": \"korrin\"", "\"port\": " + std::to_string(gamePort),
               "\"hostname\": \"Korrin Sample Server\"", "\"gametype\": \"conquest\"", "\"map\": \"Tiny\"",
               "\"version\": \"" + version + "\"", "\"passworded\": 0", "\"players\": 0", "\"maxplayers\": 16",
               "[\"Time Limit\", \"unlimited\"]", "\"playerlist\": []", "\"pieces\": ["})
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;

    if (haveQuakestat()) {
        BackgroundClients clients(gamePort, "--clients 2 --name Eye --seconds 6");
        const std::string xml = eyeXml(gamePort, 2);
        for (const std::string& part : Lines{"status=\"UP\"", "<name>Korrin Sample Server</name>", "<map>Tiny</map>",
                                             "<gametype>conquest</gametype>", "<maxplayers>16</maxplayers>",
                                             "<rule name=\"_version\">" + version + "</rule>",
                                             "<numplayers>2</numplayers>", "<name>Eye0</name>", "<name>Eye1</name>"})
            EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
        // The rules in the list's order: the version comes last.
        EXPECT_LT(xml.find("<rule name=\"CPU\">"), xml.find("<rule name=\"Version\">")) << xml;
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
    EXPECT_EQ(server.err().find("Ostrel"), std::string::npos) << server.err();
    EXPECT_EQ(server.out().find("ERROR"), std::string::npos) << server.out();
}

TEST(ServerBrowserProgram, ThirtyTwoLongNamedPlayersComeInTwoPiecesOfOneGroup) {
    ServerProcess game;
    const int gamePort = internetServer(game, "game.serverMaxPlayers 32\n");
    ASSERT_GT(gamePort, 0);
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("Starting gamespy dll")) << server.out() << server.err();
    // The clients ask for names of 30 and 31 characters; the game keeps their first 23 and numbers
    // the ones that then repeat.
    const std::string prefix(29, 'n');
    const std::string kept = "\"name\": \"" + std::string(23, 'n');
    BackgroundClients clients(gamePort, "--clients 32 --name " + prefix + " --seconds 8");
    std::string json;
    for (int i = 0; i < 60; ++i) {
        json = probeStatus(gamePort + 123);
        if (json.find("\"players\": 32,") != std::string::npos) break;
        usleep(500000);
    }
    EXPECT_NE(json.find("\"players\": 32,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"maxplayers\": 32,"), std::string::npos) << json;
    EXPECT_EQ(korrin_test::occurrences(json, "\"flags\": 27"), 32) << json;
    EXPECT_EQ(korrin_test::occurrences(json, kept), 32) << json;
    // Two pieces, the first a full one, with one group id.
    const std::vector<long> pieces = numbersAfter(json, "\"pieces\": ["), groups = numbersAfter(json, "\"groups\": [");
    ASSERT_EQ(pieces.size(), 2u) << json;
    EXPECT_EQ(pieces[0], 1364);
    ASSERT_EQ(groups.size(), 2u) << json;
    EXPECT_EQ(groups[0], groups[1]);
    if (haveQuakestat()) {
        const std::string xml = eyeXml(gamePort, 32);
        EXPECT_EQ(korrin_test::occurrences(xml, "<player>"), 32) << xml;
        EXPECT_EQ(korrin_test::occurrences(xml, "<name>" + std::string(23, 'n')), 32) << xml;
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
}

// A player's name that holds the GameSpy separator adds no key to the listings: the raw players
// answer and quakestat show it with slashes, cut to the game's 23 bytes as the game shows it (the
// All-Seeing Eye's fields carry their lengths and show the name as it is); a name whose 23rd byte
// falls inside a UTF-8 character is cut before that character.
TEST(ServerBrowserProgram, APlayersNameAddsNoKeyToTheListings) {
    ServerProcess game;
    const int gamePort = internetServer(game);
    ASSERT_GT(gamePort, 0);
    const int queryPort = settingAfter(readFile(game.dir() / "mods" / "KORRIN" / "Settings" / "ServerSettings.con"),
                                       "game.setGamespyPort ");
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("Starting gamespy dll")) << server.out() << server.err();
    const std::string wide = std::string(22, 'w');  // then "é" and the client's number: 25 bytes
    const std::string cut = "inj\\gamever\\9.99\\hostna";
    std::string answer, gps, eye;
    {
        BackgroundClients injector(gamePort, "--clients 1 --name 'inj\\gamever\\9.99\\hostname\\FAKE' --seconds 10");
        BackgroundClients utf8(gamePort, "--clients 1 --name '" + wide + "\xc3\xa9' --seconds 10");
        QueryClient query(queryPort);
        for (int i = 0; i < 60 && korrin_test::occurrences(answer, "\\playername_") < 2; ++i) {
            if (i > 0) usleep(500000);
            answer.clear();
            for (const std::string& datagram : query.ask("\\players\\")) answer += datagram;
        }
        if (haveQuakestat()) {
            gps = quakestatXml("gps", queryPort, "<numplayers>2</numplayers>");
            eye = eyeXml(gamePort, 2);
        }
    }
    ASSERT_EQ(korrin_test::occurrences(answer, "\\playername_"), 2) << answer;
    for (const char* key : {"\\gamever\\", "\\hostna", "\\hostname\\", "\\9.99\\"})
        EXPECT_EQ(answer.find(key), std::string::npos) << key << "\n" << answer;
    EXPECT_NE(answer.find("\\inj/gamever/9.99/hostna\\"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\\" + wide + "\\"), std::string::npos) << answer;
    if (!gps.empty()) {
        EXPECT_NE(gps.find("<name>inj/gamever/9.99/hostna</name>"), std::string::npos) << gps;
        EXPECT_NE(gps.find("<name>" + wide + "</name>"), std::string::npos) << gps;
        EXPECT_EQ(gps.find("9.99</"), std::string::npos) << gps;  // no second version
        EXPECT_NE(eye.find("<name>" + cut + "</name>"), std::string::npos) << eye;
        EXPECT_NE(eye.find("<name>" + wide + "</name>"), std::string::npos) << eye;
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
}

namespace {

// The ports of one reading of the system's list (see udpPortsOf).
std::set<int> udpPortsListed(pid_t pid) {
    std::set<std::string> inodes;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        if (target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
    }
    std::set<int> ports;
    std::istringstream table(readFile("/proc/net/udp"));
    std::string line;
    std::getline(table, line);  // the column names
    while (std::getline(table, line)) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        const size_t colon = local.find(':');
        if (colon != std::string::npos && inodes.count(inode) != 0)
            ports.insert(static_cast<int>(std::stoul(local.substr(colon + 1), nullptr, 16)));
    }
    return ports;
}

// The local ports of the process's UDP sockets: its descriptors' socket inodes, found in the
// system's list of UDP sockets. The system writes the list a page at a time, walking its table
// from the start again for each page, so a socket of another program closed meanwhile makes it
// skip others: the ports of three readings are taken together.
std::set<int> udpPortsOf(pid_t pid) {
    std::set<int> ports;
    for (int reading = 0; reading < 3; ++reading) {
        const std::set<int> read = udpPortsListed(pid);
        ports.insert(read.begin(), read.end());
    }
    return ports;
}

}  // namespace

// With game port 0 the system picks the game's port, and the browsers are told that one: the
// All-Seeing Eye answers on it + 123 (the server holds no socket on UDP 123, the time service's
// port) and GameSpy reports it as the host port; quakestat finds the game on both.
TEST(ServerBrowserProgram, WithGamePortZeroBothBrowsersFindTheGameOnThePortItGot) {
    ServerProcess game;
    internetServer(game, "game.setServerPort 0\n");
    const int gamespyPort =
        settingAfter(readFile(game.dir() / "mods/KORRIN/Settings/ServerSettings.con"), "game.setGamespyPort ");
    ASSERT_GT(gamespyPort, 0);
    BackgroundServer server(game.dir());
    const std::string ase = "\nOstrel: All-Seeing Eye queries are answered on UDP port ";
    ASSERT_TRUE(server.waitForOutput(ase)) << server.out() << server.err();
    const std::string out = server.out();
    const int gamePort = settingAfter(out, "\nSTREAM_LOG: Game clients connect on UDP port ");
    ASSERT_GT(gamePort, 0) << out;
    const int asePort = settingAfter(out, ase);
    // The port + 123, or one above it when another program holds that one.
    if (asePort != gamePort + 123) {
        EXPECT_TRUE(korrin::test::contains(out, "(port " + std::to_string(gamePort + 123) + " was taken)")) << out;
    }
    const std::set<int> ports = udpPortsOf(server.pid());
    EXPECT_EQ(ports.count(123), 0u);
    EXPECT_EQ(ports, (std::set<int>{gamePort, gamespyPort, asePort}));
    if (haveQuakestat()) {
        const std::string hostPort = "<rule name=\"hostport\">" + std::to_string(gamePort) + "</rule>";
        const std::string gps = quakestatXml("gps", gamespyPort);
        EXPECT_NE(gps.find("status=\"UP\""), std::string::npos) << gps;
        EXPECT_NE(gps.find(hostPort), std::string::npos) << gps;
        const std::string eye = quakestatXml("eye", asePort - 123);
        EXPECT_NE(eye.find("status=\"UP\""), std::string::npos) << eye;
        EXPECT_NE(eye.find(hostPort), std::string::npos) << eye;
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
}

// Another program holds the GameSpy query port and the All-Seeing Eye port (the game port + 123):
// each plug-in opens a port above and names it in the log with the one it wanted, and the named
// ports answer (quakestat asked as the README says: the GameSpy port, and for the All-Seeing Eye the
// named port less the 123 that quakestat adds).
TEST(ServerBrowserProgram, TakenQueryPortsAreNamedInTheLogWithThePortsOpened) {
    ServerProcess game;
    const int gamePort = internetServer(game);
    ASSERT_GT(gamePort, 0);
    const int gamespyPort =
        settingAfter(readFile(game.dir() / "mods/KORRIN/Settings/ServerSettings.con"), "game.setGamespyPort ");
    ASSERT_GT(gamespyPort, 0);
    std::vector<int> holders;
    for (int port : {gamespyPort, gamePort + 123}) {
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(static_cast<uint16_t>(port));
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any), 0) << port;
        holders.push_back(fd);
    }
    BackgroundServer server(game.dir());
    struct Case {
        std::string prefix;
        int wanted;
    } cases[] = {{"\nQuellar: GameSpy queries are answered on UDP port ", gamespyPort},
                 {"\nOstrel: All-Seeing Eye queries are answered on UDP port ", gamePort + 123}};
    std::vector<int> opened;
    for (const Case& c : cases) {
        ASSERT_TRUE(server.waitForOutput(c.prefix)) << server.out() << server.err();
        const std::string out = server.out();
        const int port = std::atoi(out.c_str() + out.find(c.prefix) + c.prefix.size());
        EXPECT_GT(port, c.wanted);
        EXPECT_TRUE(korrin::test::contains(
            out, c.prefix + std::to_string(port) + " (port " + std::to_string(c.wanted) + " was taken)\n"))
            << out;
        EXPECT_EQ(korrin_test::occurrences(out, c.prefix), 1) << out;
        opened.push_back(port);
    }
    QueryClient client(opened[0]);
    EXPECT_EQ(client.ask("\\echo\\abc").size(), 1u);
    if (haveQuakestat()) {
        EXPECT_NE(quakestatXml("gps", opened[0]).find("status=\"UP\""), std::string::npos);
        EXPECT_NE(quakestatXml("eye", opened[1] - 123).find("status=\"UP\""), std::string::npos);
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
    for (int fd : holders) close(fd);
}
