// The info buffer: a fixed number of lines, the newest last, the oldest pushed out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "REZudizUruruz/InfoBuffer.h"
#include "TestEvents.h"

using vosk::qv::InfoBuffer;

namespace {

// getString wraps its index, so the loop has to stop at getSize(); going further would repeat
// lines from the oldest on.
std::vector<std::string> lines(InfoBuffer& b) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < b.getSize(); ++i) out.push_back(b.getString(i));
    return out;
}

}  // namespace

TEST(InfoBuffer, LinesMoveTowardTheFrontAndTheOldestGoes) {
    InfoBuffer b;
    EXPECT_EQ(lines(b), std::vector<std::string>(5));
    for (const char* l : {"L1", "L2", "L3"}) b.insertString(l, false);
    EXPECT_EQ(lines(b), (std::vector<std::string>{"", "", "L1", "L2", "L3"}));
    EXPECT_EQ(b.getString(7), "L1");  // 7 mod 5
    for (const char* l : {"L4", "L5", "L6"}) b.insertString(l, false);
    EXPECT_EQ(lines(b), (std::vector<std::string>{"L2", "L3", "L4", "L5", "L6"}));

    // With true the line is also written to the output, so the capture has to be in place before
    // the insert.
    korrintest::Capture out;
    b.insertString("shown", true);
    EXPECT_EQ(out.text(), "\nSTREAM_DEBUG: shown");
    b.clear();
    EXPECT_EQ(lines(b), std::vector<std::string>(5));
}

TEST(InfoBuffer, ResizingCutsOrAppendsAtTheNewestEnd) {
    InfoBuffer b;
    for (const char* l : {"L1", "L2", "L3"}) b.insertString(l, false);
    // The buffer holds "", "", L1, L2, L3; the cut keeps indices 0 to 2, so the two newest lines
    // are lost and the blanks stay.
    b.setSize(3);
    EXPECT_EQ(lines(b), (std::vector<std::string>{"", "", "L1"}));
    // Growing does not bring L2 and L3 back: indices 3 and 4 come up empty.
    b.setSize(5);
    EXPECT_EQ(lines(b), (std::vector<std::string>{"", "", "L1", "", ""}));
    // Sizes below one keep one line, so that inserting and reading stay defined.
    for (int size : {0, -4}) {
        InfoBuffer small(size);
        EXPECT_EQ(small.getSize(), 1u);
        small.insertString("only", false);
        // 3 mod 1 is 0, the one line left.
        EXPECT_EQ(small.getString(3), "only");
        small.setSize(size);
        EXPECT_EQ(small.getSize(), 1u);
    }
}
