// The bots' fire behaviours and their plan generators in the program, on the sample's
// co-operative game.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ClientReport.h"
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

// The text the server printed between the last `open` and the `close` after it.
std::string printedBetween(const std::string& out, const std::string& open, const std::string& close) {
    const size_t from = out.rfind(open);
    if (from == std::string::npos) return "";
    const size_t to = out.find(close, from + open.size());
    return to == std::string::npos ? "" : out.substr(from + open.size(), to - from - open.size());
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

// The sample's soldiers carry the fire behaviour, weighed 0 by their personality until the AI
// gathers their rifles: with an enemy client in the game it stays at 0 and reports nothing.
// (Weighed at 1.0 in the sample's personality, the full rating runs at every decision; taking
// the control records out of the soldiers' template then shows its plug-in assertion here.)
TEST(FireBehaviourProgram, TheSoldiersCarryTheFireBehaviourWithoutAReport) {
    korrin_test::ServedGame game(playFireCooperatively);
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    korrin_test::ClientsUntilStopped clients(
        game.port, std::string("--team 2 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Target",
        game.files.dir() / "client.pid");
    ASSERT_TRUE(clients.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '")) << server.out();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    server.send("echo <l\nAI.getBotBehaviourList 0\necho l>\necho <i\nAI.getBehaviourInfo 4 0\necho i>\n");
    ASSERT_TRUE(server.waitForOutput("i>")) << server.out();
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.err();
    const std::string out = server.out();
    EXPECT_TRUE(contains(printedBetween(out, "<l", "l>"), "4")) << out;
    std::istringstream info(printedBetween(out, "<i", "i>"));
    float urgency = -1.0f, active = -1.0f;
    ASSERT_TRUE(info >> urgency >> active) << out;
    EXPECT_EQ(urgency, 0.0f) << out;
    const std::string reports = out + server.err();
    for (const char* report : {"Bot equipment missing", "has same side as", "botUnit && botPhysical", "ASSERT"})
        EXPECT_FALSE(contains(reports, report)) << report << reports;
    EXPECT_FALSE(contains(out, "STREAM_ERROR")) << out;
}
