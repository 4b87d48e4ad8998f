// A bot firing at a bot far from every player, on the play harness: the sample's co-operative game
// with one bot on each side, 185 m apart on open ground, and a test client beside the first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fake_fire_play {

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin_test::ClientLine;
using korrin_test::PlayClients;
using korrin_test::PlayServer;
using korrin_test::replaceInFile;
using Spot = korrin_test::ConsolePlace;

// The first side's two spawn points side by side (the shooter's and the client's, who steps 5 m
// back), the second side's 185 m north of them, across the gently rising ground west of the bases,
// each side facing the other.
constexpr float kShooterX = 200.0f, kShooterZ = 236.0f, kTargetZ = 421.0f;
constexpr int kSoldierFire = 4;  // the soldiers' Fire behaviour

// Two bots, whom the team ratio of 1 to 1 puts on either side. The second side weighs firing at
// nothing: only the first side's bot fires. The soldiers take no cover from an armed enemy, roam
// nowhere and get out of nobody's way: they stay where they are sent. The rifle reaches 600 m, so
// that its range is no reason to hold fire at 185 m.
void prepareFarTarget(const fs::path& dir) {
    korrin_test::playWithBots(dir, "game.serverAlliedTeamRatio 1", 2);
    korrin_test::withoutCommandersStrategies(dir);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    replaceInFile(objects, "244/7.03125/236", "200/6.2/236");
    replaceInFile(objects, "248/7.03125/232", "204/6.2/236");
    replaceInFile(objects, "224/6.99140625/264", "200/7.7/421\nObject.rotation 180/0/0");
    replaceInFile(dir / "objects/Soldiers/ai/Kits.con", "weaponTemplate.maxRange 300", "weaponTemplate.maxRange 600");
    const fs::path behaviours = dir / "korrin/Game/AIBehaviours.con";
    replaceInFile(behaviours,
                  "aiSettings.setVehicleBehaviour Soldier TakeCover BBTakeCoverInfantry BBPTakeCoverInfantry 1 0 "
                  "MoveToUrgency Inhibitors\n",
                  "");
    std::string calm = "aiSettings.createBehaviourModifiers Calm\n";
    for (const char* modifier : {"Idle 0.5", "MoveTo 1.0", "Roam 0", "MoveToFixed 1.0", "Fire 0", "Change 0",
                                 "BailOut 1.0", "TakeCover 0", "Avoid 0", "MedicSupport 1.0"})
        calm += std::string("aiSettings.setBehaviourModifier ") + modifier + "\n";
    replaceInFile(behaviours, "aiSettings.setStandardPersonality Personality 2\n",
                  calm + "aiSettings.setStandardPersonality Calm 2\n");
}

struct FarTarget {
    FarTarget() : server(prepareFarTarget), type(server) {}

    // The game runs with both bots living, the first side's bot (`shooter`) beside its spawn point
    // and the second side's (`target`) 185 m away, each sent to stay there.
    bool start() {
        if (!server.started()) return false;
        // The bots see as far as the rifle reaches.
        server.send(
            "game.setMinNrOfPlayers 0\naiSettings.setViewDistance 300\naiSettings.activeBehaviourModifiers "
            "Personality\n"
            "aiSettings.setBehaviourModifier Fire 0\naiSettings.setBehaviourModifier TakeCover 0\n"
            "aiSettings.setBehaviourModifier Roam 0\naiSettings.setBehaviourModifier Change 0\n"
            "aiSettings.setBehaviourModifier Avoid 0\n");
        if (!server.waitForOutput(" named RifleBullet\n")) return false;
        bullet = korrin_test::templateIdOf(server.out(), "RifleBullet");
        for (int tick = 0; tick < 480 && (shooter < 0 || target < 0); ++tick) {
            for (int bot : {0, 1}) {
                int side = 0;
                std::istringstream(type("AI.getBotSide " + std::to_string(bot))) >> side;
                const Spot at = botAt(bot);
                if (!at.found || (at.x == 0.0f && at.z == 0.0f)) continue;
                if (side == 1) shooter = bot;
                if (side == 2) target = bot;
            }
            if (shooter < 0 || target < 0) server.run(0.25);
        }
        if (shooter < 0 || target < 0) return false;
        korrin::test::quickWaves(server);
        type("AI.botMoveTo 5 " + std::to_string(kShooterX + 2.0f) + "/0/" + std::to_string(kShooterZ) + " " +
             std::to_string(shooter));
        type("AI.botMoveTo 3 " + std::to_string(kShooterX) + "/0/" + std::to_string(kTargetZ) + " " +
             std::to_string(target));
        return true;
    }
    Spot botAt(int bot) { return korrin_test::placeIn(type("AI.getBotPosition " + std::to_string(bot))); }
    // A client of the first side spawned at its base, reading the others' soldiers and the bullets.
    PlayClients& join(const std::string& name) {
        const std::string out = server.out();
        return server.join("--team 1 --spawn-group 1 --kit 1 --levelcheck " +
                           std::string(korrin_test::kTinyLevelCheck) + " --name " + name + " --projectiles " + bullet +
                           " --content '" + server.dir().string() + "' --soldier NorthUniform --soldiers " +
                           korrin_test::templateIdOf(out, "NorthUniform") + ":NorthUniform," +
                           korrin_test::templateIdOf(out, "SouthUniform") + ":SouthUniform");
    }
    // Waits until the named soldier lives (within a minute).
    bool lives(const std::string& soldier) {
        for (int tick = 0; tick < 240; ++tick) {
            if (korrin_test::placeIn(type("Object.active " + soldier + "\nObject.absolutePosition")).found) return true;
            server.run(0.25);
        }
        return false;
    }
    // Simulated seconds of play while the shooter's active behaviour is read four times a second;
    // how often it was Fire.
    int fireFor(double seconds) {
        int firing = 0;
        for (const double end = server.seconds() + seconds; server.seconds() < end;) {
            server.run(0.25);
            int behaviour = -2;
            std::istringstream(type("AI.getActiveBehaviour " + std::to_string(shooter))) >> behaviour;
            if (behaviour == kSoldierFire) ++firing;
        }
        return firing;
    }

