// The send queue, filled one push at a time or in a batch and emptied by pops or through the
// transmit loop's view of takes (which hands the queue back its size), gives its ghosts in the very
// order of the standard library's binary max-heap built by pushing them one by one and popped one
// by one (the order of the ghost records on the wire): with keys that are all different, with equal ones
// (the heap's own order among them), with zeros of both signs, negative keys, a key that is not a
// number, and when cleared and filled again; and over random keys drawn from a few values (many
// ties), with pushes between the pops. A batch's keys are ranked with AVX2 where the processor
// has it, sorted by the SSE2 network, or go into the heap at once: every way gives the heap's
// order, for batches of every size around the ranking's blocks of 64 keys, the network's 64 and
// the ranking's most, with a tie, a key that is not a number, two keys apart only in their lowest
// bits, infinities or the lowest floats at the top, at the bottom or nowhere; and when pushes and
// pops follow a batch's takes, with keys equal to those still waiting (the heap of the pushes then
// stands in for the order). The network itself sorts tables of different keys, the places of the
// highest first, and refuses batches it cannot order, whatever their size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <random>
#include <vector>

#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/SortedKeys.h"

using vosk::qv::GhostObject;
using vosk::qv::GhostPriorityQueue;
using Ranking = GhostPriorityQueue::Ranking;

namespace {

// Every way of ordering a batch, and the way taken as a trace says it (AVX2 falls back to SSE2
// where the processor lacks it).
constexpr Ranking kWays[] = {Ranking::Wide, Ranking::Narrow, Ranking::Heap};
const char* use(Ranking way) {
    switch (GhostPriorityQueue::useRanking(way)) {
        case Ranking::Wide: return "ranked with AVX2";
        case Ranking::Narrow: return "sorted with SSE2";
        case Ranking::Heap: return "heap";
    }
    return "?";
}

// The heap the queue stands for.
struct Keyed {
    float key;
    const GhostObject* ghost;
};
struct KeyLess {
    bool operator()(const Keyed& a, const Keyed& b) const { return a.key < b.key; }
};

std::vector<const GhostObject*> heapOrder(const std::vector<GhostObject>& ghosts, size_t taken) {
    std::priority_queue<Keyed, std::vector<Keyed>, KeyLess> heap;
    for (const GhostObject& g : ghosts) heap.push({g.accumulatedPriority, &g});
    std::vector<const GhostObject*> order;
    for (; order.size() < taken && !heap.empty(); heap.pop()) order.push_back(heap.top().ghost);
    return order;
}

// The queue filled one push at a time or in a batch (room made for the pushes first), emptied by
// top and pop or through a view of takes.
std::vector<const GhostObject*> queueOrder(GhostPriorityQueue& queue, std::vector<GhostObject>& ghosts, size_t taken,
                                           bool batch, bool view) {
    queue.clear();
    if (batch) {
        GhostPriorityQueue::batch(queue, ghosts.size(), [&](auto& pushes) {
            for (GhostObject& g : ghosts) pushes.push(&g);
        });
    } else {
        for (GhostObject& g : ghosts) queue.push(&g);
    }
    EXPECT_EQ(queue.size(), ghosts.size());
    std::vector<const GhostObject*> order;
    if (view) {
        GhostPriorityQueue::Takes takes(queue);
        while (order.size() < taken && takes.size() > 0) order.push_back(takes.take());
    } else {
        for (; order.size() < taken && !queue.empty(); queue.pop()) order.push_back(queue.top());
    }
    EXPECT_EQ(queue.size(), ghosts.size() - order.size());
    return order;
}

}  // namespace

TEST(GhostPriorityQueue, GivesTheGhostsInTheOrderOfTheHeapItStandsFor) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<float> keys;
    };
    std::vector<float> distinct, tied;
    for (int i = 0; i < 72; ++i) {
        distinct.push_back(static_cast<float>((i * 37) % 72) * 1.5f + 0.25f);
        tied.push_back(i % 5 == 0 ? 10000.0f : static_cast<float>((i * 37) % 72));
    }
    const Case cases[] = {
        {"none", {}},
        {"one", {3.0f}},
        {"all different", distinct},
        {"some equal", tied},
        {"all equal", std::vector<float>(50, 255.0f)},
        {"zeros of both signs", {1.0f, -0.0f, 2.0f, 0.0f, -1.0f}},
        {"negative and infinite", {-3.0f, inf, -inf, -1e-30f, 1e-30f, -2.5f, 7.0f}},
        {"not a number", {1.0f, nan, 3.0f, 2.0f, nan, 0.5f}},
    };
    GhostPriorityQueue queue;
    for (const Ranking way : kWays)
        for (const Case& c : cases) {
            std::vector<GhostObject> ghosts(c.keys.size());
            for (size_t i = 0; i < ghosts.size(); ++i) ghosts[i].accumulatedPriority = c.keys[i];
            // All of them, and the first forty (a packet's most).
            for (size_t taken : {ghosts.size(), size_t(40)})
                for (bool batch : {false, true})
                    for (bool view : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << c.name << ", " << taken << " taken" << (batch ? ", batch" : "")
                                     << (view ? ", view" : "") << ", " << use(way));
                        EXPECT_EQ(queueOrder(queue, ghosts, taken, batch, view), heapOrder(ghosts, taken));
                    }
        }
    use(Ranking::Wide);
}

