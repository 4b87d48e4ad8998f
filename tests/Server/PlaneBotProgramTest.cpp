// A bot flying the sample's plane on the play harness: a co-operative copy, a player the game makes
// becomes a bot with the placed plane as its equipment, and an order to fly to a point off its nose
// starts the take-off through the plane entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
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
using korrin::test::contains;
using korrin_test::answerTo;
using korrin_test::PlayServer;

namespace {

// Co-operative play for four players (three bots fill the free slots); the commanders order
// nobody, so the pilot flies only the test's orders.
void cooperativeForFour(const fs::path& dir) {
    korrin::test::quickRounds(dir);
    korrin_test::withoutCommandersStrategies(dir);
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    korrin_test::replaceInFile(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    korrin_test::replaceInFile(settings, "game.serverMaxPlayers 16", "game.serverMaxPlayers 4");
}

// A test client on side 1, the scout the pilot's game needs beside the bots.
korrin_test::PlayClients& joinScout(PlayServer& server) {
    return server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
}

// The pilot of the placed plane, once the server and the scout have started: the soldiers would
// take cover, fire or roam, weighed 0 here so that the pilot only flies; a player the game makes
// becomes a bot with the plane as its equipment. Its bot id, -1 when the bot is not made.
int pilotOfThePlane(PlayServer& server, const korrin_test::PlayClients& clients, int& asked) {
    if (!server.started() || !clients.started()) return -1;
    server.send(
        "aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier TakeCover 0\n"
        "aiSettings.setBehaviourModifier Fire 0\naiSettings.setBehaviourModifier Roam 0\n");
    if (!server.waitForOutput("\nSTREAM_DEBUG: Bot 2 alive '")) return -1;
    server.send("game.createAIPlayer Pilot 1 KTAssault 152/8/146\n");
    std::istringstream answer(answerTo(server, "AI.addBot Pilot 1 default Personality plane1\n", asked));
    int id = -1;
    return answer >> id ? id : -1;
}

// The take-off: the plane stands unturned (its nose along +z) where the level places it. Ordered to
// a point 600 away, 60 degrees to the right of its nose, the bot runs straight ahead at full
// throttle and climbs out along it: every position read on its run (until it has risen 3 above its
// start) keeps within 1 of the line through the start along +z while the plane gathers speed, and
// its track keeps within 10 degrees of +z as it climbs until the bot counts as airborne; it becomes
// airborne, more than 50 above the ground and faster than half its top speed of 50; no input is
// written out of range. (The law holds the wings level through the ailerons; the plane rights
// itself as well, its centre of mass above the wings.)
TEST(PlaneBotProgram, ATakeOffRunsStraightAheadWhileThePlaneGathersSpeed) {
    PlayServer server(cooperativeForFour);
    korrin_test::PlayClients& clients = joinScout(server);
    int asked = 0;
    const int id = pilotOfThePlane(server, clients, asked);
    ASSERT_GE(id, 0) << server.out() << server.err();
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
    float way = 0.0f, covered = 0.0f, farthestOff = 0.0f, widestHeading = 0.0f, speed = 0.0f, aboveGround = 0.0f;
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
        const float heading = std::fabs(std::atan2(at.x - last.x, at.z - last.z)) * 57.29578f;
        last = at;
        if (airborne) break;
        onTheRun = onTheRun && at.y - start.y <= 3.0f;
        if (onTheRun)
            farthestOff = std::max(farthestOff, std::fabs(at.x - start.x));
        else
            widestHeading = std::max(widestHeading, heading);
        if (reading % 4 == 0) {
            seconds.push_back(way - covered);
            covered = way;
            if (onTheRun) secondsOnTheRun = seconds.size();
        }
    }
    ASSERT_TRUE(airborne) << "last at " << last.x << "/" << last.y << "/" << last.z << server.out();
    EXPECT_LT(farthestOff, 1.0f) << server.out();
    EXPECT_LT(widestHeading, 10.0f) << server.out();
    EXPECT_GT(aboveGround, 50.0f);
    EXPECT_GT(speed, 25.0f);
    // It ran for seconds and climbed, each second longer than the one before from the second on.
    EXPECT_GE(secondsOnTheRun, 4u) << server.out();
    for (size_t s = 2; s < seconds.size(); ++s) EXPECT_GT(seconds[s], seconds[s - 1]) << s << server.out();
    EXPECT_FALSE(contains(server.out(), "1 setInput out of range")) << server.out();
    EXPECT_FALSE(contains(server.out(), "Flying bot with no mobile plugin.")) << server.out();
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    EXPECT_FALSE(contains(server.err(), "cannot interpret")) << server.err();
}

// Out to a point and back: ordered, before its take-off, to a point at 80 over the land 300 to the
// right of its start and 50 behind it (some 450 behind the place where it climbs out), the bot
// takes off, turns round and flies there; once within 80 of it (on the ground plane) it is ordered
// back to its start and flies over the airfield. Read every quarter second: once airborne it keeps
// more than 30 above the ground and below 200, it turns through more than 120 degrees on each leg,
// and it passes within 80 of the point and then of its start.
TEST(PlaneBotProgram, APilotFliesOutToAPointAndBackOverTheAirfield) {
    PlayServer server(cooperativeForFour);
    korrin_test::PlayClients& clients = joinScout(server);
    int asked = 0;
    const int id = pilotOfThePlane(server, clients, asked);
    ASSERT_GE(id, 0) << server.out() << server.err();
    const std::string bot = std::to_string(id);
    auto position = [&] { return korrin_test::placeIn(answerTo(server, "AI.getBotPosition " + bot + "\n", asked)); };
    const korrin_test::ConsolePlace start = position();
    ASSERT_TRUE(start.found) << server.out();
    ai::IBotManager* bots = ai::IBotManager::instance;
    const ai::IAIEnvironment* environment = ai::IAIEnvironment::instance;
    ASSERT_TRUE(bots != nullptr && environment != nullptr);

    // One leg: ordered to (x, z) at 80, flown until within 80 of it or for 90 seconds at most. The
    // least and the greatest height above the ground once airborne, the nearest approach and the
    // turn: the change of the heading of the track between the first and the last airborne reading.
    struct Leg {
        float nearest = 1e9f, lowest = 1e9f, highest = -1e9f, firstHeading = 0.0f, lastHeading = 0.0f;
        bool airborne = false;
    };
    korrin_test::ConsolePlace last = start;
    auto fly = [&](float x, float z) {
        Leg leg;
        server.send("AI.botFlyTo " + bot + " 50 10 40 " + std::to_string(x) + "/80/" + std::to_string(z) + "\n");
        for (int reading = 1; reading <= 4 * 90 && leg.nearest > 80.0f; ++reading) {
            server.run(0.25);
            const korrin_test::ConsolePlace at = position();
            if (!at.found) break;
            ai::Bot* pilot = bots->getBotFromId(unsigned(id));
            const float heading = std::atan2(at.x - last.x, at.z - last.z) * 57.29578f;
            if (pilot != nullptr && pilot->isAirBorn()) {
                const float above = at.y - environment->getHeight(at.x, at.z);
                leg.lowest = std::min(leg.lowest, above);
                leg.highest = std::max(leg.highest, above);
                if (!leg.airborne) leg.firstHeading = heading;
                leg.airborne = true;
                leg.lastHeading = heading;
            }
            leg.nearest = std::min(leg.nearest, std::hypot(at.x - x, at.z - z));
            last = at;
        }
        return leg;
    };
    auto turned = [](const Leg& leg) {
        const float change = std::fabs(leg.lastHeading - leg.firstHeading);
        return change > 180.0f ? 360.0f - change : change;
    };
    const float outX = start.x + 300.0f, outZ = start.z - 50.0f;
    const Leg out = fly(outX, outZ);
    const korrin_test::ConsolePlace there = last;
    const Leg back = fly(start.x, start.z);
    std::cout << "out: nearest " << out.nearest << " at " << there.x << "/" << there.y << "/" << there.z
              << ", above the ground " << out.lowest << " to " << out.highest << ", turned " << turned(out)
              << "; back: nearest " << back.nearest << ", above the ground " << back.lowest << " to " << back.highest
              << ", turned " << turned(back) << "\n";
    ASSERT_TRUE(out.airborne && back.airborne) << server.out();
    EXPECT_LT(out.nearest, 80.0f);
    EXPECT_LT(back.nearest, 80.0f);
    EXPECT_GT(turned(out), 120.0f);
    EXPECT_GT(turned(back), 120.0f);
    for (const Leg* leg : {&out, &back}) {
        EXPECT_GT(leg->lowest, 30.0f);
        EXPECT_LT(leg->highest, 200.0f);
    }
    EXPECT_FALSE(contains(server.out(), "1 setInput out of range")) << server.out();
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

}  // namespace
