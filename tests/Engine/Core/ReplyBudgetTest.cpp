// Which server-info requests the game port's budget answers, on a manual clock, in the four situations a
// browser meets: a calm server; a flood of requests forged from ever new addresses spread over 255
// /16 networks (10,000 a second), with the browser known from before it or opening its list during
// it; and the same flood while 4,096 addresses planted as known while the server was calm ask 2,000
// times a second in all. A browser asking twice a second gets 9 of 10 answers when it was known
// before the flood (planted addresses or not), 1 in 5 when it is new (and still its share of the
// strangers' total when a flood of 30,000 a second overruns it); and no second sends more than the
// stated bounds of replies. The transport time runs across its 32-bit wrap. And the same budget with
// the query ports' figures, within their bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "Engine/Core/Clock.h"
#include "Engine/Core/WindowedCount.h"
#include "Engine/Core/ReplyBudget.h"

using vosk::zarn::ReplyBudget;

namespace {

constexpr uint32_t address(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return (a << 24) | (b << 16) | (c << 8) | d;
}
constexpr uint32_t kBrowser = address(127, 0, 0, 10);
constexpr uint32_t kPlantedAddresses = 4096;

// One run: each millisecond the flood's requests, the planted addresses' and, every 500 ms, the
// browser's (in the middle of each half second), handed to the budget in that order; the browser's
// answers counted, and the replies of each of the budget's one-second windows (a window opens with
// the first request after the last one ended).
struct BrowsingRun {
    vosk::zarn::ManualClock clock;
    ReplyBudget budget;
    size_t replyBytes;  // the bytes of each reply, charged where the budget counts bytes
    uint32_t floodNext = 0, plantedNext = 0;
    int asked = 0, answered = 0;
    // The current window's start and replies, and the most any window sent.
    vosk::zarn::WindowedCount<uint32_t> window;
    uint32_t repliesInWindow = 0, mostRepliesInASecond = 0;
    uint64_t bytesInWindow = 0, mostBytesInASecond = 0;
    int millisecond = 0;

    explicit BrowsingRun(const ReplyBudget::Limits& limits = ReplyBudget::kServerInfo, size_t bytes = 136)
        : budget(limits, 20270101), replyBytes(bytes) {}

    // The transport's milliseconds: the wrap comes 15 s into the run.
    uint32_t time() const { return static_cast<uint32_t>(clock.nanoseconds() / 1000000) + (0xffffffffu - 15000); }
    bool ask(uint32_t source) {
        const uint32_t now = time();
        if (window.over(now, 1000)) repliesInWindow = 0, bytesInWindow = 0;
        window.add(now, 1000);
        const bool yes = budget.allow(source, now);
        if (yes) budget.charge(source, replyBytes);
        repliesInWindow += yes;
        bytesInWindow += yes ? replyBytes : 0;
        mostRepliesInASecond = std::max(mostRepliesInASecond, repliesInWindow);
        mostBytesInASecond = std::max(mostBytesInASecond, bytesInWindow);
        return yes;
    }
    // `seconds` of it: `floodRate` forged requests a second, each from the next of 65,536 addresses
    // spread over 127.1/16 to 127.255/16 (as korrin_flood --spread sends them); `plantedRate` from
    // the planted addresses in turn; and the browser's when `browsing`.
    void run(int seconds, int floodRate, int plantedRate, bool browsing) {
        for (int ms = 0; ms < seconds * 1000; ++ms, ++millisecond, clock.advanceMilliseconds(1)) {
            for (int i = 0; i < floodRate / 1000; ++i, floodNext = (floodNext + 1) % 65536)
                ask(address(127, 1 + floodNext % 255, (1 + floodNext / 255) >> 8, (1 + floodNext / 255) & 255));
            const int planted = plantedRate * (ms + 1) / 1000 - plantedRate * ms / 1000;
            for (int i = 0; i < planted; ++i, plantedNext = (plantedNext + 1) % kPlantedAddresses)
                ask(address(127, 1 + plantedNext % 255, 128, plantedNext / 255));
            if (browsing && millisecond % 500 == 250) {
                ++asked;
                answered += ask(kBrowser);
            }
        }
    }
};

}  // namespace

TEST(ReplyBudget, ABrowserKeepsItsShareOfServerInfoAnswersThroughFloodsAndPlantedAddresses) {
    struct Case {
        const char* what;
        int plantedSeconds;  // calm seconds in which 100 addresses a second are planted, the browser asking
        int knownSeconds;    // calm seconds in which the browser asks before the flood
        int floodRate, plantedRate;
        int share, outOf;  // the browser's answers during the flood: at least `share` in `outOf`
        uint32_t most;     // the most replies any window may send
    };
    constexpr uint32_t kStrangers = ReplyBudget::kServerInfo.strangerReplies;
    const Case cases[] = {
        {"calm: no flood", 0, 0, 0, 0, 1, 1, 2},
        {"a browser known before the flood", 0, 5, 10000, 0, 9, 10, kStrangers + 2},
        {"a browser that opens its list during the flood", 0, 0, 10000, 0, 1, 5, kStrangers},
        {"a browser known before 4,096 planted addresses ask 2,000 a second", 41, 0, 10000, 2000, 9, 10,
         ReplyBudget::kServerInfo.maxRepliesPerSecond()},
        // Beyond what the strangers' total answers at their chance: the total holds, the browser keeps a share.
        {"a browser that opens its list during a flood of 30,000 a second", 0, 0, 30000, 0, 1, 20, kStrangers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrowsingRun run;
        run.run(c.plantedSeconds, 0, 100, true);
        run.run(c.knownSeconds, 0, 0, true);
        // The flood begins; the browser that is new to the server asks only once it runs.
        run.run(5, c.floodRate, c.plantedRate, c.plantedSeconds + c.knownSeconds > 0);
        run.asked = run.answered = 0;
        run.run(20, c.floodRate, c.plantedRate, true);
        EXPECT_EQ(run.asked, 40);
        EXPECT_GE(run.answered * c.outOf, run.asked * c.share) << run.answered << " of " << run.asked;
        EXPECT_LE(run.mostRepliesInASecond, c.most);
    }
}

// The query ports' budget, whose replies' bytes count: status replies of 600 bytes forged from ever
// new addresses at 1,000 and 10,000 a second leave a browser that asked before the flood 9 of 10
// answers, and no second sends more than 131,072 bytes (and one reply) in all; where the replies are
// pings of a few bytes, a browser that opens its list during the flood gets its 1 in 5 as on the
// game port.
TEST(ReplyBudget, AQueryPortsBrowserKeepsItsShareWithinTheBytesOfEverySecond) {
    struct Case {
        const char* what;
        bool known;
        int floodRate;
        size_t bytes;
        int share, outOf;
    };
    const Case cases[] = {
        {"known, status floods of 1,000 a second", true, 1000, 600, 9, 10},
        {"known, status floods of 10,000 a second", true, 10000, 600, 9, 10},
        {"new, ping floods of 10,000 a second", false, 10000, 6, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrowsingRun run(ReplyBudget::kQueryPort, c.bytes);
        run.run(c.known ? 5 : 0, 0, 0, true);
        run.run(5, c.floodRate, 0, c.known);
        run.asked = run.answered = 0;
        run.run(20, c.floodRate, 0, true);
        EXPECT_GE(run.answered * c.outOf, run.asked * c.share) << run.answered << " of " << run.asked;
        EXPECT_LE(run.mostBytesInASecond, ReplyBudget::kQueryPort.bytes + c.bytes);
    }
}
