/*
 * Turns a bundle about a pivot according to player input and a continuous speed, within the limits
 * its template sets. Input is stored per axis when it arrives and consumed by the next update,
 * which advances the angles, places the part again if they changed, and then sets the sound from
 * the speeds and the limit flag. The angles, speeds and remembered input persist between updates,
 * while rates and limits are read from the template each time.
 */
#include "Engine/WorldObjTemplBase/RotationalBundle.h"

#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/VectorComponents.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/Rotation.h"
#include "Engine/WorldObject/TemplateMessages.h"
#include "Engine/WorldObject/TransformMath.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::zarn::world {

static const WorldObjectBlockReservation sRotationalBundleBlock(sizeof(RotationalBundle));

namespace {

// How far remembered input may pile up, and the scale of input while the part is critical.
constexpr float kMaxExcessInput = 40.0f;
constexpr float kCriticalInputScale = 0.2f;

}  // namespace

RotationalBundle::RotationalBundle(const RotationalBundleTemplate* t) : Bundle(t) {
    updateFlags(OFHasUpdate, 0);
    updateFlags(OFIsDynamic, 0);
}

// Asks the template for its part of this class instead of casting it directly, so a template of an
// unrelated kind gives null, which callers must handle.
const RotationalBundleTemplate* RotationalBundle::getRotationalTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr
               ? static_cast<const RotationalBundleTemplate*>(t->queryImplementation(CID_RotationalBundleTemplate))
               : nullptr;
}

void RotationalBundle::handlePlayerInput(IPlayer*, const io::PlayerInput& input, float) {
    const RotationalBundleTemplate* t = getRotationalTemplate();
    if (t == nullptr) return;
    // An input that is not present, or a mapping outside 0 to 51, gives 0.
    for (int axis = 0; axis < 3; ++axis) mInput[axis] = input.value(t->getInputToAxis(axis));
    if (getCriticalState()) mInput *= kCriticalInputScale;
}

void RotationalBundle::handleMessage(TemplateMessage message, IPlayer* player) {
    // Input stays in force until the next one arrives, so without this the part would go on
    // turning after the player has left.
    if (message == MessageLeft) mInput = Vec3(0.0f, 0.0f, 0.0f);
    Bundle::handleMessage(message, player);
}

void RotationalBundle::calculateAndClipAngle(const RotationalBundleTemplate* t, int i, float dt) {
    const float acceleration = t->getAcceleration()[i];
    const float continuous = t->getContinousRotationSpeed()[i];
    if (acceleration == 0.0f && continuous == 0.0f) return;

    float v;
    // Remembered input is spent at no more than 1 per call. From an excess of 0, an input of 3
    // gives v = 1 and leaves 2; a following input of 0 still gives v = 1 and leaves 1. Input of
    // the opposite sign fails the test, drops the remainder and acts at once.
    if (t->getRememberExcessInput() && mExcessInput[i] * mInput[i] >= 0.0f) {
        mExcessInput[i] = clampComponent(mExcessInput[i] + mInput[i], -kMaxExcessInput, kMaxExcessInput);
        v = clampComponent(mExcessInput[i], -1.0f, 1.0f);
        mExcessInput[i] -= v;
    } else {
        v = mInput[i];
        mExcessInput[i] = 0.0f;
    }

    // The sign of the acceleration sets the direction of the input, and its size sets the step. At
    // zero acceleration both target and step are 0, so only the continuous speed moves the axis.
    float target = acceleration > 0.0f ? v : (acceleration < 0.0f ? -v : 0.0f);
    const float step = std::fabs(acceleration) * dt;
    float& angle = mCurrentRotation[i];
    // With automatic reset the target is an angle: v = 0.5 and a maximum rotation of 30 aim at 15,
    // and no input leads back to 0. Otherwise the target is a speed, which is integrated over dt,
    // and the part stays where it is turned.
    if (t->getAutomaticReset()) {
        target *= t->getMaxRotation()[i];
        angle = approachComponent(angle, target, step);
    } else {
        target *= t->getMaxSpeed()[i];
        mRotationSpeed[i] = approachComponent(mRotationSpeed[i], target, step);
        angle += mRotationSpeed[i] * dt;
        angle += continuous * dt;
    }

    const float low = t->getMinRotation()[i], high = t->getMaxRotation()[i];
    // Two zero limits mean free rotation, kept within half a turn: 190 becomes -170. One
    // correction is made per call. The clipping branches below leave mAtLimit as it was.
    if (low == 0.0f && high == 0.0f) {
        if (angle > 180.0f) angle -= 360.0f;
        if (angle < -180.0f) angle += 360.0f;
        mAtLimit = false;
    } else if (angle > high) {
        angle = high;
    } else if (angle < low) {
        angle = low;
    } else {
        mAtLimit = false;
    }
}

