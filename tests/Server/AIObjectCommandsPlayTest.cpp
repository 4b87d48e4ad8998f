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

#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIBot/Waypoints.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "tools/playharness/PlayServer.h"

using korrin::test::contains;

namespace {

// Whether a bot of the AI has been sent to the point: its waypoints' goal lies there.
bool aBotHeadsFor(const vosk::zarn::Pos3& point) {
    const vosk::qv::ai::IBotManager* bots = vosk::qv::ai::IBotManager::instance;
    for (unsigned id = 0; bots != nullptr && id < bots->getBotCount(); ++id) {
        vosk::qv::ai::Bot* bot = bots->getBotFromId(id);
        vosk::qv::ai::WaypointList* waypoints = bot != nullptr ? bot->getWaypoints() : nullptr;
        vosk::zarn::Pos3 goal;
        if (waypoints != nullptr && waypoints->getGoalPoint(goal) &&
            vosk::zarn::Vec3(goal.x - point.x, goal.y - point.y, goal.z - point.z).getMagnitude() < 0.5f)
            return true;
    }
    return false;
}

}  // namespace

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

    // An id that is not a whole number is refused by every command that takes a bot or player id,
    // with one warning and nothing else: no bot is killed, left out of play, ordered anywhere,
    // made the script's active bot or snooped, and no query answers for bot 0.
    korrin_test::askServer(server, "AI.snoopBot 3", asked);
    const std::string activeBots = korrin_test::askServer(server, "AI.getNumberOfActiveBots", asked);
    const char* const mistyped[][2] = {
        {"AI.killBotId abc", "aI.killBotId: \"abc\""},
        {"AI.deactivateBot 0x1", "aI.deactivateBot: \"0x1\""},
        {"AI.updateBot 1.5", "aI.updateBot: \"1.5\""},
        {"AI.botGiveOrder 0.5 Idle x", "aI.botGiveOrder: \"0.5\""},
        {"AI.botMoveTo 5 111/8/111 abc", "aI.botMoveTo: \"abc\""},
        {"AI.botFlyTo abc 5 1 1 112/8/112", "aI.botFlyTo: \"abc\""},
        {"AI.botSetWaypoints_Patrol abc 5 1 113/8/113 114/8/114", "aI.botSetWaypoints_Patrol: \"abc\""},
        {"AI.botSetWaypoints_Patrol3d 12abc 5 1 115/8/115 116/8/116", "aI.botSetWaypoints_Patrol3d: \"12abc\""},
        {"aiScript.setBotActiveById abc", "aiScript.setBotActiveById: \"abc\""},
        {"aiScript.botId abc", "aiScript.botId: \"abc\""},
        {"AI.snoopBot abc", "aI.snoopBot: \"abc\""},
        {"AI.getBotPosition abc", "aI.getBotPosition: \"abc\""},
        {"AI.getBotGoalPosition abc", "aI.getBotGoalPosition: \"abc\""},
        {"AI.getBotSide abc", "aI.getBotSide: \"abc\""},
        {"AI.getBotVitals abc", "aI.getBotVitals: \"abc\""},
        {"AI.getBotVehicle abc", "aI.getBotVehicle: \"abc\""},
        {"AI.getBotKit abc", "aI.getBotKit: \"abc\""},
        {"AI.getBotBehaviourList abc", "aI.getBotBehaviourList: \"abc\""},
        {"AI.getBehaviourInfo 0 abc", "aI.getBehaviourInfo: \"abc\""},
        {"AI.getActiveBehaviour abc", "aI.getActiveBehaviour: \"abc\""},
    };
    for (const auto& [line, refused] : mistyped) {
        // The warnings of a line come before its answer.
        const size_t before = server.out().size();
        const std::string answer = korrin_test::askServer(server, line, asked);
        const std::string said = server.out().substr(before);
        EXPECT_EQ(korrin_test::occurrences(said, std::string("\nSTREAM_WARNING: ") + refused +
                                                     " refused: not a whole number; nothing is done\n"),
                  1)
            << line << said;
        EXPECT_EQ(korrin_test::occurrences(said, "refused"), 1) << line << said;
        EXPECT_FALSE(contains(said, "Error")) << line << said;
        EXPECT_EQ(answer.find_first_not_of('\n'), std::string::npos) << line << answer;
    }
    EXPECT_FALSE(contains(server.out(), "\nSTREAM_DEBUG: Bot 0 dead '")) << server.out();
    EXPECT_EQ(korrin_test::askServer(server, "AI.getNumberOfActiveBots", asked), activeBots);
    EXPECT_TRUE(contains(korrin_test::askServer(server, "AI.snoopBot", asked), "3"));
    for (const vosk::zarn::Pos3& point : {vosk::zarn::Pos3(111, 8, 111), vosk::zarn::Pos3(112, 8, 112),
                                          vosk::zarn::Pos3(113, 8, 113), vosk::zarn::Pos3(115, 8, 115)})
        EXPECT_FALSE(aBotHeadsFor(point)) << point.x;
    // The same order with a whole number reaches the bot.
    korrin_test::askServer(server, "AI.botMoveTo 5 111/8/111 0", asked);
    EXPECT_TRUE(aBotHeadsFor(vosk::zarn::Pos3(111, 8, 111)));

    const std::string killed = korrin_test::askServer(server, "AI.killBotId 0", asked);
    EXPECT_TRUE(contains(killed, "Bot " + name + " id: 0 has been killed.")) << killed;
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 dead '")) << server.out();
    // A second for the death's record to reach the client.
    server.run(1.0);

    EXPECT_EQ(korrin_test::askServer(server, "AI.attachCamera 1", asked).find("Can't attach"), std::string::npos);
    EXPECT_TRUE(contains(korrin_test::askServer(server, "AI.attachCamera", asked), "1")) << server.out();
    const std::vector<korrin_test::ClientLine> lines = korrin_test::clientLines(clients.stop());
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    ASSERT_EQ(lines.size(), 1u);
    // Bot 0 plays as player 255: the client is told of that player's death (kind 4, no killer).
    EXPECT_TRUE(contains(" " + lines[0].field("scores") + " ", " 4:255 ")) << lines[0].text;
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}
