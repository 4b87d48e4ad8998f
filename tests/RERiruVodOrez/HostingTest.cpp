// The hosted start of the real program: two starts on a copy of the sample game with a map list
// of two levels, the transport answering on the game port, and settings written back.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

void writeTestFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Sends a server-info request (a bare 7-byte header of kind 9) to the port until a reply comes;
// returns the reply, or empty after the time-out.
std::string probeServerInfo(int port) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const unsigned char request[7] = {0, 0x00, 0x90, 0, 0, 0, 0};
    std::string reply;
    for (int attempt = 0; attempt < 60 && reply.empty(); ++attempt) {
        sendto(fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 1000) == 1) {
            char buffer[2048];
            ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) reply.assign(buffer, static_cast<size_t>(n));
        }
    }
    close(fd);
    return reply;
}

const char* const kBanList = "admin.addAddressToBanList 10.1.2.3\nadmin.addAddressToBanList 10.4.5.6\n";
const char* const kMapList = "game.addLevel Tiny\ngame.addLevel Outpost\ngame.setCurrentLevel Tiny\n";

}  // namespace

TEST(HostedGame, EachStartHostsTheNextLevelAndWritesTheSettingsBack) {
    ServerProcess game;
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    const int port = korrin::test::freeUdpPort();
    ASSERT_NE(port, 0);
    // The rewrite keeps the map list alone: the comment and the other line go.
    writeTestFile(settings / "maplist.con", std::string("rem the two levels\n") + kMapList + "echo maplist_read\n");
    // Values away from the defaults, in the forms the console accepts: a lower-case and a "set"
    // spelling, a blank as "_", welcome lines in order.
    writeTestFile(settings / "ServerSettings.con",
                  "game.serverName \"Hill_Top_Server\"\n"
                  "game.serverPassword \"secret\"\n"
                  "game.serverMaxPlayers 100\n"
                  "game.serverGamePlayMode GPM_CQ\n"
                  "game.setServerWelcomeMessage 0 \"Welcome_all\"\n"
                  "game.setServerWelcomeMessage 1 \"Play_fair\"\n"
                  "game.ServerKickBack 0.25\n"
                  "game.serverMaxAllowedConnectionType CTCable256Kbps\n"
                  "game.setServerIP 127.0.0.1\n"
                  "game.setServerPort " +
                      std::to_string(port) + "\n");

    // The end of a round, which the restart waits for, lasts a second.
    for (const char* level : {"Tiny", "Outpost"})
        std::ofstream(game.dir() / "korrin/levels" / level / "conquest.con", std::ios::app)
            << "Game.timeBeforeRestartMap 1\n";
    // One process: the end of the first level restarts the program, which hosts the second.
    BackgroundServer server(game.dir());
    std::string firstSave;
    const char* const hosted[] = {"Tiny", "Outpost"};
    const char* const storedNext[] = {"Outpost", "Tiny"};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::string level = std::string("\nSTREAM_LOG: Level:korrin/levels/") + hosted[run] + "/conquest.con";
        ASSERT_TRUE(server.waitForOutput(level)) << server.out();
        EXPECT_TRUE(contains(server.out(), "\nSTREAM_LOG: StartHost:Hill Top Server")) << server.out();
        // The map list on disk already names the following level.
        EXPECT_EQ(
            readFile(settings / "maplist.con"),
            std::string("game.addLevel Tiny\ngame.addLevel Outpost\ngame.setCurrentLevel ") + storedNext[run] + "\n");

        // The game port answers a transport probe with the server-info reply.
        std::string reply = probeServerInfo(port);
        ASSERT_EQ(reply.size(), 136u);
        EXPECT_EQ(static_cast<unsigned char>(reply[0]), 1);
        EXPECT_EQ(static_cast<unsigned char>(reply[2]) >> 4, 10);
        EXPECT_EQ(std::string(reply.c_str() + 8), "Hill Top Server");

        if (run == 0) {
            // Values that would change the script when it runs again are refused.
            server.send("game.serverName Bad\"Name\n");
            server.send("game.serverPassword pass\"word\n");
            server.send("game.addLevel Lev\"el\n");
            ASSERT_TRUE(server.waitForOutput("Refused level name")) << server.out();
            EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: Refused serverName")) << server.out();
            EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: Refused serverPassword")) << server.out();
            // A banned address is written to the ban list file at once, once: a ban holds for the
            // whole address, and no port is written. A text that is no four dotted numbers is
            // refused (the resolver reads "1.2.3" as 1.2.0.3).
            server.send(
                "admin.addAddressToBanList 10.1.2.3\nadmin.addAddressToBanList 1.2.3\n"
                "admin.addAddressToBanList 10.1.2.3:27000\nadmin.addAddressToBanList 10.4.5.6:80\n");
            ASSERT_TRUE(server.waitForOutput("Address 10.4.5.6 added to banList")) << server.out();
            EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: Address 10.1.2.3 added to banList")) << server.out();
            EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: Address \"1.2.3\" refused for the ban list"))
                << server.out();
            EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: Address 10.1.2.3 is already in banList"))
                << server.out();
            EXPECT_EQ(readFile(settings / "banlist.con"), kBanList);
            // An edit made to the settings file while the server runs is lost at the restart.
            std::ofstream(settings / "ServerSettings.con", std::ios::app) << "\ngame.serverName \"Edited_Meanwhile\"\n";
            // The end of the level saves the settings and starts the program again.
            server.send("game.runNextLevel\n");
            ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: *** restartKorrin")) << server.out();
            EXPECT_FALSE(contains(server.out(), "secret")) << server.out();
        } else {
            // The new run read the ban list back to the same list and wrote it again unchanged.
            EXPECT_TRUE(server.waitForOutput("Address 10.4.5.6 added to banList", 2)) << server.out();
            EXPECT_EQ(readFile(settings / "banlist.con"), kBanList);
            EXPECT_EQ(korrin::test::Typist(server)("admin.listBannedAddresses"), "10.1.2.3:0\n10.4.5.6:0");
            // This time the program ends at the restart.
            server.send("game.exitAtRestart 1\ngame.runNextLevel\n");
            EXPECT_EQ(server.waitForExit(), 0) << server.out();
        }

        std::string saved = readFile(settings / "ServerSettings.con");
        struct stat st {};
        ASSERT_EQ(stat((settings / "ServerSettings.con").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        if (run == 0) {
            firstSave = saved;
            EXPECT_FALSE(contains(saved, "Edited_Meanwhile")) << saved;
            for (const char* line : {"game.serverName \"Hill_Top_Server\"\n", "game.serverPassword \"secret\"\n",
                                     "game.serverMaxPlayers 64\n", "game.setServerWelcomeMessage 0 \"Welcome_all\"\n",
                                     "game.setServerWelcomeMessage 1 \"Play_fair\"\n",
                                     "game.ServerMaxAllowedConnectionType CTCable256Kbps\n",
                                     "game.ServerKickBack 0.250000\n", "game.setServerIP 127.0.0.1\n"})
                EXPECT_TRUE(contains(saved, line)) << line << saved;
            EXPECT_EQ(readFile(settings / "maplist.con").find('"'), std::string::npos);
        } else {
            // The second run read the first run's file and wrote the same record back.
            EXPECT_EQ(saved, firstSave);
        }
    }
}

// A port that another program holds (one that is no port is refused where it is set).
TEST(HostedGame, AGamePortThatCannotBeOpenedEndsTheProgramWithAFailure) {
    ServerProcess game;
    int port = 0;
    const int holder = korrin::test::bindLoopback(SOCK_DGRAM, port);
    ASSERT_GE(holder, 0);
    writeTestFile(game.dir() / "mods/KORRIN/Settings/ServerSettings.con",
                  "game.setServerIP 127.0.0.1\ngame.setServerPort " + std::to_string(port) + "\n");
    korrin::test::RunResult r = game.run("", "quit\n");
    close(holder);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "\nSTREAM_ERROR: Cannot serve the game on port " + std::to_string(port))) << r.out;
    EXPECT_TRUE(contains(r.out, "\nSTREAM_DEBUG: startHostGame: ")) << r.out;
    EXPECT_FALSE(contains(r.out, "GameStart:")) << r.out;
    EXPECT_FALSE(contains(r.out, "Game will exit")) << r.out;
}
