// The physics scenario run twice as separate processes prints the same bytes: nothing in a step
// depends on addresses, wall time or the order of containers keyed by them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "TestPaths.h"

namespace {

std::string runScenario() {
    const std::string command = korrin_test::binaryPath(PHYSICS_SCENARIO_FILE) + " 300 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::string();
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    return out;
}

TEST(PhysicsDeterminism, TwoRunsOfTheScenarioPrintTheSameBytes) {
    const std::string first = runScenario();
    const std::string second = runScenario();
    // 30 samples of 51 bodies, then the six sleepers' states.
    size_t lines = 0;
    for (char c : first) lines += c == '\n';
    EXPECT_EQ(lines, 30u * 51u + 6u);
    EXPECT_EQ(first.rfind("10 0 ", 0), 0u);
    EXPECT_NE(first.find("\n300 50 "), std::string::npos);
    EXPECT_EQ(first.find("nan"), std::string::npos);
    EXPECT_EQ(first.find("inf"), std::string::npos);
    EXPECT_TRUE(first == second);
    // The boat (body 49) rides on the water at 0; the torpedo (body 50) has run forward from z 30.
    auto field = [&](const char* prefix, int index) {
        std::istringstream line(first.substr(first.find(prefix) + 1));
        std::string word;
        for (int i = 0; i <= index + 2; ++i) line >> word;
        return std::strtof(word.c_str(), nullptr);
    };
    EXPECT_GT(field("\n300 49 ", 1), 0.0f);
    EXPECT_LT(field("\n300 49 ", 1), 1.5f);
    EXPECT_GT(field("\n300 50 ", 2), 130.0f);
}

}  // namespace
