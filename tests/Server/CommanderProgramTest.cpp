// The commanders of the sample's co-operative game on the play harness: both take the hill's strategy
// and, within the first 80 s of play, order bots to the hill.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace commander_program {

namespace fs = std::filesystem;
using korrin_test::askServer;
using korrin_test::PlayServer;

void playCooperatively(const fs::path& dir) {
    korrin_test::replaceInFile(korrin::test::settingsFile(dir), "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
}

// The answer's lines that are no debug line of the frame.
std::vector<std::string> answerLines(const std::string& answer) {
    std::vector<std::string> kept;
    std::istringstream lines(answer);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.rfind("STREAM_", 0) != 0 && line.rfind("FORMAT_", 0) != 0) kept.push_back(line);
    return kept;
}
// The answer's first line that is a whole number; -1 for none.
int numberIn(const std::string& answer) {
    for (const std::string& line : answerLines(answer))
        if (line.find_first_not_of("0123456789") == std::string::npos) return std::stoi(line);
    return -1;
}

TEST(CommanderProgram, BothCommandersOrderBotsToTheHillWithinEightySeconds) {
    PlayServer server(playCooperatively);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    int asked = 0;
    int assigned[2] = {-1, -1};
    for (const double end = server.seconds() + 80.0;
         server.seconds() < end && (assigned[0] <= 0 || assigned[1] <= 0);) {
        server.run(1.0);
        askServer(server, "AIStrategicArea.setActive Hill", asked);
        for (int side = 1; side <= 2; ++side)
            assigned[side - 1] =
                numberIn(askServer(server, "AIStrategicArea.getNumberOfAssignedUnits " + std::to_string(side), asked));
    }
    EXPECT_GT(assigned[0], 0) << server.out();
    EXPECT_GT(assigned[1], 0) << server.out();
    EXPECT_EQ(answerLines(askServer(server, "AI.getActiveStrategy 1", asked)), std::vector<std::string>{"TakeTheHill"});
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    EXPECT_EQ(server.out().find("STREAM_ERROR"), std::string::npos) << server.out();
}

}  // namespace commander_program
