// Bot scripts whose variables follow a bot of a co-operative game of the sample: the bot updaters
// find the bot by the name the bot listing gives it and answer as the script manager words it, and a
// flow waiting on a global updater's variable orders the bot once it lives. A
// console argument of text is one word, and the sample's bots have a first and a last name, so the
// copy gives its bots none of its own: they are named "Player", "Player2" and so on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

using korrin::test::contains;

TEST(AIProgram, BotUpdatersFollowACooperativeBotByItsListedName) {
    korrin_test::PlayServer server([](const std::filesystem::path& dir) {
        korrin_test::replaceInFile(korrin::test::settingsFile(dir), "game.serverGamePlayMode GPM_CQ",
                                   "game.serverGamePlayMode GPM_COOP");
        korrin::test::quickRoundsOnCue(dir);
        const std::filesystem::path coop = dir / "korrin/levels/Tiny/coop.con";
        std::istringstream lines(korrin::test::readFile(coop));
        std::string kept;
        for (std::string line; std::getline(lines, line);)
            if (line.find("NameOnTeam ") == std::string::npos) kept += line + "\n";
        std::ofstream(coop, std::ios::trunc) << kept;
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_GE(korrin::test::waitForConnection(server, " player is connected"), 0) << server.out();

    int asked = 0;
    // Bot 0 is made already, waiting for its soldier.
    const std::string name = korrin_test::listedBotName(server, asked, 0);
    ASSERT_FALSE(name.empty()) << server.out();
    // The sample's AI scripts enable scripting.
    for (const char* line : {"aiScript.enableScripts", "aiScript.createScript Follow", "aiScript.Var Bool alive"})
        korrin_test::askServer(server, line, asked);
    // Nothing open: the updater is the script's first statement, and the registration words it.
    EXPECT_TRUE(contains(korrin_test::askServer(server, "aiScript.createBotUpdater exists " + name + " alive", asked),
                         "New bot updater for alive created and added to previous statement."))
        << server.out();
    const std::string health =
        korrin_test::askServer(server, "aiScript.createGlobalBotUpdater Health " + name + " alive", asked);
    EXPECT_TRUE(contains(health, "ERROR: Could not create updater for variable alive. ")) << health;
    EXPECT_TRUE(contains(health, "The variable is not of type float.")) << health;

    // A When flow on alive holding a move to the hill, alive kept by a global updater of bot 0:
    // started while bot 0 waits for its soldier, the move runs once it lives.
    korrin::test::Typist typed(server);
    const std::vector<std::string> answers = typed.answers({
        "aiScript.endScript",
        "aiScript.createScript Wait",
        "aiScript.Var Bool alive",
        "aiScript.createGlobalBotUpdater Exists " + name + " alive",
        "aiScript.Vec3 288/7.959375/288",
        "aiScript.Var Vec3 hill",
        "aiScript.When",
        "aiScript.setConditional alive",
        "aiScript.Move MoveTo",
        "aiScript.addWaypoint hill",
        "aiScript.setMinDistance 2",
        "aiScript.bot " + name,
        "aiScript.addBot",
        "aiScript.endScript",
        "aiScript.runScript Wait",
    });
    const std::vector<std::string> expected = {
        "Active script is closed.",
        "Script Wait successfully created.",
        "Variable alive sucessfully created.",
        "Bot updater of type Exists created for variable alive",
        "",
        "Variable hill sucessfully created.",
        "New 4 created and added to previous statement.",
        "",
        "New 1 created and added to previous statement.",
        "",
        "",
        "Bot " + name + "(0) is active.",
        "Bot " + name + " added to command.",
        "Active script is closed.",
        "Active script is closed.",
    };
    EXPECT_EQ(answers, expected) << server.out();
    const std::string ordered = "\nSTREAM_DEBUG: Bot 0 recieved new order for behaviour 255.";
    server.run(3.0);
    EXPECT_FALSE(contains(server.out(), ordered)) << server.out();
    EXPECT_NE(korrin_test::askServer(server, "AI.getBotGoalPosition 0", asked), "288/7.95937/288");
    ASSERT_TRUE(korrin::test::startOnceJoined(server)) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '")) << server.out();
    EXPECT_TRUE(server.waitForOutput(ordered)) << server.out();
    EXPECT_EQ(korrin_test::askServer(server, "AI.getBotGoalPosition 0", asked), "288/7.95937/288");

    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}
