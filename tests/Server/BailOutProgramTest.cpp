// A bot leaving a damaged jeep on the play harness: a co-operative copy of the sample whose jeep
// stands, named, where its spawner would make it, with a tenth of its hit points gone; a player
// the game makes becomes a bot in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;

namespace {

void replaceInCopy(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readFile(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << "\n" << text;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
}

// The game starts a second after the level is loaded, and the bots' soldiers spawn within a second.
void cooperativeWithADamagedJeep(const fs::path& dir) {
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    replaceInCopy(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    replaceInCopy(settings, "game.serverMaxPlayers 16", "game.serverMaxPlayers 4");
    korrin::test::quickRounds(dir);
    korrin_test::jeepOnTheBasesGround(dir);
    replaceInCopy(dir / "korrin/levels/Tiny/StaticObjects.con", "Object.create JeepSpawner\n",
                  "Object.create Jeep\nObject.name BotJeep\n");
    // The jeep comes with 90 of its 100 hit points (an armour's maximum is set up to 128; higher
    // starting hit points would raise it to themselves).
    replaceInCopy(dir / "objects/Vehicles/Jeep.con", "ObjectTemplate.hitPoints 300\n", "ObjectTemplate.hitPoints 90\n");
    replaceInCopy(dir / "objects/Vehicles/Jeep.con", "ObjectTemplate.maxHitPoints 300\n",
                  "ObjectTemplate.maxHitPoints 100\n");
}

// A player the game makes becomes a bot in the damaged jeep (with the change of place weighed 0,
// and the bail-out too when `bailOut` is false), sent to `sentTo` when one is given. Answers the
// bot's vehicle once it is on foot or after `seconds`, with the server's output after it quit.
struct DamagedJeepRun {
    std::string vehicle, out;
};
DamagedJeepRun driveTheDamagedJeep(bool bailOut, int seconds, const char* sentTo = nullptr) {
    DamagedJeepRun run;
    korrin_test::PlayServer server(cooperativeWithADamagedJeep);
    EXPECT_TRUE(server.started()) << server.out() << server.err();
    if (!server.started()) return run;
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    EXPECT_TRUE(clients.started()) << clients.error();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 2 alive '")) << server.out();
    korrin::test::Typist type(server);
    // The change behaviour weighs nothing: the driver's soldier, warmer than the jeep, would draw it
    // out whatever the jeep's damage, and only the bail-out is to take it out here.
    server.send("aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier Change 0\n");
    if (!bailOut) server.send("aiSettings.setBehaviourModifier BailOut 0\n");
    server.send("game.createAIPlayer Driver 1 KTAssault 262/8/258\n");
    std::istringstream made(type("AI.addBot Driver 1 default Personality BotJeep"));
    int bot = -1;
    EXPECT_TRUE(made >> bot) << server.out();
    const std::string id = std::to_string(bot);
    if (sentTo != nullptr) server.send(std::string("AI.botMoveTo 10 ") + sentTo + " " + id + "\n");
    run.vehicle = type("AI.getBotVehicle " + id);
    EXPECT_EQ(run.vehicle, "Jeep") << server.out();
    const double until = server.seconds() + seconds;
    while (server.seconds() < until && run.vehicle == "Jeep") run.vehicle = type("AI.getBotVehicle " + id);
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    run.out = server.out();
    EXPECT_FALSE(contains(run.out + server.err(), "cannot interpret")) << server.err();
    return run;
}

// Its jeep a tenth short of its health, the bot that stands idle in it bails out: it presses use
// and is on foot (the bail-out's urgency, (1 + S(0.1)) times its weight, passes standing idle; it
// lasts only the few steps until the bot is out). With the bail-out weighed 0 it stays in, and so
// does a driver sent 80 m on, whose way weighs more than the bail-out from a jeep in any state.
TEST(BailOutProgram, ABotLeavesTheJeepThatLostATenthOfItsHealth) {
    const DamagedJeepRun bailing = driveTheDamagedJeep(true, 30);
    EXPECT_EQ(bailing.vehicle, "NoVehicle") << bailing.out;
    EXPECT_TRUE(contains(bailing.out, "\nSTREAM_DEBUG: exitvehicle Jeep")) << bailing.out;
}

TEST(BailOutProgram, ADriverSentOnStaysInTheJeepThatLostATenthOfItsHealth) {
    // 80 m along open ground: more than its 6 s at the jeep's top speed of 12 m/s.
    const DamagedJeepRun driving = driveTheDamagedJeep(true, 6, "180/0/256");
    EXPECT_EQ(driving.vehicle, "Jeep") << driving.out;
    EXPECT_FALSE(contains(driving.out, "\nSTREAM_DEBUG: exitvehicle Jeep")) << driving.out;
}

TEST(BailOutProgram, WithTheBailOutWeighedNothingTheBotStaysInTheDamagedJeep) {
    const DamagedJeepRun staying = driveTheDamagedJeep(false, 10);
    EXPECT_EQ(staying.vehicle, "Jeep") << staying.out;
    EXPECT_FALSE(contains(staying.out, "\nSTREAM_DEBUG: exitvehicle Jeep")) << staying.out;
}

}  // namespace
