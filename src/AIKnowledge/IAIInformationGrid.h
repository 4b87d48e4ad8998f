#pragma once
// A side's grid of information records, of its units or of its other objects, answering which
// records lie within a circle of the ground plane.
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class IAIInformationGridPredicate;

class IAIInformationGrid {
public:
    // Appends (never clears) the handles of the records within the circle around the (x, z) centre
    // that the predicate accepts (all for none).
    virtual void getInformationWithinCircle(const zarn::Vec2& centre, float radius, std::vector<unsigned int>& out,
                                            IAIInformationGridPredicate* predicate) = 0;

protected:
    ~IAIInformationGrid() = default;
};

}  // namespace vosk::qv::ai
