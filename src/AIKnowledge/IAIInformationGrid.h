#pragma once
// A side's grid of information records, of its units or of its other objects, answering which
// records lie within a circle of the ground plane.
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class IAIInformationGridPredicate;

class IAIInformationGrid {
public:
    // Files a record's handle (a handle already filed only follows its record); a handle that
    // does not resolve is not filed.
    virtual void addInfo(unsigned int handle) = 0;
    // Takes a filed handle out; a handle that is not filed is reported.
    virtual void removeInfo(unsigned int handle) = 0;
    // Takes the handle out unless it resolves and the predicate given rejects its record; true
    // when the handle is no longer filed.
    virtual bool safeRemoveInfo(unsigned int handle, IAIInformationGridPredicate* predicate) = 0;
    // A filed handle follows its record; one that is not filed is reported.
    virtual void updatePosition(unsigned int handle) = 0;
    void addAndUpdatePosition(unsigned int handle) { addInfo(handle); }
    // Appends (never clears) the handles of the records within the circle around the (x, z) centre
    // that the predicate accepts (all for none).
    virtual void getInformationWithinCircle(const zarn::Vec2& centre, float radius, std::vector<unsigned int>& out,
                                            IAIInformationGridPredicate* predicate) = 0;
    // Appends the handles of the records whose (x, z) lies in the rectangle from `min` to `max`,
    // bounds included, that the predicate accepts (all for none).
    virtual void getInformationWithinRectangle(const zarn::Vec2& min, const zarn::Vec2& max,
                                               std::vector<unsigned int>& out,
                                               IAIInformationGridPredicate* predicate) = 0;

    // Appends every filed handle.
    virtual void getAllInformation(std::vector<unsigned int>& out) const = 0;

protected:
    ~IAIInformationGrid() = default;
};

}  // namespace vosk::qv::ai
