// A bot flying the sample's plane on the play harness: a co-operative copy, a player the game makes
// becomes a bot with the placed plane as its equipment, and an order to fly to a point off its nose
// starts the take-off through the plane entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
namespace ai = vosk::qv::ai;
using korrin_test::PlayServer;
using korrin_test::answerTo;
using korrin::test::contains;

namespace {

// Co-operative play for four players (three bots fill the free slots).
void cooperativeForFour(const fs::path& dir) {
    korrin::test::quickRounds(dir);
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    korrin_test::replaceInFile(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    korrin_test::replaceInFile(settings, "game.serverMaxPlayers 16", "game.serverMaxPlayers 4");
}

// The take-off: the plane stands unturned (its nose along +z) where the level places it. Ordered to
// a point 600 away, 60 degrees to the right of its nose, the bot runs straight ahead at full
// throttle and climbs out on the same line: every position read until the bot counts as airborne
// keeps within 1 of the line through the start along +z, while the plane gathers speed on its run
// (until it has risen 3 above its start); it becomes airborne, more than 50 above the ground and
// faster than half its top speed of 50; no input is written out of range. (The sample plane has no
// rudder or ailerons: it stays on its line because it rights itself, whatever the law writes.)
TEST(PlaneBotProgram, ATakeOffRunsStraightAheadWhileThePlaneGathersSpeed) {
    PlayServer server(cooperativeForFour);
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(server.started() && clients.started()) << server.out() << server.err();
    // The soldiers would take cover, fire or roam: weighed 0 here, so the pilot only flies.
    server.send("aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier TakeCover 0\n"
                "aiSettings.setBehaviourModifier Fire 0\naiSettings.setBehaviourModifier Roam 0\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 2 alive '")) << server.out();
    int asked = 0;
    server.send("game.createAIPlayer Pilot 1 KTAssault 152/8/146\n");
    std::istringstream answer(answerTo(server, "AI.addBot Pilot 1 default Personality plane1\n", asked));
    int id = -1;
    ASSERT_TRUE(answer >> id) << server.out();
    ASSERT_EQ(answerTo(server, "AI.getBotVehicle " + std::to_string(id) + "\n", asked), "Plane") << server.out();
    const korrin_test::ConsolePlace start =
        korrin_test::placeIn(answerTo(server, "AI.getBotPosition " + std::to_string(id) + "\n", asked));
    ASSERT_TRUE(start.found) << server.out();
    std::ostringstream order;
    order << "AI.botFlyTo " << id << " 50 10 100 " << start.x + 600.0f * std::sin(1.0471976f) << "/100/"
          << start.z + 600.0f * std::cos(1.0471976f) << "\n";
    server.send(order.str());
    // Four readings a second; the way covered over each second of the take-off, and how many of
    // those seconds were on the ground run.
    ai::IBotManager* bots = ai::IBotManager::instance;
    ASSERT_NE(bots, nullptr);
    std::vector<float> seconds;
    float way = 0.0f, covered = 0.0f, farthestOff = 0.0f, speed = 0.0f, aboveGround = 0.0f;
    size_t secondsOnTheRun = 0;
    bool onTheRun = true, airborne = false;
    korrin_test::ConsolePlace last = start;
    for (int reading = 1; reading <= 160; ++reading) {
        server.run(0.25);
        const korrin_test::ConsolePlace at =
            korrin_test::placeIn(answerTo(server, "AI.getBotPosition " + std::to_string(id) + "\n", asked));
        ASSERT_TRUE(at.found) << server.out();
        ai::Bot* pilot = bots->getBotFromId(unsigned(id));
        ASSERT_NE(pilot, nullptr);
        airborne = pilot->isAirBorn();
        const float step = std::hypot(at.x - last.x, at.y - last.y, at.z - last.z);
        speed = step / 0.25f;
        way += step;
        const ai::IAIEnvironment* environment = ai::IAIEnvironment::instance;
        aboveGround = at.y - (environment != nullptr ? environment->getHeight(at.x, at.z) : 0.0f);
        last = at;
        if (airborne) break;
        farthestOff = std::max(farthestOff, std::fabs(at.x - start.x));
        onTheRun = onTheRun && at.y - start.y <= 3.0f;
        if (reading % 4 == 0) {
            seconds.push_back(way - covered);
            covered = way;
            if (onTheRun) secondsOnTheRun = seconds.size();
        }
    }
    ASSERT_TRUE(airborne) << "last at " << last.x << "/" << last.y << "/" << last.z << server.out();
    EXPECT_LT(farthestOff, 1.0f) << server.out();
    EXPECT_GT(aboveGround, 50.0f);
    EXPECT_GT(speed, 25.0f);
    // It ran for seconds and climbed, each second longer than the one before from the second on.
    EXPECT_GE(secondsOnTheRun, 4u) << server.out();
    for (size_t s = 2; s < seconds.size(); ++s) EXPECT_GT(seconds[s], seconds[s - 1]) << s << server.out();
    EXPECT_FALSE(contains(server.out(), "1 setInput out of range")) << server.out();
    EXPECT_FALSE(contains(server.out(), "Flying bot with no mobile plugin.")) << server.out();
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.err();
    EXPECT_FALSE(contains(server.err(), "cannot interpret")) << server.err();
}

}  // namespace
