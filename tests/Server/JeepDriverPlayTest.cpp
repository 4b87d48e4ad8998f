// The jeep's driver in the sample's co-operative game on Tiny, on the play harness, as shipped
// (quick rounds): the first bot that takes the jeep's driver's seat by its own choice, sent 80 m
// along the level's x axis from where the jeep stands, stays in the seat and brings the jeep 50 m
// nearer the point within 60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
namespace ai = vosk::qv::ai;
namespace world = vosk::zarn::world;
using korrin_test::PlayServer;

namespace {

void tinyCooperative(const fs::path& dir) {
    korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
    korrin::test::quickRounds(dir);
}

// The jeep the bot drives, or null.
world::IObject* drivenJeep(ai::Bot& bot) {
    ai::AIPlayer* player = bot.getPlayer();
    world::IPlayer* game = player != nullptr ? player->getPlayer() : nullptr;
    world::IObject* vehicle = game != nullptr ? game->getVehicle() : nullptr;
    return vehicle != nullptr && vehicle->getTemplate() != nullptr && vehicle->getTemplate()->getName() == "Jeep"
               ? vehicle
               : nullptr;
}

// The first bot found in the jeep's driver's seat, or null.
ai::Bot* botInTheJeep() {
    ai::IBotManager* bots = ai::IBotManager::instance;
    for (unsigned i = 0; bots != nullptr && i < bots->getBotCount(); ++i)
        if (ai::Bot* bot = bots->getBot(i); bot != nullptr && drivenJeep(*bot) != nullptr) return bot;
    return nullptr;
}

}  // namespace

TEST(JeepDriverPlay, ABotThatTakesTheJeepDrivesItTowardsThePointItIsSentTo) {
    PlayServer server(tinyCooperative);
    ASSERT_TRUE(server.started()) << server.out();
    ai::Bot* bot = nullptr;
    ASSERT_TRUE(server.runUntil([&] { return (bot = botInTheJeep()) != nullptr; }, 240)) << server.out();
    world::IObject* jeep = drivenJeep(*bot);
    const vosk::zarn::Pos3 start = jeep->getAbsolutePosition();
    // Towards the level's middle, over open ground.
    const float goalX = start.x < 256.0f ? start.x + 80.0f : start.x - 80.0f, goalZ = start.z;
    std::ostringstream order;
    order << "AI.botMoveTo 10 " << goalX << "/0/" << goalZ << " " << bot->getBotId() << "\n";
    server.send(order.str());
    const float from = std::hypot(goalX - start.x, goalZ - start.z);
    float distance = from;
    bool seated = true;
    const double by = server.seconds() + 60.0;
    while (server.seconds() < by && seated && from - distance < 50.0f && server.step()) {
        // Read while the bot still drives it (a destroyed jeep is gone).
        seated = drivenJeep(*bot) == jeep;
        if (!seated) break;
        const vosk::zarn::Pos3& at = jeep->getAbsolutePosition();
        distance = std::hypot(goalX - at.x, goalZ - at.z);
    }
    EXPECT_TRUE(seated) << "left the jeep at " << server.seconds() << " s, " << distance << " m from the point\n"
                        << server.out();
    EXPECT_GE(from - distance, 50.0f) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.err();
}
