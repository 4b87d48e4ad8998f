/*
 * Turns a wing's pitch into lift on the vehicle and back again. Wing::handleUpdate moves the
 * pitch, then writes a lifting plane tilted by only the flap's share into the PhysicsWing node.
 * PhysicsWing::updatePhysics reads that plane, works out the lift from the airflow at the lift
 * point and pushes the topmost fixed node. With regulation on it also stores an input in the wing,
 * which the next handleUpdate uses as pitch input. Each wing copies its lift shares from the
 * template when built, and damage messages later rescale the copies.
 */
#include "Engine/WorldObjTemplVehicle/Wing.h"

#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplVehicle/VehiclePartSupport.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/TransformMath.h"
#include "QVMaterialSystem/IArmor.h"

namespace vosk::zarn::world {

static_assert(sizeof(PhysicsWing) <= PhysicsNodeBlockSize, "a wing node must fit the physics node pool");
static const zarn::world::WorldObjectBlockReservation sWingBlock(sizeof(Wing));

namespace {

// Bounds the acceleration of one wing in both directions, after the water or height factor has
// been applied.
constexpr float kLiftLimit = 200.0f;
constexpr float kUnderWaterLift = 10.0f;

// As used here, the local turn goes on the left and the placement it sits in on the right.
Mat4 product(const Mat4& a, const Mat4& b) {
    Mat4 out;
    affineProduct(a, b, out);
    return out;
}

}  // namespace

// Worked example: at speed 20, factor 1 and 22.5 degrees, y is 0.383 and cl is 22.5 * 22.5 /
// 506.25 = 1, so the lift is (0.75 + 0.096) * 400 * 0.0025, about 0.85. Doubling the speed gives
// four times that.
float calculateLift(const Vec3& airflow, const Vec3&, const Vec3& normal, float factor) {
    const float s = airflow.getMagnitude();
    if (s == 0.0f) return 0.0f;
    float y = dot(scaled(airflow, 1.0f / s), normal);
    float cl = 0.0f;
    if (y != 0.0f) {
        // Rounding can leave the dot product slightly outside -1..1, where asin gives NaN.
        y = clampValue(y, -1.0f, 1.0f);
        const float alpha = std::asin(y) * 57.29578f;
        // The two branches mirror each other: 10 degrees gives 0.69 and -10 gives -0.69. From 45
        // degrees on cl stays 0 and only the 0.25 * y part still lifts.
        if (std::fabs(alpha) < 45.0f)
            cl = alpha >= 0.0f ? alpha * (45.0f - alpha) / 506.25f : alpha * (alpha + 45.0f) / 506.25f;
    }
    return (0.75f * cl + 0.25f * y) * s * s * factor * 0.0025f;
}

// ---- Template ------------------------------------------------------------------------------------

IBase* WingTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<WingTemplate>(iid, outer); }

// Callers cast the returned void* straight back to the class they asked for, as
// Wing::getWingTemplate does, so this must return the WingTemplate pointer itself.
void* WingTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_WingTemplate ? this : RotationalBundleTemplate::queryImplementation(classId);
}

IObject* WingTemplate::createObject() const { return new Wing(this); }

void WingTemplate::setPhysicsNodeComponent(ICompositeObject* object) const {
    if (object == nullptr) return;
    attachPartNode(new PhysicsWing(this, object), object);
}

void WingTemplate::removePhysicsNodeComponent(ICompositeObject* object) const { detachPartNode(object); }

// Values equal to their default are left out, so the literals compared here must stay equal to the
// member initialisers in Wing.h; otherwise a setting could be dropped on saving and come back as
// another value.
bool WingTemplate::makeScript(io::IStream* stream) {
    ScriptLines own;
    if (mPitchOffset != 0.0f) own.line("ObjectTemplate.setPitchOffset ", mPitchOffset);
    own.line("ObjectTemplate.setPositionOffset ", mPositionOffset);
    if (mWingLift != 1.0f) own.line("ObjectTemplate.setWingLift ", mWingLift);
    if (mFlapLift != 0.1f) own.line("ObjectTemplate.setFlapLift ", mFlapLift);
    // No separate flag is written, because running setRegulateToLift switches the regulator on
    // again.
    if (mRegulate) {
        own.line("ObjectTemplate.setRegulateToLift ", mRegulateToLift);
        own.line("ObjectTemplate.setWingToRegulatorRatio ", mWingToRegulatorRatio);
    }
    return writePartScript(
        stream, [this](io::IStream* buffer) { return RotationalBundleTemplate::makeScript(buffer); }, own);
}

