// A soldier bot fights on the play harness, on the sample's co-operative game: a bot whose rifle
// gets no refill fires it empty at a soldier standing 40 m in front of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::PlayServer;
using korrin_test::replaceInFile;

namespace {

// The first side's spawn points, 40 m in front of the second side's (224/6.99/264, facing along +z)
// on open ground.
constexpr const char* kFireClientPoint = "224/7.2/304";
constexpr int kSoldierFire = 4;  // the soldiers' Fire behaviour

// One bot, which the team ratio puts on the second side, whose rifle holds three magazines of 2
// rounds, against a soldier whom bullets hurt at a hundredth. Seen by an armed enemy, a soldier
// would rather take cover than fire on: the case is the fire's, so the soldiers take no cover and
// the commanders send the bot nowhere; nobody spawns by the plane.
void prepareMagazine(const fs::path& dir) {
    korrin_test::playWithBots(dir, "game.serverAlliedTeamRatio 3", 1);
    korrin_test::withoutCommandersStrategies(dir);
    korrin_test::withoutTheAirfieldSpawn(dir);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    for (const char* point : {"244/7.03125/236", "248/7.03125/232"})
        replaceInFile(objects, point, std::string(kFireClientPoint) + "\nObject.rotation 180/0/0");
    korrin_test::withoutTinysPathMaps(dir);
    replaceInFile(dir / "objects/Weapons/Weapons.con", "ObjectTemplate.magSize 30\nObjectTemplate.numOfMag 3",
                  "ObjectTemplate.magSize 2\nObjectTemplate.numOfMag 3");
    const std::string bullets =
        "MaterialManager.attGroup 4\nMaterialManager.setCell 0 0.1\nMaterialManager.setCell 2 0.25\n";
    replaceInFile(dir / "korrin/Game/MaterialManagerSettings.con", bullets + "MaterialManager.setCell 3 1",
                  bullets + "MaterialManager.setCell 3 0.01");
    replaceInFile(dir / "korrin/Game/AIBehaviours.con",
                  "aiSettings.setVehicleBehaviour Soldier TakeCover BBTakeCoverInfantry BBPTakeCoverInfantry 1 0 "
                  "MoveToUrgency Inhibitors\n",
                  "");
}

}  // namespace

// A bot whose rifle holds three magazines of 2 rounds, with no refill (skill -1 takes the AI's
// rearming away once the bot lives), against a soldier whom bullets hurt at a hundredth: it goes on
// firing through its misses, the aim corrections they teach it and its reloads until the rifle is
// empty, and then has nothing left to fire with (its fire urgency 0) while the soldier lives in
// sight. (Six rounds are fired within the first seconds of the fire; with fifteen, the bot may
// turn idle on the unhurt soldier with rounds left, as the game's random numbers fall.)
TEST(FirePlay, ABotWithoutRefillFiresItsLastRound) {
    PlayServer server(prepareMagazine);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    ASSERT_TRUE(server.waitForOutput(" named RifleBullet\n")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle SouthUniform")) << server.out();
    server.send("aiSettings.setBotSkill -1\n");
    const std::string bullet = korrin_test::templateIdOf(server.out(), "RifleBullet");
    korrin_test::PlayClients& target = server.join(std::string("--team 1 --spawn-group 1 --kit 1 --name Target ") +
                                                   "--projectiles " + bullet + " --levelcheck " + kTinyLevelCheck);
    ASSERT_TRUE(target.started()) << target.error();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    // The fire urgency rises when the bot takes the soldier on and falls to 0 once its rifle is
    // empty (no rounds score nothing).
    int asked = 0;
    auto fireUrgency = [&] {
        std::istringstream info(
            korrin_test::askServer(server, "AI.getBehaviourInfo " + std::to_string(kSoldierFire) + " 0", asked));
        float urgency = -1.0f;
        info >> urgency;
        return urgency;
    };
    const double limit = server.seconds() + 180.0;
    bool engaged = false;
    while (!engaged && server.seconds() < limit) engaged = fireUrgency() > 0.0f;
    ASSERT_TRUE(engaged) << server.out();
    bool spent = false;
    while (!spent && server.seconds() < limit) spent = fireUrgency() == 0.0f;
    EXPECT_TRUE(spent) << server.out();
    // The soldier lived through it, and was told of shots, never of more than the rifle held (a
    // bullet that ends within a tenth of a second may go untold).
    const ClientLine line = korrin_test::clientLines(target.stop()).at(0);
    EXPECT_EQ(line.field("kills"), "") << line.text;
    const std::map<int, int> shots = line.counts("shots");
    const auto fired = shots.find(std::stoi(bullet));
    ASSERT_NE(fired, shots.end()) << line.text;
    EXPECT_GT(fired->second, 0) << line.text;
    EXPECT_LE(fired->second, 6) << line.text;
}
