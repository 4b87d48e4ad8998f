#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/CommandOutput.h"
#include "support/TestPaths.h"

namespace {

// Feeds `input` to the runner (started in `folder`) and returns its standard output from the
// first line's report on (start-up's own messages come before it).
std::string runRunner(const std::string& input, const std::string& folder = ".") {
    char path[] = "/tmp/runner-input-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return "<no temp file>";
    if (write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) return "<write failed>";
    close(fd);
    std::string command =
        "cd '" + folder + "' && '" + korrin_test::binaryPath(KORRIN_RUNNER_FILE) + "' < '" + path + "'";
    std::string out = korrin_test::commandOutput(command);
    unlink(path);
    size_t startUp = out.rfind("STREAM_DEBUG: ");
    if (startUp != std::string::npos) out.erase(0, out.find('\n', startUp));
    return out;
}

TEST(Runner, PrintsTheResultOfEachStandardInputLine) {
    EXPECT_EQ(runRunner("var v_a = 5\nv_a\nNope.x\n"), "\n\n\n5\n\nUnknown object or method!\n");
}

TEST(Runner, ErrorsAndEchoesOfStandardInput) {
    EXPECT_EQ(runRunner("echo a \"b c\"\nv_none\nif 1\n"),
              "\nab c\n\nUnknown variable v_none!\n\n\"if\" not allowed on the highest level!\n");
}

}  // namespace

namespace {

TEST(Runner, RunsScriptFilesOfTheCurrentFolder) {
    char folder[] = "/tmp/runner-scripts-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::ofstream(std::string(folder) + "/loop.con")
        << "var v_s = a\nwhile v_s != axxx\necho v_s x -> v_s\nendWhile\nv_result = v_s\n";
    EXPECT_EQ(runRunner("run loop\n", folder), "\naxxx\n");
    EXPECT_EQ(runRunner("run nothere\n", folder),
              "\nSTREAM_WARNING: Couldn't open console script \"nothere.con\"\nCould not open file: nothere.con!\n");
    std::remove((std::string(folder) + "/loop.con").c_str());
    rmdir(folder);
}

}  // namespace

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text;
}

// The exact texts of the "Console" and "Utils" commands.
TEST(Runner, ConsoleAndUtilsCommandsMatchTheGoldenFile) {
    const std::string folder = korrin_test::sourceDir() + "/tests/tools/runner/golden/";
    EXPECT_EQ(runRunner(readFile(folder + "console_utils.in")), readFile(folder + "console_utils.out"));
}

}  // namespace
