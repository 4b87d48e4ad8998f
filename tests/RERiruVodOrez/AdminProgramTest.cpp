// The real program: the remote console switched on from standard input and logged into with a
// client written from the wire format, the admin settings written back privately; the server
// restarting itself into the next level under the same process id.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::freeTcpPort;
using korrin::test::rconClient;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

std::string logs(const fs::path& dir) {
    std::string all;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir / "mods/KORRIN/Logs", ec)) all += readFile(entry.path());
    return all;
}

}  // namespace

TEST(AdminProgram, RemoteConsoleFromStandardInputAndItsPrivateSettings) {
    ServerProcess game;
    const fs::path script = game.dir() / "mods/KORRIN/Settings/AdminSettings.con";
    const int port = freeTcpPort();
    const std::string password = "Pw7xQz";
    {
        BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
        server.send("admin.enableRemoteConsole boss " + password + " " + std::to_string(port) + "\n");
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();

        std::string reply =
            rconClient(port, "boss", password, R"(["ConsoleMessage", "admin.getRemoteConsoleEnabled"])");
        EXPECT_TRUE(contains(reply, "\"login\": 1")) << reply;
        EXPECT_TRUE(contains(reply, "\"batches\": [[\"1\"]]")) << reply;
        EXPECT_TRUE(contains(rconClient(port, "boss", "wrong", ""), "\"login\": 0"));

        server.send("quit\n");
        EXPECT_NE(server.waitForExit(), -1);
        struct stat st {};
        ASSERT_EQ(stat(script.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(readFile(script), "admin.enableRemoteConsole boss " + password + " " + std::to_string(port) + "\n");
        EXPECT_FALSE(contains(server.out(), password));
        EXPECT_FALSE(contains(server.err(), password));
        EXPECT_FALSE(contains(logs(game.dir()), password));
    }
    {
        // The next start reads the script when it hosts: the console is on again; switched off,
        // the next save leaves the file empty.
        BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
        EXPECT_TRUE(contains(rconClient(port, "boss", password, ""), "\"login\": 1")) << server.out();
        server.send("admin.disableRemoteConsole\n");
        server.send("quit\n");
        EXPECT_NE(server.waitForExit(), -1);
        EXPECT_EQ(readFile(script), "");
        EXPECT_FALSE(contains(server.out(), password));
    }
}

TEST(AdminProgram, RestartExecutesTheProgramAgainIntoTheNextLevel) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/")) << server.out() << server.err();
    server.send("game.restartZoviduzod\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/")) << server.out() << server.err();
    EXPECT_FALSE(server.exited());  // the same process id runs on

    using namespace std::string_literals;
    // The restart of a hosted game, as at the end of a map: the reconnect slots of no player.
    const std::string expected =
        "./korrinsrv\0+game\0KORRIN\0+restart 1\0+dedicated 1\0+reconnectSlots 0\0+config\0ServerSettings.con\0"s;
    EXPECT_EQ(readFile("/proc/" + std::to_string(server.pid()) + "/cmdline"), expected);
    EXPECT_EQ(readFile("/proc/" + std::to_string(server.pid()) + "/comm"), "korrinsrv\n");  // found by its name
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG: *** restartKorrin "));
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: modId.empty()"));
    // Standard input, output and error were handed on, and the game port's sockets; no log file.
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(server.pid()) + "/fd", ec)) {
        std::string target = fs::read_symlink(fd.path(), ec).string();
        EXPECT_FALSE(contains(target, "Logs/") && contains(target, "(deleted)")) << target;
    }

    // With exit at restart the run ends instead, with status 0.
    server.send("game.exitAtRestart 1\n");
    server.send("game.restartZoviduzod\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out();
    EXPECT_FALSE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/", 2, 0));
}
