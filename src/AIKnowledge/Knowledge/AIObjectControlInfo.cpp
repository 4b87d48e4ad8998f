/*
 * Works out where an object's camera points, where it would rest, and whether a wanted direction
 * lies within the turning limits. The template learns the camera's rest pose relative to its
 * object once, from the first object that has a usable camera, and objects with that template
 * share it. Each query then combines this pose with the object's present transformation.
 * Directions are turned into yaw and pitch against that base and compared with the template's
 * limits, which are held in radians. Failures are mostly reported and answered with a fallback, so
 * callers get a usable matrix even without a camera.
 */
#include "AIKnowledge/Knowledge/AIObject.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/QVfindEntryPoint.h"

namespace vosk::qv::ai {

namespace {

constexpr float kPi = AITemplateControlInfo::kPi;
constexpr const char* kObjectPath = "AIKnowledge/AIObjectControlInfo";
constexpr const char* kTemplatePath = "AIKnowledge/AITemplateControlInfo";

// Matrices hold four floats to a row: rows 0 to 2 are the right, up and forward axes, and row 3 is
// the position.
zarn::Vec3 row(const zarn::Mat4& m, int r) { return zarn::Vec3(m[4 * r], m[4 * r + 1], m[4 * r + 2]); }
float dot(const zarn::Vec3& a, const zarn::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The dot product of two unit vectors can round to slightly more than 1, for which asin would give
// NaN.
float clampUnit(float v) { return std::clamp(v, -1.0f, 1.0f); }

zarn::world::IPlayerControlObject* pcoOf(zarn::world::IObject* object) {
    return object != nullptr ? static_cast<zarn::world::IPlayerControlObject*>(
                                   object->queryInterface(zarn::world::IID_IPlayerControlObject))
                             : nullptr;
}

zarn::world::IObject* objectOf(zarn::world::ICameraObject* camera) {
    return camera != nullptr ? static_cast<zarn::world::IObject*>(camera->queryInterface(zarn::world::IID_IObject))
                             : nullptr;
}

// The rigid inverse: the rotation transposed, the translation turned back.
zarn::Mat4 rigidInverse(const zarn::Mat4& m) {
    // This holds only for a rotation without scale, whose transpose is its inverse. With rows
    // (0,0,-1), (0,1,0), (1,0,0) and position (5,0,0), the new position is (0,0,-5).
    zarn::Mat4 r = zarn::Mat4::getIdentity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r(i, j) = m(j, i);
    for (int i = 0; i < 3; ++i) r(3, i) = -(m(3, 0) * m(i, 0) + m(3, 1) * m(i, 1) + m(3, 2) * m(i, 2));
    return r;
}

// Exact comparison works because degreesToLimit clamps to these very constants: limits of -360 and
// 360 degrees become -kPi and kPi and count as no limit.
bool unlimited(float low, float high) { return low == -kPi && high == kPi; }

// 90 degrees gives about 1.571; values beyond half a turn stop at the half turn.
float degreesToLimit(float degrees) { return std::clamp(degrees * 0.017453292f, -kPi, kPi); }

}  // namespace

void AITemplateControlInfo::setCameraRelativeMinRotationDeg(const zarn::Vec3& degrees) {
    cameraRelativeMinRotation =
        zarn::Vec3(degreesToLimit(degrees.x), degreesToLimit(degrees.y), degreesToLimit(degrees.z));
}

void AITemplateControlInfo::setCameraRelativeMaxRotationDeg(const zarn::Vec3& degrees) {
    cameraRelativeMaxRotation =
        zarn::Vec3(degreesToLimit(degrees.x), degreesToLimit(degrees.y), degreesToLimit(degrees.z));
}

// Runs to its end once. Each early return leaves the flag unset, so a later object, or a later
// call for the same one, can still supply the pose.
void AITemplateControlInfo::initFromObject(AIObject* object) {
    if (mInitialisedFromObject || object == nullptr) return;
    zarn::world::IObject* world = object->getObject();
    zarn::world::IPlayerControlObject* pco = pcoOf(world);
    if (pco == nullptr) {
        reportAIAssertion(kTemplatePath, __LINE__, "pco", "AIObject is not attached to a playercontrolobject");
        return;
    }
    std::list<zarn::world::ICameraObject*> cameras;
    zarn::world::findCameras(world, pco->getPcoId(), cameras);
    if (cameras.empty()) {
        reportAIAssertion(kTemplatePath, __LINE__, "!cameras.empty()",
                          ("No camera attached to pco...." + object->getAIName()).c_str());
        return;
    }
    // Where several cameras are found, the first in the list sets the pose for the template.
    zarn::world::IObject* camera = objectOf(cameras.front());
    if (camera == nullptr) {
        reportAIAssertion(kTemplatePath, __LINE__, "cameraObj", "ICameraObject doesn't support IObject interface");
        return;
    }
    const zarn::Mat4& m = world->getAbsoluteTransformation();
    const zarn::Mat4& k = camera->getAbsoluteTransformation();
    const zarn::Mat4 inverse = rigidInverse(m);
    zarn::affineProduct(inverse, k, mRelativeBaseTransformOld);
    // Multiplying this by the object's matrix cancels the inverse, so with the object where it
    // stood at this moment the product is the camera's own transformation. The product above takes
    // the same factors in the other order.
    zarn::affineProduct(k, inverse, mRelativeBaseTransform);
    mInitialisedFromObject = true;
}

InformationPlugIn* AIObjectControlInfo::createInformationPlugIn(Information* information, bool real) {
    // A known record gets no control plug-in. The null here is a regular answer and is not logged,
    // unlike a failed allocation.
    if (!real) return nullptr;
    auto* made = new (std::nothrow) IPIControlInfo(information);
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

InformationPlugIn* AIObjectControlInfo3d::createInformationPlugIn(Information* information, bool real) {
    if (!real) return nullptr;
    auto* made = new (std::nothrow) IPIControlInfo3d(information);
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

void AIObjectControlInfo::init() {
    if (mOwner != nullptr && pcoOf(mOwner->getObject()) == nullptr)
        reportAIAssertion(kObjectPath, __LINE__, "pco", "AIObject is not attached to a playercontrolobject");
    static_cast<AITemplateControlInfo*>(mTemplate.get())->initFromObject(mOwner);
}

// Identity stands in when the object is gone, so callers need no null check.
zarn::Mat4 AIObjectControlInfo::objectTransformation() const {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    return world != nullptr ? world->getAbsoluteTransformation() : zarn::Mat4::getIdentity();
}

zarn::Mat4 AIObjectControlInfo::getCameraTransformation() const {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    zarn::world::IPlayerControlObject* pco = pcoOf(world);
    if (pco == nullptr) {
        reportAIAssertion(kObjectPath, __LINE__, "pco", "AIObject is not attached to a playercontrolobject");
        return objectTransformation();
    }
    zarn::world::ICameraObject* active = pco->getActiveCamera();
    // Having no active camera is not reported; the object's own transformation answers, as it does
    // in the reported cases.
    if (active == nullptr) return objectTransformation();
    zarn::world::IObject* camera = objectOf(active);
    if (camera == nullptr) {
        reportAIAssertion(kObjectPath, __LINE__, "obj", "ICameraObject doesn't support IObject interface");
        return objectTransformation();
    }
    return camera->getAbsoluteTransformation();
}

void AIObjectControlInfo::getCameraBaseTransformation(zarn::Mat4& out) const {
    // The check for a player-control object comes first because initFromObject reports an
    // assertion without one, and this query may be asked often.
    auto& controls = *static_cast<AITemplateControlInfo*>(mTemplate.get());  // shared with its other objects
    // A template made after its first object was initialised learns the rest pose on first use.
    if (!controls.isInitialisedFromObject() && pcoOf(mOwner != nullptr ? mOwner->getObject() : nullptr) != nullptr)
        controls.initFromObject(mOwner);
    zarn::affineProduct(controls.getRelativeBaseTransform(), objectTransformation(), out);
}

zarn::Mat4 AIObjectControlInfo::baseRows() const {
    zarn::Mat4 rows;
    zarn::affineProduct(objectTransformation(), source().getRelativeBaseTransform(), rows);
    return rows;
}

// The four getters each take one row of a matrix that is computed anew per call, so they follow
// the object as it moves.
void AIObjectControlInfo::getCameraBaseRight(zarn::Vec3& out) const { out = row(baseRows(), 0); }
void AIObjectControlInfo::getCameraBaseUp(zarn::Vec3& out) const { out = row(baseRows(), 1); }
void AIObjectControlInfo::getCameraBaseDof(zarn::Vec3& out) const { out = row(baseRows(), 2); }
void AIObjectControlInfo::getCameraBasePos(zarn::Vec3& out) const { out = row(baseRows(), 3); }

float AIObjectControlInfo::yawAgainst(const zarn::Mat4& base, const zarn::Vec3& direction) {
    // The direction must be of unit length. A share of 0.5 along the right axis gives 0.524 ahead
    // of the base, but 2.618 behind it, and -0.5 behind gives -2.618. Exactly sideways both
    // formulas give a quarter turn, so there is no jump.
    float yaw = std::asin(clampUnit(dot(row(base, 0), direction)));
    // Behind the base it is carried over to the far side; straight behind stays 0.
    if (dot(row(base, 2), direction) <= 0.0f) {
        const float sign = yaw > 0.0f ? 1.0f : (yaw < 0.0f ? -1.0f : 0.0f);
        yaw = sign * kPi - yaw;
    }
    return yaw;
}

// Upward is negative: a share of 0.5 along the up axis gives -0.524. The minimum pitch limit is
// therefore the one that bounds looking up.
float AIObjectControlInfo::pitchAgainst(const zarn::Mat4& base, const zarn::Vec3& direction) {
    return -std::asin(clampUnit(dot(row(base, 1), direction)));
}

void AIObjectControlInfo::getCameraRelativeRotation(zarn::Vec3& out) const {
    zarn::Mat4 base;
    getCameraBaseTransformation(base);
    const zarn::Vec3 fire = row(getCameraTransformation(), 2);
    // Yaw goes into x and pitch into y, the same places the limits use; roll is given as 0.
    out = zarn::Vec3(yawAgainst(base, fire), pitchAgainst(base, fire), 0.0f);
}

bool AIObjectControlInfo::validateCameraDirectionYaw(const zarn::Vec3& direction) const {
    const zarn::Vec3& low = getCameraRelativeMinRotation();
    const zarn::Vec3& high = getCameraRelativeMaxRotation();
    // A full range accepts any direction without computing the base.
    if (unlimited(low.x, high.x)) return true;
    zarn::Mat4 base;
    getCameraBaseTransformation(base);
    const float yaw = yawAgainst(base, direction);
    // Both bounds are included. The range is a plain interval, so it cannot run across the half
    // turn behind the base.
    return low.x <= yaw && yaw <= high.x;
}

bool AIObjectControlInfo::validateCameraDirectionPitch(const zarn::Vec3& direction) const {
    const zarn::Vec3& low = getCameraRelativeMinRotation();
    const zarn::Vec3& high = getCameraRelativeMaxRotation();
    if (unlimited(low.y, high.y)) return true;
    zarn::Mat4 base;
    getCameraBaseTransformation(base);
    const float pitch = pitchAgainst(base, direction);
    return low.y <= pitch && pitch <= high.y;
}

bool AIObjectControlInfo::validateCameraDirection(const zarn::Vec3& direction) const {
    return validateCameraDirectionPitch(direction) && validateCameraDirectionYaw(direction);
}

// The direction is taken from the camera's rest position, not from the object's own position or
// the active camera.
bool AIObjectControlInfo::validateCameraDirectionByPos(const zarn::Pos3& position) const {
    constexpr float kEpsilon = 1.1920929e-7f;
    zarn::Mat4 base;
    getCameraBaseTransformation(base);
    const zarn::Vec3 from = row(base, 3);
    zarn::Vec3 d(position.x - from.x, position.y - from.y, position.z - from.z);
    const float squared = dot(d, d);
    if (std::fabs(squared - 1.0f) >= kEpsilon) {
        // A point closer than about 0.00035 to the base has no usable direction and is refused,
        // which also keeps the division below away from zero. A vector already of unit length
        // skips the scaling.
        if (std::fabs(squared) < kEpsilon) return false;
        const float length = std::sqrt(squared);
        d = zarn::Vec3(d.x / length, d.y / length, d.z / length);
    }
    return validateCameraDirection(d);
}

}  // namespace vosk::qv::ai
