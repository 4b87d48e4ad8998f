#pragma once
// What a bot remembers as the danger it takes cover from or looks at: a shot that came in or an
// enemy its side knows. Two dangers are the same when they are of the same kind and stand for
// the same live thing.
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class DangerObject {
public:
    virtual ~DangerObject() = default;
    // A danger made from incoming fire.
    virtual bool isFireObject() const = 0;
    // A danger that is an information record (an enemy).
    virtual bool isInformation() const = 0;
    // Writes where the danger is; false, `out` untouched, when it has no place.
    virtual bool getPosition(zarn::Pos3& out) = 0;
    // The thing the danger stands for, for comparisons; null for none.
    virtual const void* getPointer() const = 0;
    // Of the same kind and standing for the same thing (a danger that stands for nothing is the
    // same as none).
    virtual bool operator==(const DangerObject& other) const {
        if (isInformation() && !other.isInformation()) return false;
        if (isFireObject() && !other.isFireObject()) return false;
        const void* p = getPointer();
        return p != nullptr && p == other.getPointer();
    }
};

}  // namespace vosk::qv::ai
