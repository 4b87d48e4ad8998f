// The physics scenario run twice as separate processes prints the same bytes: nothing in a step
// depends on addresses, wall time or the order of containers keyed by them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/TestPaths.h"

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
    // 30 samples of 66 bodies, then the six sleepers' states, the four projectiles' hits and the
    // collision statistics.
    size_t lines = 0;
    for (char c : first) lines += c == '\n';
    EXPECT_EQ(lines, 30u * 66u + 6u + 4u + 1u);
    EXPECT_EQ(first.rfind("10 0 ", 0), 0u);
    EXPECT_NE(first.find("\n300 65 "), std::string::npos);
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
    // The pile (bodies 51 to 60) lies on the ground at 10; the car (61) rides on its springs of
    // strength 8, each compressed by 9.82 / (4 * 8), its wheels 0.9 below it on the ground.
    for (int body = 51; body <= 60; ++body) {
        const std::string prefix = "\n300 " + std::to_string(body) + " ";
        EXPECT_GT(field(prefix.c_str(), 1), 10.2f) << body;
        EXPECT_LT(field(prefix.c_str(), 1), 12.0f) << body;
    }
    EXPECT_NEAR(field("\n300 61 ", 1), 10.0f + 0.9f - 9.82f / 32.0f, 0.02f);
    // Every projectile reported a hit.
    EXPECT_EQ(first.find("shot 0"), std::string::npos);
}

}  // namespace
