/*
 * Turns the forces gathered on one body into motion, one step per call of updatePhysics. Between
 * steps, callers add speeds, accelerations and frictions at points, and a node fixed to its parent
 * hands speeds and accelerations upward. A step first settles whether the body sleeps and whether
 * its state is finite, then adds drag to the accelerations. The positional and rotational halves
 * turn the sums into speeds and a new object transformation, and clear them. Gravity is added
 * last, so it acts in the following step.
 */
#include "Engine/WorldPhysics/PhysicsNode.h"

#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldPhysics/PhysicsMath.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::zarn::world {

using physics_math::allFiniteFloats;
using physics_math::divided;
using physics_math::hasNaN;
using physics_math::projection;
using physics_math::rotatedAbout;
using physics_math::row;
using physics_math::scaled;
using physics_math::Slashed;

namespace {

// What accumulated vectors may reach before they are clipped or dropped (squared lengths).
constexpr float kAccelerationLimitSqr = 1000000.0f;
// The square root of kAccelerationLimitSqr; the two must change together, or clipping would scale
// to a length other than the one tested.
constexpr float kAccelerationLimit = 1000.0f;
// A length of 250. A larger friction is dropped whole, not clipped.
constexpr float kFrictionLimitSqr = 62500.0f;
// A length of 200, tested only for bodies whose inertia comes from their geometry.
constexpr float kRotationalFrictionLimitSqr = 40000.0f;
// The rotational inertia of a body without geometry or with simple physics.
constexpr float kFixedRotationalInertia = 0.0314f;
// Below this squared angular speed the orientation is left as it is.
constexpr float kRotationThresholdSqr = 0.0000010000001f;
// In radians for one step.
constexpr float kMaxRotationStep = 1000.0f;

bool hasSimplePhysics(const IObject* object) {
    return object != nullptr && (object->getFlags() & OFHasSimplePhysics) != 0;
}

Vec3 windSpeed() { return basicPhysicsSystem != nullptr ? basicPhysicsSystem->getWind() : Vec3(0.0f, 0.0f, 0.0f); }

}  // namespace

void getGeometryInertia(geom::IGeometry* geometry, float& izz, float& iyy, float& ixx) {
    const LocalBoundingBox& box = geometry->getBoundingBox();
    const float dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
    // Each inertia uses the two extents across its axis: extents of 2, 3 and 6 give izz = 13 / 3 =
    // 4.33, iyy = 40 / 3 = 13.33 and ixx = 45 / 3 = 15. One is zero only when both of its extents
    // are zero, and callers that divide by it must expect that.
    izz = (dx * dx + dy * dy) * 0.33333334f;
    iyy = (dz * dz + dx * dx) * 0.33333334f;
    ixx = (dy * dy + dz * dz) * 0.33333334f;
}

geom::IGeometry* getDragGeometry(IObject* object) { return object != nullptr ? getGeometry(object, nullptr) : nullptr; }

// ---- Pass-through and accessors -----------------------------------------------------------------

void PhysicsNode::setAbsoluteTransformation(const Mat4& transformation) {
    if (!allFiniteFloats(transformation.m, 16)) return refuseTransformation();
    // The transformation goes to the object; a node without one ignores the call.
    if (object() != nullptr) object()->setAbsoluteTransformation(transformation);
}

void PhysicsNode::refuseTransformation() {
    // One permission covers both lines, since a second request right after it could be refused.
    if (mayWarn()) {
        streamDebug() << "checkMat4ForNAN";
        streamDebug() << "Mat4 nan for: " << templateNameOf(object());
    }
}

void PhysicsNode::setAbsolutePosition(const Pos3& position) {
    // An infinite position is refused like a NaN one: no object is placed at infinity.
    if (!allFinite(Vec3(position))) return refusePosition();
    if (object() != nullptr) object()->setAbsolutePosition(position);
}

void PhysicsNode::refusePosition() {
    if (mayWarn()) streamDebug() << " NaN in physicsNode->setAbsolutePosition()";
}

const Vec3& PhysicsNode::getPositionalSpeed() const {
    // A node whose object has a parent reports zero, whatever its own member holds, because the
    // root carries the motion. Code that needs the real speed at a child asks the root, as
    // getTangentSpeed does.
    return object() != nullptr && object()->getParent() != nullptr ? Vec3::getZero() : mPositionalSpeed;
}

