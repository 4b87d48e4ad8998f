// The bot scripts of a level run through the real main console from the level's files: which
// script a bot mode runs, and that a level without bots runs none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "ServerProcess.h"
#include "support/TestServerHost.h"
#include "engine/console/OldConsole.h"

namespace {

// The main console; it keeps every line it shows.
class ShowingConsole final : public vosk::zarn::io::OldConsole {
public:
    void output(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// Runs scripts through the main console, as the program's host does.
class ScriptingHost final : public korrin_test::ServerHost {
public:
    bool runScript(const std::string& path) override { return vosk::qv::runScript(path); }
};

}  // namespace

TEST(BotScripts, TheBotModeChoosesTheLevelsScriptAndALevelWithoutBotsRunsNone) {
    korrin::test::WorkingFolder folder;
    ASSERT_TRUE(folder.enter("/tmp/korrin-bots-XXXXXX"));
    std::filesystem::create_directories(folder.dir() / "levels/Ai/SinglePlayer");
    std::ofstream(folder.dir() / "levels/Ai/SinglePlayer/Skirmish.con") << "echo Skirmish.con\n";
    std::ofstream(folder.dir() / "levels/Ai/SinglePlayer/Bots.con") << "echo Bots.con\n";
    ShowingConsole console;
    console.setEcho(true);
    vosk::zarn::io::Console* savedConsole = vosk::zarn::io::mainConsole;
    vosk::zarn::io::mainConsole = &console;
    ScriptingHost host;
    vosk::qv::gameServerHost = &host;
    struct Case {
        bool aiLevel;
        int mode;
        bool ran;
        const char* shown;
    };
    const Case cases[] = {
        {false, 0, false, nullptr},
        {true, 0, true, "Echo: Skirmish.con"},
        {true, 1, true, "Echo: Skirmish.con"},
        {true, 2, true, "Echo: Bots.con"},
    };
    for (const Case& c : cases) {
        vosk::qv::GameServer server;
        server.setGameLevelPath("levels/Ai/");
        server.setIsAiLevel(c.aiLevel);
        console.shown.clear();
        EXPECT_EQ(server.loadBots(c.mode), c.ran) << c.mode;
        const std::vector<std::string> expected =
            c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{};
        EXPECT_EQ(console.shown, expected) << c.aiLevel << " " << c.mode;
    }
    vosk::qv::gameServerHost = nullptr;
    vosk::zarn::io::mainConsole = savedConsole;
}
