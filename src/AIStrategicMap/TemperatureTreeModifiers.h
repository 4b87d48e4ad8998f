#pragma once
// The nodes of the temperature tree (AIStrategicMap/Map/TemperatureTree.h) and the weights a
// strategy gives them: the record the strategies keep and the strategic map reads.
#include <iosfwd>

namespace vosk::qv::ai {

enum TemperatureTreeNode : int {
    TTNTop = 0,
    TTNDynamic,
    TTNStatic,
    TTNFriendly,
    TTNHostile,
    TTNTactical,
    TTNStrategic,
    TTNFriendGroundAndNaval,
    TTNHostileGroundAndNaval,
    TTNFriendArtillery,
    TTNHostileArtillery,
    TTNFriendGround,
    TTNFriendNaval,
    TTNFriendAir,
    TTNHostileGround,
    TTNHostileAir,
    TTNHostileNaval,
    TTNFriendGroundFixed,
    TTNFriendGroundMobile,
    TTNFriendNavalFixed,
    TTNFriendNavalMobile,
    TTNFriendAirFixed,
    TTNFriendAirMobile,
    TTNHostileGroundFixed,
    TTNHostileGroundMobile,
    TTNHostileNavalFixed,
    TTNHostileNavalMobile,
    TTNHostileAirFixed,
    TTNHostileAirMobile,
    TTNDefensivePos,
    TTNTopography,
    TTNEditors,
    TTNFixedWeapons,
    TTNAirfield,
    TTNProduction,
    TTNRadar,
    TTNTransportation,
    TTNControlPoint,
    TTNSupplies,
    TTNSuppliesRepair,
    TTNSuppliesAmmunition,
};
inline constexpr int kTemperatureTreeNodes = TTNSuppliesAmmunition + 1;

// The node's parent; -1 for TTNTop and for a value outside the tree.
int getTemperatureTreeParent(int node);

// By full name only: an unknown word is -1, with a warning. A value outside the tree writes nothing
// and warns.
std::istream& operator>>(std::istream& in, TemperatureTreeNode& node);
std::ostream& operator<<(std::ostream& out, TemperatureTreeNode node);

// The weights a strategy gives the nodes: one modifier per node, and per node a row of one
// modifier per combat strength class, which weighs the strengths added there. All 1.0 when made.
class TemperatureTreeModifiers {
public:
    // Rows kept for the combat strength modifiers; those past the last node are never read.
    static constexpr int kCombatRows = 56;
    // Combat strength classes (CombatStrengthType, CSTInfantry to CSTAir).
    static constexpr int kCombatTypes = 6;

    TemperatureTreeModifiers() { reset(); }
    void reset() {
        for (float& modifier : mNodeModifiers) modifier = 1.0f;
        for (auto& row : mCombatStrengthModifiers)
            for (float& modifier : row) modifier = 1.0f;
    }

    // Nodes and classes outside the tables read as 1.0 and are not set.
    float getNodeModifier(int node) const { return inTable(node, kTemperatureTreeNodes) ? mNodeModifiers[node] : 1.0f; }
    void setNodeModifier(int node, float modifier) {
        if (inTable(node, kTemperatureTreeNodes)) mNodeModifiers[node] = modifier;
    }
    float getCombatStrengthModifier(int row, int type) const {
        return inTable(row, kCombatRows) && inTable(type, kCombatTypes) ? mCombatStrengthModifiers[row][type] : 1.0f;
    }
    void setCombatStrengthModifier(int row, int type, float modifier) {
        if (inTable(row, kCombatRows) && inTable(type, kCombatTypes)) mCombatStrengthModifiers[row][type] = modifier;
    }

private:
    // Compared unsigned, so that negative values are outside too.
    static bool inTable(int index, int size) { return unsigned(index) < unsigned(size); }

    float mNodeModifiers[kTemperatureTreeNodes];
    float mCombatStrengthModifiers[kCombatRows][kCombatTypes];
};

}  // namespace vosk::qv::ai
