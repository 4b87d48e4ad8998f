// The pose tool against the independent pose reference (tools/testtools/pose_reference.py): the
// sample soldier in its idle animation, random skeletons, animations, times, weights, selectors and
// IK targets, and files that do not load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>

#include "support/CommandOutput.h"
#include "support/TestPaths.h"

namespace {

// The path stands in single quotes because the result is pasted into a shell command line, where a
// space in it would otherwise split it.
std::string tool() { return "'" + korrin_test::binaryPath(KORRIN_POSETOOL_FILE) + "'"; }
std::string reference() {
    return "/usr/bin/python3 '" + korrin_test::sourceDir() + "/tools/testtools/pose_reference.py'";
}
std::string skeletonTool() {
    return "/usr/bin/python3 '" + korrin_test::sourceDir() + "/tools/testtools/skeleton_files.py'";
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A file that cannot be opened reads as empty text. A missing .expected file therefore shows up as
// a line count mismatch in expectSamePose.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two outputs agree when every line has the same position and name and each coordinate is within
// `tolerance` (the reference computes in double precision, the tool in single).
void expectSamePose(const std::string& toolText, const std::string& referenceText, double tolerance,
                    const std::string& what) {
    const std::vector<std::string> a = linesOf(toolText), b = linesOf(referenceText);
    // ASSERT leaves only this helper, so a caller's loop still goes on to its next case.
    ASSERT_EQ(a.size(), b.size()) << what << "\ntool:\n" << toolText << "reference:\n" << referenceText;
    for (size_t i = 0; i < a.size(); ++i) {
        std::istringstream la(a[i]), lb(b[i]);
        std::vector<std::string> wa, wb;
        for (std::string w; la >> w;) wa.push_back(w);
        for (std::string w; lb >> w;) wb.push_back(w);
        ASSERT_EQ(wa.size(), wb.size()) << what << ": " << a[i] << " | " << b[i];
        // Position, a name of at least one word and three coordinates make five words. This also
        // keeps the unsigned wa.size() - 3 below from wrapping round.
        ASSERT_GE(wa.size(), 5u) << a[i];
        // Bone names may contain spaces, so the coordinates are counted from the end of the line.
        // "1 bip01 pelvis 0.0000 0.0000 -0.9750" has six words: 0 to 2 are compared as text, 3 to
        // 5 as numbers.
        for (size_t w = 0; w + 3 < wa.size(); ++w) EXPECT_EQ(wa[w], wb[w]) << what << ": " << a[i] << " | " << b[i];
        for (size_t w = wa.size() - 3; w < wa.size(); ++w)
            EXPECT_NEAR(std::atof(wa[w].c_str()), std::atof(wb[w].c_str()), tolerance)
                << what << ": " << a[i] << " | " << b[i];
    }
}

// Googletest builds a new fixture for each test, so no test sees another's files.
class PoseTool : public ::testing::Test {
protected:
    PoseTool() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/korrin-pose-XXXXXX";
        mFolder = mkdtemp(pattern);
    }
    ~PoseTool() override { std::filesystem::remove_all(mFolder); }
    std::string mFolder;
};

TEST_F(PoseTool, SampleIdleAnimationPosesTheSoldier) {
    const std::string args = " Animations/Soldier.ske --anim Animations/3P/Lb_Idle.anim 0.25 0 1";
    const std::string in = "cd '" + korrin_test::sourceDir() + "/sample' && ";
    int status = -1;
    const std::string out = korrin_test::commandOutput(in + tool() + args, &status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> lines = linesOf(out);
    ASSERT_EQ(lines.size(), 22u) << out;
    EXPECT_EQ(lines[1], "1 bip01 pelvis 0.0000 0.0000 -0.9750");
    EXPECT_EQ(lines[7], "7 bip01 head 0.0000 0.0000 -1.6750");
    // Compared as exact text, without the tolerance of the random cases, so both programs have to
    // print the same digits, spacing and line ends.
    EXPECT_EQ(korrin_test::commandOutput(in + reference() + args), out);
}

TEST_F(PoseTool, RandomCasesAgreeWithTheReference) {
    int status = -1;
    korrin_test::commandOutput(reference() + " random '" + mFolder + "' 107 24", &status);
    ASSERT_EQ(status, 0);
    // Reads case_0 to case_23, so this bound has to match the 24 in the command above.
    for (int n = 0; n < 24; ++n) {
        const std::string base = mFolder + "/case_" + std::to_string(n);
        std::string args;
        // Each line of the .args file is one argument, quoted so that it stays one word in the
        // shell.
        for (const std::string& arg : linesOf(readFile(base + ".args"))) args += " '" + arg + "'";
        const std::string out = korrin_test::commandOutput(tool() + args, &status);
        EXPECT_EQ(status, 0) << args;
        // Coordinates are printed to four decimals, so 2e-3 allows a difference of 20 in the last
        // digit.
        expectSamePose(out, readFile(base + ".expected"), 2e-3, args);
    }
}

TEST_F(PoseTool, FilesThatDoNotLoadEndTheToolWithTheirMessage) {
    int status = -1;
    korrin_test::commandOutput(skeletonTool() + " sample '" + mFolder + "/s.ske' && " + skeletonTool() +
                                   " anim-bad frames0 '" + mFolder + "/bad.anim'",
                               &status);
    ASSERT_EQ(status, 0);
    const std::string skeleton = " '" + mFolder + "/s.ske'";
    struct Case {
        std::string args;
        // Standard output only. The last case expects none, because the tool's own "did not load"
        // line goes to standard error.
        std::string output;
    } cases[] = {
        {" '" + mFolder + "/none.ske'",
         "\nSTREAM_WARNING: Skeleton (.SKE) file not found \"" + mFolder + "/none.ske\""},
        {skeleton + " --anim '" + mFolder + "/bad.anim' 0 0 1",
         "\nSTREAM_ERROR: BoneAnimation file " + mFolder +
             "/bad.anim refused: frame count 0 is not between 1 and 65535"},
        {skeleton + " --anim '" + mFolder + "/none.anim' 0 0 1", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(korrin_test::commandOutput(tool() + c.args + " 2>/dev/null", &status), c.output) << c.args;
        // The status is in wait form, so the exit code counts only after a normal exit. Status 1
        // also tells a failed load from the 2 that usage() returns.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.args << " " << status;
    }
}

}  // namespace