// ---- Node ----------------------------------------------------------------------------------------

PhysicsWing::PhysicsWing(const WingTemplate* t, ICompositeObject* wing) : mTemplate(t) { setCompositeObject(wing); }

// The cast relies on the node having been made for a Wing.
Wing& PhysicsWing::wing() const { return *static_cast<Wing*>(getCompositeObject()); }

// The wing's relative translation plus the template's offset is turned by the topmost fixed node's
// axes, then added to the direct parent's position. rotatedBy reads only the rotation rows, so the
// top node's own translation does not enter.
Pos3 PhysicsWing::getLiftPoint() {
    IPhysicsNode* top = getTopFixParent();
    const Mat4& turn = top->getAbsoluteTransformation();
    const Vec3 offset = translationVectorOf(getRelativeTransformation()) + mTemplate->getPositionOffset();
    IPhysicsNode* parent = getParent();
    const Vec3 base = parent != nullptr ? Vec3(parent->getAbsolutePosition()) : Vec3(getAbsolutePosition());
    return Pos3(base + rotatedBy(offset, turn));
}

void PhysicsWing::updatePhysics(float) {
    const float g = currentGravity();
    // With the default shares 1 and 0.1 and the default gravity -14.73, k is 1.1 * 1.5 = 1.65.
    const float k = (wing().getWingLift() + wing().getFlapLift()) * g / kReferenceGravity;
    IPhysicsNode* top = getTopFixParent();
    const Pos3 p = getLiftPoint();

    const bool underWater = p.y < waterLevelAt(p.x, p.z);
    Vec3 v = getTangentSpeed(p);
    // Wind counts only above water; below it the speed of the point is used as it is.
    if (!underWater && basicPhysicsSystem != nullptr) v -= basicPhysicsSystem->getWind();

    const Vec3 normal = row(mLiftingPlane, 1), chord = row(mLiftingPlane, 2);
    float lift = calculateLift(v, chord, normal, k);
    if (underWater) {
        lift *= kUnderWaterLift;
    } else {
        const float zeroAt = basicPhysicsSystem != nullptr ? basicPhysicsSystem->getAirDensityZeroAtHeight() : 1000.0f;
        // Lift thins out linearly with height: with zeroAt 1000 a point at 250 keeps 0.75, and one
        // at 1000 or higher keeps nothing. Heights below 0 count as 0, and a zeroAt of 0 gives no
        // lift instead of a division by zero.
        lift *= 1.0f - (zeroAt != 0.0f ? clampValue(p.y / zeroAt, 0.0f, 1.0f) : 1.0f);
    }
    lift = clampValue(lift, -kLiftLimit, kLiftLimit);
    // v is the motion of the point itself, so moving along the normal gives a positive lift; the
    // minus sign makes the push oppose that motion.
    top->addAccelerationAtAbsolutePosition(p, scaled(normal, -lift));

    if (mTemplate->getRegulate()) {
        // The regulator judges straight flight at the current speed along the top node's row 2, so
        // sideslip and climb do not reach it.
        const Vec3 straight = scaled(row(top->getAbsoluteTransformation(), 2), v.getMagnitude());
        const float l1 = calculateLift(straight, chord, normal, k);
        const float l2 = wing().calculateNeutralLift(straight, -mTemplate->getPitchOffset(), k);
        // The input is 0 when l1 plus the weighted l2 equals minus the target. With l1 = -4, l2 =
        // -1, ratio 1, target 4.91 and default gravity, r is 0.09 * 1.5 = 0.135.
        const float r =
            -(l1 + l2 * mTemplate->getWingToRegulatorRatio() + mTemplate->getRegulateToLift()) * g / kReferenceGravity;
        wing().setLiftRegulatedInput(clampValue(r, -1.0f, 1.0f));
    }
}

// ---- Object --------------------------------------------------------------------------------------

Wing::Wing(const WingTemplate* t)
    : RotationalBundle(t), mWingLift(t != nullptr ? t->getWingLift() : 1.0f),
      mFlapLift(t != nullptr ? t->getFlapLift() : 0.1f) {}

