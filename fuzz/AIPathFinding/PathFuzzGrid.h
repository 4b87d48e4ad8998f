#pragma once
// The path-finding grid of the fuzz targets, 512 steps a side, one world unit a step, set once
// for the process.
#include "AIPathFinding/MapPos.h"

namespace korrin_fuzz {

inline void usePathFuzzGrid() {
    static const bool set = [] {
        vosk::qv::ai::MapPos::setSizeInBits(9, 32, 9);
        vosk::qv::ai::MapPos::setScale(1, 1, 1);
        return true;
    }();
    (void)set;
}

}  // namespace korrin_fuzz
