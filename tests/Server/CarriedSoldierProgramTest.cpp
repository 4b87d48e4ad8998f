// Soldier bots far from every player on the play harness: a co-operative copy of Tiny whose
// client's soldier spawns about 190 metres north of the second side's base (its bots are served at
// medium detail: the entry walks the body itself, its physics off) or some 270 metres north-west of
// it (light detail: the body walks its route's local points, or its strategic path without them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPathFinding/MapPos.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
namespace ai = vosk::qv::ai;
using korrin::test::contains;
using korrin_test::answerTo;
using korrin_test::botAnswer;
using korrin_test::PlayServer;

namespace {

// The sample soldier's height above the ground at reduced detail (its AI template's lod height).
constexpr float kSoldierLodHeight = 1.0f;
constexpr double kCarriedPoll = 0.25;

// Co-operative play whose game starts once the client has joined, without the jeep and with the
// bots unarmed (nothing they could fire at or get into draws them away); both spawn points of the
// first side's base moved to the place given.
void farFromTheSecondBase(const fs::path& dir, const std::string& spawnAt) {
    korrin_test::replaceInFile(korrin::test::settingsFile(dir), "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
    korrin::test::quickRoundsOnCue(dir);
    korrin_test::removeJeepSpawner(dir);
    korrin_test::withoutCommandersStrategies(dir);
    const fs::path mode = dir / "korrin/levels/Tiny/coop.con";
    korrin_test::replaceInFile(mode, "Game.setKit 1 Scout NorthAssaultKit\n", "");
    korrin_test::replaceInFile(mode, "Game.setKit 2 Scout SouthAssaultKit\n", "");
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    korrin_test::replaceInFile(objects, "Object.create SpawnPointBase1\nObject.absolutePosition 244/7.03125/236",
                               "Object.create SpawnPointBase1\nObject.absolutePosition " + spawnAt);
    korrin_test::replaceInFile(objects, "Object.create SpawnPointBase1\nObject.absolutePosition 248/7.03125/232",
                               "Object.create SpawnPointBase1\nObject.absolutePosition " + spawnAt);
}

struct FarSoldier {
    explicit FarSoldier(const std::string& spawnAt)
        : server([&](const fs::path& dir) { farFromTheSecondBase(dir, spawnAt); }),
          clients(server.join(std::string("--team 1 --spawn-group 1 --levelcheck ") + korrin_test::kTinyLevelCheck +
                              " --name Watcher")) {}
    // The first bot of the second side once it lives and has stood a while; -1 without one.
    int start() {
        if (!server.started() || !clients.started() || !korrin::test::startOnceJoined(server) ||
            !server.waitForOutput("\nSTREAM_DEBUG: Bot 7 alive '"))
            return -1;
        // Only the order moves it: the other side's soldiers, cover and roaming weigh nothing.
        server.send(
            "aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier TakeCover 0\n"
            "aiSettings.setBehaviourModifier Avoid 0\naiSettings.setBehaviourModifier Fire 0\n"
            "aiSettings.setBehaviourModifier Roam 0\n");
        int bot = 0;
        while (bot < 8 && botAnswer(server, asked, "getBotSide", bot) != 2) ++bot;
        server.run(3.0);
        return bot < 8 ? bot : -1;
    }
    bool botPosition(int id, float& x, float& y, float& z) {
        const korrin_test::ConsolePlace at =
            korrin_test::placeIn(answerTo(server, "AI.getBotPosition " + std::to_string(id) + "\n", asked));
        x = at.x, y = at.y, z = at.z;
        return at.found;
    }
    ai::Bot* bot(int id) {
        return ai::IBotManager::instance != nullptr ? ai::IBotManager::instance->getBotFromId(unsigned(id)) : nullptr;
    }
    static float ground(float x, float z) {
        return ai::IAIEnvironment::instance != nullptr ? ai::IAIEnvironment::instance->getHeight(x, z) : 0.0f;
    }
    void send(int id, float x, float z) {
        std::ostringstream order;
        order << "AI.botMoveTo 3 " << x << "/0/" << z << " " << id << "\n";
        server.send(order.str());
    }
    void quit() {
        clients.stop();
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0) << server.err();
        EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
        EXPECT_FALSE(contains(server.out(), "got no finite place")) << server.out();
    }
    PlayServer server;
    korrin_test::PlayClients& clients;
    int asked = 0;
};

// About 190 metres from the client's soldier the bot is served at medium detail: ordered 40 metres
// west it walks there, its height all the way the ground's plus its lod height (standing).
TEST(CarriedSoldierProgram, AtMediumDetailTheSoldierWalksOnTheGround) {
    FarSoldier far("224/7.5/454");
    const int id = far.start();
    ASSERT_GE(id, 0) << far.server.out();
    float x0 = 0.0f, y0 = 0.0f, z0 = 0.0f;
    ASSERT_TRUE(far.botPosition(id, x0, y0, z0)) << far.server.out();
    ai::Bot* walker = far.bot(id);
    ASSERT_NE(walker, nullptr);
    EXPECT_NEAR(std::hypot(x0 - 224.0f, z0 - 454.0f), 190.0f, 6.0f);
    EXPECT_EQ(walker->getLodLevel(), ai::BLLMedium) << x0 << "/" << y0 << "/" << z0;
    // Its physics stood it as high as it is carried.
    EXPECT_NEAR(y0, FarSoldier::ground(x0, z0) + kSoldierLodHeight, 0.01f);
    const float goalX = x0 - 40.0f, goalZ = z0;
    far.send(id, goalX, goalZ);
    float x = x0, y = y0, z = z0, closest = 40.0f, worst = 0.0f;
    bool walked = false;
    for (const double end = far.server.seconds() + 30.0; closest > 5.0f && far.server.seconds() < end;) {
        far.server.run(kCarriedPoll);
        ASSERT_TRUE(far.botPosition(id, x, y, z)) << far.server.out();
        closest = std::min(closest, std::hypot(goalX - x, goalZ - z));
        if (std::hypot(x - x0, z - z0) > 1.0f) {
            walked = true;
            worst = std::max(worst, std::fabs(y - (FarSoldier::ground(x, z) + kSoldierLodHeight)));
        }
        EXPECT_EQ(walker->getLodLevel(), ai::BLLMedium) << x << "/" << y << "/" << z;
    }
    EXPECT_TRUE(walked) << far.server.out();
    EXPECT_LT(closest, 5.0f) << x << "/" << y << "/" << z;
    // The position is read as text of six digits.
    EXPECT_LT(worst, 0.01f);
    far.quit();
}

// Some 270 metres from the client's soldier the bot is served at light detail: ordered 40 metres
// west, it moves only towards the first point of its route's local points, each AI step (the
// sample's level gives a route this short no strategic points), and gets there; the rough light
// move is reported once per move statement, not once per step.
TEST(CarriedSoldierProgram, AtLightDetailTheSoldierWalksItsRoutesLocalPoints) {
    FarSoldier far("34/7.5/454");
    const int id = far.start();
    ASSERT_GE(id, 0) << far.server.out();
    ai::Bot* walker = far.bot(id);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->getLodLevel(), ai::BLLLight);
    const auto where = [&] {
        ai::Information* body = ai::informationOf(walker->getCurrentEquipment());
        return body != nullptr ? body->getPosition() : vosk::zarn::Pos3(0, 0, 0);
    };
    // The ground-plane point its route steers at: the first local point, when it has one.
    const auto routePoint = [&](float& x, float& z) {
        if (walker->getLocalPathLength() <= 0) return false;
        const ai::MapPos& p = walker->getLocalPathCoord(0);
        x = float(p.getX()), z = float(p.getZ());
        return true;
    };
    // The AI's assertions go to the error channel.
    const int reportsBefore = korrin_test::occurrences(far.server.err(), "NOT IMPLEMENTED CORRECTLY");
    const vosk::zarn::Pos3 start = where();
    EXPECT_GT(std::hypot(start.x - 34.0f, start.z - 454.0f), 240.0f);
    far.send(id, start.x - 40.0f, start.z);
    int movingSteps = 0;
    for (int step = 0; step < 30 * 20; ++step) {
        const vosk::zarn::Pos3 before = where();
        float bx = 0.0f, bz = 0.0f;
        const bool hadPoint = routePoint(bx, bz);
        far.server.run(1.0 / 30.0);
        const vosk::zarn::Pos3 after = where();
        float ax = 0.0f, az = 0.0f;
        const bool hasPoint = routePoint(ax, az);
        const float moved = std::hypot(after.x - before.x, after.z - before.z);
        if (moved < 1e-4f) continue;
        // The light entry carries the move behaviour's walk.
        if (++movingSteps == 1) {
            EXPECT_EQ(botAnswer(far.server, far.asked, "getActiveBehaviour", id), 1);
        }
        ASSERT_TRUE(hadPoint || hasPoint) << "moved " << moved << " without a route";
        // Straight at the point it had before the step, or at the one it took up in it; a step of
        // two AI ticks that dropped its point on the way turns there.
        const auto towards = [&](float px, float pz) {
            const float dx = px - before.x, dz = pz - before.z, d = std::hypot(dx, dz);
            return d > 0.0f && ((after.x - before.x) * dx + (after.z - before.z) * dz) / (moved * d) > 0.999f;
        };
        const bool reachedItsPoint = hadPoint && hasPoint && (bx != ax || bz != az);
        EXPECT_TRUE(reachedItsPoint || (hadPoint && towards(bx, bz)) || (hasPoint && towards(ax, az)))
            << before.x << "/" << before.z << " -> " << after.x << "/" << after.z;
        EXPECT_EQ(walker->getLodLevel(), ai::BLLLight);
    }
    const vosk::zarn::Pos3 end = where();
    EXPECT_LT(std::hypot(end.x - (start.x - 40.0f), end.z - start.z), 5.0f) << end.x << "/" << end.z;
    EXPECT_EQ(walker->getStrategicPathLength(), 0);
    const int reports = korrin_test::occurrences(far.server.err(), "NOT IMPLEMENTED CORRECTLY") - reportsBefore;
    EXPECT_GE(reports, 1);
    EXPECT_LE(reports, 3) << movingSteps << " steps moved";
    // The body's physics stays off.
    ai::Information* body = ai::informationOf(walker->getCurrentEquipment());
    ASSERT_NE(body, nullptr);
    const ai::AIObjectPlugIn* physical = body->getAIObject()->getPlugIn(ai::AOKPhysical);
    ASSERT_NE(physical, nullptr);
    EXPECT_FALSE(physical->hasPhysicsEnabled());
    far.quit();
}

}  // namespace
