// A client's view of a jeep's hit points. On the play harness hosting a copy of the sample
// (conquest on Tiny: no bots, the spawner's jeep standing by the first side's base),
// korrin_testclient reads the jeep's update records with the real networkable component of a jeep
// built from the sample's content and reports its hit points each time they change, with the time.
// The damage rules take the jeep's hit points down in blows 3 s apart, down to a wreck: after each
// the client has read the server's own hit points, rounded up to whole points as they are sent (a
// fraction off a whole number is no change), at times as far apart as the blows. Moved out of the
// client's scope the jeep is reported out, moved back it is read again. A new round's jeep takes
// the wreck's network id: the wreck's record is kept, ending out, before the new jeep's. And the
// program refuses a vehicle template the content does not hold as a vehicle with hit points (a
// soldier, the jeep's gunner's position, an unknown name), and vehicles without the content.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/WorldObject/IObject.h"
#include "QVMaterialSystem/IArmor.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "REZudizUruruz/GameServer.h"
#include "StandingJeep.h"
#include "support/CommandOutput.h"
#include "support/TestPaths.h"
#include "tools/playharness/PlayServer.h"

namespace vehicle_hit_points {

namespace fs = std::filesystem;
namespace world = vosk::zarn::world;
using korrin_test::PlayServer;

// The server's jeep's hit points rounded up to whole points, as they are sent (-1: no jeep).
long serversHitPoints() {
    world::IObject* jeep = korrin_test::standingJeep();
    auto* armour = jeep != nullptr
                       ? static_cast<world::IArmor*>(jeep->queryComponent(world::IID_IArmor, world::IID_IArmor))
                       : nullptr;
    return armour != nullptr ? std::lround(std::ceil(armour->getHitPoints())) : -1;
}

constexpr long kOut = -1;

// One vehicle of the client's vehicles field: "<id> max<most> <seconds>:<hit points or out>,...".
struct ReadVehicle {
    unsigned id = 0;
    long most = -1;
    struct Change {
        double seconds;
        long hitPoints;  // kOut: out of the client's scope
    };
    std::vector<Change> changes;
};

std::vector<ReadVehicle> vehiclesIn(const std::string& field) {
    std::vector<ReadVehicle> vehicles;
    std::istringstream in(field);
    for (std::string id, most, changes; in >> id >> most >> changes;) {
        ReadVehicle v;
        v.id = static_cast<unsigned>(std::stoul(id));
        if (most.rfind("max", 0) == 0) v.most = std::stol(most.substr(3));
        std::istringstream items(changes);
        for (std::string item; std::getline(items, item, ',');) {
            const size_t colon = item.find(':');
            if (colon == std::string::npos) continue;
            const std::string value = item.substr(colon + 1);
            v.changes.push_back({std::stod(item.substr(0, colon)), value == "out" ? kOut : std::stol(value)});
        }
        vehicles.push_back(v);
    }
    return vehicles;
}

constexpr double kStep = 3.0;
// How far apart the client's times of two changes may be from the server's times of the steps that
// made them: a step's record goes out with the server's next ghost update for the client.
constexpr double kLatency = 0.2;

TEST(VehicleHitPoints, TheClientReadsTheJeepsHitPointsAsTheDamageRulesTakeThemDown) {
    // The jeep's burning below 30 % of its hit points is switched off: each step's value is the
    // blow's alone.
    PlayServer server([](const fs::path& dir) {
        korrin::test::quickRounds(dir);
        korrin_test::replaceInFile(dir / "objects/Vehicles/Jeep.con", "ObjectTemplate.criticalDamage 89.9\n",
                                   "ObjectTemplate.criticalDamage 0\n");
    });
    ASSERT_TRUE(server.started() && server.waitForOutput(" named Jeep\n")) << server.out();
    korrin::test::quickWaves(server);
    // The client's soldier spawns at its base, some 40 m from the jeep.
    korrin_test::PlayClients& client =
        server.join("--team 1 --spawn-group 1 --kit 1 --levelcheck " + std::string(korrin_test::kTinyLevelCheck) +
                    " --name Watcher --content '" + server.dir().string() + "' --soldier NorthUniform --vehicles " +
                    korrin_test::templateIdOf(server.out(), "Jeep") + ":Jeep");
    ASSERT_TRUE(client.started()) << client.error();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    server.run(kStep);
    ASSERT_EQ(serversHitPoints(), 300);
    // Each step a blow of the damage rules (as a shot or a vehicle left alone is dealt) or a move of
    // the jeep by the console, and what the client reads after it: the server's whole hit points, or
    // the jeep out of its scope (some 250 m from the client's soldier).
    struct Step {
        const char* what;
        float damage;
        const char* moveTo;
        long read;
    };
    const Step steps[] = {
        {"a blow of 100", 100.0f, nullptr, 200},
        {"half a point: 199.5 is sent as 200", 0.5f, nullptr, 200},
        {"a blow of 120.25: 79.25 is sent as 80", 120.25f, nullptr, 80},
        {"a blow of 79: a quarter point left", 79.0f, nullptr, 1},
        {"moved out of the client's scope", 0.0f, "500/12/236", kOut},
        {"moved back", 0.0f, "280/8.245/256", 1},
        {"the last point: a wreck", 1.0f, nullptr, 0},
    };
    // What the client should read at each change, and when the step that made it was taken.
    std::vector<long> changed = {300};
    std::vector<double> at = {0.0};
    int moves = 0;
    for (const Step& step : steps) {
        const double taken = server.seconds();
        if (step.damage > 0.0f)
            server.gameServer()->giveDamage(korrin_test::standingJeep(), step.damage, -1, -1, -1,
                                            vosk::zarn::Pos3(0, 0, 0), -1, false, true);
        if (step.moveTo != nullptr) {
            const std::string moved = "[moved" + std::to_string(++moves) + "]";
            server.send("Object.active id" + std::to_string(korrin_test::standingJeep()->getId()) +
                        "\nObject.absolutePosition " + std::string(step.moveTo) + "\necho " + moved + "\n");
            ASSERT_TRUE(server.waitForOutput(moved)) << server.out();
        }
        server.run(kStep);
        if (step.read != kOut) {
            EXPECT_EQ(serversHitPoints(), step.read) << step.what;
        }
        if (step.read == changed.back()) continue;
        changed.push_back(step.read);
        at.push_back(taken);
    }
    // A new round numbers the objects anew: its jeep takes the wreck's network id. The wreck's
    // record stays as it ended, out at the restart, and the new jeep's follows it.
    server.send("admin.restartMap\n");
    ASSERT_TRUE(server.runUntil([] { return korrin_test::standingJeep() != nullptr; }, 60)) << server.out();
    server.run(kStep);
    EXPECT_EQ(serversHitPoints(), 300);
    const std::vector<korrin_test::ClientLine> lines = korrin_test::clientLines(client.stop());
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<ReadVehicle> vehicles = vehiclesIn(lines[0].field("vehicles"));
    ASSERT_EQ(vehicles.size(), 2u) << lines[0].text;
    EXPECT_EQ(vehicles[0].id, vehicles[1].id) << lines[0].text;
    const ReadVehicle& read = vehicles[0];
    EXPECT_EQ(read.most, 300) << lines[0].text;
    std::vector<long> seen;
    for (const ReadVehicle::Change& change : read.changes) seen.push_back(change.hitPoints);
    changed.push_back(kOut);
    EXPECT_EQ(seen, changed) << lines[0].text;
    // The first record came when the client joined; the changes after it as far apart as their steps.
    for (size_t i = 2; i < read.changes.size() && i < at.size(); ++i)
        EXPECT_NEAR(read.changes[i].seconds - read.changes[1].seconds, at[i] - at[1], kLatency) << i << "\n"
                                                                                                << lines[0].text;
    ASSERT_EQ(vehicles[1].changes.size(), 1u) << lines[0].text;
    EXPECT_EQ(vehicles[1].changes[0].hitPoints, 300) << lines[0].text;
    EXPECT_GE(vehicles[1].changes[0].seconds, read.changes.back().seconds) << lines[0].text;
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

TEST(VehicleHitPoints, AVehicleTheContentDoesNotHoldIsRefused) {
    const std::string content = " --content '" + korrin_test::sourceDir() + "/sample' --soldier NorthUniform";
    struct Case {
        const char* options;
        const char* says;
    };
    const Case cases[] = {
        {"--vehicles 7:NorthUniform", "has no vehicle template NorthUniform"},
        {"--vehicles 7:JeepGunner", "has no vehicle template JeepGunner"},
        {"--vehicles 7:NoSuchVehicle", "has no vehicle template NoSuchVehicle"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string out = korrin_test::commandOutput(
            korrin_test::clientCommand(1, c.options + content + " --connect-seconds 0"), &status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.options << "\n" << out;
        EXPECT_TRUE(korrin::test::contains(out, c.says)) << c.options << "\n" << out;
    }
    int status = 0;
    const std::string out =
        korrin_test::commandOutput(korrin_test::clientCommand(1, "--vehicles 7:Jeep --connect-seconds 0"), &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
    EXPECT_TRUE(korrin::test::contains(out, "usage: korrin_testclient")) << out;
}

}  // namespace vehicle_hit_points
