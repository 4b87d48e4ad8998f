// Players act on the play harness: a test client spawned as a soldier of the sample holds its
// throttle and its soldier moves forward, while a soldier whose client sends nothing stays where
// it is; fire held for two seconds fires the rifle in hand at its rate; a soldier shoots another
// client's soldier dead, whose kit then lies on the ground where it fell; the shots go where the
// soldier aims, up and aside of its facing; use takes the soldier into the jeep and out again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "tools/playharness/PlayServer.h"

namespace player_input_program {

namespace fs = std::filesystem;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::occurrences;
using korrin_test::PlayClients;
using korrin_test::PlayServer;

using Place = korrin_test::ConsolePlace;
using korrin_test::objectPlace;

float horizontalDistance(const Place& a, const Place& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The height of the ground under the place, as the server's terrain gives it.
float groundUnder(PlayServer& server, const Place& place, const std::string& marker) {
    const size_t from = server.out().size();
    server.send("Object.getGroundPos " + std::to_string(place.x) + "/0/" + std::to_string(place.z) + "\necho " +
                marker + "\n");
    if (!server.waitForOutput(marker)) return NAN;
    const std::string out = server.out();
    std::istringstream lines(out.substr(from, out.rfind(marker) - from));
    float x = 0, y = NAN, z = 0;
    for (std::string line; std::getline(lines, line);) std::sscanf(line.c_str(), "%f/%f/%f", &x, &y, &z);
    return y;
}

// Sets up a copy of the sample: quick rounds and spawns (quickRounds), and in the tiny
// level each spawn point's line ("<x>/<y>/<z>") is replaced by the given text (another place, or
// the place and more lines).
void quickRoundWithSpawnPoints(const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& points) {
    korrin::test::quickRounds(dir);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    std::string text = korrin::test::readFile(objects);
    for (const auto& [point, replacement] : points) text.replace(text.find(point), point.size(), replacement);
    std::ofstream(objects) << text;
}

constexpr const char* kFirstSidePoints[] = {"244/7.03125/236", "248/7.03125/232"};

TEST(PlayerInput, AHeldThrottleMovesTheSoldierAndNoInputLeavesItStill) {
    // The first side spawns at one place, whose bullets fly clear of the base's crates.
    PlayServer server([](const fs::path& dir) {
        quickRoundWithSpawnPoints(dir, {{kFirstSidePoints[0], kFirstSidePoints[1]}});
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin::test::quickWaves(server);
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    const std::string common = std::string(" --kit 1 --levelcheck ") + kTinyLevelCheck;
    // The mover waits a second once alive, so that its place can be read first, fires for two
    // seconds (which does not move it), then holds its throttle for three.
    ASSERT_TRUE(server.waitForOutput(" named RifleBullet\n")) << server.out();
    const std::string bullet = korrin_test::templateIdOf(server.out(), "RifleBullet");
    PlayClients& mover = server.join("--team 1 --spawn-group 1 --name Mover --projectiles " + bullet + common +
                                     " --send 0:wait-alive:own --send 0:wait:1 --send 0:input:c_PIFire=1:2"
                                     " --send 0:input:c_PIThrottle=1:3");
    PlayClients& stander = server.join("--team 2 --spawn-group 2 --name Stander" + common);
    ASSERT_TRUE(mover.started() && stander.started()) << mover.error() << stander.error();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle SouthUniform")) << server.out();
    server.run(0.5);
    const Place moverBefore = objectPlace(server, "Mover0NorthUniform", "[mover-before]");
    const Place standerBefore = objectPlace(server, "Stander0SouthUniform", "[stander-before]");
    ASSERT_TRUE(moverBefore.found && standerBefore.found) << server.out();
    server.run(6);
    const Place moverAfter = objectPlace(server, "Mover0NorthUniform", "[mover-after]");
    const Place standerAfter = objectPlace(server, "Stander0SouthUniform", "[stander-after]");
    ASSERT_TRUE(moverAfter.found && standerAfter.found) << server.out();
    EXPECT_GT(horizontalDistance(moverBefore, moverAfter), 1.0f) << server.out();
    EXPECT_LT(horizontalDistance(standerBefore, standerAfter), 0.1f) << server.out();
    // Two seconds of fire are 60 actions, so 60 of the server's steps with fire held: the rifle's 10
    // rounds a second fire one every three steps, 20 in all, which the activations of its pooled
    // bullets that the client is sent show. A bullet leaves the client's scope within a second and
    // comes back into it with its next shot; now and then a shot goes untold, none counts twice.
    const ClientLine line = korrin_test::clientLines(mover.stop()).at(0);
    EXPECT_NE(line.field("sent").find("input:c_PIFire=1:2 input:c_PIThrottle=1:3"), std::string::npos) << line.text;
    const std::map<int, int> shots = line.counts("shots");
    const auto fired = shots.find(std::stoi(bullet));
    ASSERT_NE(fired, shots.end()) << line.text;
    EXPECT_GE(fired->second, 17) << line.text;
    EXPECT_LE(fired->second, 20) << line.text;
}

// The id of the named player in a client's "players" field ("<name>:<id>:own|remote" items).
int playerIdOf(const ClientLine& line, const std::string& name) {
    std::istringstream items(line.field("players"));
    for (std::string item; items >> item;)
        if (item.rfind(name + ":", 0) == 0) return std::atoi(item.c_str() + name.size() + 1);
    return -1;
}

// The target's spawn point in the tiny level, which the shooting copies turn to face the shooter's.
constexpr const char* kTargetPoint = "224/6.99140625/264";

// The set-up of a copy whose two sides spawn 10 m apart: the shooter's point (at 224/7.2/254, turned
// by the given yaw from facing the target) and the target's, facing the shooter. The shooter's
// client is started once the target's soldier exists, with the requests given.
struct ShootingRange {
    explicit ShootingRange(const std::string& shooterYaw)
        : server([&](const fs::path& dir) {
              const std::string shooterPoint = "224/7.2/254\nObject.rotation " + shooterYaw + "/0/0";
              quickRoundWithSpawnPoints(dir, {{kFirstSidePoints[0], shooterPoint},
                                              {kFirstSidePoints[1], shooterPoint},
                                              {kTargetPoint, std::string(kTargetPoint) + "\nObject.rotation 180/0/0"}});
          }) {}
    // Both clients joined and spawned; false (with the server's output reported) otherwise.
    bool start(const std::string& targetRequests, const std::string& shooterRequests) {
        if (!server.started()) return false;
        korrin::test::quickWaves(server);
        server.send("game.setMinNrOfPlayers 0\ngame.debugDamage 1\necho [minimum]\n");
        if (!server.waitForOutput("[minimum]") || !server.waitForOutput(" named RifleBullet\n") ||
            !server.waitForOutput(" named SouthAssaultKit\n"))
            return false;
        bullet = korrin_test::templateIdOf(server.out(), "RifleBullet");
        const std::string common = std::string(" --kit 1 --levelcheck ") + kTinyLevelCheck;
        target = &server.join("--team 2 --spawn-group 2 --name Target --kits " +
                              korrin_test::templateIdOf(server.out(), "SouthAssaultKit") + common + " --content '" +
                              server.dir().string() + "' --soldier SouthUniform" + targetRequests);
        if (!target->started() || !server.waitForOutput("\nSTREAM_DEBUG: entervehicle SouthUniform")) return false;
        shooter =
            &server.join("--team 1 --spawn-group 1 --name Shooter --projectiles " + bullet + common + shooterRequests);
        return shooter->started() && server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform");
    }

    PlayServer server;
    std::string bullet;
    PlayClients* target = nullptr;
    PlayClients* shooter = nullptr;
};

// On a copy of the sample whose two sides spawn 10 m apart, facing each other: the target steps
// towards the shooter (a fifth of full throttle for two seconds, some 2 m) and stands, the shooter
// holds fire on the target's soldier. Each bullet that reaches the target's hit bones takes 40 of
// its 100 hit points, its client is told every fall, the third kills it, both clients are told of
// the kill, and the target's kit lies on the ground where its soldier fell, not where it was made.
TEST(PlayerInput, ASoldierShootsAnotherClientsSoldierDead) {
    ShootingRange range("0");
    ASSERT_TRUE(range.start(" --send 0:wait-alive:own --send 0:input:c_PIThrottle=0.2:2",
                            " --send 0:wait-alive:own --send 0:wait:2 --send 0:input:c_PIFire=1:2"))
        << range.server.out() << range.server.err();
    PlayServer& server = range.server;
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: dead exit", 1, 30)) << server.out();
    const size_t died = server.out().find("\nSTREAM_DEBUG: dead exit");
    // Three hits of the bullet's full 40 on the flesh of the hit bones, then the target is gone.
    EXPECT_EQ(occurrences(server.out().substr(0, died), "Damage (projectileVsObject)= 40 "), 3) << server.out();
    server.run(1);
    const Place body = objectPlace(server, "Target0SouthUniform", "[body]");
    ASSERT_TRUE(body.found) << server.out();
    const ClientLine shot = korrin_test::clientLines(range.target->stop()).at(0);
    const ClientLine fired = korrin_test::clientLines(range.shooter->stop()).at(0);
    // The target's client read its soldier's hit points fall with every hit, and its death.
    unsigned id = 0;
    float x = 0, y = 0, z = 0;
    int hitPoints = -1;
    char life[8] = {};
    ASSERT_EQ(std::sscanf(shot.field("soldier").c_str(), "%u %f/%f/%f hp%d %7s", &id, &x, &y, &z, &hitPoints, life), 6)
        << shot.text;
    EXPECT_EQ(std::string(life), "dead") << shot.text;
    const std::string soldier = shot.field("soldier");
    EXPECT_EQ(soldier.substr(soldier.find(" health ") + 8), "100,60,20,0") << shot.text;
    // Both clients were told who killed whom.
    const int killer = playerIdOf(fired, "Shooter0"), victim = playerIdOf(fired, "Target0");
    ASSERT_TRUE(killer >= 0 && victim >= 0 && killer != victim) << fired.text;
    const std::string kill = std::to_string(killer) + ">" + std::to_string(victim);
    EXPECT_EQ(shot.field("kills"), kill) << shot.text;
    EXPECT_EQ(fired.field("kills"), kill) << fired.text;
    // The target's client was told that its kit lies on the ground at the feet of the body, which
    // had walked from its spawn point, and that it is nobody's.
    Place kit;
    int enabled = -1, owner = 0, records = 0;
    ASSERT_EQ(std::sscanf(shot.field("kits").c_str(), "%*u@%f/%f/%f:e%d:o%d:r%d", &kit.x, &kit.y, &kit.z, &enabled,
                          &owner, &records),
              6)
        << shot.text;
    EXPECT_LT(horizontalDistance(body, kit), 0.5f) << shot.text << body.x << "/" << body.z;
    EXPECT_GT(horizontalDistance(kit, Place{224.0f, 0.0f, 264.0f, true}), 1.0f) << shot.text;
    EXPECT_NEAR(kit.y, groundUnder(server, kit, "[ground]"), 0.01f) << shot.text << server.out();
    EXPECT_EQ(owner, -1) << shot.text;
}

// The shots leave from the soldier's eye along its aim: looking up turns them up, looking aside
// twists the upper body and turns them aside while the legs keep their facing. Each case runs a
// server of its own.
struct Aim {
    const char* shooterYaw;  // of the shooter's spawn point, from facing the target
    const char* look;        // the look held for a second before the fire
    bool hits;
};

void shootWithAim(const Aim& aim) {
    ShootingRange range(aim.shooterYaw);
    // The shooter ends its life once it has fired: the server then knows every shot.
    ASSERT_TRUE(range.start("", std::string(" --send 0:wait-alive:own --send 0:wait:1 --send 0:input:") + aim.look +
                                    ":1 --send 0:wait:1 --send 0:input:c_PIFire=1:2 --send 0:suicide"))
        << range.server.out() << range.server.err();
    PlayServer& server = range.server;
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: dead exit", 1, 30)) << server.out();
    server.run(0.5);
    const std::string out = server.out();
    const ClientLine shot = korrin_test::clientLines(range.target->stop()).at(0);
    const ClientLine fired = korrin_test::clientLines(range.shooter->stop()).at(0);
    const std::string soldier = shot.field("soldier");
    if (aim.hits) {
        EXPECT_EQ(occurrences(out, "Damage (projectileVsObject)= 40 "), 3) << out;
        EXPECT_EQ(soldier.substr(soldier.find(" health ") + 8), "100,60,20,0") << shot.text;
        return;
    }
    // The rifle fired all the same: the bullets that flew on were told to the shooter's client.
    EXPECT_EQ(occurrences(out, "Damage (projectileVsObject)"), 0) << out;
    EXPECT_EQ(soldier.substr(soldier.find(" health ") + 8), "100") << shot.text;
    const std::map<int, int> shots = fired.counts("shots");
    ASSERT_NE(shots.find(std::stoi(range.bullet)), shots.end()) << fired.text;
    EXPECT_GE(shots.at(std::stoi(range.bullet)), 17) << fired.text;
}

// Held for 30 steps, a look of 0.2 raises the aim by 6 (the camera by 15 degrees) or twists it by 6
// (18 degrees): at 10 m the shot passes 2.7 m above or 3.2 m beside a target it hits straight on
// (the test above), and hits a target whose spawn point the shooter's is turned 18 degrees away from.
TEST(PlayerInput, AShotAimedUpPassesOverTheTarget) { shootWithAim({"0", "c_PIMouseLookY=-0.2", false}); }
TEST(PlayerInput, AShotAimedAsidePassesBesideTheTarget) { shootWithAim({"0", "c_PIMouseLookX=0.2", false}); }
TEST(PlayerInput, AShotAimedAsideHitsATargetOffTheSoldiersFacing) { shootWithAim({"-18", "c_PIMouseLookX=0.2", true}); }

// On a copy of the sample whose first side spawns a metre from the jeep's entry: the client
// presses use and its soldier gets into the jeep as the driver (position 0, the jeep's seat holding
// it), throttle drives the jeep, and use again puts the soldier at the jeep's exit place with the
// client controlling it again.
TEST(PlayerInput, ASoldierGetsIntoTheJeepDrivesItAndGetsOut) {
    PlayServer server([](const fs::path& dir) {
        korrin_test::jeepOnTheBasesGround(dir);
        quickRoundWithSpawnPoints(
            dir, {{kFirstSidePoints[0], "260.4/7.03125/258.2"}, {kFirstSidePoints[1], "260.4/7.03125/258.2"}});
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin::test::quickWaves(server);
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    PlayClients& driver =
        server.join(std::string("--team 1 --spawn-group 1 --kit 1 --name Driver --levelcheck ") + kTinyLevelCheck +
                    " --send 0:wait-alive:own --send 0:input:c_PIUse=1:0.2 --send 0:wait:1.5"
                    " --send 0:input:c_PIThrottle=1:3 --send 0:wait:1 --send 0:input:c_PIUse=1:0.2");
    ASSERT_TRUE(driver.started()) << driver.error();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Enter PCO just before lodObj")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle Jeep")) << server.out();
    const size_t entered = server.out().find("\nSTREAM_DEBUG: entervehicle Jeep");
    // Riding, the soldier goes with the jeep: it is the child of the jeep's seat.
    const Place seated = objectPlace(server, "Driver0NorthUniform", "[seated]");
    ASSERT_TRUE(seated.found) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: exitvehicle Jeep", 1, 20)) << server.out();
    const Place soldier = objectPlace(server, "Driver0NorthUniform", "[left]");
    ASSERT_TRUE(soldier.found) << server.out();
    // The jeep stood at 260/256 turned to +x, its exit place 2 to the driver's left (+z) and 0.4
    // ahead: the soldier gets out beside the door of a jeep driven forward.
    EXPECT_NEAR(soldier.z, 258.0f, 0.3f) << server.out().substr(entered);
    EXPECT_GT(soldier.x - 260.4f, 1.0f) << server.out().substr(entered);
    // The client was sent the control state of the camera it joined with, its soldier and the jeep.
    const ClientLine line = korrin_test::clientLines(driver.stop()).at(0);
    EXPECT_EQ(line.numbers("control").size(), 3u) << line.text;
}

}  // namespace player_input_program