TEST(GhostPriorityQueue, FollowsTheHeapOverRandomTiedKeysWithPushesBetweenPops) {
    std::mt19937 random(318);
    GhostPriorityQueue queue;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int kinds = 1 + static_cast<int>(random() % 6);  // keys from so few values that most tie
        const size_t pushes = random() % 160;
        std::vector<GhostObject> ghosts(pushes);
        for (GhostObject& g : ghosts) g.accumulatedPriority = static_cast<float>(random() % kinds) * 2.5f;
        std::priority_queue<Keyed, std::vector<Keyed>, KeyLess> heap;
        queue.clear();
        // Each step pushes the next ghost or, one time in three, takes the top from both.
        for (size_t next = 0; next < ghosts.size() || !heap.empty();) {
            if (next < ghosts.size() && (heap.empty() || random() % 3 != 0)) {
                heap.push({ghosts[next].accumulatedPriority, &ghosts[next]});
                queue.push(&ghosts[next++]);
            } else {
                ASSERT_FALSE(queue.empty());
                ASSERT_EQ(queue.top(), heap.top().ghost);
                queue.pop();
                heap.pop();
            }
            ASSERT_EQ(queue.size(), heap.size());
        }
    }
}

TEST(GhostPriorityQueue, RanksBatchesOfEverySizeAroundItsBlocksAsTheHeapOrdersThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Where a batch of different keys gets two that do not compare one way.
    struct Odd {
        const char* name;
        bool any;
        float first, second;  // put in place of the two highest keys, or the two lowest
        bool top;
    };
    const Odd odds[] = {
        {"all different", false, 0.0f, 0.0f, false},
        {"a tie at the top", true, 9000.0f, 9000.0f, true},
        {"a tie at the bottom", true, 0.5f, 0.5f, false},
        {"zeros of both signs at the bottom", true, -0.0f, 0.0f, false},
        {"not a number at the bottom", true, nan, 0.5f, false},
        {"not a number at the top", true, nan, 9000.0f, true},
        {"two keys apart only in their lowest bit at the top", true, 9000.0f, std::nextafter(9000.0f, inf), true},
        {"two keys apart only in their sixth bit at the bottom", true, 0.5f, 0.5f + 0x1p-19f, false},
        {"infinity and the highest float at the top", true, inf, std::numeric_limits<float>::max(), true},
        {"the lowest floats at the bottom", true, -inf, std::numeric_limits<float>::lowest(), false},
    };
    std::mt19937 random(64);
    GhostPriorityQueue queue;
    for (size_t size : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 31, 32, 33, 56, 57, 63, 64, 65, 72, 120, 127, 128, 129, 200})
        for (const Odd& odd : odds) {
            // Different keys in a shuffled order, the two odd ones in place of the highest or lowest.
            std::vector<GhostObject> ghosts(size);
            for (size_t i = 0; i < size; ++i) ghosts[i].accumulatedPriority = 1.0f + static_cast<float>(i) * 3.25f;
            if (odd.any) {
                if (size < 2) continue;
                ghosts[odd.top ? size - 1 : 0].accumulatedPriority = odd.first;
                ghosts[odd.top ? size - 2 : 1].accumulatedPriority = odd.second;
            }
            std::shuffle(ghosts.begin(), ghosts.end(), random);
            for (const Ranking way : kWays)
                for (size_t taken : {size, std::min(size, size_t(40))}) {
                    SCOPED_TRACE(testing::Message()
                                 << size << " keys, " << odd.name << ", " << taken << " taken, " << use(way));
                    EXPECT_EQ(queueOrder(queue, ghosts, taken, true, true), heapOrder(ghosts, taken));
                }
        }
    use(Ranking::Wide);
}

