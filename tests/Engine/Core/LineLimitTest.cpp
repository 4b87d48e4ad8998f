// The limit on lines about one peer: lines within a window up to the limit, the count of those
// held back, and a new window once the last one is over.
#include <gtest/gtest.h>

#include "Engine/Core/LineLimit.h"

using vosk::zarn::LineLimit;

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
