// The sample's co-operative game on each of its levels as shipped (its start delays and settings,
// its eight bots), played by bots alone on the play harness: far from every player the bots fight at
// light detail, where neither side need ever take the hill nor run out of tickets, and still the
// round ends within 20 minutes of the start, at the co-operative round's time limit. The round's
// end is printed with its time, the winner and both teams' tickets. No bot takes up a behaviour its
// vehicle has no equipment for (the unarmed plane fires at nothing): no such assertion line in the
// whole round. What the first 8 minutes wrote is printed: lines a minute on standard output (and
// the share of debug lines among them) and on standard error (each assertion there a message, an
// empty line and, in the program, a STUB line). `Debug.turnOffAllDebug 3`, typed then, stops the
// assertion messages for the rest of the round, as the README says.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Engine/WorldObject/GameStatus.h"
#include "QVScoreSystem/IScoreManager.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/ClientReport.h"
#include "tools/playharness/PlayServer.h"

namespace cooperative_round_end {

namespace fs = std::filesystem;
namespace world = vosk::zarn::world;

constexpr double kLongestRound = 20.0 * 60.0;
constexpr double kMeasured = 8.0 * 60.0;

int linesIn(const std::string& text, const std::string& start = "\n") {
    int n = 0;
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) ++n;
    return n;
}

int ticketsOf(unsigned team) {
    world::TeamScore* score = world::scoreManager != nullptr ? world::scoreManager->getTeamScore(team) : nullptr;
    return score != nullptr ? int(score->tickets) : -1;
}

class CooperativeRoundEnd : public testing::TestWithParam<const char*> {};

TEST_P(CooperativeRoundEnd, WithBotsAloneTheRoundEndsWithinTwentyMinutes) {
    const std::string level = GetParam();
    korrin_test::PlayServer server([&level](const fs::path& dir) {
        korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                                   "game.serverGamePlayMode GPM_COOP");
        korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/maplist.con", "game.setCurrentLevel Tiny",
                                   "game.setCurrentLevel " + level);
    });
    ASSERT_TRUE(server.started()) << server.out();
    const double start = server.seconds();
    const size_t outFrom = server.out().size(), errFrom = server.err().size();
    std::string out, err;  // what the first 8 minutes wrote
    bool played = false;
    const bool ended = server.runUntil(
        [&] {
            if (out.empty() && server.seconds() - start >= kMeasured) {
                out = server.out().substr(outFrom);
                err = server.err().substr(errFrom);
                server.send("Debug.turnOffAllDebug 3\n");
            }
            const int status = server.gameServer()->getGameStatus();
            played = played || status == vosk::qv::GSPlaying;
            return played && status == vosk::qv::GSEndGame;
        },
        kLongestRound);
    std::printf("%s: %s at %.0f s, winner %d, tickets %d / %d\n", level.c_str(),
                ended ? "the round ended" : "no end of round", server.seconds(),
                world::scoreManager != nullptr ? int(world::scoreManager->getWinner()) : -1, ticketsOf(1),
                ticketsOf(2));
    const double minutes = kMeasured / 60.0;
    const int outLines = linesIn(out), debugLines = linesIn(out, "\nSTREAM_DEBUG:") + linesIn(out, "\nFORMAT_DEBUG:");
    const int assertions = linesIn(err, "): Assert: ");
    std::printf(
        "%s, first 8 minutes: standard output %.0f lines a minute (%.1f %% debug lines), standard error %.0f "
        "(%.0f assertions, %.0f lines with their STUB lines)\n",
        level.c_str(), outLines / minutes, outLines > 0 ? 100.0 * debugLines / outLines : 0.0, linesIn(err) / minutes,
        assertions / minutes, (linesIn(err) + assertions) / minutes);
    EXPECT_FALSE(out.empty()) << "the round lasted less than 8 minutes";
    const std::string later = server.err().substr(errFrom + err.size());
    EXPECT_EQ(linesIn(later, "): Assert: "), 0) << later.substr(0, 2000);
    EXPECT_EQ(linesIn(server.err(), "Bot equipment missing necessary plugins"), 0)
        << server.err().substr(0, server.err().find("Bot equipment missing necessary plugins") + 400);
    EXPECT_TRUE(played) << server.out();
    EXPECT_TRUE(ended) << "tickets " << ticketsOf(1) << " / " << ticketsOf(2);
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

INSTANTIATE_TEST_SUITE_P(Levels, CooperativeRoundEnd, testing::Values("Tiny", "Outpost"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace cooperative_round_end
