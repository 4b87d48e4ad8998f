// A client's soldier on the play harness hosting a copy of the sample: it stands upright on the
// ground it spawned on, the console's damage and the barbed wire reach its hit points, it swims in
// the lake, is killed there, its body floats under the surface and the player spawns again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace soldier_program {

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::PlayServer;

using SoldierPlace = korrin_test::ConsolePlace;
using korrin_test::objectPlace;

// The lower body's state as showAnimationStateInfo names it.
std::string lowerState(PlayServer& server, const std::string& soldier, const std::string& marker) {
    const size_t from = server.out().size();
    server.send("Object.active " + soldier + "\nObject.showAnimationStateInfo\necho " + marker + "\n");
    if (!server.waitForOutput(marker)) return "";
    const std::string out = server.out().substr(from);
    const size_t at = out.find("Lower State: ");
    return at == std::string::npos ? "" : out.substr(at + 13, out.find(' ', at + 13) - at - 13);
}

TEST(SoldierProgram, ASpawnedSoldierStandsOnTheGroundIsHurtKilledAndSpawnsAgainAndFloatsInTheLake) {
    PlayServer server([](const fs::path& dir) { korrin::test::quickRounds(dir); });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin::test::quickWaves(server);
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    // The second spawn request goes 3 s after the client is told that the first soldier, alive, has
    // died below: his body has been seen floating by then.
    korrin_test::PlayClients& client =
        server.join("--team 1 --spawn-group 1 --kit 1 --levelcheck " + std::string(kTinyLevelCheck) +
                    " --name Stander --send 0:wait-alive:own --send 0:wait-dead:own --send 0:wait:3"
                    " --send 0:spawn:1:1"
                    " --content '" +
                    server.dir().string() + "' --soldier NorthUniform");
    ASSERT_TRUE(client.started()) << client.error();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    const std::string soldier = "Stander0NorthUniform";

    // Three seconds on, the soldier still stands on the level ground of the base (7.03125): the
    // lowest point of its outline, a metre below its origin, rests on it.
    server.run(3);
    const SoldierPlace standing = objectPlace(server, soldier, "[standing]");
    ASSERT_TRUE(standing.found) << server.out();
    EXPECT_NEAR(standing.y, 8.03125f, 0.05f) << server.out();

    server.send("Object.active " + soldier + "\nObject.handleDamage 30\necho [hurt]\n");
    ASSERT_TRUE(server.waitForOutput("[hurt]")) << server.out();
    server.run(1);

    // Dropped onto the barbed wire by the base, the soldier loses the wire's 10 hit points once
    // (60 are left: the 60 below kill him).
    server.send("Object.active " + soldier + "\nObject.absolutePosition 240/10/226\necho [wire]\n");
    ASSERT_TRUE(server.waitForOutput("[wire]")) << server.out();
    server.run(2);

    // In the lake (water at 4, bed at 1.875) the soldier swims 0.4 under the surface.
    server.send("Object.active " + soldier + "\nObject.absolutePosition 444/2/448\necho [lake]\n");
    ASSERT_TRUE(server.waitForOutput("[lake]")) << server.out();
    server.run(2);
    const SoldierPlace swimming = objectPlace(server, soldier, "[swimming]");
    EXPECT_NEAR(swimming.y, 3.6f, 0.05f) << server.out();
    EXPECT_EQ(lowerState(server, soldier, "[swim-state]"), "Lb_StartSwim") << server.out();

    // Killed there: the server counts the death, the body floats, the player spawns again.
    server.send("Object.active " + soldier + "\nObject.handleDamage 60\necho [killed]\n");
    ASSERT_TRUE(server.waitForOutput("[killed]")) << server.out();
    server.run(2);
    const SoldierPlace body = objectPlace(server, soldier, "[body]");
    EXPECT_NEAR(body.y, 3.6f, 0.05f) << server.out();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform", 2, 30)) << server.out();
    // It spawns again on the request the client sent once told of the death.
    const std::string out = server.out();
    const std::string request = "\nSTREAM_DEBUG: player Stander0 will spawn on team 1 sg 1";
    EXPECT_NE(out.find(request, out.find("[killed]")), std::string::npos) << out;

    // The client read the same: its first soldier died swimming and floats 0.4 under the surface.
    // Whether the second soldier's state reached it before it was stopped depends on the timing: the
    // first is then the earliest of those it controlled before.
    const std::vector<ClientLine> lines = korrin_test::clientLines(client.stop());
    ASSERT_EQ(lines.size(), 1u);
    const std::string earlier = lines[0].field("earlier");
    unsigned id = 0;
    float x = 0, y = 0, z = 0;
    int hitPoints = -1;
    char life[8] = {};
    ASSERT_EQ(std::sscanf((earlier.empty() ? lines[0].field("soldier") : earlier).c_str(), "%u %f/%f/%f hp%d %7[a-z]",
                          &id, &x, &y, &z, &hitPoints, life),
              6)
        << lines[0].text;
    EXPECT_NEAR(y, 3.6f, 0.05f) << lines[0].text;
    EXPECT_EQ(hitPoints, 0) << lines[0].text;
    EXPECT_EQ(std::string(life), "dead") << lines[0].text;
}

}  // namespace soldier_program