const Vec3& PhysicsNode::getRotationalSpeed() const {
    return object() != nullptr && object()->getParent() != nullptr ? Vec3::getZero() : mRotationalSpeed;
}

// Also run at each step of a sleeping or non-root node, so that nothing given to it builds up.
// Transformation and sleepiness are left alone.
void PhysicsNode::clearMotion() {
    mPositionalSpeed = mRotationalSpeed = Vec3(0.0f, 0.0f, 0.0f);
    mPositionalAcceleration = mRotationalAcceleration = Vec3(0.0f, 0.0f, 0.0f);
    m_positionalFriction = m_rotationalFriction = Vec3(0.0f, 0.0f, 0.0f);
    // The count has to go with the averages: with a count of 3 left over, a first friction of 8
    // would come out as (0 * 3 + 8) / 4 = 2.
    mFrictionSamples = 0.0f;
}

void PhysicsNode::reset() {
    clearMotion();
    mWarnings.reset();
}

// All of a node's paced messages draw on the same allowance, so of several corrections in one step
// perhaps only the first is reported. The corrections must therefore never depend on this answer.
bool PhysicsNode::mayWarn() { return mWarnings.allow(); }

bool PhysicsNode::stateIsFinite() const {
    // Accelerations and frictions are not tested here, because the two halves of the step correct
    // those themselves.
    const float speeds[6] = {mPositionalSpeed.x, mPositionalSpeed.y, mPositionalSpeed.z,
                             mRotationalSpeed.x, mRotationalSpeed.y, mRotationalSpeed.z};
    return allFiniteFloats(speeds, 6) && allFiniteFloats(getAbsoluteTransformation().m, 16);
}

// ---- Hierarchy and forces at a point ---------------------------------------------------------------

IPhysicsNode* PhysicsNode::getTopFixParent() {
    IPhysicsNode* node = this;
    // Only this node's own flag is asked; above it the walk runs to the node without a parent.
    if (!mIsFixedToParent) return node;
    while (IPhysicsNode* parent = node->getParent()) node = parent;
    return node;
}

void PhysicsNode::addSpeedAtAbsolutePosition(const Pos3& position, const Vec3& speed) {
    // Each parent decides again whether to pass the call on, so it climbs until a node has no
    // forward target. The absolute position stays valid on the way.
    if (IPhysicsNode* parent = forwardTarget()) return parent->addSpeedAtAbsolutePosition(position, speed);
    const Vec3 arm = Vec3(position) - Vec3(getAbsolutePosition());
    mPositionalSpeed += speed;
    // A push off the centre also turns the body: an arm of (2, 0, 0) and a speed of (0, 3, 0) add
    // (0, 0, 6) to the rotation.
    mRotationalSpeed += crossProduct(arm, speed);
}

void PhysicsNode::addSpeedAtRelativePosition(const Vec3& offset, const Vec3& speed) {
    // The offset is passed up unchanged, so it serves as the arm of the node that finally takes
    // it, and must be given in the same axes as the speed.
    if (IPhysicsNode* parent = forwardTarget()) return parent->addSpeedAtRelativePosition(offset, speed);
    mPositionalSpeed += speed;
    mRotationalSpeed += crossProduct(offset, speed);
}

void PhysicsNode::addAccelerationAtAbsolutePosition(const Pos3& position, const Vec3& acceleration) {
    if (IPhysicsNode* parent = forwardTarget())
        return parent->addAccelerationAtAbsolutePosition(position, acceleration);
    // The arm starts at the offset centre of mass, so an acceleration applied exactly there moves
    // the body without turning it.
    const Vec3 arm = Vec3(position) - Vec3(getAbsolutePosition()) - mCenterOfMassOffset;
    mPositionalAcceleration += acceleration;
    mRotationalAcceleration += crossProduct(arm, acceleration);
}

void PhysicsNode::addAccelerationAtRelativePosition(const Vec3& offset, const Vec3& acceleration) {
    if (IPhysicsNode* parent = forwardTarget()) return parent->addAccelerationAtRelativePosition(offset, acceleration);
    mPositionalAcceleration += acceleration;
    mRotationalAcceleration += crossProduct(offset - mCenterOfMassOffset, acceleration);
}

