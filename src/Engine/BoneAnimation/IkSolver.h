#pragma once
// The two-bone inverse-kinematics solve: the rotations that turn a chain of two bones (start joint,
// middle joint, effector) so that its effector reaches a handle. It works in double precision and
// with no twist; the engine's float types go in and come out through applyIK2BoneSolver.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace maya {

// Solves the chain start, middle, effector toward handle. startRotation receives the rotation of
// the whole chain about the start joint, middleRotation the bend at the middle joint; both as
// engine matrices (rotation rows, zero translation, 1 in the corner). The chain is turned onto the
// handle by the shortest arc, as with a zero pole vector and no twist: the pole vector is not read.
// False, with both rotations the identity, when the upper or the lower bone has no length, so
// that the bend is undefined.
bool applyIK2BoneSolver(const vosk::zarn::Vec3& poleVector, const vosk::zarn::Vec3& startJoint,
                        const vosk::zarn::Vec3& middleJoint, const vosk::zarn::Vec3& effector,
                        const vosk::zarn::Vec3& handle, vosk::zarn::Mat4& startRotation,
                        vosk::zarn::Mat4& middleRotation);

}  // namespace maya
