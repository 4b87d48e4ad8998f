// Server-browser hosting in the real program: a copy of the program whose "MultiplayerServers"
// holds a stand-in under both plug-in names serves a copy of the sample game; the stand-in's LAN
// service prints the five lists the game's callbacks fill.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/Game.h"
#include "ServerProcess.h"
#include "TestPaths.h"
#include "TextCount.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

using Lines = std::vector<std::string>;

// The number after `key` in the text; -1 when it is not there.
int settingAfter(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

// The lines of the output that begin with the prefix, in order, without it.
Lines linesStarting(const std::string& out, const std::string& prefix) {
    Lines lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    return lines;
}

// A copy of the built program in a folder of its own, with the stand-in as both plug-ins.
class ProgramCopy {
public:
    ProgramCopy() {
        char pattern[] = "/tmp/korrinsrv-program-XXXXXX";
        mDir = mkdtemp(pattern) != nullptr ? pattern : "";
        fs::copy_file(korrin::test::builtProgram(), mDir + "/korrinsrv");
        fs::create_directory(mDir + "/MultiplayerServers");
        for (const char* name : {"Quellar.so", "Ostrel.so"})
            fs::copy_file(korrin_test::binaryPath(LIST_PRINTER_FILE), mDir + "/MultiplayerServers/" + name);
    }
    ~ProgramCopy() {
        std::error_code ec;
        if (!mDir.empty()) fs::remove_all(mDir, ec);
    }
    const std::string& dir() const { return mDir; }

private:
    std::string mDir;
};

}  // namespace

TEST(ServerBrowserProgram, TheLanServiceIsAskedForTheSamplesLists) {
    ServerProcess game;
    ProgramCopy program;
    ASSERT_FALSE(program.dir().empty());
    const int gamePort = game.serveOnLoopback();
    const std::string settings = readFile(game.dir() / "mods" / "KORRIN" / "Settings" / "ServerSettings.con");
    const int gamespyPort = settingAfter(settings, "game.setGamespyPort ");
    const int lanPort = settingAfter(settings, "game.gamespyLanPort ");
    ASSERT_GT(gamePort, 0);
    ASSERT_GT(gamespyPort, 0);
    ASSERT_GT(lanPort, 0);

    BackgroundServer server(game.dir(), program.dir() + "/korrinsrv");
    ASSERT_TRUE(server.waitForOutput("LISTS DONE lan")) << server.out() << server.err();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1);
    const std::string out = server.out();

    const std::string folder = program.dir() + "/MultiplayerServers/";
    EXPECT_NE(out.find("\nSTREAM_DEBUG: Dedicated server setting level to: Tiny\n"), std::string::npos) << out;
    EXPECT_EQ(linesStarting(out, "STREAM_DEBUG: Adding backend service: "),
              (Lines{folder + "Quellar.so", folder + "Quellar.so", folder + "Ostrel.so"}));
    EXPECT_EQ(linesStarting(out, "SERVICE "),
              (Lines{"gamespy 127.0.0.1:" + std::to_string(gamespyPort), "lan 127.0.0.1:" + std::to_string(lanPort),
                     "ase 127.0.0.1:23001"}));
    EXPECT_EQ(out.find("Failed to load"), std::string::npos) << out;
    EXPECT_EQ(korrin_test::occurrences(out, "\nSTREAM_DEBUG: Starting lan dll\n"), 1) << out;
    EXPECT_EQ(out.find("Starting gamespy dll"), std::string::npos);
    EXPECT_EQ(korrin_test::occurrences(out, "\nSTREAM_DEBUG: StopHost"), 2) << out;
    // Only the started service asks.
    EXPECT_EQ(linesStarting(out, "LISTS DONE "), Lines{"lan"});

    const std::string version = vosk::qv::Game::getVersionNumber();
    EXPECT_EQ(linesStarting(out, "LIST lan basic: "), (Lines{"gamever=" + version, "gamename=tessiq"}));
    // The first update comes before the main loop's first pause: status 4. The game waits for its
    // players before it starts.
    EXPECT_EQ(linesStarting(out, "LIST lan info: "),
              (Lines{"mapId=", "gameId=KORRIN", "version=" + version, "status=4", "dedicated=2", "password=0",
                     "gamemode=pre", "maxplayers=16", "numplayers=0", "gametype=conquest", "mapname=Tiny",
                     "hostport=" + std::to_string(gamePort), "hostname=Korrin Sample Server"}));
    EXPECT_EQ(linesStarting(out, "LIST lan players: "), Lines{});
    EXPECT_EQ(linesStarting(out, "LIST lan teams: "), (Lines{"teamname_1=allied", "teamname_0=axis"}));
    Lines rules = linesStarting(out, "LIST lan rules: ");
    ASSERT_EQ(rules.size(), 26u) << out;
    EXPECT_EQ(rules.front().rfind("CPU=", 0), 0u);
    EXPECT_GT(std::atoi(rules.front().c_str() + 4), 0);
    rules.erase(rules.begin());
    EXPECT_EQ(rules, (Lines{"Vehicle Friendly Fire On Splash=100%", "Soldier Friendly Fire On Splash=100%",
                            "Kickback On Splash=0%", "Kickback=0%", "Name Tag Distance Scope=300",
                            "Name Tag Distance=50", "Auto Balance Teams=off", "Free Camera=off",
                            "Bandwidth Choke Limit=0", "Axis Team Ratio=1", "Allied Team Ratio=1", "External View=on",
                            "Allow Nose Cam=yes", "Ticket Ratio=100%", "Game Start Delay=20s",
                            "Vehicle Friendly Fire=100%", "Soldier Friendly Fire=100%", "Spawn Delay=3s",
                            "Spawn Wave Time=20s", "Number Of Rounds=5", "Dedicated=linux", "password=0",
                            "Time Limit=unlimited", "Game Id=KORRIN", "Version=" + version}));
}
