// The temperature tree: what reaches the five stored nodes from any node, weighed by the node and
// combat strength modifiers, and what never does.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "AIStrategicMap/Map/TemperatureTree.h"

namespace {

using vosk::qv::ai::TemperatureTree;
using vosk::qv::ai::TemperatureTreeModifiers;
namespace ai = vosk::qv::ai;

// Arguments of one addTemperature call. The modifiers on the path multiply the value; the factor
// is multiplied into the stored factors unweighted.
struct Add {
    int node;
    float value;
    float factor;
};

// Both arrays are indexed by node number, in the order top, dynamic, static, friendly, hostile. An
// untouched node holds temperature 0 and factor 1, so 0 and 1 here assert that nothing arrived.
struct Expected {
    float temperatures[TemperatureTree::kStoredNodes];
    float factors[TemperatureTree::kStoredNodes];
};

// The EXPECT macros don't stop at a mismatch, so one run reports all wrong nodes, each labelled
// with the text in what.
void expectTree(const TemperatureTree& tree, const Expected& expected, const std::string& what) {
    for (int node = 0; node < TemperatureTree::kStoredNodes; ++node) {
        EXPECT_FLOAT_EQ(tree.getTemperature(node), expected.temperatures[node]) << what << ", node " << node;
        EXPECT_FLOAT_EQ(tree.getFactor(node), expected.factors[node]) << what << ", node " << node;
    }
}

// The adds of a case go into one tree, so they accumulate: in the hostile leaf case two adds of 1
// with factor 0.5 give 1 + 1 = 2 and 0.5 x 0.5 = 0.25 along the path.
TEST(TemperatureTree, AddedTemperatureReachesTheStoredAncestorsWeighedOnTheWay) {
    struct Case {
        const char* what;
        // Nodes not listed keep the modifier 1. The arrays behind these lists live as long as the
        // cases array that the braces initialise; a Case copied out of this scope would be left
        // with dangling lists.
        std::initializer_list<std::pair<int, float>> modifiers;
        std::initializer_list<Add> adds;
        Expected expected;
    };
    const Case cases[] = {
        {"supplies with all modifiers 1",
         {},
         {{ai::TTNSuppliesAmmunition, 5.0f, 1.0f}},
         {{5, 0, 5, 0, 0}, {1, 1, 1, 1, 1}}},
        {"the root alone", {}, {{ai::TTNTop, 2.0f, 0.5f}}, {{2, 0, 0, 0, 0}, {0.5f, 1, 1, 1, 1}}},
        {"past the last node and the unknown node",
         {},
         {{41, 7.0f, 0.5f}, {-1, 7.0f, 0.5f}},
         {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}}},
        {"a factor twice through a hostile leaf",
         {},
         {{ai::TTNHostileAirMobile, 1.0f, 0.5f}, {ai::TTNHostileAirMobile, 1.0f, 0.5f}},
         {{2, 2, 0, 0, 2}, {0.25f, 0.25f, 1, 1, 0.25f}}},
        // Path 40, 38, 6, 2, 0: 1 x 2 x 0.5 x 3 reaches TTNStatic, x 4 the root.
        {"modifiers on the path, the stored ones included",
         {{ai::TTNSuppliesAmmunition, 2.0f}, {ai::TTNSupplies, 0.5f}, {ai::TTNStrategic, 3.0f}, {ai::TTNTop, 4.0f}},
         {{ai::TTNSuppliesAmmunition, 1.0f, 1.0f}},
         {{12, 0, 3, 0, 0}, {1, 1, 1, 1, 1}}},
        // A modifier off the path changes nothing; the stored node's own one counts at it.
        {"a friendly leaf",
         {{ai::TTNFriendly, 10.0f}, {ai::TTNHostile, 100.0f}, {ai::TTNStatic, 100.0f}},
         {{ai::TTNFriendGroundFixed, 1.0f, 3.0f}},
         {{10, 10, 0, 10, 0}, {3, 3, 1, 3, 1}}},
    };
    for (const Case& c : cases) {
        TemperatureTreeModifiers modifiers;
        for (const auto& [node, modifier] : c.modifiers) modifiers.setNodeModifier(node, modifier);
        TemperatureTree tree;
        for (const Add& add : c.adds) tree.addTemperature(modifiers, add.node, add.value, add.factor);
        expectTree(tree, c.expected, c.what);
    }
}

