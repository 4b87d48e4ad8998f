#pragma once
// A side's grid of information records, of its units or of its other objects, answering which
// records lie near a point of the ground plane, inside a box of it or inside a view frustum.
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::zarn {
class Frustum;
}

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
    // Files the handle or, when it is filed, makes it follow its record.
    virtual void addAndUpdatePosition(unsigned int handle) = 0;
    // Each query appends (never clears) the handles of the records it finds that the predicate
    // accepts (all for none): whose disc overlaps the circle around the (x, z) centre, whose
    // sphere is inside the frustum, whose disc's square overlaps the (x, z) box.
    virtual void getInformationWithinCircle(const zarn::Vec2& centre, float radius, std::vector<unsigned int>& out,
                                            IAIInformationGridPredicate* predicate) const = 0;
    virtual void getInformationWithinFrustum(const zarn::Frustum& frustum, std::vector<unsigned int>& out,
                                             IAIInformationGridPredicate* predicate) const = 0;
    virtual void getInformationWithinRectangle(const zarn::Vec2& low, const zarn::Vec2& high,
                                               std::vector<unsigned int>& out,
                                               IAIInformationGridPredicate* predicate) const = 0;
    // Appends the filed handles. With both predicates null, every one, stale ones included;
    // otherwise stale handles and the records `remove` accepts leave the grid, and of the others
    // those `include` accepts (all for none) are appended.
    virtual void getAllInformation(std::vector<unsigned int>& out, IAIInformationGridPredicate* include,
                                   IAIInformationGridPredicate* remove) = 0;
    void getAllInformation(std::vector<unsigned int>& out) { getAllInformation(out, nullptr, nullptr); }

protected:
    ~IAIInformationGrid() = default;
};

}  // namespace vosk::qv::ai
