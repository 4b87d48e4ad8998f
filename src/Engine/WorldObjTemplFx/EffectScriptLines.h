#pragma once
// The pieces the effect templates' script writers share: "ObjectTemplate.<name> <value>" lines,
// switches written only when on, curves only when a point is set.
#include <ostream>

#include "Engine/GeomBase/Distributions.h"

namespace vosk::zarn::world::effect_script {

// Whether any point of the curve was set on its own.
inline bool hasPoint(const OverTimeDistribution& curve) {
    for (int i = 0; i < OverTimeDistribution::kSamples; ++i)
        if (curve.isUsed(i)) return true;
    return false;
}

// Writes "ObjectTemplate.<name> <value>" and a line feed.
template <class T>
void writeLine(std::ostream& out, const char* name, const T& value) {
    out << "ObjectTemplate." << name << ' ' << value << '\n';
}

// "<name> 1" when the switch is on.
inline void writeSwitch(std::ostream& out, const char* name, bool on) {
    if (on) writeLine(out, name, '1');
}

inline void writeIfMarked(std::ostream& out, const char* name, const OverTimeDistribution& curve) {
    if (hasPoint(curve)) writeLine(out, name, curve);
}

}  // namespace vosk::zarn::world::effect_script
