// The sample's co-operative game on each of its levels as shipped (its start delays and settings,
// its eight bots), played by bots alone on the play harness: far from every player the bots fight at
// light detail, where neither side need ever take the hill nor run out of tickets, and still the
// round ends within 20 minutes of the start, at the co-operative round's time limit. The round's
// end is printed with its time, the winner and both teams' tickets.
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
    bool played = false;
    const bool ended = server.runUntil(
        [&] {
            const int status = server.gameServer()->getGameStatus();
            played = played || status == vosk::qv::GSPlaying;
            return played && status == vosk::qv::GSEndGame;
        },
        kLongestRound);
    std::printf("%s: %s at %.0f s, winner %d, tickets %d / %d\n", level.c_str(),
                ended ? "the round ended" : "no end of round", server.seconds(),
                world::scoreManager != nullptr ? int(world::scoreManager->getWinner()) : -1, ticketsOf(1),
                ticketsOf(2));
    EXPECT_TRUE(played) << server.out();
    EXPECT_TRUE(ended) << "tickets " << ticketsOf(1) << " / " << ticketsOf(2);
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

INSTANTIATE_TEST_SUITE_P(Levels, CooperativeRoundEnd, testing::Values("Tiny", "Outpost"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace cooperative_round_end
