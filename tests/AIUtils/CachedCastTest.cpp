// The remembered cast gives dynamic_cast's answer every time: down, across and to a class the
// object lacks, from either of two equal bases of one object (also where each leads to a part of
// its own), for more classes than it remembers, and for const objects and no object.
#include <gtest/gtest.h>

#include <vector>

#include "AIUtils/CachedCast.h"

using vosk::qv::ai::cachedCast;

namespace {

struct Root {
    virtual ~Root() = default;
    int root = 0;
};
struct Left : Root {
    int left = 1;
};
struct Right : Root {
    int right = 2;
};
// Two Root parts, at different places in the object.
struct Both final : Left, Right {
    int both = 3;
};
struct Deep : Left {
    int deep = 4;
};
struct Deeper final : Deep {
    int deeper = 5;
};
struct Other final : Root {};
// Two Left parts: a cast down from a Root part goes to the Left part above that Root.
struct ViaA : Left {};
struct ViaB : Left {};
struct Twice final : ViaA, ViaB {};
struct Lone final : Right {};

}  // namespace

TEST(CachedCast, AnswersAsDynamicCastFromEveryPartOfEveryClass) {
    Both both;
    Deep deep;
    Deeper deeper;
    Other other;
    Lone lone;
    Left left;
    // Each object through each of its Root parts: more classes and parts than the memo holds.
    const std::vector<Root*> roots = {
        static_cast<Left*>(&both), static_cast<Right*>(&both), &deep, &deeper, &other, &lone, &left};
    for (int round = 0; round < 3; ++round) {
        for (Root* root : roots) {
            SCOPED_TRACE(typeid(*root).name());
            EXPECT_EQ(cachedCast<Left>(root), dynamic_cast<Left*>(root));
            EXPECT_EQ(cachedCast<Right>(root), dynamic_cast<Right*>(root));
            EXPECT_EQ(cachedCast<Deep>(root), dynamic_cast<Deep*>(root));
            EXPECT_EQ(cachedCast<Both>(root), dynamic_cast<Both*>(root));
            const Root* constant = root;
            EXPECT_EQ(cachedCast<const Right>(constant), dynamic_cast<const Right*>(constant));
        }
        // Across: from the Left part to the Right part of the same object, and back.
        EXPECT_EQ(cachedCast<Right>(static_cast<Left*>(&both)), static_cast<Right*>(&both));
        EXPECT_EQ(cachedCast<Left>(static_cast<Right*>(&both)), static_cast<Left*>(&both));
    }
    // Down from either Root part of an object with two Left parts, each time.
    Twice twice;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cachedCast<Left>(static_cast<Root*>(static_cast<ViaA*>(&twice))), static_cast<ViaA*>(&twice));
        EXPECT_EQ(cachedCast<Left>(static_cast<Root*>(static_cast<ViaB*>(&twice))), static_cast<ViaB*>(&twice));
    }
    // Two objects of one class: the answer is each object's own part.
    Both second;
    EXPECT_EQ(cachedCast<Right>(static_cast<Left*>(&second)), static_cast<Right*>(&second));
    EXPECT_EQ(cachedCast<Right>(static_cast<Root*>(nullptr)), nullptr);
}
