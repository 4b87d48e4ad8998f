// The AI's command list: every record in registration order against the golden list, and which
// of them are active from start-up, after "AI.kill" and only once something later exists.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AIModule.h"
#include "CommandDescriptor.h"
#include "ConsoleLine.h"
#include "TestPaths.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"

namespace {

struct AIGoldenCommand {
    std::string descriptor;
    // "always": active even after AI.kill; "startup": from start-up until AI.kill; "later": once
    // something made later exists (the AI main object, an active element, a manager).
    std::string activity;
};

std::vector<AIGoldenCommand> readAIGoldenCommands() {
    std::ifstream in(std::string(korrin_test::sourceDir()) + "/tests/AI/data/AICommands.txt");
    std::vector<AIGoldenCommand> commands;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t lastBlank = line.rfind(' ');
        commands.push_back({line.substr(0, lastBlank), line.substr(lastBlank + 1)});
    }
    return commands;
}

struct AICommandList : ::testing::Test {
    AICommandList() { module->init(); }
    ~AICommandList() override {
        module->close();
        module->release();
        vosk::qv::ai::Module::kill();
    }
    vosk::qv::ai::Module* module = new vosk::qv::ai::Module();
};

TEST_F(AICommandList, EveryRecordInRegistrationOrderMatchesTheGoldenList) {
    const std::vector<AIGoldenCommand> golden = readAIGoldenCommands();
    ASSERT_FALSE(golden.empty()) << "golden list not found";
    const auto& all = vosk::qv::ai::aiConsoleObjects();
    size_t i = 0;
    for (vosk::zarn::ConsoleObject* record : all) {
        ASSERT_LT(i, golden.size()) << "more commands than the list, from " << korrin_test::commandDescriptor(record);
        EXPECT_EQ(korrin_test::commandDescriptor(record), golden[i].descriptor) << "line " << i;
        ++i;
    }
    EXPECT_EQ(i, golden.size()) << "fewer commands than the list";

    // The registry receives all of them, in this order.
    auto next = all.begin();
    for (vosk::zarn::ConsoleObject* registered : vosk::zarn::mainConsoleObjects.getConsoleObjects())
        if (next != all.end() && registered == *next) ++next;
    EXPECT_TRUE(next == all.end()) << "not registered in order: " << korrin_test::commandDescriptor(*next);
}

TEST_F(AICommandList, ActiveFromStartUpUntilKillAsTheListSays) {
    const std::vector<AIGoldenCommand> golden = readAIGoldenCommands();
    const auto& all = vosk::qv::ai::aiConsoleObjects();
    ASSERT_EQ(all.size(), golden.size());
    EXPECT_EQ(korrin_test::runLine("AI.reset"), "AI reseted.");
    for (int killed = 0; killed < 2; ++killed) {
        size_t i = 0;
        for (vosk::zarn::ConsoleObject* record : all) {
            const std::string& activity = golden[i++].activity;
            const bool expected = activity == "always" || (activity == "startup" && killed == 0);
            EXPECT_EQ(record->isActive(), expected) << (killed ? "after AI.kill: " : "at start-up: ")
                                                    << korrin_test::commandDescriptor(record) << " " << activity;
        }
        EXPECT_EQ(korrin_test::runLine("AI.kill"), "AI shut down.");
    }
}

}  // namespace
