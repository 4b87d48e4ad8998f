#pragma once
// A dynamic shadow of the drawing side: where its caster stands, how far the shadow reaches and the
// terrain cell blocks it falls on, which the terrain's shadow walk appends.
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {
class PatchCellBlock;
}

namespace vosk::zarn::fx {

class Shadow {
public:
    Vec3 position{0.0f, 0.0f, 0.0f};  // the caster's position (world units)
    float radius = 0.0f;              // the caster's radius
    std::vector<geom::PatchCellBlock*> blocks;
};

}  // namespace vosk::zarn::fx
