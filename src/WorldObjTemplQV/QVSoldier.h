#pragma once
// The soldier: what the game events and the cameras need so far.
#include <cstdint>

#include "Engine/Math/Matrix.h"

namespace vosk::zarn::world {

// The template class of soldiers.
inline constexpr uint32_t CID_QVSoldierTemplate = 38035;

// An object whose template is of the soldier class is a QVSoldier.
class QVSoldier {
public:
    // The object id of the soldier's kit object (0: none).
    virtual unsigned getKitId() const = 0;
    // Shows the soldier's first-person parts (true) or its third-person parts.
    virtual void setFirstPerson(bool on) = 0;
    // True while the soldier swims (a hit by water counts only then).
    virtual bool isSwimming() const { return false; }
    // The shake of the soldier's view as its camera-shake update last left it.
    const Mat4& getCurrentCameraShake(float) const { return mCurrentCameraShake; }

protected:
    ~QVSoldier() = default;

    Mat4 mCurrentCameraShake = Mat4::getIdentity();
};

}  // namespace vosk::zarn::world