void PhysicsNode::addFrictionAtAbsolutePosition(const Pos3& position, const Vec3& friction) {
    // Unlike speeds and accelerations, friction is not handed on: a fixed child reports an error
    // and drops it.
    if (forwardTarget() != nullptr) {
        streamError() << "addFriction only works on rootParents.";
        return;
    }
    // Frictions are averaged over the step, not summed.
    const float n = mFrictionSamples;
    const Vec3 turning = crossProduct(Vec3(position) - Vec3(getAbsolutePosition()), friction);
    // A running mean, so that more contacts do not mean more friction: samples of 4, 8 and 3 give
    // 4, then (4 + 8) / 2 = 6, then (6 * 2 + 3) / 3 = 5.
    m_positionalFriction = divided(scaled(m_positionalFriction, n) + friction, n + 1.0f);
    m_rotationalFriction = divided(scaled(m_rotationalFriction, n) + turning, n + 1.0f);
    mFrictionSamples = n + 1.0f;
}

Vec3 PhysicsNode::getTangentSpeed(const Pos3& position) {
    IPhysicsNode* root = getRootNode();
    if (root == nullptr) return Vec3(0.0f, 0.0f, 0.0f);
    const Vec3 arm = Vec3(position) - Vec3(root->getAbsolutePosition());
    // The speed of a point on a rigid body: the root's own speed plus what its rotation adds at
    // that distance from its position.
    return crossProduct(root->getRotationalSpeed(), arm) + root->getPositionalSpeed();
}

// ---- Drag ------------------------------------------------------------------------------------------

void PhysicsNode::calcSimplePositionalDrag(float radius, float density) {
    const Vec3 relative = scaled(mPositionalSpeed, density) - windSpeed();
    // With radius 0.1, drag 2 and mass 1 the factor is 0.0628, so a relative speed of 10 is braked
    // by 0.628.
    mPositionalAcceleration -= scaled(relative, 3.14f * radius * radius * mDrag / mMass);
}

void PhysicsNode::calcAdvancedPositionalDrag(float areaZ, float areaY, float areaX, float density) {
    const Mat4& m = getAbsoluteTransformation();
    const Vec3 relative = scaled(mPositionalSpeed, density) - windSpeed();
    // The magnitude here times the vector below makes the drag quadratic. Without wind the density
    // enters twice as well: 25 under water gives 625 times the drag in air.
    const float c = -mDrag * relative.getMagnitude() / mMass;
    // Splits the relative speed along the body's axes and weights each part with the area facing
    // that axis. The projection divides by the row's squared length, so a scaled matrix gives the
    // same parts.
    const Vec3 drag = scaled(projection(relative, row(m, 0)), areaX) + scaled(projection(relative, row(m, 1)), areaY) +
                      scaled(projection(relative, row(m, 2)), areaZ);
    mPositionalAcceleration += scaled(drag, c);
}

void PhysicsNode::calcAdvancedRotationalDrag(float areaZ, float areaY, float areaX, float density) {
    const Mat4& m = getAbsoluteTransformation();
    const Vec3& w = mRotationalSpeed;
    const float c = -density * mDrag * w.getMagnitude() / mMass;
    // Turning about an axis moves the faces of the other two axes through the medium, hence the
    // sums of two areas. Density enters once here, and wind not at all.
    const Vec3 drag = scaled(projection(w, row(m, 0)), areaZ + areaY) +
                      scaled(projection(w, row(m, 1)), areaZ + areaX) + scaled(projection(w, row(m, 2)), areaY + areaX);
    mRotationalAcceleration += scaled(drag, c);
}

// ---- One step --------------------------------------------------------------------------------------

