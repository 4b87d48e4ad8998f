// The AI's kit templates on the program: on the sample's co-operative game without bots, the assault
// kit's template knows no battle strength until a soldier carries a kit of its kind, and then has
// the strengths of that soldier's weapons, the rifle's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace kit_strength_program {

namespace fs = std::filesystem;
using korrin_test::askServer;
using korrin_test::PlayServer;
using korrin_test::replaceInFile;

// The co-operative copy without bots (no soldier takes a kit before the client's), its kit
// templates with no battle strengths of their own.
void noBotsAndUnlearntKits(const fs::path& dir) {
    replaceInFile(korrin::test::settingsFile(dir), "game.serverGamePlayMode GPM_CQ",
                  "game.serverGamePlayMode GPM_COOP");
    korrin::test::quickRoundsOnCue(dir);
    replaceInFile(dir / "korrin/Game/AIDefault.con", "aiSettings.setMaxNBots 8", "aiSettings.setMaxNBots 0");
    replaceInFile(dir / "objects/Soldiers/ai/Kits.con",
                  "kitTemplate.create AssaultKit Assault\nkitTemplate.setBattleStrength CSTInfantry 6\n"
                  "kitTemplate.setBattleStrength CSTLightArmour 1\n",
                  "kitTemplate.create AssaultKit Assault\n");
}

TEST(KitStrengthProgram, TheAssaultKitLearnsItsBattleStrengthsFromTheFirstSoldierWhoCarriesOne) {
    PlayServer server(noBotsAndUnlearntKits);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Successfully initialized AI")) << server.out();
    int asked = 0;
    const std::string ask = "kitTemplate.active AssaultKit\nkitTemplate.getBattleStrength CSTInfantry";
    EXPECT_EQ(askServer(server, ask, asked), "0");
    korrin_test::PlayClients& client = server.join(std::string("--team 1 --spawn-group 1 --kit 0 --levelcheck ") +
                                                   korrin_test::kTinyLevelCheck + " --name Carrier");
    ASSERT_TRUE(client.started()) << client.error();
    ASSERT_TRUE(korrin::test::startOnceJoined(server)) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle ")) << server.out();
    // The sample's rifle is worth 6 against infantry (objects/Soldiers/ai/Kits.con).
    EXPECT_EQ(askServer(server, ask, asked), "6");
    EXPECT_EQ(askServer(server, "kitTemplate.getBattleStrength CSTLightArmour", asked), "1");
    client.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

}  // namespace kit_strength_program