    PlayServer server;
    korrin::test::Typist type;
    std::string bullet;
    int shooter = -1, target = -1;
};

// The whole hit points in turn that the client read of the soldier standing last near the place.
std::vector<long> healthOfSoldierAt(const ClientLine& line, float x, float z) {
    std::istringstream soldiers(line.field("soldiers"));
    unsigned found = 0;
    for (unsigned id = 0; soldiers >> id;) {
        std::string first, hp1, arrow, last, hp2, records;
        soldiers >> first >> hp1 >> arrow >> last >> hp2 >> records;
        float at[3] = {};
        if (std::sscanf(last.c_str(), "%f/%f/%f", &at[0], &at[1], &at[2]) == 3 &&
            std::hypot(at[0] - x, at[2] - z) < 8.0f)
            found = id;
    }
    std::istringstream health(line.field("soldierhealth"));
    std::vector<long> points;
    unsigned id = 0;
    for (std::string list; health >> id >> list;) {
        if (id != found) continue;
        std::istringstream items(list);
        for (std::string item; std::getline(items, item, ',');) points.push_back(std::atol(item.c_str()));
    }
    return points;
}

// The shooter fires at the far bot 185 m away (at a medium level of detail: the client stands 190 m
// from it, more than the level's 150 m of full detail and less than 1.425 times that): its
// rifle fires without projectiles, the shots are simulated, and the target's soldier loses hit
// points as the client reads them while the client is sent no bullet. With a client standing next
// to the target (now at full detail) the shooter's bullets fly for real and reach that client.
TEST(FakeFirePlay, ABotsShotsAtABotFarFromEveryPlayerAreSimulatedAndRealOnceAPlayerIsNear) {
    FarTarget game;
    ASSERT_TRUE(game.start()) << game.server.out() << game.server.err();
    PlayServer& server = game.server;
    PlayClients& beside = game.join("Beside");
    ASSERT_TRUE(beside.started()) << beside.error();
    ASSERT_TRUE(game.lives("Beside0NorthUniform")) << server.out();
    // The client 5 m behind the shooter's spawn point, 190 m from the target's.
    const Spot spawned = korrin_test::placeIn(game.type("Object.active Beside0NorthUniform\nObject.absolutePosition"));
    std::ostringstream behind;
    behind << "Object.active Beside0NorthUniform\nObject.absolutePosition " << kShooterX + 2.0f << "/" << spawned.y
           << "/" << kShooterZ - 5.0f;
    game.type(behind.str());
    server.run(5.0);
    const Spot target = game.botAt(game.target);
    ASSERT_TRUE(target.found) << server.out();
    EXPECT_LT(std::hypot(target.x - kShooterX, target.z - kTargetZ), 5.0f) << target.x << "/" << target.z;
    // Now the shooter may fire.
    game.type("aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier Fire 1");
    EXPECT_GT(game.fireFor(40.0), 0) << server.out();

    const ClientLine near = korrin_test::clientLines(beside.stop()).at(0);
    EXPECT_EQ(near.counts("shots")[std::stoi(game.bullet)], 0) << "no bullet of fake fire: " << near.text;
    const std::vector<long> simulated = healthOfSoldierAt(near, target.x, target.z);
    ASSERT_GE(simulated.size(), 2u) << near.text;
    EXPECT_EQ(simulated.front(), 100) << near.text;
    EXPECT_LT(simulated.back(), 100) << near.text;

    // A client put next to the target: the target is at full detail and the shots are real again.
    PlayClients& next = game.join("Next");
    ASSERT_TRUE(next.started()) << next.error();
    ASSERT_TRUE(game.lives("Next0NorthUniform")) << server.out();
    const Spot now = game.botAt(game.target);
    std::ostringstream put;
    put << "Object.active Next0NorthUniform\nObject.absolutePosition " << now.x + 3.0f << "/" << now.y + 0.2f << "/"
        << now.z << "\nObject.rotation 180/0/0";
    game.type(put.str());
    game.fireFor(30.0);
    const ClientLine far = korrin_test::clientLines(next.stop()).at(0);
    const std::map<int, int> shots = far.counts("shots");
    const auto real = shots.find(std::stoi(game.bullet));
    ASSERT_NE(real, shots.end()) << far.text;
    EXPECT_GT(real->second, 0) << far.text;
    for (const char* report : {"cannot interpret", "ASSERT", "STREAM_ERROR"})
        EXPECT_FALSE(contains(server.out(), report)) << report;
}

}  // namespace fake_fire_play
