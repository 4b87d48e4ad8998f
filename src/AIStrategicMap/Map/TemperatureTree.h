#pragma once
// Temperature: how much a place matters to the strategic AI, split by kind of cause. A tree holds
// the temperature of one square of the strategic map at the five upper nodes of a fixed tree of 41
// nodes; temperature added at any node flows up to the root, weighed on the way by the modifiers
// of the strategy in force, so that the upper nodes hold weighted totals.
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
    void reset();

    // Nodes and classes outside the tables read as 1.0 and are not set.
    float getNodeModifier(int node) const;
    void setNodeModifier(int node, float modifier);
    float getCombatStrengthModifier(int row, int type) const;
    void setCombatStrengthModifier(int row, int type, float modifier);

private:
    float mNodeModifiers[kTemperatureTreeNodes];
    float mCombatStrengthModifiers[kCombatRows][kCombatTypes];
};

class TemperatureTree {
public:
    // The nodes whose temperature and factor the tree keeps: TTNTop to TTNHostile.
    static constexpr int kStoredNodes = 5;

    TemperatureTree() { reset(); }
    // Every temperature 0.0, every factor 1.0.
    void reset();

    // Adds value at the node.
    void addTemperature(const TemperatureTreeModifiers& modifiers, int node, float value, float factor);
    // Adds the combat strengths (one per class), each weighed by the node's modifier of its class.
    void addTemperature(const TemperatureTreeModifiers& modifiers, int node,
                        const float (&strengths)[TemperatureTreeModifiers::kCombatTypes], float factor);
    // The same, times scale.
    void addTemperature(const TemperatureTreeModifiers& modifiers, int node,
                        const float (&strengths)[TemperatureTreeModifiers::kCombatTypes], float scale, float factor);
    // Adds the other tree's temperatures; the factors stay.
    void addTemperature(const TemperatureTree& other);

    // From the node up to the root: the value is multiplied by each node's modifier on the way, the
    // node's own included; each stored node reached gains the value so far and has its factor
    // multiplied by factor. A node outside the tree (-1 included) changes nothing.
    void propagateToParents(const TemperatureTreeModifiers& modifiers, int node, float value, float factor);

    // Stored nodes only; 0.0 and 1.0 for any other.
    float getTemperature(int node) const {
        return unsigned(node) < unsigned(kStoredNodes) ? mTemperatures[node] : 0.0f;
    }
    float getFactor(int node) const { return unsigned(node) < unsigned(kStoredNodes) ? mFactors[node] : 1.0f; }

private:
    float mTemperatures[kStoredNodes];
    float mFactors[kStoredNodes];
};

}  // namespace vosk::qv::ai
