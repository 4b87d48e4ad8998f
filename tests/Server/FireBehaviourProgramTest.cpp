// The bots' fire behaviours and their plan generators on the play harness, on the sample's
// co-operative game.
#include <gtest/gtest.h>

#include <cmath>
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
using korrin_test::PlayServer;

namespace {

// The copy's server settings switched to the co-operative mode, whose start runs the AI scripts.
void playFireCooperatively(const fs::path& dir) {
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    std::string text = readFile(settings);
    const std::string from = "game.serverGamePlayMode GPM_CQ";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, from.size(), "game.serverGamePlayMode GPM_COOP");
    std::ofstream(settings, std::ios::trunc) << text;
}

// The co-operative copy with quick rounds and spawns and one bot, which spawns armed: bots spawn
// with the first kit type, which the sample's co-operative level gives each team's assault kit. The
// jeep spawner goes (a bot near the jeep would rather get into it), and so does the boat crew's
// spawn point.
void playFireArmed(const fs::path& dir) {
    playFireCooperatively(dir);
    korrin::test::quickRounds(dir);
    korrin_test::replaceInFile(dir / "korrin/Game/AIDefault.con", "aiSettings.setMaxNBots 8",
                               "aiSettings.setMaxNBots 1");
    korrin_test::removeJeepSpawner(dir);
    korrin_test::removeBoatCrew(dir);
}

}  // namespace

// Every fire kind takes the firing generators its rows name without a word; a generator of another
// family is refused with the kind's message.
TEST(FireBehaviourProgram, TheFireRowsMakeTheirFiringGenerators) {
    PlayServer server(playFireCooperatively);
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Successfully initialized AI")) << server.out() << server.err();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con")) << server.out();
    const std::string tail = " 0 0 MoveToUrgency Inhibitors\n";
    // One line at a time (standard input takes a line of limited length a read).
    server.send("echo rows-begin\n");
    ASSERT_TRUE(server.waitForOutput("rows-begin")) << server.out();
    int rows = 0;
    for (const char* row : {"Soldier Fire BBFireInfantery BBPFireInfantery", "Soldier Fire BBFire BBPFireInfantery",
                            "Jeep Fire BBFire BBPFire2d", "Jeep Fire BBFireLargeBore BBPFire2d",
                            "Jeep Fire BBFireDriver BBPFire2dDriver", "Jeep Fire BBFire3d BBPFire3d"}) {
        server.send(std::string("aiSettings.setVehicleBehaviour ") + row + tail);
        server.send("echo row-done\n");
        ASSERT_TRUE(server.waitForOutput("row-done", ++rows)) << server.out();
    }
    server.send("echo rows-end\n");
    ASSERT_TRUE(server.waitForOutput("rows-end")) << server.out();
    const std::string out = server.out();
    const size_t begin = out.find("rows-begin");
    // No refusal between the two marks (the game goes on writing its own lines meanwhile).
    const std::string between = out.substr(begin, out.find("rows-end") - begin);
    for (const char* refusal : {" is not a valid ", "AI::Allocation failed", "Error", "doesn't exist", "ASSERT"})
        EXPECT_FALSE(contains(between, refusal)) << refusal << between;
    server.send("aiSettings.setVehicleBehaviour Jeep Fire BBFire3d BBPFire2d" + tail);
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: BBPFire2d is not a valid Fire pattern.")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
    EXPECT_FALSE(contains(server.out(), "ASSERT")) << server.out();
}

