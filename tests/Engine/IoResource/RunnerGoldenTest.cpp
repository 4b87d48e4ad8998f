// The IO commands as the server's standard input runs them: the runner program, started in an
// empty folder, executes the golden input; its output from the marker line on must match.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/CommandOutput.h"
#include "support/TestPaths.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string runRunner(const std::string& inputFile) {
    char folder[] = "/tmp/korrin-iogolden-XXXXXX";
    if (mkdtemp(folder) == nullptr) return "<no temp folder>";
    std::string command = std::string("cd '") + folder + "' && '" + korrin_test::binaryPath(KORRIN_RUNNER_FILE) +
                          "' < '" + inputFile + "'";
    std::string out = korrin_test::commandOutput(command);
    std::filesystem::remove_all(folder);
    // Start-up's own messages come before the marker line's result.
    const std::string marker = "\n---\n";
    size_t start = out.find(marker);
    return start == std::string::npos ? "<no marker>\n" + out : out.substr(start + marker.size());
}

TEST(IoCommandsThroughTheRunner, MatchTheGoldenFile) {
    const std::string folder = korrin_test::sourceDir() + "/tests/Engine/IoResource/golden/";
    EXPECT_EQ(runRunner(folder + "io_commands.in"), readFile(folder + "io_commands.out"));
}

}  // namespace