void PhysicsNode::updatePhysics(float time) {
    IObject* owner = object();
    IPhysicsNode* root = getRootNode();
    const bool isRoot = root == static_cast<IPhysicsNode*>(this);

    if (mSleepiness >= 0 && isRoot && !isSoldierObject(owner)) {
        // The acceleration tested holds the gravity added at the end of the previous step and
        // whatever came since, but not this step's drag. Reaching a single limit wakes the body,
        // for example a speed of exactly 0.5; otherwise the countdown drops by one per quiet step.
        if (mPositionalAcceleration.getMagnitudeSqr() >= SleepAccelerationSqr)
            setIsAwake();
        else if (mPositionalSpeed.getMagnitudeSqr() >= SleepSpeedSqr)
            setIsAwake();
        else if (mRotationalSpeed.getMagnitudeSqr() >= SleepRotationSqr)
            setIsAwake();
        else if (mSleepiness > 0)
            --mSleepiness;
    }
    // Returning here also skips the gravity at the end, so a resting body does not gather
    // acceleration while it sleeps.
    if (isSleeping() || !isRoot) {
        if (root != nullptr) setSleepiness(root->getSleepiness());
        clearMotion();
        return;
    }
    // A state that is not finite is not stepped: the body is put to rest where it last was
    // finite, with one warning.
    if (!stateIsFinite()) {
        if (mayWarn())
            streamWarning() << "Physics: the state of " << templateNameOf(owner)
                            << " is not finite; its motion is cleared and it is put to rest";
        clearMotion();
        // Written straight to the object, since this transformation was tested when it was stored.
        // If no step has ended finite yet, the object stays where it is.
        if (mHasFiniteTransformation && owner != nullptr) owner->setAbsoluteTransformation(mLastFiniteTransformation);
        setSleepiness(0);
        return;
    }

    // Drag only adds to the accelerations, so it has to come before the two halves, which use them
    // up.
    if (mDrag > 0.0f) {
        if (mMass < 0.00001f) streamError() << "Mass 0 when calculating drag.";
        if (hasSimplePhysics(owner)) {
            // Simple bodies get no rotational drag, and water makes no difference to them.
            calcSimplePositionalDrag(0.1f, 1.0f);
        } else if (geom::IGeometry* geometry = getDragGeometry(owner)) {
            const LocalBoundingBox& box = geometry->getBoundingBox();
            const float w = box.max.x - box.min.x, h = box.max.y - box.min.y, d = box.max.z - box.min.z;
            // The submerged part of the height; a box without height is in or out as a whole.
            float submerged = h != 0.0f ? mUnderWater / h : (mUnderWater > 0.0f ? 1.0f : 0.0f);
            if (submerged > 1.0f) submerged = 1.0f;
            // The ellipse that fits in each face of the box: a face of 2 by 4 counts as 8 * 0.785
            // = 6.28.
            const float areaZ = w * h * 3.14f * 0.25f, areaY = w * d * 3.14f * 0.25f, areaX = h * d * 3.14f * 0.25f;
            // Blends from 1 in air to 25 fully under water; half submerged gives 12.5 + 0.5 = 13.
            const float density = submerged * 25.0f + (1.0f - submerged);
            calcAdvancedPositionalDrag(areaZ, areaY, areaX, density);
            calcAdvancedRotationalDrag(areaZ, areaY, areaX, density);
        } else {
            streamDebug() << "No Geometry for physicsNode." << templateNameOf(owner);
        }
    }
    updatePositionalPhysics(time);
    updateRotationalPhysics(time);
    // Has to follow the two halves, which end by zeroing the accelerations.
    if (basicPhysicsSystem != nullptr) mPositionalAcceleration.y += basicPhysicsSystem->getGravity() * mGravityModifier;
    if (stateIsFinite()) {
        mLastFiniteTransformation = getAbsoluteTransformation();
        mHasFiniteTransformation = true;
    }
}

