// The "AI" object's bot commands in a co-operative game of the sample with one client: a bot killed
// by its id answers with the name the bot listing gives it, and the client is told of the death;
// with bots in play the camera attaches, and the camera queries answer the first player's camera,
// a bot's (the level's start makes the bots before the client joins), not 0/0/0; a bot id that is
// not a whole number acts on no bot.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "tools/playharness/PlayServer.h"

using korrin::test::contains;

TEST(AIProgram, ABotKilledByItsIdIsNamedAndTheClientSeesItsPlayerDie) {
    korrin_test::PlayServer server([](const std::filesystem::path& dir) {
        korrin_test::replaceInFile(korrin::test::settingsFile(dir), "game.serverGamePlayMode GPM_CQ",
                                   "game.serverGamePlayMode GPM_COOP");
        korrin::test::quickRoundsOnCue(dir);
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_TRUE(korrin::test::startOnceJoined(server)) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '")) << server.out();

    int asked = 0;
    const std::string name = korrin_test::listedBotName(server, asked, 0);
    ASSERT_FALSE(name.empty()) << server.out();
    namespace world = vosk::zarn::world;
    world::IPlayer* first = world::playerManager->getPlayers().front();
    ASSERT_TRUE(first->getIsAIPlayer());
    const auto* camera = static_cast<world::IObject*>(first->getCamera()->queryInterface(world::IID_IObject));
    const vosk::zarn::Pos3 at = camera->getAbsolutePosition();
    float x = 0, y = 0, z = 0;
    const std::string answer = korrin_test::askServer(server, "AI.getRendCameraPosition", asked);
    ASSERT_EQ(std::sscanf(answer.c_str(), " %f/%f/%f", &x, &y, &z), 3) << answer;
    EXPECT_NE(answer.find_first_of("123456789"), std::string::npos) << answer;
    EXPECT_NEAR(x, at.x, 0.01f);
    EXPECT_NEAR(y, at.y, 0.01f);
    EXPECT_NEAR(z, at.z, 0.01f);

    // An id that is not a whole number is refused and acts on no bot: bot 0 lives on.
    const char* const mistyped[][2] = {{"AI.killBotId abc", "aI.killBotId: \"abc\""},
                                       {"AI.deactivateBot 0x1", "aI.deactivateBot: \"0x1\""},
                                       {"AI.botGiveOrder 0.5 Idle x", "aI.botGiveOrder: \"0.5\""}};
    for (const auto& [line, refused] : mistyped) {
        const size_t before = server.out().size();
        korrin_test::askServer(server, line, asked);
        const std::string said = server.out().substr(before);
        EXPECT_EQ(korrin_test::occurrences(said, std::string("\nSTREAM_WARNING: ") + refused +
                                                     " refused: not a whole number; nothing is done\n"),
                  1)
            << line << said;
    }
    EXPECT_FALSE(contains(server.out(), "\nSTREAM_DEBUG: Bot 0 dead '")) << server.out();

    const std::string killed = korrin_test::askServer(server, "AI.killBotId 0", asked);
    EXPECT_TRUE(contains(killed, "Bot " + name + " id: 0 has been killed.")) << killed;
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 dead '")) << server.out();
    // A second for the death's record to reach the client.
    server.run(1.0);

    EXPECT_EQ(korrin_test::askServer(server, "AI.attachCamera 1", asked).find("Can't attach"), std::string::npos);
    EXPECT_TRUE(contains(korrin_test::askServer(server, "AI.attachCamera", asked), "1")) << server.out();
    const std::vector<korrin_test::ClientLine> lines = korrin_test::clientLines(clients.stop());
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.err();
    ASSERT_EQ(lines.size(), 1u);
    // Bot 0 plays as player 255: the client is told of that player's death (kind 4, no killer).
    EXPECT_TRUE(contains(" " + lines[0].field("scores") + " ", " 4:255 ")) << lines[0].text;
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}
