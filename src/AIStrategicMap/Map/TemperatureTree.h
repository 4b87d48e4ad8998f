#pragma once
// Temperature: how much a place matters to the strategic AI, split by kind of cause. A tree holds
// the temperature of one square of the strategic map at the five upper nodes of a fixed tree of 41
// nodes; temperature added at any node flows up to the root, weighed on the way by the modifiers
// of the strategy in force, so that the upper nodes hold weighted totals.
#include "AIStrategicMap/TemperatureTreeModifiers.h"

namespace vosk::qv::ai {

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
