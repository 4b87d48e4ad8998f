// The admin and game commands reaching test clients on the play harness: kick, ban, a spawned
// object, the time limit and a map change, which restarts the server onto the new level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextPattern.h"
#include "tools/playharness/PlayServer.h"

namespace admin_commands_program {

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::Typist;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::PlayServer;

TEST(GameLayerCommandsProgram, AdminAndGameCommandsReachTheClients) {
    PlayServer server([](const fs::path& dir) {
        std::ofstream(dir / "korrin/levels/Tiny/conquest.con", std::ios::app) << "Game.timeBeforeRestartMap 1\n";
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients = server.join(std::string("--clients 3 --one-by-one --seconds 8 --levelcheck ") +
                                                    kTinyLevelCheck + " --name Client");
    ASSERT_GE(korrin::test::waitForConnection(server, " connection ready", 3), 0) << server.out();
    const std::string first = std::to_string(korrin::test::waitForConnection(server, " connection ready", 1));
    const std::string second = std::to_string(korrin::test::waitForConnection(server, " connection ready", 2));
    Typist typed(server);

    EXPECT_EQ(typed("admin.kickPlayer " + second), "");
    ASSERT_TRUE(server.waitForOutput("Erasing connection " + second + " from the connectionmap")) << server.out();
    EXPECT_EQ(typed("admin.banPlayer " + first), "");
    ASSERT_TRUE(server.waitForOutput("Erasing connection " + first + " from the connectionmap")) << server.out();
    EXPECT_EQ(typed("game.spawnObjectAt Barrel 12/3/45 90/0/0"), "1");
    EXPECT_EQ(typed("game.timeLimit 600"), "");

    server.runUntil([&] { return clients.over(); }, 300);
    const std::vector<ClientLine> lines = korrin_test::clientLines(clients.stop());
    ASSERT_EQ(lines.size(), 3u) << lines[0].text;
    EXPECT_EQ(lines[0].field("disconnect"), "21") << lines[0].text;
    EXPECT_EQ(lines[1].field("disconnect"), "21") << lines[1].text;
    const ClientLine& stayed = lines[2];
    EXPECT_EQ(stayed.field("disconnect"), "none") << stayed.text;
    // After its simulation event (4): the new object (7), then the rules (22).
    EXPECT_TRUE(korrin_test::containsMatch(stayed.field("events"), " 4( [0-9]+)* 7( [0-9]+)* 22( |$)")) << stayed.text;
    EXPECT_TRUE(contains(stayed.field("placed"), "@12.0/3.0/45.0")) << stayed.text;
    EXPECT_TRUE(korrin_test::containsMatch(stayed.field("rules"), "^([^,]*,){4}600,")) << stayed.text;
    // Both were announced to everybody, the client that stayed among them, by the server.
    for (const char* name : {"Client1", "Client0"})
        EXPECT_TRUE(contains(stayed.field("texts"),
                             std::string("-1:all:1:1:\"Player ") + name + " was kicked from the server.\\n\""))
            << stayed.text;

    // The ban holds for the whole address: the client's port is left out of the list and of the
    // ban-list script.
    EXPECT_TRUE(contains(server.out(), "Address 127.0.0.1 added to banList")) << server.out();
    EXPECT_EQ(typed("admin.listBannedAddresses"), "127.0.0.1:0");
    EXPECT_EQ(readFile(server.dir() / "mods/KORRIN/Settings/banlist.con"), "admin.addAddressToBanList 127.0.0.1\n");

    // A level name: the round ends and the server restarts onto Outpost.
    EXPECT_EQ(typed("admin.changeMap Outpost"), "");
    EXPECT_EQ(server.waitForExit(), 0) << server.out();
    EXPECT_TRUE(server.restarted()) << server.out();
    EXPECT_EQ(server.restartLevel(), "Outpost") << server.out();
}

}  // namespace admin_commands_program
