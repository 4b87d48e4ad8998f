// The limit on lines about one peer: lines within a window up to the limit, the count of those
// held back, and a new window once the last one is over; a block of lines taken whole or not at
// all; and the budget of lines about all peers, which the lines of a scope pass whoever writes them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/LineLimit.h"
#include "Engine/Core/PeerLineBudget.h"

using vosk::zarn::LineLimit;
using vosk::zarn::PeerLineBudget;

namespace {
int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}
}  // namespace

TEST(LineLimit, LinesWithinAWindowUpToTheLimitAndTheRestCounted) {
    LineLimit limit(1.0);
    struct Step {
        double now;
        int limit;
        bool allowed;
    };
    const Step steps[] = {
        {10.0, 2, true},   {10.1, 2, true}, {10.2, 2, false},
        {10.9, 2, false},  {10.9, 3, true},  // a larger limit within the same window
        {10.95, 1, false},                   // a smaller one is reached already
        {11.0, 2, true},                     // the window is over: a new one
        {11.5, 1, false},  {12.5, 1, true},
    };
    for (const Step& s : steps) EXPECT_EQ(limit.allow(s.now, s.limit), s.allowed) << s.now << " " << s.limit;
    EXPECT_EQ(limit.heldBack(), 4);
    EXPECT_EQ(limit.takeHeldBack(), 4);
    EXPECT_EQ(limit.takeHeldBack(), 0);
    EXPECT_FALSE(limit.windowOver(13.4));
    EXPECT_TRUE(limit.windowOver(13.5));
    EXPECT_TRUE(LineLimit(5.0).windowOver(0.0));  // none opened yet
}

// A block fits into what is left of the window or is held back whole, and counts as its lines.
TEST(LineLimit, ABlockIsTakenWholeOrHeldBackWhole) {
    LineLimit limit(1.0);
    EXPECT_TRUE(limit.allow(10.0, 5));
    EXPECT_TRUE(limit.allowBlock(10.1, 5, 3));   // 4 of 5
    EXPECT_FALSE(limit.allowBlock(10.2, 5, 2));  // 6 would be more than 5
    EXPECT_TRUE(limit.allow(10.3, 5));           // the fifth
    EXPECT_FALSE(limit.allow(10.4, 5));
    EXPECT_TRUE(limit.allowBlock(11.0, 5, 5));  // a new window
    EXPECT_FALSE(limit.allow(11.1, 5));
    EXPECT_FALSE(limit.allowBlock(12.0, 5, 6));  // more than any window holds
    EXPECT_EQ(limit.heldBack(), 2 + 1 + 1 + 6);
}

// Within a scope of a budget every channel line, formatted or streamed, passes it: of 30 lines
// and 30 that ask the budget first (counted once each), 40 are written; an inner scope without a
// budget keeps the outer one, and the 21 left out are told when the next second begins. Lines
// outside the scope pass as they are, uncounted.
TEST(PeerLineBudget, TheLinesOfAScopePassTheBudgetWhicheverPartWritesThem) {
    std::ostringstream out;
    vosk::zarn::setChannelStream(&out);
    PeerLineBudget budget;
    {
        const PeerLineBudget::Lines scope(&budget, 10.0);
        for (int i = 0; i < 30; ++i) vosk::zarn::formatDebug("written %d", i);
        for (int i = 0; i < 30; ++i)
            if (budget.allow(10.0)) vosk::zarn::streamLog() << "asked " << i;
        const PeerLineBudget::Lines none(nullptr, 10.0);
        vosk::zarn::streamWarning() << "inner";
    }
    vosk::zarn::streamLog() << "outside";
    EXPECT_EQ(budget.heldBack(), 21);
    EXPECT_TRUE(budget.allow(11.0));
    vosk::zarn::setChannelStream(nullptr);
    const std::string text = out.str();
    EXPECT_EQ(occurrences(text, "FORMAT_DEBUG: written "), 30) << text;
    EXPECT_EQ(occurrences(text, "STREAM_LOG: asked "), 10) << text;
    EXPECT_EQ(occurrences(text, "inner"), 0) << text;
    EXPECT_EQ(occurrences(text, "STREAM_LOG: outside"), 1) << text;
    EXPECT_EQ(occurrences(text, "\nSTREAM_LOG: 21 more lines about peers not logged (all addresses together)"), 1)
        << text;
}
