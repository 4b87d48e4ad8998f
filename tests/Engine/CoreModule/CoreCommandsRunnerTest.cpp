// The core commands through the runner process, as lines of the server's standard input.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/CommandOutput.h"
#include "support/TestPaths.h"

#ifdef KORRIN_RUNNER_FILE

namespace {

// The output of the runner for `input`, started in `folder`, from the first line's report on.
std::string runRunner(const std::string& input, const std::string& folder) {
    std::string inputPath = folder + "/input.txt";
    // The temporary stream is closed at the end of this statement, so the input is complete on
    // disk before the shell opens it.
    std::ofstream(inputPath) << input;
    // The runner starts inside the folder, which is where its numbered profile files then appear.
    // The quotes keep paths with spaces whole.
    std::string command = "cd '" + folder + "' && '" + korrin_test::binaryPath(KORRIN_RUNNER_FILE) + "' < input.txt";
    std::string out = korrin_test::commandOutput(command);
    std::filesystem::remove(inputPath);
    return out;
}

// A file that does not exist reads as an empty string, so comparing with a report's text also
// proves that the file is there.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CoreCommandsInRunner, ReportAllocationsTimersAndNumberedProfileFiles) {
    char pattern[] = "/tmp/korrin-core-runner-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::ofstream(folder + "/Profile01.txt") << "taken";

    std::string out = runRunner(
        "Memory.listAllocations\nConsoleProfiler.startTimer x\nprofiler.reportFile\nprofiler.reportFile\n", folder);
    // One answer for each line in turn: the allocations text, the timer id 512, and 1 for each of
    // the two report files.
    EXPECT_NE(out.find("\nNo allocations.\n\n512\n\n1\n\n1\n"), std::string::npos) << out;
    EXPECT_EQ(readFile(folder + "/Profile01.txt"), "taken");
    EXPECT_EQ(readFile(folder + "/Profile02.txt"), "No profiling data available\n\n\n");
    EXPECT_EQ(readFile(folder + "/Profile03.txt"), "No profiling data available\n\n\n");
    // Two reports with 01 taken fill 02 and 03 and no more.
    EXPECT_FALSE(std::filesystem::exists(folder + "/Profile04.txt"));
    std::filesystem::remove_all(folder);
}

TEST(CoreCommandsInRunner, ReportFileWithANameWritesThatFile) {
    char pattern[] = "/tmp/korrin-core-runner-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // Both forms share the command name: a first argument that is no number names the file.
    std::string out = runRunner(
        "profiler.reportFile named.txt\nprofiler.reportFile other.txt 0.5 4\n"
        "profiler.reportFile 0.5\n",
        folder);
    EXPECT_EQ(readFile(folder + "/named.txt"), "No profiling data available\n\n\n") << out;
    EXPECT_EQ(readFile(folder + "/other.txt"), "No profiling data available\n\n\n") << out;
    // 0.5 is a number, so the third line takes the numbered form. It gets 01 because the two named
    // reports used up no number.
    EXPECT_EQ(readFile(folder + "/Profile01.txt"), "No profiling data available\n\n\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/Profile02.txt"));
    std::filesystem::remove_all(folder);
}

}  // namespace

#endif