// For node 40, at depth 4, five nodes lie on the path: the root gets 2^5 = 32 and TTNStatic, one
// step earlier, 16.
TEST(TemperatureTree, EveryNodeFlowsUpItsBranchThroughEachAncestor) {
    // With every modifier 2, a value of 1 reaches the root as 2 to the power of the number of nodes
    // on the path; the branch tells which stored node below the root's children it passes.
    enum Branch { None, Friendly, Hostile, Static };
    struct Node {
        // Steps up to the root, so the path holds depth + 1 nodes, both ends counted.
        int depth;
        Branch branch;
    };
    // Indexed by node number. A node added to the tree without an entry here would be zero-filled
    // to {0, None} and checked as if it were the root.
    const Node nodes[ai::kTemperatureTreeNodes] = {
        {0, None},     {1, None},     {1, Static},   {2, Friendly}, {2, Hostile},  {2, Static},   {2, Static},
        {3, Friendly}, {3, Hostile},  {3, Friendly}, {3, Hostile},  {4, Friendly}, {4, Friendly}, {3, Friendly},
        {4, Hostile},  {3, Hostile},  {4, Hostile},  {5, Friendly}, {5, Friendly}, {5, Friendly}, {5, Friendly},
        {4, Friendly}, {4, Friendly}, {5, Hostile},  {5, Hostile},  {5, Hostile},  {5, Hostile},  {4, Hostile},
        {4, Hostile},  {3, Static},   {3, Static},   {3, Static},   {3, Static},   {3, Static},   {3, Static},
        {3, Static},   {3, Static},   {3, Static},   {3, Static},   {4, Static},   {4, Static}};
    TemperatureTreeModifiers modifiers;
    for (int node = 0; node < ai::kTemperatureTreeNodes; ++node) modifiers.setNodeModifier(node, 2.0f);
    for (int node = 0; node < ai::kTemperatureTreeNodes; ++node) {
        // A fresh tree for each node, since temperatures add up across calls.
        TemperatureTree tree;
        tree.addTemperature(modifiers, node, 1.0f, 1.0f);
        // Powers of two are exact in a float, which is why the checks below can use EXPECT_EQ.
        const float top = std::ldexp(1.0f, nodes[node].depth + 1);
        EXPECT_EQ(tree.getTemperature(ai::TTNTop), top) << node;
        // TTNDynamic belongs to neither branch below it, yet its own temperature is stored there,
        // so it is named separately.
        const bool dynamic = nodes[node].branch == Friendly || nodes[node].branch == Hostile || node == ai::TTNDynamic;
        EXPECT_EQ(tree.getTemperature(ai::TTNDynamic), dynamic ? top / 2 : 0.0f) << node;
        EXPECT_EQ(tree.getTemperature(ai::TTNStatic), nodes[node].branch == Static ? top / 2 : 0.0f) << node;
        // Two nodes, TTNDynamic and the root, still double the value above this one, hence a
        // quarter of the root's.
        EXPECT_EQ(tree.getTemperature(ai::TTNFriendly), nodes[node].branch == Friendly ? top / 4 : 0.0f) << node;
        EXPECT_EQ(tree.getTemperature(ai::TTNHostile), nodes[node].branch == Hostile ? top / 4 : 0.0f) << node;
    }
}

// The six strengths sum to 21; with the modifier of the last type at 0, 15 remain.
TEST(TemperatureTree, CombatStrengthsAreWeighedByTheNodesRow) {
    const float strengths[TemperatureTreeModifiers::kCombatTypes] = {1, 2, 3, 4, 5, 6};
    TemperatureTreeModifiers modifiers;
    modifiers.setCombatStrengthModifier(ai::TTNFriendGroundMobile, 5 /* CSTAir */, 0.0f);
    modifiers.setCombatStrengthModifier(ai::TTNFriendGroundFixed, 0, 100.0f);  // another node's row

    TemperatureTree plain;
    plain.addTemperature(modifiers, ai::TTNFriendGroundMobile, strengths, 0.5f);
    expectTree(plain, {{15, 15, 0, 15, 0}, {0.5f, 0.5f, 1, 0.5f, 1}}, "plain");

    TemperatureTree scaled;
    // With five arguments the fourth scales the sum, 15 x 0.75 = 11.25, and the fifth is the
    // factor; with four, the fourth is the factor.
    scaled.addTemperature(modifiers, ai::TTNFriendGroundMobile, strengths, 0.75f, 1.0f);
    expectTree(scaled, {{11.25f, 11.25f, 0, 11.25f, 0}, {1, 1, 1, 1, 1}}, "scaled");

    // Outside the tree, rows kept past the last node included, nothing is read or added.
    TemperatureTree outside;
    // Both overloads run with factors other than 1, so a wrongly accepted node would show in the
    // factors as well as in the temperatures.
    for (const int node : {-1, 41, 55, 56}) {
        outside.addTemperature(modifiers, node, strengths, 0.5f);
        outside.addTemperature(modifiers, node, strengths, 2.0f, 0.5f);
    }
    expectTree(outside, {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}}, "outside");
}

TEST(TemperatureTree, TreesAddUpAndResetAndModifiersResetToOne) {
    TemperatureTreeModifiers modifiers;
    TemperatureTree a, b;
    a.addTemperature(modifiers, ai::TTNHostileNaval, 2.0f, 0.5f);
    b.addTemperature(modifiers, ai::TTNRadar, 3.0f, 0.25f);
    // Node by node, 2 + 3 gives 5 at the root, while the 0.25 of b is dropped.
    a.addTemperature(b);
    expectTree(a, {{5, 2, 3, 0, 2}, {0.5f, 0.5f, 1, 1, 0.5f}}, "sum keeps this tree's factors");
    // Taken before the reset, to show that a copy shares no state with its source.
    TemperatureTree copy = a;
    a.reset();
    expectTree(a, {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}}, "reset");
    expectTree(copy, {{5, 2, 3, 0, 2}, {0.5f, 0.5f, 1, 1, 0.5f}}, "copy");

    modifiers.setNodeModifier(ai::TTNRadar, 0.0f);
    // The last row and last type, so a reset that stops short of the table's end is caught.
    modifiers.setCombatStrengthModifier(TemperatureTreeModifiers::kCombatRows - 1, 5, 0.0f);
    modifiers.reset();
    for (int node = 0; node < ai::kTemperatureTreeNodes; ++node) EXPECT_EQ(modifiers.getNodeModifier(node), 1.0f);
    for (int row = 0; row < TemperatureTreeModifiers::kCombatRows; ++row)
        for (int type = 0; type < TemperatureTreeModifiers::kCombatTypes; ++type)
            EXPECT_EQ(modifiers.getCombatStrengthModifier(row, type), 1.0f) << row << ' ' << type;
}

}  // namespace
