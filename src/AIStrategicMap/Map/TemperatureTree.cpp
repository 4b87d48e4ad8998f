/*
 * Adds temperature to a fixed tree by walking from the given node up to the root through a table
 * of parents. The overloads that take a value or combat strengths reduce their input to one number
 * and hand it to propagateToParents, which weighs it at the nodes on the way and stores it at the
 * upper ones. Adding a whole tree bypasses that walk, because its totals are already weighed. The
 * node names serve only the stream operators.
 */
#include "AIStrategicMap/Map/TemperatureTree.h"

#include <istream>
#include <ostream>

#include "AIUtils/EnumText.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

// Indexed by node, with -1 ending the walk at the root. Each parent has a smaller number than its
// child, which is what makes the walk end: node 17 goes to 11, 7, 3, 1 and 0. An entry that
// pointed to itself or to a descendant would loop forever.
constexpr int kTemperatureParents[kTemperatureTreeNodes] = {-1, 0, 0, 1,  1,  2,  2,  3,  4,  3,  4,  7,  7,  3,
                                                            8,  4, 8, 11, 11, 12, 12, 13, 13, 14, 14, 16, 16, 15,
                                                            15, 5, 5, 5,  5,  6,  6,  6,  6,  6,  6,  38, 38};

constexpr EnumText kTemperatureTreeNodeTexts[kTemperatureTreeNodes] = {
    {"TTNTop", TTNTop},
    {"TTNDynamic", TTNDynamic},
    {"TTNStatic", TTNStatic},
    {"TTNFriendly", TTNFriendly},
    {"TTNHostile", TTNHostile},
    {"TTNTactical", TTNTactical},
    {"TTNStrategic", TTNStrategic},
    {"TTNFriendGroundAndNaval", TTNFriendGroundAndNaval},
    {"TTNHostileGroundAndNaval", TTNHostileGroundAndNaval},
    {"TTNFriendArtillery", TTNFriendArtillery},
    {"TTNHostileArtillery", TTNHostileArtillery},
    {"TTNFriendGround", TTNFriendGround},
    {"TTNFriendNaval", TTNFriendNaval},
    {"TTNFriendAir", TTNFriendAir},
    {"TTNHostileGround", TTNHostileGround},
    {"TTNHostileAir", TTNHostileAir},
    {"TTNHostileNaval", TTNHostileNaval},
    {"TTNFriendGroundFixed", TTNFriendGroundFixed},
    {"TTNFriendGroundMobile", TTNFriendGroundMobile},
    {"TTNFriendNavalFixed", TTNFriendNavalFixed},
    {"TTNFriendNavalMobile", TTNFriendNavalMobile},
    {"TTNFriendAirFixed", TTNFriendAirFixed},
    {"TTNFriendAirMobile", TTNFriendAirMobile},
    {"TTNHostileGroundFixed", TTNHostileGroundFixed},
    {"TTNHostileGroundMobile", TTNHostileGroundMobile},
    {"TTNHostileNavalFixed", TTNHostileNavalFixed},
    {"TTNHostileNavalMobile", TTNHostileNavalMobile},
    {"TTNHostileAirFixed", TTNHostileAirFixed},
    {"TTNHostileAirMobile", TTNHostileAirMobile},
    {"TTNDefensivePos", TTNDefensivePos},
    {"TTNTopography", TTNTopography},
    {"TTNEditors", TTNEditors},
    {"TTNFixedWeapons", TTNFixedWeapons},
    {"TTNAirfield", TTNAirfield},
    {"TTNProduction", TTNProduction},
    {"TTNRadar", TTNRadar},
    {"TTNTransportation", TTNTransportation},
    {"TTNControlPoint", TTNControlPoint},
    {"TTNSupplies", TTNSupplies},
    {"TTNSuppliesRepair", TTNSuppliesRepair},
    {"TTNSuppliesAmmunition", TTNSuppliesAmmunition},
};

// Compared unsigned, so that negative values are outside too.
bool inTable(int index, int size) { return unsigned(index) < unsigned(size); }

}  // namespace

// The root and a number outside the tree both give -1, so the result alone does not tell them
// apart.
int getTemperatureTreeParent(int node) { return inTable(node, kTemperatureTreeNodes) ? kTemperatureParents[node] : -1; }

std::istream& operator>>(std::istream& in, TemperatureTreeNode& node) {
    // The fallback -1 lies outside the tree, so temperature added at it changes nothing.
    return readEnum(in, node, kTemperatureTreeNodeTexts, -1, " is not a known TemperatureTreeNode");
}

std::ostream& operator<<(std::ostream& out, TemperatureTreeNode node) {
    // An unnamed value only warns; no substitute name is written after it, unlike in the writer of
    // StatusMap.
    if (!writeEnumName(out, kTemperatureTreeNodeTexts, node))
        zarn::streamWarning() << "Error: Unknown TemperatureTreeNode";
    return out;
}

// Temperatures are summed and factors multiplied, so they start from 0 and 1. A factor that
// started at 0 could never leave it.
void TemperatureTree::reset() {
    for (float& temperature : mTemperatures) temperature = 0.0f;
    for (float& factor : mFactors) factor = 1.0f;
}

void TemperatureTree::addTemperature(const TemperatureTreeModifiers& modifiers, int node, float value, float factor) {
    propagateToParents(modifiers, node, value, factor);
}

void TemperatureTree::addTemperature(const TemperatureTreeModifiers& modifiers, int node,
                                     const float (&strengths)[TemperatureTreeModifiers::kCombatTypes], float factor) {
    addTemperature(modifiers, node, strengths, 1.0f, factor);  // times 1.0 is exact
}

void TemperatureTree::addTemperature(const TemperatureTreeModifiers& modifiers, int node,
                                     const float (&strengths)[TemperatureTreeModifiers::kCombatTypes], float scale,
                                     float factor) {
    // Checked here as well as in the walk, because the node selects the combat modifiers before
    // the walk begins.
    if (!inTable(node, kTemperatureTreeNodes)) return;
    float sum = 0.0f;
    for (int type = 0; type < TemperatureTreeModifiers::kCombatTypes; ++type)
        sum += strengths[type] * modifiers.getCombatStrengthModifier(node, type);
    // The node's own modifier still applies on top of its combat modifiers, as the walk starts at
    // this node. With strengths 2 and 3, modifiers 1.0 and 2.0, the other strengths 0 and a scale
    // of 0.5, the walk starts with (2 + 6) * 0.5 = 4.
    propagateToParents(modifiers, node, sum * scale, factor);
}

void TemperatureTree::addTemperature(const TemperatureTree& other) {
    for (int node = 0; node < kStoredNodes; ++node) mTemperatures[node] += other.mTemperatures[node];
}

void TemperatureTree::propagateToParents(const TemperatureTreeModifiers& modifiers, int node, float value,
                                         float factor) {
    for (; inTable(node, kTemperatureTreeNodes); node = kTemperatureParents[node]) {
        // The product carries on upward, so a modifier of 0 also cuts off the ancestors. Adding 10
        // at node 5 with modifiers 2.0 there, 0.5 at node 2 and 1.0 at node 0 gives 20, then 10,
        // then 10; nodes 2 and 0 gain 10 each.
        value *= modifiers.getNodeModifier(node);
        // Nodes below the stored ones still weigh the value but keep no total. The factor, unlike
        // the value, reaches the stored nodes unweighed.
        if (node < kStoredNodes) {
            mTemperatures[node] += value;
            mFactors[node] *= factor;
        }
    }
}

}  // namespace vosk::qv::ai
