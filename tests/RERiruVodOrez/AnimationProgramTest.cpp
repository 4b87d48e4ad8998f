// The real program with the sample game: the animation states script builds its machine at level
// load; from standard input the states are listed, the speed scripts written and a script file
// emptied; over the remote console file names outside the game folder are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "support/TextCount.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::freeTcpPort;
using korrin::test::rconClient;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

// The text of each warning line in `text`, in order.
std::vector<std::string> warnings(const std::string& text) {
    const std::string mark = "\nSTREAM_WARNING: ";
    std::vector<std::string> found;
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        const size_t begin = at + mark.size();
        found.push_back(text.substr(begin, text.find('\n', begin) - begin));
    }
    return found;
}

TEST(AnimationProgram, TheSampleStatesAreBuiltListedAndWrittenAndRemotePathsStayInside) {
    ServerProcess game;
    std::ofstream(game.dir() / "Animations/empty.con") << "AnimationStateMachine.init\n";
    const int port = freeTcpPort();
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    const std::string loaded = server.out();
    EXPECT_FALSE(contains(loaded, "Unknown object or method!")) << loaded;
    EXPECT_FALSE(contains(loaded, "STREAM_ERROR")) << loaded;

    server.send("AnimationStateMachine.list\n");
    ASSERT_TRUE(server.waitForOutput("Lb_Crouch speed:")) << server.out();
    const std::vector<std::string> listed = warnings(server.out().substr(loaded.size()));
    ASSERT_GE(listed.size(), 3u) << server.out();
    EXPECT_EQ(listed[0], "Lb_Idle speed:1/1/1");
    EXPECT_EQ(listed[1], "Ub_Idle speed:1/1/1");
    EXPECT_EQ(listed[2], "Lb_Crouch speed:0.5/0.5/0.5");

    server.send(
        "AnimationStateMachine.writeAnimationSpeedChanges\nAnimationStateMachine.saveAll Animations/empty.con\n"
        "echo |written|\n");
    ASSERT_TRUE(server.waitForOutput("|written|")) << server.out();
    // The body states in the third-person file (the soldier's own states after the first three), the
    // states of neither body in the other one; no first-person state.
    const std::string thirdPerson = readFile(game.dir() / "Animations/3pAnimationsTweaking.con");
    EXPECT_EQ(thirdPerson.rfind("AnimationStateMachine.set3pAnimationSpeed Lb_Idle 1.00\n"
                                "AnimationStateMachine.set3pAnimationSpeed Ub_Idle 1.00\n"
                                "AnimationStateMachine.set3pAnimationSpeed Lb_Crouch 0.50\n"
                                "AnimationStateMachine.set3pAnimationSpeed Lb_StrafeLeft 1.00\n",
                                0),
              0u)
        << thirdPerson;
    EXPECT_EQ(korrin_test::occurrences(thirdPerson, "\n"), 76) << thirdPerson;
    EXPECT_TRUE(contains(thirdPerson, "\nAnimationStateMachine.set3pAnimationSpeed Ub_DieByVehicle 1.00\n"))
        << thirdPerson;
    // The soldier's poses and pose changes are body states too, and so are the raises of the kits' weapons.
    EXPECT_TRUE(contains(thirdPerson, "\nAnimationStateMachine.set3pAnimationSpeed Ub_LieRaiseWeaponRifle 4.00\n"))
        << thirdPerson;
    EXPECT_TRUE(contains(thirdPerson, "\nAnimationStateMachine.set3pAnimationSpeed Lb_StandToCrouch 2.00\n"))
        << thirdPerson;
    EXPECT_EQ(readFile(game.dir() / "Animations/MiscAnimationsTweaking.con"),
              "AnimationStateMachine.set3pAnimationSpeed StopClimbing 1.00\n"
              "AnimationStateMachine.set3pAnimationSpeed BigExplosion 1.00\n"
              "AnimationStateMachine.set3pAnimationSpeed FireMachineGunShake 1.00\n"
              "AnimationStateMachine.set3pAnimationSpeed HitShake 1.00\n"
              "AnimationStateMachine.set3pAnimationSpeed DieShake 1.00\n");
    EXPECT_TRUE(fs::exists(game.dir() / "Animations/1pAnimationsTweaking.con"));
    EXPECT_EQ(readFile(game.dir() / "Animations/1pAnimationsTweaking.con"), "");
    EXPECT_EQ(fs::file_size(game.dir() / "Animations/empty.con"), 0u);

    server.send("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(port) + "\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    for (const char* line :
         {"AnimationStateMachine.saveAll ../escape.con", "AnimationStateMachine.addAnimation /etc/hostname 1 1"}) {
        const std::string reply =
            rconClient(port, "boss", "Pw7xQz", std::string("[\"ConsoleMessage\", \"") + line + "\"]");
        EXPECT_TRUE(contains(reply, "\"batches\": [[\"\"]]")) << line << reply;
    }
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    const std::string out = server.out();
    EXPECT_TRUE(contains(out,
                         "\nSTREAM_WARNING: AnimationStateMachine.saveAll: path \"../escape.con\" refused for a "
                         "remote user"))
        << out;
    EXPECT_TRUE(contains(out, "\nSTREAM_WARNING: AnimationStateMachine.addAnimation: path \"/etc/hostname\" refused"))
        << out;
    EXPECT_FALSE(fs::exists(game.dir().parent_path() / "escape.con"));
    EXPECT_FALSE(contains(out, "Unknown object or method!")) << out;
}

}  // namespace