void PhysicsNode::updatePositionalPhysics(float time) {
    // The template name only for a message.
    const auto name = [this]() -> const std::string& { return templateNameOf(object()); };
    if (hasNaN(mPositionalAcceleration)) {
        mPositionalAcceleration = Vec3(0.0f, 0.0f, 0.0f);
        if (mayWarn()) streamDebug() << "mPositionalAcceleration nan corrected";
    }
    if (hasNaN(m_positionalFriction)) {
        m_positionalFriction = Vec3(0.0f, 0.0f, 0.0f);
        if (mayWarn()) streamDebug() << "m_positionalFriction nan corrected";
    }
    const float accelerationSqr = mPositionalAcceleration.getMagnitudeSqr();
    if (accelerationSqr > kAccelerationLimitSqr) {
        // Keeps the direction: (0, 3000, 4000) has length 5000 and becomes (0, 600, 800).
        mPositionalAcceleration = scaled(mPositionalAcceleration, kAccelerationLimit / std::sqrt(accelerationSqr));
        if (mayWarn())
            streamWarning() << "Acceleration too big for (clipped): " << name() << ": "
                            << Slashed{mPositionalAcceleration};
    }
    if (m_positionalFriction.getMagnitudeSqr() > kFrictionLimitSqr) {
        if (mayWarn()) streamDebug() << "Friction too big for: " << name() << ": " << Slashed{m_positionalFriction};
        m_positionalFriction = Vec3(0.0f, 0.0f, 0.0f);
    }
    // Needed again after clipping: an infinite component passes the first test, gets a scale of
    // 1000 / infinity = 0, and infinity times 0 is NaN.
    if (hasNaN(mPositionalAcceleration)) {
        if (mayWarn()) streamDebug() << "Nan was for mPositionalAcceleration:" << name() << "  deltaTime:" << time;
        mPositionalAcceleration = Vec3(0.0f, 0.0f, 0.0f);
    }
    if (hasNaN(m_positionalFriction)) {
        if (mayWarn()) streamDebug() << "Nan was for m_positionalFriction:" << name() << "  deltaTime:" << time;
        m_positionalFriction = Vec3(0.0f, 0.0f, 0.0f);
    }
    // The speed is updated before the position and the new speed moves the body: from rest, an
    // acceleration of 10 over 0.1 gives speed 1 and a move of 0.1.
    mPositionalSpeed += scaled(mPositionalAcceleration, time);
    mPositionalSpeed += scaled(m_positionalFriction, time);
    // A speed set from outside may be out of range; it would never settle again.
    if (!allFinite(mPositionalSpeed)) {
        if (mayWarn()) streamDebug() << "Positional speed not finite for: " << name();
        mPositionalSpeed = Vec3(0.0f, 0.0f, 0.0f);
    }
    const Pos3& position = getAbsolutePosition();
    setAbsolutePosition(Pos3(position.x + time * mPositionalSpeed.x, position.y + time * mPositionalSpeed.y,
                             position.z + time * mPositionalSpeed.z));
    mPositionalAcceleration = Vec3(0.0f, 0.0f, 0.0f);
    m_positionalFriction = Vec3(0.0f, 0.0f, 0.0f);
}

