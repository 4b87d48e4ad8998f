#pragma once
// What an aircraft's move keeps of the previous step for the plane entries: the aircraft's forward,
// up and right vectors and its height after that step, from which the entries derive the turn
// rates they damp.
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPFlightMemory {
public:
    const zarn::Vec3& getLastDof() const { return mLastDof; }
    const zarn::Vec3& getLastUp() const { return mLastUp; }
    const zarn::Vec3& getLastRight() const { return mLastRight; }
    void setLastDof(const zarn::Vec3& v) { mLastDof = v; }
    void setLastUp(const zarn::Vec3& v) { mLastUp = v; }
    void setLastRight(const zarn::Vec3& v) { mLastRight = v; }
    float getLastY() const { return mLastY; }
    void setLastY(float y) { mLastY = y; }

protected:
    BAPFlightMemory(const zarn::Vec3& dof, const zarn::Vec3& up, const zarn::Vec3& right)
        : mLastDof(dof), mLastUp(up), mLastRight(right) {}

private:
    zarn::Vec3 mLastDof;
    zarn::Vec3 mLastUp;
    zarn::Vec3 mLastRight;
    float mLastY = 0.0f;
};

}  // namespace vosk::qv::ai