// A soldier bot of the first side that spots an enemy soldier 20 away rates him with the rifle it
// carries and turns to firing; once the enemy has gone, its fire urgency falls back to 0. The bot's
// facing is not known from outside, so the enemy is put in front of it, then to its sides and behind.
TEST(FireBehaviourProgram, ASoldierBotChoosesFireAtAnEnemySoldierInSight) {
    PlayServer server(playFireArmed);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    // The one bot lives; the enemy joins the other side.
    const int bot = 0;
    int asked = 0, side = 0;
    for (int tick = 0; tick < 240 && side == 0; ++tick) {
        std::istringstream sides(korrin_test::askServer(server, "AI.getBotSide 0", asked));
        std::istringstream at(korrin_test::askServer(server, "AI.getBotPosition 0", asked));
        float x = 0;
        if (!(sides >> side && at >> x)) side = 0;
        if (side == 0) server.run(0.25);
    }
    ASSERT_TRUE(side == 1 || side == 2) << server.out();
    const int enemySide = 3 - side;
    // A player who joins the round spawns at the wave after the open one: a wave open a second.
    korrin::test::quickWaves(server);
    const std::string soldier = std::string("Target0") + (enemySide == 1 ? "NorthUniform" : "SouthUniform");
    korrin_test::PlayClients& target =
        server.join("--team " + std::to_string(enemySide) + " --spawn-group " + std::to_string(enemySide) +
                    " --kit 1 --levelcheck " + korrin_test::kTinyLevelCheck + " --name Target");
    ASSERT_TRUE(target.started()) << target.error();
    bool targetLives = false;
    for (int tick = 0; tick < 240 && !targetLives; ++tick) {
        std::istringstream at(
            korrin_test::askServer(server, "Object.active " + soldier + "\nObject.absolutePosition", asked));
        float x = 0, y = 0, z = 0;
        char slash = 0;
        targetLives = bool(at >> x >> slash >> y >> slash >> z);
        if (!targetLives) server.run(0.25);
    }
    ASSERT_TRUE(targetLives) << server.out();
    const std::string id = std::to_string(bot);
    // The bot knows its rifle: the fire behaviour is one of its own.
    EXPECT_TRUE(contains(korrin_test::askServer(server, "AI.getBotBehaviourList " + id, asked), "4")) << server.out();
    float urgency = 0.0f;
    int active = -1;
    for (int turn = 0; turn < 16 && !(urgency > 0.0f && active == 4); ++turn) {
        std::istringstream at(korrin_test::askServer(server, "AI.getBotPosition " + id, asked));
        float x = 0, y = 0, z = 0;
        char slash = 0;
        if (!(at >> x >> slash >> y >> slash >> z)) continue;
        const float angle = 1.5707964f * float(turn % 4);
        std::ostringstream place;
        place << "Object.active " << soldier << "\nObject.absolutePosition " << x + 20.0f * std::sin(angle) << "/"
              << y + 0.5f << "/" << z + 20.0f * std::cos(angle);
        server.send(place.str() + "\n");
        for (int tick = 0; tick < 12 && !(urgency > 0.0f && active == 4); ++tick) {
            server.run(0.25);
            std::istringstream info(korrin_test::askServer(server, "AI.getBehaviourInfo 4 " + id, asked));
            info >> urgency;
            std::istringstream chosen(korrin_test::askServer(server, "AI.getActiveBehaviour " + id, asked));
            chosen >> active;
        }
    }
    EXPECT_GT(urgency, 0.0f) << server.out();
    EXPECT_EQ(active, 4) << server.out();
    // The enemy leaves the game: nothing is left to fire at.
    target.stop();
    for (int tick = 0; tick < 120 && urgency > 0.0f; ++tick) {
        server.run(0.25);
        std::istringstream info(korrin_test::askServer(server, "AI.getBehaviourInfo 4 " + id, asked));
        info >> urgency;
    }
    EXPECT_EQ(urgency, 0.0f) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    const std::string out = server.out();
    const std::string reports = out + server.err();
    for (const char* report : {"Bot equipment missing", "has same side as", "botUnit && botPhysical", "ASSERT",
                               "unknown activation Id", "pPCObject"})
        EXPECT_FALSE(contains(reports, report)) << report << reports;
    EXPECT_FALSE(contains(out, "STREAM_ERROR")) << out;
}
