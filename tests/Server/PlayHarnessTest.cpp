// The play harness (tests/tools/playharness): the server's frames pace themselves on its manual
// clock, lines typed on its standard input are answered on its console, and its clients report
// what the server sent them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "REZudizUruruz/GameServer.h"
#include "tools/playharness/PlayServer.h"

namespace {

TEST(PlayHarness, PacesItsFramesOnTheClockAnswersTheConsoleAndReadsTheClients) {
    korrin_test::PlayServer game;
    ASSERT_TRUE(game.started()) << game.out() << game.err();
    // A minute of play: the game's thirty simulation steps a second, whatever the processor took.
    const int32_t steps = game.gameServer()->getFrameCount();
    const double from = game.seconds();
    game.run(60.0);
    EXPECT_GE(game.seconds() - from, 60.0);
    EXPECT_LT(game.seconds() - from, 60.1);
    EXPECT_NEAR(game.gameServer()->getFrameCount() - steps, 60 * 30, 2);
    // The console answers what is typed, the channels' lines before the answer.
    korrin::test::Typist type(game);
    EXPECT_EQ(type("echo typed"), "typed");
    EXPECT_EQ(type("game.serverMaxPlayers"), "16");
    EXPECT_EQ(type("game.serverMaxPlayers 12\ngame.serverMaxPlayers"), "12");
    // Two clients join; the second reads the first one's chat line.
    const std::vector<korrin_test::ClientLine> lines = korrin_test::clientLines(game.runClients(
        std::string("--clients 2 --seconds 2 --levelcheck ") + korrin_test::kTinyLevelCheck + " --send 0:chat:hello"));
    ASSERT_EQ(lines.size(), 2u) << lines[0].text;
    for (const korrin_test::ClientLine& line : lines) {
        EXPECT_EQ(line.field("ready"), "yes") << line.text;
        EXPECT_EQ(line.field("disconnect"), "none") << line.text;
    }
    EXPECT_NE(lines[1].field("texts").find("\"hello\""), std::string::npos) << lines[1].text;
    EXPECT_TRUE(game.waitForOutput("\nSTREAM_LOG: conn:1 player is connected")) << game.out();
    game.send("quit\n");
    EXPECT_EQ(game.waitForExit(), 0) << game.err();
}

}  // namespace
