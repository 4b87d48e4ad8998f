// The weapon templates on the program: on the sample's co-operative game a new template answers its
// defaults, and the rifle's template is completed by the AI weapon of the first rifle made, the one
// a bot's soldier spawns with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace weapon_template_program {

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin_test::PlayServer;

TEST(WeaponTemplateProgram, ANewTemplateHasItsDefaultsAndTheRifleIsCompletedByItsFirstWeapon) {
    PlayServer server([](const fs::path& dir) { korrin_test::playWithBots(dir, "game.serverAlliedTeamRatio 3", 1); });
    ASSERT_TRUE(server.started());
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]"));
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Successfully initialized AI"));
    int asked = 0;
    EXPECT_EQ(korrin_test::askServer(server, "weaponTemplate.create W", asked),
              "WeaponTemplate 'W' successfully created");
    EXPECT_EQ(korrin_test::askServer(server, "weaponTemplate.deviation", asked), "5");
    EXPECT_EQ(korrin_test::askServer(server, "weaponTemplate.deviationCorrectionTime", asked), "10");
    EXPECT_EQ(korrin_test::askServer(server, "weaponTemplate.drag", asked), "0");
    EXPECT_EQ(korrin_test::askServer(server, "weaponTemplate.weaponActivate", asked), "PINone");

    // The script gives the rifle no muzzle speed: its first weapon gives the fire-arm's, 400.
    EXPECT_EQ(korrin_test::askServer(server, "weaponTemplate.active Rifle", asked), "");
    EXPECT_EQ(korrin_test::askServer(server, "weaponTemplate.drag 2", asked), "");
    std::string speed;
    const double until = server.seconds() + 30.0;
    while (server.seconds() < until &&
           (speed = korrin_test::askServer(server, "weaponTemplate.exitVelocity", asked)) != "400")
        server.run(0.5);
    ASSERT_EQ(speed, "400") << "no bot's soldier took a rifle in 30 simulated seconds";
    // The drag is r x r x pi x the bullet's drag / its mass, measured on a bullet made for it: the
    // sample's bullet has no geometry, so on the server it has no extent (r = 0): 0, over the 2
    // the script gave before the weapon was made.
    const std::string bullet = readFile(server.dir() / "objects/Projectiles/RifleBullet.con");
    ASSERT_FALSE(contains(bullet, "ObjectTemplate.geometry")) << bullet;
    EXPECT_EQ(korrin_test::askServer(server, "weaponTemplate.drag", asked), "0");
    EXPECT_EQ(korrin_test::askServer(server, "weaponTemplate.deviation", asked), "5");
}

}  // namespace weapon_template_program