void PhysicsNode::updateRotationalPhysics(float time) {
    IObject* owner = object();
    const auto name = [owner]() -> const std::string& { return templateNameOf(owner); };
    if (hasNaN(m_rotationalFriction)) {
        m_rotationalFriction = Vec3(0.0f, 0.0f, 0.0f);
        if (mayWarn()) streamDebug() << " corrected nan for rotational friction for:" << name();
    }
    if (hasNaN(mRotationalAcceleration)) {
        mRotationalAcceleration = Vec3(0.0f, 0.0f, 0.0f);
        if (mayWarn()) streamDebug() << " corrected nan for rotational acceleration for:" << name();
    }
    const float accelerationSqr = mRotationalAcceleration.getMagnitudeSqr();
    if (accelerationSqr > kAccelerationLimitSqr) {
        if (mayWarn())
            streamDebug() << "Rotational Acceleration too big for (clipped): " << name() << ": "
                          << Slashed{mRotationalAcceleration};
        mRotationalAcceleration = scaled(mRotationalAcceleration, kAccelerationLimit / std::sqrt(accelerationSqr));
    }
    geom::IGeometry* geometry = getDragGeometry(owner);
    if (hasNaN(m_rotationalFriction)) {
        if (mayWarn()) streamDebug() << "Nan was for m_rotationalFriction:" << name() << "  deltaTime:" << time;
        m_rotationalFriction = Vec3(0.0f, 0.0f, 0.0f);
    }
    if (hasNaN(mRotationalAcceleration)) {
        if (mayWarn()) streamDebug() << "Nan was for mRotationalAcceleration:" << name() << "  deltaTime:" << time;
        mRotationalAcceleration = Vec3(0.0f, 0.0f, 0.0f);
    }

    Vec3 change;
    if (geometry == nullptr || hasSimplePhysics(owner)) {
        // No mass or shape enters here: an acceleration of 10 over 0.01 changes the speed by 10 *
        // 0.01 / 0.0314 = 3.18.
        change = scaled(mRotationalAcceleration + m_rotationalFriction, time / kFixedRotationalInertia);
        if (change.getMagnitudeSqr() > kAccelerationLimitSqr) {
            if (mayWarn()) streamDebug() << "Rotational Acc too big for: " << name() << ": " << Slashed{change};
            change = Vec3(0.0f, 0.0f, 0.0f);
        }
        // Catches NaN, which compares false in the limit test above.
        if (!allFinite(change)) {
            if (mayWarn()) streamDebug() << "Nan was for acc2:" << name() << "  deltaTime:" << time;
            change = Vec3(0.0f, 0.0f, 0.0f);
        }
    } else {
        float izz, iyy, ixx;
        getGeometryInertia(geometry, izz, iyy, ixx);
        const Mat4& m = getAbsoluteTransformation();
        if (m_rotationalFriction.getMagnitudeSqr() > kRotationalFrictionLimitSqr) {
            if (mayWarn())
                streamDebug() << "Rotational Friction too big for: " << name() << ": " << Slashed{m_rotationalFriction};
            m_rotationalFriction = Vec3(0.0f, 0.0f, 0.0f);
        }
        const Vec3 sum = mRotationalAcceleration + m_rotationalFriction;
        // Each part of the sum along a body axis is divided by the inertia about that axis. With
        // time 0.1, a part of 6 along z, izz 3 and a modifier of 2, the change is 6 * 0.1 / 6 =
        // 0.1; a larger modifier makes the body harder to turn.
        change = scaled(projection(sum, row(m, 2)), time / (izz * mInertiaModifier.z)) +
                 scaled(projection(sum, row(m, 1)), time / (iyy * mInertiaModifier.y)) +
                 scaled(projection(sum, row(m, 0)), time / (ixx * mInertiaModifier.x));
        // A flat box has no inertia about one axis: an infinite change is dropped like a NaN one.
        if (!allFinite(change)) {
            if (mayWarn()) streamDebug() << "Nan was for acc:" << name();
            change = Vec3(0.0f, 0.0f, 0.0f);
        }
    }
    mRotationalSpeed += change;

    float speedSqr = mRotationalSpeed.getMagnitudeSqr();
    // The square is tested because it can overflow while the components are still finite, as with
    // 1e20.
    if (!std::isfinite(speedSqr)) {
        // So fast that its length overflows: no axis can be taken from it.
        if (mayWarn()) streamDebug() << "Rotational speed not finite for: " << name();
        mRotationalSpeed = Vec3(0.0f, 0.0f, 0.0f);
        speedSqr = 0.0f;
    }
    // A slower rotation is kept in the speed and can still grow. The threshold also keeps omega
    // above zero for the division that gives the unit axis.
    if (speedSqr > kRotationThresholdSqr) {
        const float omega = std::sqrt(speedSqr);
        const Vec3 axis = divided(mRotationalSpeed, omega);
        // The two factors convert to degrees and back and cancel out, so the angle is in radians,
        // as cos and sin expect: 0.1 at omega 2 gives 0.2.
        float angle = time * omega * 57.295776f * 0.017453292f;
        if (angle > kMaxRotationStep) angle = kMaxRotationStep;
        if (angle < -kMaxRotationStep) angle = -kMaxRotationStep;
        if (angle != 0.0f) {
            Mat4 turned = getAbsoluteTransformation();
            const float cosine = std::cos(angle), sine = std::sin(angle);
            // Turns only the three axis rows; the position in the matrix is untouched, so the body
            // turns about its object's origin.
            for (int r = 0; r < 3; ++r) {
                const Vec3 axisRow = rotatedAbout(row(turned, r), axis, cosine, sine);
                turned.m[4 * r] = axisRow.x;
                turned.m[4 * r + 1] = axisRow.y;
                turned.m[4 * r + 2] = axisRow.z;
            }
            setAbsoluteTransformation(turned);
        }
    }
    mRotationalAcceleration = Vec3(0.0f, 0.0f, 0.0f);
    m_rotationalFriction = Vec3(0.0f, 0.0f, 0.0f);
    // Cleared only now, at the end of both halves, so that the next step's first friction sample
    // counts in full.
    mFrictionSamples = 0.0f;
}

}  // namespace vosk::zarn::world
