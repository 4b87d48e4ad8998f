// A player's jeep shot below half its hit points, on the play harness (conquest on Tiny, no bots):
// the first side's spawn points stand a metre from the jeep's entry and the side's supply depot
// straight ahead of the jeep, 8, 16 or 26 m off. The jeep is brought down to 130, 138 or 146 of
// its 300 hit points; the client gets in as its driver, holds full throttle, then brakes. The jeep
// gets within the depot's reach (3 m) and 10 s later it has more than half its hit points again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Engine/WorldObject/IObject.h"
#include "QVMaterialSystem/IArmor.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "StandingJeep.h"
#include "tools/playharness/PlayServer.h"

namespace damaged_jeep_repair {

namespace fs = std::filesystem;
namespace world = vosk::zarn::world;
using korrin_test::PlayServer;

// The copy's jeep stands on the base's level ground at 260/256 turned to +x; the depot goes this far ahead of it, on the ground.
constexpr float kJeepX = 260.0f, kJeepZ = 256.0f, kDepotReach = 3.0f;
constexpr double kRepairTime = 10.0;

struct Drive {
    const char* name;
    float hitPoints;         // of 300
    float depotAhead;        // metres
    double throttle, brake;  // seconds held
};

void PrintTo(const Drive& c, std::ostream* out) { *out << c.name; }

world::IArmor* armourOf(world::IObject* jeep) {
    return jeep != nullptr ? static_cast<world::IArmor*>(jeep->queryComponent(world::IID_IArmor, world::IID_IArmor))
                           : nullptr;
}

float fromTheDepot(world::IObject& jeep, float depotX) {
    const vosk::zarn::Pos3& at = jeep.getAbsolutePosition();
    return std::hypot(at.x - depotX, at.z - kJeepZ);
}

class DamagedJeepRepair : public testing::TestWithParam<Drive> {};

TEST_P(DamagedJeepRepair, TheDriverGetsHisJeepToHisDepotAndItIsRepairedAboveHalf) {
    const Drive& c = GetParam();
    const float depotX = kJeepX + c.depotAhead;
    PlayServer server([&](const fs::path& dir) {
        korrin::test::quickRounds(dir);
        korrin_test::jeepOnTheBasesGround(dir);
        const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
        for (const char* point : {"244/7.03125/236", "248/7.03125/232"})
            korrin_test::replaceInFile(objects, point, "260.4/7.03125/258.2");
        korrin_test::replaceInFile(objects, "Object.create NorthDepot\nObject.absolutePosition 240/7.03125/240\n",
                                   "Object.create NorthDepot\nObject.absolutePosition " + std::to_string(depotX) +
                                       "/7.5/" + std::to_string(kJeepZ) + "\n");
    });
    ASSERT_TRUE(server.started()) << server.out();
    korrin::test::quickWaves(server);
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    world::IObject* jeep = nullptr;
    ASSERT_TRUE(server.runUntil([&] { return (jeep = korrin_test::standingJeep()) != nullptr; }, 60.0)) << server.out();
    world::IArmor* armour = armourOf(jeep);
    ASSERT_NE(armour, nullptr);
    armour->setHitPoints(c.hitPoints);
    korrin_test::PlayClients& driver = server.join(
        "--team 1 --spawn-group 1 --kit 1 --name Driver --levelcheck " + std::string(korrin_test::kTinyLevelCheck) +
        " --send 0:wait-alive:own --send 0:input:c_PIUse=1:0.2 --send 0:wait:1.5 --send 0:input:c_PIThrottle=1:" +
        std::to_string(c.throttle) + " --send 0:input:c_PIThrottle=-1:" + std::to_string(c.brake));
    ASSERT_TRUE(driver.started()) << driver.error();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle Jeep")) << server.out();
    // Within 20 s of getting in the driver has the jeep within the depot's reach, still below half.
    const double entered = server.seconds();
    ASSERT_TRUE(server.runUntil([&] { return fromTheDepot(*jeep, depotX) <= kDepotReach; }, 20.0))
        << "the jeep stands " << fromTheDepot(*jeep, depotX) << " m from the depot at " << armour->getHitPoints()
        << " hit points\n"
        << server.out();
    const double arrived = server.seconds();
    EXPECT_LE(armour->getHitPoints(), 150.0f);
    server.run(kRepairTime);
    std::printf("%s: at the depot %.1f s after getting in, %.0f hit points %.0f s later, %.2f m from it\n", c.name,
                arrived - entered, armour->getHitPoints(), kRepairTime, fromTheDepot(*jeep, depotX));
    EXPECT_GT(armour->getHitPoints(), 150.0f) << fromTheDepot(*jeep, depotX) << " m from the depot";
    driver.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

INSTANTIATE_TEST_SUITE_P(Drives, DamagedJeepRepair,
                         testing::Values(Drive{"EightMetresAt130", 130.0f, 8.0f, 2.0, 0.6},
                                         Drive{"SixteenMetresAt138", 138.0f, 16.0f, 4.2, 0.6},
                                         Drive{"TwentySixMetresAt146", 146.0f, 26.0f, 6.9, 0.6}),
                         [](const testing::TestParamInfo<Drive>& info) { return info.param.name; });

}  // namespace damaged_jeep_repair