void RotationalBundle::handleUpdate(float dt, unsigned int updateMask) {
    Bundle::handleUpdate(dt, updateMask);
    const RotationalBundleTemplate* t = getRotationalTemplate();
    if (t == nullptr) return;
    if (getParent() != nullptr) {
        // The first update with a parent places the part even if no angle changes, since later
        // placing depends on a change.
        if (mFirstUpdate) {
            mFirstUpdate = false;
            place();
        }
        const Vec3& maxSpeed = t->getMaxSpeed();
        if (maxSpeed.x == 0.0f && maxSpeed.y == 0.0f && maxSpeed.z == 0.0f) return;
        if (t->getHasLesserYawAtSpeed()) lessenYawAtSpeed(t->getLesserYawAtSpeed());
        // Raised before the axes are handled and lowered by any axis found inside its limits or
        // free, so it stays set only when no handled axis could move on. getRotationSoundLevel
        // then gives silence.
        mAtLimit = true;
        const Vec3 before = mCurrentRotation;
        for (int axis = 0; axis < 3; ++axis)
            if (maxSpeed[axis] != 0.0f) calculateAndClipAngle(t, axis, dt);
        if (!(mCurrentRotation == before)) place();
    }
    updateSound();
}

void RotationalBundle::lessenYawAtSpeed(float lesserYawAtSpeed) {
    IObject* root = getRootParent(this);
    IPhysicsNode* node = root != nullptr ? root->getPhysicsNode() : nullptr;
    if (node == nullptr) {
        streamError() << "No physicsNodeComp!";
        return;
    }
    const float speedSqr = node->getPositionalSpeed().getMagnitudeSqr();
    // The power of -0.25 on the squared speed is one over the square root of the speed. With a
    // setting of 4 and a speed of 25, 16 is below 625 and the yaw is scaled by 4 / 5 = 0.8.
    if (lesserYawAtSpeed * lesserYawAtSpeed < speedSqr)
        mCurrentRotation.x *= lesserYawAtSpeed * std::pow(speedSqr, -0.25f);
}

void RotationalBundle::setState() {
    const RotationalBundleTemplate* t = getRotationalTemplate();
    if (t != nullptr && t->getAutomaticReset()) {
        for (int axis = 0; axis < 3; ++axis)
            mCurrentRotation[axis] =
                clampComponent(mCurrentRotation[axis], t->getMinRotation()[axis], t->getMaxRotation()[axis]);
    }
    // The part is placed right here, so the first update need not do it again.
    mFirstUpdate = false;
    place();
}

void RotationalBundle::place() {
    const RotationalBundleTemplate* t = getRotationalTemplate();
    const Vec3 pivot = t != nullptr ? t->getPivotPosition() : Vec3(0.0f, 0.0f, 0.0f);
    // T(pivot) R: the rotation rows with the pivot turned by them as the translation row.
    Mat4 turned = Mat4::getIdentity();
    setRotationFromYawPitchRoll(turned, mCurrentRotation.x, mCurrentRotation.y, mCurrentRotation.z);
    // Reads the rotation rows, which must be set by now, and writes only the translation row. With
    // all angles zero the row is the pivot itself.
    for (int c = 0; c < 3; ++c)
        turned[12 + c] = pivot.x * turned[c] + pivot.y * turned[4 + c] + pivot.z * turned[8 + c];
    Mat4 relative;
    affineProduct(turned, getBundleTransformation(), relative);
    setRelativeTransformation(relative);
}

float RotationalBundle::getRotationSoundLevel() const {
    if (mAtLimit) return 0.0f;
    const RotationalBundleTemplate* t = getRotationalTemplate();
    if (t == nullptr) return 0.0f;
    const Vec3& continuous = t->getContinousRotationSpeed();
    Vec3 levels;
    // Sizes are added without regard to direction: a continuous speed of 10 and a turning speed of
    // -30 give 40. The loudest axis decides.
    for (int axis = 0; axis < 3; ++axis) levels[axis] = std::fabs(continuous[axis]) + std::fabs(mRotationSpeed[axis]);
    return largestComponent(levels);
}

void RotationalBundle::updateSound() {
    if (!mSound) return;
    // Landing gear makes no rotation sound.
    IObjectTemplate* t = getTemplate();
    if (t != nullptr && t->getClassID() == CID_LandingGearTemplate) return;
    const float level = getRotationSoundLevel();
    if (level > 0.0f) {
        mSound->start();
        mSound->setParameter(0, level);
        mSound->setAttachedToListener(attachToListener());
    } else {
        mSound->stop();
    }
}

// A template without networkable info is skipped silently; a failed attachment is only logged, and
// the object carries on without the component.
void RotationalBundle::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_RotationalBundleNetworkable))
        formatDebug("%s", "Failed to create RotationalBundle networkable");
}

}  // namespace vosk::zarn::world
