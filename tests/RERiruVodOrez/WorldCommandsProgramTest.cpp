// The real program with the sample game: the world module's template, physics, grid and player
// commands from standard input, and the player script kept inside the game folder when a remote
// console user names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::freeTcpPort;
using korrin::test::rconClient;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

// Whether the pieces stand in `text` one after another. The console's answers carry no line ends,
// and the log lines the same commands print may land between them.
bool inOrder(const std::string& text, std::initializer_list<const char*> pieces) {
    // `at` is the first position not yet matched. With the text "box 1 box", the pieces "box",
    // "box" match at 0 and then at 6, so a repeated piece needs an occurrence of its own.
    size_t at = 0;
    for (const char* piece : pieces) {
        at = text.find(piece, at);
        if (at == std::string::npos) return false;
        at += std::string(piece).size();
    }
    return true;
}

TEST(WorldCommandsProgram, StandardInputAndRemoteConsoleReachTheWorldsManagers) {
    ServerProcess game;
    const int port = freeTcpPort();
    BackgroundServer server(game.dir());
    // Commands go in only once the level line has been logged, since they act on the world that
    // the level sets up.
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();

    // The order matters: the second create of box and the name "bob", which differs from "Bob"
    // only in case, are refused because the first ones exist, and saveAll must follow both player
    // lines.
    const char* const lines[] = {
        "ObjectTemplate.create SimpleObject box",
        "ObjectTemplate.create SimpleObject box",
        "ObjectTemplate.createInvisible 1",
        "Physics.gravity",
        "Physics.wind 1/0/2",
        "Physics.wind",
        "Physics.airDensityZeroAtHeight",
        "Object.initGrid 0/0 100/200 5 0/0/0",
        "Player.create Player Bob",
        "Player.create Player bob",
        "Player.saveAll p.con",
        "ObjectTemplate.listTemplateClasses",
    };
    for (const char* line : lines) server.send(std::string(line) + "\n");
    // This is the tail of the last command's answer, so seeing it means the lines sent before it
    // have been worked through.
    ASSERT_TRUE(server.waitForOutput("AnimatedBundle\nSpawnPoint\n")) << server.out();

    server.send("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(port) + "\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    // The line is pasted into a JSON string unescaped, so a caller has to double any backslash
    // itself.
    auto remote = [&](const std::string& line) {
        return rconClient(port, "boss", "Pw7xQz", "[\"ConsoleMessage\", \"" + line + "\"]");
    };
    // The third literal loses one level of backslashes in C++ and another in JSON, so the game is
    // given a\..\..\x.con.
    for (const char* refused : {"../x.con", "/x.con", "a\\\\..\\\\..\\\\x.con"}) {
        SCOPED_TRACE(refused);
        const std::string reply = remote(std::string("Player.saveAll ") + refused);
        EXPECT_TRUE(contains(reply, "\"batches\": [[\"0\"]]")) << reply;
    }
    // A plain name over the same connection answers 1, which ties the 0 answers above to the paths
    // and not to the command or the login.
    const std::string reply = remote("Player.saveAll p2.con");
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"1\"]]")) << reply;

    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    // Taken after the exit, so that it also holds what was printed during shutdown.
    const std::string out = server.out();
    // The answers, in order (the console writes them without line ends).
    EXPECT_TRUE(inOrder(
        out, {"box", "NoObjectTemplate", "Unknown object or method!", "-14.73", "0/0/0", "1000", "Bob", "NoPlayer", "1",
              "Bundle\nCamera\nEffectBundle\nEmitter\nEngine\nEntryPoint\nFloatingBundle\nLensFlare\nLight\nParticle\n"
              "RotationalBundle\n"
              "SimpleObject\nSpring\nWing\n"
              "FreeCamera\nItem\nQVSoldier\nFireArms\nProjectile\nKit\nHandFireArms\nFireArmsBundle\n"
              "Flag\nAnimatedBundle\nSpawnPoint\n"}))
        << out;
    EXPECT_TRUE(contains(out, "\nSTREAM_WARNING: ------------- objecttemplate:box found. create fails. "));
    EXPECT_TRUE(contains(out, "\nSTREAM_ERROR: grid not sqr"));
    // The grid is still set up after the error: corners 0/0 and 100/200 have their middle at 50
    // and 100.
    EXPECT_TRUE(contains(out, "\nSTREAM_DEBUG: initQuadTreeCuller(). mid:50/0/100 radius:161.803"));
    EXPECT_TRUE(contains(out, "\nSTREAM_WARNING: player name already exists"));
    EXPECT_TRUE(contains(out, "Player.saveAll: path \"../x.con\" refused")) << out;
    for (const char* singleton : {"ObjectManager", "ObjectTemplateManager", "PlayerManager", "BasicPhysicsSystem",
                                  "PhysicsNodeManager", "SpawnPointManager", "ResponsePhysicsManager"})
        EXPECT_FALSE(contains(out, std::string("Error creating singleton \"") + singleton + "\"")) << singleton;

    EXPECT_EQ(readFile(game.dir() / "p.con"), "Player.create Player Bob\n");
    EXPECT_EQ(readFile(game.dir() / "p2.con"), "Player.create Player Bob\n");
    EXPECT_FALSE(fs::exists(game.dir().parent_path() / "x.con"));
    // Where a backslash is an ordinary character in file names, the third path would make one
    // oddly named file inside the folder.
    EXPECT_FALSE(fs::exists(game.dir() / "a\\..\\..\\x.con"));
    for (const auto& entry : fs::directory_iterator(game.dir()))
        EXPECT_FALSE(contains(entry.path().filename().string(), "x.con")) << entry.path();
}

}  // namespace