TEST(GhostPriorityQueue, KeepsTheHeapsOrderWhenPushesAndPopsFollowABatchsTakes) {
    std::mt19937 random(415);
    GhostPriorityQueue queue;
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << use(kWays[round % 3]));
        // Keys all different (a continuous draw) or from a few values; the pushes after the batch
        // draw from the same keys, so that they tie with ghosts still waiting.
        const bool distinct = round % 2 == 0;
        const size_t batched = 1 + random() % 150, pushed = random() % 40;
        std::vector<GhostObject> ghosts(batched + pushed);
        std::uniform_real_distribution<float> wide(1.0f, 20000.0f);
        for (size_t i = 0; i < batched; ++i)
            ghosts[i].accumulatedPriority = distinct ? wide(random) : static_cast<float>(random() % 4) * 2.5f;
        for (size_t i = batched; i < ghosts.size(); ++i)
            ghosts[i].accumulatedPriority = ghosts[random() % batched].accumulatedPriority;
        std::priority_queue<Keyed, std::vector<Keyed>, KeyLess> heap;
        GhostPriorityQueue::batch(queue, batched, [&](auto& pushes) {
            for (size_t i = 0; i < batched; ++i) {
                pushes.push(&ghosts[i]);
                heap.push({ghosts[i].accumulatedPriority, &ghosts[i]});
            }
        });
        // Each step takes a few through a view, pops one, or pushes the next ghost.
        for (size_t next = batched; next < ghosts.size() || !heap.empty();) {
            const unsigned step = random() % 3;
            if (step == 0 && next < ghosts.size()) {
                heap.push({ghosts[next].accumulatedPriority, &ghosts[next]});
                queue.push(&ghosts[next++]);
            } else if (step == 1) {
                GhostPriorityQueue::Takes takes(queue);
                for (size_t left = 1 + random() % 8; left > 0 && takes.size() > 0; --left, heap.pop())
                    ASSERT_EQ(takes.take(), heap.top().ghost);
            } else if (!heap.empty()) {
                ASSERT_EQ(queue.top(), heap.top().ghost);
                queue.pop();
                heap.pop();
            }
            ASSERT_EQ(queue.size(), heap.size());
        }
    }
    use(Ranking::Wide);
}

TEST(SortedKeys, SortsDifferentKeysOfEverySizeAndRefusesWhatItCannotOrder) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float lowest = std::numeric_limits<float>::lowest();
    std::mt19937 random(1964);
    // Different keys, negative ones among them, shuffled: the places of the highest first.
    for (size_t size : {size_t(2), size_t(3), size_t(4), size_t(5), size_t(17), size_t(33), size_t(48), size_t(61),
                        size_t(63), size_t(64)}) {
        std::vector<float> keys(size);
        for (size_t i = 0; i < size; ++i) keys[i] = -100.0f + static_cast<float>(i) * 7.25f;
        std::shuffle(keys.begin(), keys.end(), random);
        std::vector<uint32_t> expected(size);
        for (size_t i = 0; i < size; ++i) expected[i] = static_cast<uint32_t>(i);
        std::sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) { return keys[a] > keys[b]; });
        std::vector<uint32_t> places(size + 3, 99);
        ASSERT_TRUE(vosk::qv::sortedPlaces(keys.data(), size, places.data())) << size << " keys";
        places.resize(size);
        EXPECT_EQ(places, expected) << size << " keys";
    }
    // Two keys that do not compare one way, or lie apart only in the bits that carry the places,
    // or one as low as the pads, among different ones: refused at every size, pads or none.
    struct Odd {
        const char* name;
        float first, second;
    };
    const Odd odds[] = {
        {"a tie", 40.0f, 40.0f},
        {"not a number", nan, 40.0f},
        {"zeros of both signs", -0.0f, 0.0f},
        {"apart in the lowest bit", 40.0f, std::nextafter(40.0f, 100.0f)},
        {"apart in the sixth bit", 40.0f, 40.0f + 0x1p-13f},
        {"the lowest float", lowest, 40.0f},
    };
    for (const Odd& odd : odds)
        for (size_t size : {size_t(2), size_t(40), size_t(64)}) {
            std::vector<float> keys(size + 8, 0.0f);
            for (size_t i = 0; i < size; ++i) keys[i] = 1000.0f + static_cast<float>(i) * 3.5f;
            keys[(size - 1) / 2] = odd.first;
            keys[size - 1] = odd.second;
            std::vector<uint32_t> places(size + 3);
            EXPECT_FALSE(vosk::qv::sortedPlaces(keys.data(), size, places.data()))
                << odd.name << ", " << size << " keys";
        }
    std::vector<float> many(65);
    for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<float>(i);
    std::vector<uint32_t> places(68);
    EXPECT_FALSE(vosk::qv::sortedPlaces(many.data(), many.size(), places.data())) << "65 keys";
}
