// The GameSpy service built in with the front end: the key map, the answers a query's sections are
// made of (resumed across answers), and its start, stop and heartbeats.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/Clock.h"
#include "Matchmaking/DataStorage.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/KeyMap.h"
#include "plugins/quellar/QueryReport.h"
#include "plugins/quellar/Quellar.h"

namespace {

namespace fs = std::filesystem;
using vosk::matchmaking::HostMatchmaking;
using vosk::matchmaking::KeyMap;
using vosk::matchmaking::gamespy::Quellar;

// The process id in the name keeps runs in parallel processes apart, and the name keeps the tests
// of one process apart. Anything an earlier run left under the same name is removed first. The
// caller removes the folder when it is done.
fs::path scratch(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("quellar-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder / "MultiplayerServers");
    return folder;
}

TEST(KeyMapFile, EntriesAreReadAsTheFileSaysAndTheFirstWins) {
    fs::path folder = scratch("keymap");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the map reads it.
    std::ofstream(folder / "map.ini") << "; a comment without the parts\n"
                                         "info.hostname=srvname;\n"
                                         "info.hostname=second;\n"
                                         "rules.Time Limit=timelimit\n"
                                         "#x.mapname=map#rest\n"
                                         "info.long="
                                      << std::string(200, 'r') << ";\n"
                                      << "no full stop=here\n";
    KeyMap map((folder / "map.ini").string());
    // Both hostname lines become entries, but the lookup stops at the first, so "second" is never
    // returned.
    EXPECT_EQ(map.convertKey("hostname"), "srvname");
    EXPECT_EQ(map.convertKey("Time Limit"), "timelimit");  // never the line end
    // A '#' ends a value just as ';' does, while a '#' at the start of the line belongs to the
    // prefix.
    EXPECT_EQ(map.convertKey("mapname"), "map");
    // Keys match by exact case, and a key without an entry comes back unchanged.
    EXPECT_EQ(map.convertKey("HostName"), "HostName");
    // A value of 200 characters is cut to its first 127.
    EXPECT_EQ(map.convertKey("long"), std::string(127, 'r'));
    // The five are the two hostname lines, Time Limit, mapname and long. The comment line and the
    // line without a full stop make no entry.
    EXPECT_EQ(map.entries().size(), 5u);
    EXPECT_EQ(map.entries()[3]->prefix, "#x");
    fs::remove_all(folder);
}

TEST(KeyMapFile, AMissingFileIsReportedWithThePathAsGivenAndConvertsNothing) {
    testing::internal::CaptureStderr();
    KeyMap map("/no/such\\folder\\GameSpyKeyMap.ini");
    // The message repeats the path with its backslashes, while path() returns it with forward
    // slashes.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error locating file:\n  Error: Couldn't find Key Map file: /no/such\\folder\\GameSpyKeyMap.ini\n");
    EXPECT_EQ(map.path(), "/no/such/folder/GameSpyKeyMap.ini");
    EXPECT_EQ(map.convertKey("hostname"), "hostname");
}

// A front end whose lists the test fills; the service runs in a scratch game folder with a key map.
class Service : public ::testing::Test {
protected:
    // The callbacks leave the lists alone, so a list holds just what the test added to it.
    static void refill(void*, void*) {}

    void SetUp() override {
        folder = scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::ofstream(folder / "MultiplayerServers" / "GameSpyKeyMap.ini") << "; keys of the browsers\n"
                                                                              "rules.Time Limit=timelimit;\n";
        // Kept so that TearDown can go back, as the working directory belongs to the whole process
        // and later tests share it.
        previous = fs::current_path();
        fs::current_path(folder);
        master = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, and getsockname then tells which one, so no
        // fixed port has to be free on the machine.
        bind(master, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        getsockname(master, reinterpret_cast<sockaddr*>(&a), &size);
        // Set before a test builds its service, so the heartbeats go to the socket above and not
        // to an outside master.
        setenv("KORRIN_GAMESPY_MASTER", ("127.0.0.1:" + std::to_string(ntohs(a.sin_port))).c_str(), 1);
        host = new HostMatchmaking(refill, refill, refill, refill, refill, nullptr, "tessiq", "tessiq");
    }
    void TearDown() override {
        // The services are locals of the test bodies and are gone by now, so the host outlives
        // each service that holds a pointer to it.
        delete host;
        unsetenv("KORRIN_GAMESPY_MASTER");
        close(master);
        // The working directory has to be left before the scratch folder is removed, or the
        // process would stand in a deleted directory.
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    std::vector<std::string> beats() {
        std::vector<std::string> got;
        pollfd p{master, POLLIN, 0};
        // The first datagram gets 100 ms to arrive and each later one 10 ms. A test that expects
        // silence therefore waits the full 100 ms.
        while (poll(&p, 1, got.empty() ? 100 : 10) > 0) {
            char buffer[512];
            ssize_t n = recv(master, buffer, sizeof buffer, 0);
            if (n < 0) break;
            got.emplace_back(buffer, static_cast<size_t>(n));
        }
        return got;
    }
    // Every answer of one sequence up to the empty one.
    template <typename Request>
    std::vector<std::string> sequence(Request request, int length) {
        std::vector<std::string> answers;
        std::vector<char> buffer(static_cast<size_t>(length));
        // The limit ends the loop when a service never gives the empty answer; the comparison in
        // the test then fails instead of hanging.
        for (int i = 0; i < 100; ++i) {
            // Cleared each time, so a request that writes nothing counts as the empty answer and
            // not as a repeat of the previous one.
            buffer[0] = '\0';
            request(buffer.data(), length);
            answers.emplace_back(buffer.data());
            if (answers.back().empty()) break;
        }
        return answers;
    }

    fs::path folder, previous;
    int master = -1;
    HostMatchmaking* host = nullptr;
};

TEST_F(Service, AnswersComeInPartsShorterThanTheBufferWithEveryPairOnceAndKeysRenamed) {
    Quellar service("gamespy", host, "", 0);
    service.start();
    ASSERT_TRUE(service.active());
    std::string all;
    // The expected text below is read back from the list itself, so the test depends on the list's
    // own order and not on the order of adding.
    for (int i = 9; i >= 0; --i) host->getRulesData()->addData(("key" + std::to_string(i)).c_str(), "value");
    host->getRulesData()->addData("Time Limit", "20");
    for (const auto* pair = host->getRulesData()->getFirst(); pair != nullptr; pair = pair->getNext())
        all += std::string("\\") + (std::string(pair->getKey()) == "Time Limit" ? "timelimit" : pair->getKey()) + "\\" +
               pair->getValue();
    // A pair such as "\key9\value" has 11 characters: three make 33 and fit in 40, a fourth would
    // make 44. The whole list of 123 characters so needs several answers.
    std::vector<std::string> answers = sequence([&](char* b, int l) { service.rulesRequest(b, l); }, 40);
    ASSERT_GE(answers.size(), 3u);
    EXPECT_TRUE(answers.back().empty());
    std::string joined;
    for (const std::string& a : answers) {
        // An answer has at most 39 characters, as the terminating zero needs the last place of the
        // buffer.
        EXPECT_LT(a.size(), 40u);
        joined += a;
    }
    EXPECT_EQ(joined, all);
    // A pair that leaves the answer one character short of the buffer fits; one more does not.
    std::vector<std::string> exact = sequence([&](char* b, int l) { service.basicRequest(b, l); }, 14);
    EXPECT_EQ(exact, std::vector<std::string>{""});    // an empty list: one empty answer
    host->getBasicData()->addData("gamever", "v1.3");  // "\gamever\v1.3" is 13 characters
    // After its empty answer a sequence starts over, so the same request now lists the pair added
    // since.
    EXPECT_EQ(sequence([&](char* b, int l) { service.basicRequest(b, l); }, 14),
              (std::vector<std::string>{"\\gamever\\v1.3", ""}));
    testing::internal::CaptureStderr();
    // With 13 places the pair and its terminating zero can never fit. It is dropped with a
    // warning, and the sequence still ends rather than trying the same pair for ever.
    EXPECT_EQ(sequence([&](char* b, int l) { service.basicRequest(b, l); }, 13), std::vector<std::string>{""});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("left out"), std::string::npos);
    service.stop();
}

TEST_F(Service, PlayersComeBeforeTeamsAndATeamPairThatDoesNotFitStartsTheNextAnswer) {
    Quellar service("gamespy", host, "", 0);
    service.start();
    // The team is added before the players and player 1 before player 0, yet the answers list
    // players 0 and 1 and then the team.
    host->getTeamsData()->addData(0u, "team_t", "axis");
    host->getPlayersData()->addData(1u, "player_", "bo");
    host->getPlayersData()->addData(0u, "player_", "al");
    // "\player__0\al" and "\player__1\bo" are 13 each, "\team_t_0\axis" 14.
    EXPECT_EQ(sequence([&](char* b, int l) { service.playersRequest(b, l); }, 30),
              (std::vector<std::string>{"\\player__0\\al\\player__1\\bo", "\\team_t_0\\axis", ""}));
    // All three pairs make 40 characters, so a buffer of 100 takes them in one answer.
    EXPECT_EQ(sequence([&](char* b, int l) { service.playersRequest(b, l); }, 100),
              (std::vector<std::string>{"\\player__0\\al\\player__1\\bo\\team_t_0\\axis", ""}));
    service.stop();
    char untouched[8] = "keep";
    // A stopped service does not touch the buffer, not even to write an empty text.
    service.playersRequest(untouched, sizeof untouched);
    EXPECT_STREQ(untouched, "keep");
}

// A player's name (or any other value) that holds the protocol's separator is listed with slashes
// in its place: it adds no key. The list keeps the name as the game shows it.
TEST_F(Service, ASeparatorInAValueIsListedAsASlash) {
    Quellar service("gamespy", host, "", 0);
    service.start();
    // Listed unchanged, this name would read as the value "inj" followed by two more pairs,
    // gamever with 9.99 and hostname with FAKE.
    const char* name = "inj\\gamever\\9.99\\hostname\\FAKE";
    host->getPlayersData()->addData(0u, "playername", name);
    host->getRulesData()->addData("hostname", "a\\b\\");
    EXPECT_EQ(sequence([&](char* b, int l) { service.playersRequest(b, l); }, 200),
              (std::vector<std::string>{"\\playername_0\\inj/gamever/9.99/hostname/FAKE", ""}));
    EXPECT_EQ(sequence([&](char* b, int l) { service.rulesRequest(b, l); }, 200),
              (std::vector<std::string>{"\\hostname\\a/b/", ""}));
    // The slashes are put in when the answer is written, so the stored value still has its
    // backslashes.
    EXPECT_EQ(host->getPlayersData()->getStringData(0u, "playername"), name);
    service.stop();
}

TEST_F(Service, TheInternetServiceBeatsAtStartAndAtStopAndTheLanServiceNever) {
    {
        // The mixed case shows that the name is recognised as the LAN service in any such
        // spelling. It becomes active like the other one but sends the master nothing, neither on
        // update nor on stop.
        Quellar lan("LaN", host, "127.0.0.1", 0);
        lan.start();
        ASSERT_TRUE(lan.active());
        lan.update();
        lan.stop();
        EXPECT_TRUE(beats().empty());
    }
    Quellar internet("gamespy", host, "", 0);
    // A state change before the start sends nothing.
    internet.stateChange();
    EXPECT_TRUE(beats().empty());
    internet.start();
    internet.start();  // ignored
    // The text can only be built after the start, because the port is not known before the service
    // has bound one.
    const std::string beat = "\\heartbeat\\" + std::to_string(qr_bound_port(nullptr)) + "\\gamename\\tessiq";
    internet.update();
    internet.update();
    // Two starts and two updates within moments give a single beat, as the next is not yet due.
    EXPECT_EQ(beats(), std::vector<std::string>{beat});
    internet.stop();
    // The beat of a stop carries state 2, the same as that of qr_send_exiting.
    EXPECT_EQ(beats(), std::vector<std::string>{beat + "\\statechanged\\2"});
    EXPECT_FALSE(internet.active());
    EXPECT_EQ(internet.getName(), "gamespy");
}

// Started, the service beats on the clock its host hands down: the quick beats after the start
// come once 30 s passed on it.
TEST_F(Service, TheServiceBeatsOnTheClockOfItsHost) {
    // The clock counts nanoseconds and starts at 1000 s, which qr_current_time gives as 1000000
    // ms.
    const vosk::zarn::ManualClock clock(int64_t{1000} * 1000000000);
    host->setClock(clock);
    Quellar internet("gamespy", host, "", 0);
    internet.start();
    EXPECT_EQ(qr_current_time(), 1000000u);
    const std::string beat = "\\heartbeat\\" + std::to_string(qr_bound_port(nullptr)) + "\\gamename\\tessiq";
    internet.update();
    EXPECT_EQ(beats(), std::vector<std::string>{beat});
    clock.advanceSeconds(30.0);
    internet.update();
    // At exactly 30 s no beat is due yet; the interval has to be exceeded, which the next
    // millisecond does.
    EXPECT_TRUE(beats().empty());
    clock.advanceMilliseconds(1);
    internet.update();
    EXPECT_EQ(beats(), std::vector<std::string>{beat});
    internet.stop();
    beats();
}

TEST_F(Service, AServiceThatCannotBindPrintsTheBannerAndStaysStopped) {
    // The address is from a range reserved for documentation, so no interface should have it and
    // binding fails.
    Quellar service("gamespy", host, "192.0.2.1", 23000);
    testing::internal::CaptureStderr();
    service.start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n\n\n\n***********\n   Quellar.so Error\nn***********\n\n\n\n");
    EXPECT_FALSE(service.active());
}

TEST(ServiceSettings, TheMasterAndTheSecretAreReadFromTheEnvironment) {
    std::string host;
    int port = 0;
    unsetenv("KORRIN_GAMESPY_MASTER");
    // An unset variable and an empty one both mean that there is no master.
    EXPECT_FALSE(vosk::matchmaking::gamespy::masterFromEnvironment(host, port));
    setenv("KORRIN_GAMESPY_MASTER", "", 1);
    EXPECT_FALSE(vosk::matchmaking::gamespy::masterFromEnvironment(host, port));
    setenv("KORRIN_GAMESPY_MASTER", "master.example", 1);
    EXPECT_TRUE(vosk::matchmaking::gamespy::masterFromEnvironment(host, port));
    // Without a port in the variable, 27900 is used.
    EXPECT_EQ(host + ":" + std::to_string(port), "master.example:27900");
    setenv("KORRIN_GAMESPY_MASTER", "10.0.0.1:28900", 1);
    EXPECT_TRUE(vosk::matchmaking::gamespy::masterFromEnvironment(host, port));
    EXPECT_EQ(host + ":" + std::to_string(port), "10.0.0.1:28900");
    // The capture covers the bad port and the short secret, and both warnings are checked together
    // at the end.
    testing::internal::CaptureStderr();
    // A port above 65535 makes the whole setting fail, with a warning, and the default port is not
    // used instead.
    setenv("KORRIN_GAMESPY_MASTER", "10.0.0.1:99999", 1);
    EXPECT_FALSE(vosk::matchmaking::gamespy::masterFromEnvironment(host, port));
    unsetenv("KORRIN_GAMESPY_MASTER");
    // The secret takes six characters and a terminating zero, so eight places are enough.
    char secret[8];
    setenv("KORRIN_GAMESPY_SECRET", "abcdef", 1);
    vosk::matchmaking::gamespy::gameSecret(secret);
    EXPECT_STREQ(secret, "abcdef");
    setenv("KORRIN_GAMESPY_SECRET", "abc", 1);
    vosk::matchmaking::gamespy::gameSecret(secret);
    // A secret of the wrong length is not used or padded; another text of six characters takes its
    // place.
    EXPECT_EQ(std::string(secret).size(), 6u);
    EXPECT_STRNE(secret, "abc");
    unsetenv("KORRIN_GAMESPY_SECRET");
    std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("bad port"), std::string::npos);
    EXPECT_NE(warnings.find("6 characters"), std::string::npos);
    // The warning must not end a line with the rejected value.
    EXPECT_EQ(warnings.find("abc\n"), std::string::npos);
}

}  // namespace
