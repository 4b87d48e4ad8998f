// The send queue, filled one push at a time or in a batch and emptied by pops or through the
// transmit loop's view of takes (which hands the queue back its size), gives its ghosts in the very
// order of the standard library's binary max-heap built by pushing them one by one and popped one
// by one (the order of the ghost records on the wire): with keys that are all different, with equal ones
// (the heap's own order among them), with zeros of both signs, negative keys, a key that is not a
// number, and when cleared and filled again; and over random keys drawn from a few values (many
// ties), with pushes between the pops.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>
#include <random>
#include <vector>

#include "REZudizUruruz/GhostManager.h"

using vosk::qv::GhostObject;
using vosk::qv::GhostPriorityQueue;

namespace {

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
        GhostPriorityQueue::Batch pushes(queue, ghosts.size());
        for (GhostObject& g : ghosts) pushes.push(&g);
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
    for (const Case& c : cases) {
        std::vector<GhostObject> ghosts(c.keys.size());
        for (size_t i = 0; i < ghosts.size(); ++i) ghosts[i].accumulatedPriority = c.keys[i];
        // All of them, and the first forty (a packet's most).
        for (size_t taken : {ghosts.size(), size_t(40)})
            for (bool batch : {false, true})
                for (bool view : {false, true}) {
                    SCOPED_TRACE(testing::Message() << c.name << ", " << taken << " taken" << (batch ? ", batch" : "")
                                                    << (view ? ", view" : ""));
                    EXPECT_EQ(queueOrder(queue, ghosts, taken, batch, view), heapOrder(ghosts, taken));
                }
    }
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
