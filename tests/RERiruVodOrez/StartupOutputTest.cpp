// The start-up of the sample game prints the lines it printed when they were recorded, apart from
// what differs from run to run and from machine to machine: dates, the host name and the processor.
// A change meant to alter the start-up output records it again: run the test with
// KORRIN_RECORD_STARTUP=1 and review the file's difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ServerProcess.h"
#include "support/TestPaths.h"
#include "support/TextPattern.h"

namespace fs = std::filesystem;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

// The folder of the program, which the server-browser plug-ins are loaded from.
const char* const kProgramFolder = "<program folder>";

std::string normalise(const std::string& out) {
    using korrin_test::replaceAll;
    const std::string programFolder = korrin_test::binaryDir() + "/src/Server";
    std::string text = out;
    for (size_t at = text.find(programFolder); at != std::string::npos; at = text.find(programFolder, at))
        text.replace(at, programFolder.size(), kProgramFolder);
    text = replaceAll(text, R"([0-9]{4}/[0-9]{2}/[0-9]{2}:[0-9]{2}\.[0-9]{2})", "<date>");
    text =
        replaceAll(text, R"(\nSTREAM_DEBUG: Running on computer [^\n]*)", "\nSTREAM_DEBUG: Running on computer <host>");
    text = replaceAll(text, R"(\nSTREAM_LOG: Running on [^\n]* at [0-9]+ MHz)", "\nSTREAM_LOG: Running on <processor>");
    text = replaceAll(text, R"(queries are answered on UDP port [0-9]+)", "queries are answered on UDP port <port>");
    text = replaceAll(text, R"(Game clients connect on UDP port [0-9]+)", "Game clients connect on UDP port <port>");
    return replaceAll(text, R"(\nSTREAM_LOG: Supports [^\n]*)", "");
}

// The first line where the two texts differ, for the failure message.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int line = 1;; ++line) {
        bool moreE = static_cast<bool>(std::getline(e, le)), moreA = static_cast<bool>(std::getline(a, la));
        if (!moreE && !moreA) return "no difference";
        if (!moreE || !moreA || le != la)
            return "line " + std::to_string(line) + ":\n  recorded: " + (moreE ? le : "<end>") +
                   "\n  printed:  " + (moreA ? la : "<end>");
    }
}

}  // namespace

TEST(ServerProgram, SampleGameStartUpPrintsTheRecordedLines) {
    const fs::path file = fs::path(korrin_test::sourceDir()) / "tests" / "RERiruVodOrez" / "data" / "SampleStartup.txt";
    ServerProcess server;
    RunResult r = server.run("", "quit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string printed = normalise(r.out);
    if (const char* record = std::getenv("KORRIN_RECORD_STARTUP"); record && std::string(record) == "1")
        std::ofstream(file, std::ios::binary | std::ios::trunc) << printed;
    const std::string recorded = korrin::test::readFile(file);
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(printed, recorded) << firstDifference(recorded, printed);
    // Operations left undone are reported on standard error only, each on a line of its own.
    EXPECT_EQ(r.out.find("STUB"), std::string::npos);
    EXPECT_EQ(r.err.rfind("STUB: mod dll? {RERiruVodOrez/Setup:3895}.\n", 0), 0u) << r.err;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);)
        EXPECT_TRUE(korrin_test::matchesWhole(line, R"(STUB: [^{}]+ \{[A-Za-z/.]+:[0-9]+\}\.)")) << line;
    EXPECT_TRUE(r.err.empty() || r.err.back() == '\n') << r.err;
}