const WingTemplate* Wing::getWingTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const WingTemplate*>(t->queryImplementation(CID_WingTemplate)) : nullptr;
}

float Wing::calculateNeutralLift(const Vec3& airflow, float pitchDegrees, float factor) const {
    const ICompositeObject* parent = getParent();
    const Mat4& parentPlace = parent != nullptr ? parent->getAbsoluteTransformation() : Mat4::getIdentity();
    // Only rows 1 and 2 of the product are read, so the translations in it have no effect.
    const Mat4 m = product(product(pitchRotation(pitchDegrees), getBundleTransformation()), parentPlace);
    return calculateLift(airflow, row(m, 2), row(m, 1), factor);
}

void Wing::handleUpdate(float dt, unsigned int) {
    auto* node = static_cast<PhysicsWing*>(getPhysicsNode());
    const WingTemplate* t = getWingTemplate();
    if (node == nullptr || t == nullptr) {
        streamError() << "No physicsNodeComp!";
        return;
    }
    if (t->getRegulate()) {
        // The y input is replaced by the regulator's value; x and z keep what they had.
        Vec3 input = getInput();
        input.y = mLiftRegulatedInput;
        setInput(input);
    }
    calculateAndClipAngle(t, 1, dt);
    const float pitch = getCurrentRotation().y;
    const float shares = mFlapLift + mWingLift;
    float flapShare = 0.0f;
    if (shares != 0.0f) {
        flapShare = mFlapLift / shares;
    } else if (!t->mWarnedZeroShares) {
        t->mWarnedZeroShares = true;
        streamWarning() << "Wing template " << t->getName() << " has wing plus flap lift 0: the flap does not turn";
    }
    // With shares 1 and 0.1, a pitch of 20 and an offset of 2, the plane tilts by 20 * 0.0909 - 2,
    // about -0.18 degrees.
    const float flapDegrees = pitch * flapShare - t->getPitchOffset();

    // The wing is placed at the flap angle only for long enough to read the absolute orientation
    // with its parents included. The second setRelativeTransformation must come last, or the wing
    // would stay at the flap angle instead of the full pitch.
    setRelativeTransformation(product(pitchRotation(flapDegrees), getBundleTransformation()));
    Mat4& plane = node->getLiftingPlane();
    plane = getAbsoluteTransformation();
    plane.m[12] = plane.m[13] = plane.m[14] = 0.0f;
    setRelativeTransformation(product(pitchRotation(pitch), getBundleTransformation()));
}

void Wing::handleMessage(TemplateMessage message, IPlayer*) {
    if (getPhysicsNode() == nullptr) {
        streamError() << "no physicsNodeComp!";
        return;
    }
    if (message < 18 || message > 20) return;
    IArmor* armor = findArmor();
    if (armor == nullptr || !armor->isSendingMessage()) return;
    const WingTemplate* t = getWingTemplate();
    if (message == 18) {
        mCriticalState = false;
        if (t != nullptr) {
            mWingLift = t->getWingLift();
            mFlapLift = t->getFlapLift();
        }
    } else if (message == 19) {
        mCriticalState = true;
        IObject* root = getRootParent(this);
        const float radius = root != nullptr ? root->getBoundingRadius() : 0.0f;
        // A missing root also leaves radius at 0, so the branch that reads root's position is
        // never entered with a null root.
        float f = 0.5f;
        if (radius != 0.0f) {
            f = ((getAbsolutePosition().x - root->getAbsolutePosition().x) + radius) / (2.0f * radius);
        } else if (t != nullptr && !t->mWarnedZeroRadius) {
            t->mWarnedZeroRadius = true;
            streamWarning() << "Wing template " << t->getName() << " on a vehicle without radius: damage share 0.5";
        }
        // The clamp comes before the mirroring, so the share ends in 0.1..1 normally and in 0..0.9
        // for a hit at negative x.
        f = clampValue(f, 0.1f, 1.0f);
        // A hit on the left side costs the left wings their lift, not the right ones.
        if (armor->getLastHitPlace().x < 0.0f) f = 1.0f - f;
        if (t != nullptr) {
            // Scaled from the template's value, not the current one, so repeated messages do not
            // multiply up.
            mWingLift = t->getWingLift() * f;
            mFlapLift = t->getFlapLift() * f;
        }
    } else {
        mDestroyedState = true;
    }
}

}  // namespace vosk::zarn::world
