// The co-operative round's time limit on the sample's Tiny, played by bots alone on the play harness
// with the real server-browser plug-ins. game.serverGameTime counts minutes: with 2 the round ends
// two minutes after it began, and with the settings' 0 the level's own 15 minutes stand. Both
// browsers say the limit in force: the GameSpy rules query's timelimit and the All-Seeing Eye
// status reply's "Time Limit" give 2, and 15 where the level set it (before, the level's 900 s
// stood over the settings' 2, and the browsers said 2, or unlimited for 0).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/WorldObject/GameStatus.h"
#include "LoopbackDatagrams.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/SampleCopy.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::readFile;
using korrin_test::PlayServer;

namespace {

// One datagram sent to the query port and the datagrams back, read after each frame until
// `pieces` came or 5 simulated seconds passed.
std::vector<std::string> ask(PlayServer& server, int port, const std::string& query, size_t pieces) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    korrin_test::sendToLoopback(fd, port, query);
    std::vector<std::string> got;
    const double until = server.seconds() + 5.0;
    while (got.size() < pieces && server.seconds() < until && server.step()) korrin_test::takeWaiting(fd, got);
    close(fd);
    return got;
}

// The value of a key of a GameSpy answer ("\key\value\..."), or "?".
std::string gamespyValue(const std::string& answer, const std::string& key) {
    std::vector<std::string> items;
    std::istringstream in(answer.substr(answer.empty() || answer[0] != '\\' ? 0 : 1));
    for (std::string item; std::getline(in, item, '\\');) items.push_back(item);
    for (size_t i = 0; i + 1 < items.size(); i += 2)
        if (items[i] == key) return items[i + 1];
    return "?";
}

// The value of a rule of an All-Seeing Eye status reply ("EYE1", nine counted texts, then rule
// pairs of counted texts up to an empty one), or "?".
std::string aseRule(const std::string& reply, const std::string& key) {
    if (reply.rfind("EYE1", 0) != 0) return "?";
    size_t at = 4;
    std::vector<std::string> texts;
    while (at < reply.size()) {
        const size_t n = static_cast<uint8_t>(reply[at]);
        if (n < 1 || at + n > reply.size()) break;
        texts.push_back(reply.substr(at + 1, n - 1));
        at += n;
        if (texts.size() > 9 && texts.size() % 2 == 0 && texts.back().empty()) break;
    }
    for (size_t i = 9; i + 1 < texts.size(); i += 2)
        if (texts[i] == key) return texts[i + 1];
    return "?";
}

}  // namespace

// The settings' minutes, what the browsers show, and the round's length (0: not played out).
struct TimeLimitCase {
    const char* gameTime;
    const char* shown;
    double roundSeconds;
};
void PrintTo(const TimeLimitCase& c, std::ostream* out) { *out << "game.serverGameTime " << c.gameTime; }

class CooperativeTimeLimit : public testing::TestWithParam<TimeLimitCase> {};

TEST_P(CooperativeTimeLimit, TheSettingsMinutesHoldOverTheLevelsLimitAndTheBrowsersSayTheLimitInForce) {
    const TimeLimitCase& c = GetParam();
    korrin_test::PlayOptions options;
    options.prepare = [&c](const fs::path& dir) {
        korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                                   "game.serverGamePlayMode GPM_COOP");
        korrin::test::quickRounds(dir, std::string("game.serverGameTime ") + c.gameTime + "\n");
    };
    PlayServer server(options);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    const std::string settings = readFile(korrin_test::settingsFile(server.dir()));
    const size_t key = settings.rfind("game.setGamespyPort ");
    ASSERT_NE(key, std::string::npos) << settings;
    const int gamespyPort = std::atoi(settings.c_str() + key + 20);
    ASSERT_GT(gamespyPort, 0);
    ASSERT_TRUE(server.waitForOutput("Adding backend service: ", 3)) << server.out();

    const std::vector<std::string> rules = ask(server, gamespyPort, "\\rules\\", 1);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(gamespyValue(rules[0], "timelimit"), c.shown) << rules[0];
    const std::vector<std::string> status = ask(server, server.port() + 123, "s", 1);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(aseRule(status[0], "Time Limit"), c.shown);

    if (c.roundSeconds > 0.0) {
        // From the first frame of play to the round's end, at most five minutes.
        double began = -1.0;
        const bool ended = server.runUntil(
            [&] {
                const int gameStatus = server.gameServer()->getGameStatus();
                if (began < 0.0 && gameStatus == vosk::qv::GSPlaying) began = server.seconds();
                return began >= 0.0 && gameStatus == vosk::qv::GSEndGame;
            },
            300.0);
        ASSERT_TRUE(ended) << "played from " << began << " s to " << server.seconds() << " s";
        EXPECT_NEAR(server.seconds() - began, c.roundSeconds, 2.0) << began;
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

INSTANTIATE_TEST_SUITE_P(GameTimes, CooperativeTimeLimit,
                         testing::Values(TimeLimitCase{"2", "2", 120.0}, TimeLimitCase{"0", "15", 0.0}),
                         [](const testing::TestParamInfo<TimeLimitCase>& info) {
                             return std::string("Minutes") + info.param.gameTime;
                         });
