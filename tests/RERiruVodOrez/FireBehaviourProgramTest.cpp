// The bots' fire behaviours and their plan generators in the program, on the sample's
// co-operative game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;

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

}  // namespace

// Every fire kind takes the firing generators its rows name without a word; a generator of another
// family is refused with the kind's message.
TEST(FireBehaviourProgram, TheFireRowsMakeTheirFiringGenerators) {
    ServerProcess game;
    playFireCooperatively(game.dir());
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Successfully initialized AI")) << server.out() << server.err();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con")) << server.out();
    const std::string tail = " 0 0 MoveToUrgency Inhibitors\n";
    // One line at a time (standard input takes a line of limited length a read).
    server.send("echo rows-begin\n");
    ASSERT_TRUE(server.waitForOutput("rows-begin")) << server.out();
    int rows = 0;
    for (const char* row : {"Soldier Fire BBFireInfantery BBPFireInfantery", "Soldier Fire BBFire BBPFireInfantery",
                            "Jeep Fire BBFire BBPFire2d", "Jeep Fire BBFireLargeBore BBPFire2d",
                            "Jeep Fire BBFireDriver BBPFire2dDriver", "Jeep Fire BBFire3d BBPFire3d"})
    {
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
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
    EXPECT_FALSE(contains(server.out(), "ASSERT")) << server.out();
}
