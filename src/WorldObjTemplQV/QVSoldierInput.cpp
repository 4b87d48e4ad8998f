// The soldier's input step: one step of a player's (or a bot's) input turns into the soldier's
// movement, turning, aim, pose changes and jumps, and the body's state machines see a filtered copy
// of it. The soldier never places itself: it hands the physics a ground speed, accelerations and a
// gravity factor and turns its own transformation.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "WorldObjTemplQV/AngleRotation.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

namespace vosk::zarn::world {

namespace {

// Lower-body state flags the input step reads.
constexpr int kLbNoSeatTurn = 0x4;
constexpr int kLbSwimming = 0x8;
constexpr int kLbClimbing = 0x10;
constexpr int kLbCrouching = 0x20;
constexpr int kLbLying = 0x40;
// Item object flag: put away (hidden).
constexpr uint32_t kItemHidden = 0x1;
// The upper body's sound trigger that forbids a jump.
constexpr int kNoJumpSoundTrigger = 4;
// Beyond these the input is taken for noise.
constexpr float kInputDeadZone = 0.001f;
constexpr float kInputLimit = 99999.0f;
// Free fall: faster down than this, higher above the terrain than that.
constexpr float kFreeFallSpeed = -8.0f;
constexpr float kFreeFallHeight = 10.0f;
// The sway limits on foot and seated; how fast the turn sway settles while not firing.
constexpr float kSwayLimit = 30.0f;
constexpr float kSeatedSwayLimit = 18.0f;
constexpr float kTurnSwayReturn = 150.0f;
// Seated, the turn and aim limits are narrowed.
constexpr float kSeatedTurnFactor = 0.6f;
constexpr float kSeatedPointFactor = 0.4f;
// Degrees the body turns for each unit of turn input.
constexpr float kBodyTurnDegrees = 3.0f;
// Movement in the air, the jump's parts and the swimming push.
constexpr float kAirControl = 0.75f;
// pushBody multiplies the jump's parts by g_simulationFps. An acceleration that lasts one step of
// 1/fps seconds changes the speed by acceleration / fps, so the factor cancels the step's length
// and a jump is equally strong at any step rate.
constexpr float kJumpUp = 6.0f;
constexpr float kJumpMovement = 0.25f;
constexpr float kSwimPush = 5.0f;

// A control's value is removed from the working copy by setting it to 0 where it is present.
void removeInput(io::PlayerInput& input, int control) {
    if (input.isPresent(control)) input.mValues[control] = 0.0f;
}

// The dead zone and the noise limit of one value.
float filterInput(float value) {
    // Both bounds themselves pass: 0.0005 becomes 0, 0.001 stays. A value that is not a number
    // would fail both comparisons and pass through, so handlePlayerInput has to clear those before
    // it calls this.
    const float magnitude = std::fabs(value);
    return magnitude < kInputDeadZone || magnitude > kInputLimit ? 0.0f : value;
}

// The rows of a transformation are its axes: row 0 points right, row 1 up and row 2 forward, and
// row 3 holds the position.
Vec3 inputRow(const Mat4& m, int row) { return Vec3(m(row, 0), m(row, 1), m(row, 2)); }

float inputLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

void QVSoldier::turnBody(float degrees) {
    // A seated soldier is turned within its parent's frame, so the parent's own motion is left out
    // of the turn. On foot the world transformation is turned.
    const bool seated = getParent() != nullptr;
    Mat4 m = seated ? getRelativeTransformation() : getAbsoluteTransformation();
    turnAboutOwnUpAxis(m, degrees);
    if (seated)
        setRelativeTransformation(m);
    else
        setAbsoluteTransformation(m);
}

void QVSoldier::startFreeFall(IPhysicsNode* node, int parachuteFall) {
    // The test is negated so that a speed that is not a number also leaves. A soldier already in
    // the parachute fall state is left alone, otherwise each step of a long fall would start the
    // state again.
    if (!(node->getPositionalSpeed().y < kFreeFallSpeed) || mLowerBody.getCurrentState() == parachuteFall ||
        geom::terrainBase == nullptr)
        return;
    const Pos3& at = getAbsolutePosition();
    Vec3 normal;
    // The height counts from the terrain under the soldier, not from zero: at y = 25 over terrain
    // of height 14 the gap is 11 and the fall begins, over height 16 it is 9 and nothing happens.
    // The normal is filled by the call but not used.
    if (at.y - geom::terrainBase->getHeightAndNormal(at.x, at.z, normal) > kFreeFallHeight) {
        setAnimationState(0, parachuteFall);
        setAnimationState(1, mSoldierTemplate->getState(QVSoldierTemplate::UbParachuteFall));
    }
}

// Returns the item interface of the item in hand, or null when the hand is empty. On the way it
// strips the fire controls the weapon cannot take now and changes both look values in place, so it
// must run before firing and turning are worked out from them.
IItemObject* QVSoldier::handleItemInput(io::PlayerInput& in, float& lookX, float& lookY) {
    IObject* item = mActiveItem != -1 ? SoldierFace::getItem(mActiveItem) : nullptr;
    if (item == nullptr) return nullptr;
    auto* itemObject = static_cast<IItemObject*>(item->queryInterface(IID_IItemObject));
    auto* firearm = FireArms::of(item);
    if (itemObject == nullptr) streamError() << "item null";
    // A weapon that is visible loses just the fire control whose animation is not ready. A hidden
    // item, or a physics back step, loses both.
    if ((item->getFlags() & kItemHidden) == 0 && !mPhysicsBackStep) {
        if (firearm != nullptr && !firearm->isAnimationReadyToUse()) removeInput(in, io::PIFire);
        if (firearm != nullptr && !firearm->isAltFireAnimationReadyToUse()) removeInput(in, io::PIAltFire);
    } else {
        removeInput(in, io::PIFire);
        removeInput(in, io::PIAltFire);
    }
    const FireArmsTemplate* weaponTemplate = firearm != nullptr ? firearm->getFireArmsTemplate() : nullptr;
    // Zoom scales the player's look before recoil is added below, so the kick of a shot is not
    // scaled by the zoom factor.
    if (firearm != nullptr && firearm->isZoomed() && weaponTemplate != nullptr) {
        lookX *= weaponTemplate->getZoomFov();
        lookY *= weaponTemplate->getZoomFov();
    }
    // A positive count falls by one each step. A negative count is not reduced here, so its recoil
    // goes on until something else changes it. The sign is tested after the recoil calls because
    // they may have ended the count.
    if (mRecoilCount != 0) {
        lookX += yawRecoil();
        lookY += pitchRecoil();
        // A weapon without recoil force ends the count itself.
        if (mRecoilCount > 0) --mRecoilCount;
    }
    if (firearm != nullptr && weaponTemplate != nullptr && firearm->getTotalAmmo() == 0 &&
        weaponTemplate->getChangeWeaponWhenNoAmmo())
        selectBestLoadedWeapon();
    // This is the item that was in hand when the method began, even if the line above has just
    // switched to another weapon.
    return itemObject;
}

// The lower body gets each pose change, the upper body just when upperToo is set. lowerFlags is
// the pose from the start of the step, so a crouch begun here does not yet count when the lie
// control is judged below.
void QVSoldier::handlePoseInput(const io::PlayerInput& in, int lowerFlags, float throttle, bool upperToo) {
    const auto pose = [&](const char* lower, const char* upper) {
        setAnimationState(0, lower, true);
        if (upperToo) setAnimationState(1, upper, true);
    };
    // Crouch leads from standing or lying to crouching. For a soldier who is already crouching,
    // swimming or climbing it does nothing.
    if (in.value(io::PICrouch) != 0.0f) {
        if ((lowerFlags & (kLbSwimming | kLbClimbing | kLbCrouching | kLbLying)) == 0)
            pose("Lb_StandToCrouch", "Ub_StandToCrouch");
        else if ((lowerFlags & kLbLying) != 0)
            pose("Lb_LieToCrouch", "Ub_LieToCrouch");
    }
    if (in.value(io::PILie) == 0.0f) return;
    // Lie takes a crouching or standing soldier down and a lying one back up to standing. Swimming
    // and climbing match none of the branches unless a crouching or lying flag is set as well.
    if ((lowerFlags & kLbCrouching) != 0) {
        pose("Lb_CrouchToLie", "Ub_CrouchToLie");
    } else if ((lowerFlags & kLbLying) == 0 && (lowerFlags & (kLbSwimming | kLbClimbing)) == 0) {
        float throttleFactor = 0.0f, turnFactor = 0.0f, strafeFactor = 0.0f;
        mLowerBody.getCurrentState(throttleFactor, turnFactor, strafeFactor);
        // The state's throttle factor turns the input into real movement: throttle 1 in a state
        // with factor 0 gives 0 and the standing change, with factor 1 it gives the running one.
        // Throttle -1 with factor 1 also gives the standing change.
        if (throttleFactor * throttle > 0.0f)
            pose("Lb_RunStandToLie", "Ub_RunStandToLie");
        else
            pose("Lb_StandToLie", "Ub_StandToLie");
    } else if ((lowerFlags & kLbLying) != 0) {
        pose("Lb_LieToStand", "Ub_LieToStand");
    }
}

// Returns the part of the turn that is left for the body. A standing soldier first twists within
// the template's limits, and just the input that would pass a limit turns the whole body.
float QVSoldier::handleTurnInput(io::PlayerInput& in, float turn, bool firing, bool moving, bool seated,
                                 float swayLimit, float dt) {
    float turnLeft = 0.0f, turnRight = 0.0f;
    mSoldierTemplate->getTurnLeftRightAngle(&turnLeft, &turnRight);
    if (seated) {
        turnLeft *= kSeatedTurnFactor;
        turnRight *= kSeatedTurnFactor;
    }
    mTurnLeftRightAngle -= turn;
    // Turning builds sway up at twice the turn. Moving without turning lets it settle, and firing
    // clears it.
    if (!firing && (!moving || turn != 0.0f)) {
        mTurnSway -= 2.0f * turn;
    } else if (mTurnSway != 0.0f) {
        if (firing) {
            mTurnSway = mPitchSway = 0.0f;
        } else {
            const float step = kTurnSwayReturn * dt;
            // The max and min stop the return at 0, so it cannot swing to the other side. With dt
            // = 0.02 a step is 3: a sway of 7 goes to 4, 1 and then 0.
            mTurnSway = mTurnSway > 0.0f ? std::max(0.0f, mTurnSway - step) : std::min(0.0f, mTurnSway + step);
        }
    }
    mTurnSway = std::clamp(mTurnSway, -swayLimit, swayLimit);

    // Inside the limits the look control is taken from the working copy, so the state machines see
    // no turn. With a right limit of 45, an angle of -40 and a turn of 3 give -43, and a standing
    // body stays still. From -44 the angle would be -47: it is held at -45 and the turn of 3 is
    // passed on.
    if (mTurnLeftRightAngle >= -turnRight && mTurnLeftRightAngle <= turnLeft) {
        removeInput(in, io::PIMouseLookX);
        if (!moving) turn = 0.0f;
    } else {
        mTurnLeftRightAngle = std::clamp(mTurnLeftRightAngle, -turnRight, turnLeft);
    }
    return turn;
}

void QVSoldier::pointUpDown(float look, bool seated) {
    float pointUp = 0.0f, pointDown = 0.0f;
    mSoldierTemplate->getPointUpDownAngle(&pointUp, &pointDown);
    if (seated) {
        pointUp *= kSeatedPointFactor;
        pointDown *= kSeatedPointFactor;
    }
    // Looking with a positive value lowers the angle. Both limits are positive numbers, so the
    // lower one is negated; seated, an upward limit of 50 shrinks to 20.
    mPointUpDownAngle = std::clamp(mPointUpDownAngle - look, -pointDown, pointUp);
}

Vec3 QVSoldier::groundMovement(const Vec3& direction, float throttle, float yaw) const {
    const Vec3 forward(direction.x * throttle, direction.y * throttle, direction.z * throttle);
    Vec3 movement = forward;
    // Without strafing there is no sideways part, so the forward movement needs no limiting.
    if (yaw == 0.0f) return movement;
    const Vec3 right = inputRow(getAbsoluteTransformation(), 0);
    movement = Vec3(movement.x + right.x * yaw, movement.y + right.y * yaw, movement.z + right.z * yaw);
    const float forwardLength = inputLength(forward);
    const float length = inputLength(movement);
    // Strafing while moving forward or back must not make the soldier faster, so the sum is cut to
    // the forward length. With direction and right at right angles, throttle 1 and yaw 1 give
    // length 1.414, and both parts are scaled to 0.707. With throttle 0 the strafe keeps its full
    // length.
    if (throttle != 0.0f && length > forwardLength && length > 0.0f) {
        const float scale = forwardLength / length;
        movement = Vec3(movement.x * scale, movement.y * scale, movement.z * scale);
    }
    return movement;
}

// Adds the accelerations of this step and returns the movement the caller sets as speed. A nonzero
// action is a jump.
Vec3 QVSoldier::pushBody(IPhysicsNode* node, Vec3 movement, bool climbing, float action, int lowerFlags) {
    if (!climbing) {
        IResponsePhysics* response = getResponsePhysics();
        // Set on each step off the ladder, because the climbing branch turns gravity off and this
        // is what brings it back.
        node->setGravityModifier(1.0f);
        if (action == 0.0f) {
            if (response != nullptr && response->getNoCollisions() == 0.0f)
                node->addAccelerationAtRelativePosition(
                    Vec3(0.0f, 0.0f, 0.0f),
                    Vec3(movement.x * kAirControl, movement.y * kAirControl, movement.z * kAirControl));
        } else {
            Vec3 flat(movement.x, 0.0f, movement.z);
            // Just the heading matters for the slope, so it is brought to length 1. A jump from
            // standing has no heading; the zero vector avoids a division by 0 and makes the slope
            // factor 1.
            const float flatLength = inputLength(flat);
            flat = flatLength > 0.0f ? Vec3(flat.x / flatLength, 0.0f, flat.z / flatLength) : Vec3(0.0f, 0.0f, 0.0f);
            const Vec3& n = mContactNormal;
            // Jumping uphill is weakened: heading straight up a 30 degree slope, normal times
            // heading is -0.5 and the factor 0.5, half the height push. On flat ground it is 1,
            // and downhill the cap keeps it at 1.
            const float slope = std::min(1.0f, n.x * flat.x + n.y * flat.y + n.z * flat.z + 1.0f);
            const float fps = g_simulationFps;
            node->addAccelerationAtRelativePosition(
                Vec3(0.0f, 0.0f, 0.0f),
                Vec3(-kJumpMovement * movement.x * fps, (kJumpUp * n.y * slope - kJumpMovement * movement.y) * fps,
                     -kJumpMovement * movement.z * fps));
            // A jump step hands no movement on: the swimming push below adds nothing and the
            // caller sets a speed of 0.
            movement = Vec3(0.0f, 0.0f, 0.0f);
        }
        if ((lowerFlags & kLbSwimming) != 0)
            node->addAccelerationAtRelativePosition(
                Vec3(0.0f, 0.0f, 0.0f), Vec3(movement.x * kSwimPush, movement.y * kSwimPush, movement.z * kSwimPush));
    } else {
        // Without this, gravity would pull a soldier off the line while climbing.
        node->setGravityModifier(0.0f);
    }
    return movement;
}

void QVSoldier::handlePlayerInput(IPlayer*, const io::PlayerInput& input, float dt) {
    IPhysicsNode* node = getPhysicsNode();
    if (node == nullptr) return;
    // Done before the check for death, so a dead soldier's body does not keep spinning either.
    node->setRotationalSpeed(Vec3(0.0f, 0.0f, 0.0f));
    if (mIsDead) return;

    // The member keeps the input as it came. Everything removed below is taken from the working
    // copy, which the state machines read.
    mPlayerInput = input;
    io::PlayerInput in = input;
    // Bots and scripts write input too: a value that is no finite number counts as 0. Four at a
    // time: a value whose magnitude is not below infinity (not a number among them) is cleared,
    // every other keeps its bits.
    static_assert(io::PINumInput % 4 == 0, "the values go four at a time");
    const __m128 magnitudeBits = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
    for (int i = 0; i < io::PINumInput; i += 4) {
        const __m128 values = _mm_loadu_ps(in.mValues + i);
        // The mask clears the sign bit, so minus infinity is caught like plus infinity. A
        // comparison with a value that is not a number is false, which gives a mask of zeros and
        // so a 0.
        const __m128 finite = _mm_cmplt_ps(_mm_and_ps(values, magnitudeBits), infinity);
        _mm_storeu_ps(in.mValues + i, _mm_and_ps(values, finite));
    }

    const Mat4& absolute = getAbsoluteTransformation();
    Vec3 direction = inputRow(absolute, 2);
    // On a ladder or in the water the movement follows the ladder's line or the swimming direction.
    handleClimbAction(in, direction);
    handleSwimAction(in, direction);

    const bool seated = getParent() != nullptr;
    const bool parachuting = (mStateBits & SBParachuting) != 0;
    // Read once, so the decisions of this step rest on the pose it began with, even after a pose
    // change has been started.
    const int lowerFlags = mLowerBody.getCurrentStateFlags();
    if (seated && (lowerFlags & kLbNoSeatTurn) != 0) {
        removeInput(in, io::PIMouseLookX);
        removeInput(in, io::PIYaw);
    }
    if (parachuting) {
        removeInput(in, io::PIThrottle);
        removeInput(in, io::PIYaw);
    }

    // Throttle and yaw are clamped before they are filtered, so a huge value counts as full input,
    // while a look value beyond kInputLimit is dropped to 0.
    float yaw = std::clamp(in.value(io::PIYaw), -1.0f, 1.0f);
    float throttle = std::clamp(in.value(io::PIThrottle), -1.0f, 1.0f);
    float lookX = filterInput(in.value(io::PIMouseLookX));
    float lookY = filterInput(in.value(io::PIMouseLookY));
    float action = in.value(io::PIAction);
    throttle = filterInput(throttle);
    yaw = filterInput(yaw);

    const bool onGround = (mStateBits & kOnGroundBit) != 0;
    // No jump starts from a crouch, lying down, in the air or during the blocking sound trigger.
    // Clearing the local value stops the push, the control in the working copy stays for now.
    if ((lowerFlags & (kLbCrouching | kLbLying)) != 0 || !onGround || getSoundTrigger() == kNoJumpSoundTrigger)
        action = 0.0f;

    const int parachuteFall = mSoldierTemplate->getState(QVSoldierTemplate::LbParachuteFall);
    if (!parachuting) startFreeFall(node, parachuteFall);

    // Crawling forbids firing and reloading. It has to come before firing is read from the copy
    // below.
    if ((lowerFlags & kLbLying) != 0 && mThirdPerson && throttle != 0.0f) {
        removeInput(in, io::PIFire);
        removeInput(in, io::PIReload);
    }

    IItemObject* itemObject = seated ? nullptr : handleItemInput(in, lookX, lookY);

    // The lower state is asked again here, so a free fall begun a few lines above already blocks
    // the pose controls.
    if (!seated && !parachuting && mLowerBody.getCurrentState() != parachuteFall) {
        handlePoseInput(in, lowerFlags, throttle,
                        mThirdPerson || (itemObject != nullptr && itemObject->isReadyToUse()));
        if (!onGround) removeInput(in, io::PIAction);
    }

    // Look values are meant for one step of nominal length: dt = 1/fps gives a rate of 1, a step
    // twice as long gives 2.
    const float rate = dt * g_simulationFps;
    const float swayLimit = seated ? kSeatedSwayLimit : kSwayLimit;
    // Read after the fire control has been filtered, so pulling the trigger of a weapon that is
    // not ready does not stop the sway.
    const bool firing = in.value(io::PIFire) != 0.0f;
    const bool moving = throttle != 0.0f || yaw != 0.0f;
    float turn = handleTurnInput(in, lookX * rate, firing, moving, seated, swayLimit, dt);

    float throttleFactor = 0.0f, turnFactor = 0.0f, strafeFactor = 0.0f;
    // The lower body's state scales the movement, and a factor of 0 holds the soldier in place.
    // The upper body gets the same copy, but its factors are not applied.
    mLowerBody.checkTransitions(in, throttleFactor, turnFactor, strafeFactor);
    throttle *= throttleFactor;
    yaw *= strafeFactor;
    turn *= turnFactor;
    float upperThrottle = 0.0f, upperTurn = 0.0f, upperStrafe = 0.0f;
    mUpperBody.checkTransitions(in, upperThrottle, upperTurn, upperStrafe);

    pointUpDown(lookY * rate, seated);

    if (turn != 0.0f) turnBody(kBodyTurnDegrees * turn);
    // Once the soldier moves, the body takes over the twist of the torso. A right turn made the
    // angle negative, hence the minus sign: an angle of -10 turns the body by 30 degrees and the
    // twist goes back to 0.
    if ((throttle != 0.0f || yaw != 0.0f) && mTurnLeftRightAngle != 0.0f) {
        turnBody(-kBodyTurnDegrees * mTurnLeftRightAngle);
        mTurnLeftRightAngle = 0.0f;
    }

    if (!firing) mPitchSway -= 2.0f * lookY * rate;
    mPitchSway = std::clamp(mPitchSway, -swayLimit, swayLimit);

    throttle *= mSpeedFactor;
    // The slowdown holds for one step and must be set again for each further one.
    if (mSlowed) {
        throttle *= mSoldierTemplate->getSlowDownMod();
        mSlowed = false;
    }
    const bool climbing = getIsClimbing();
    const Vec3 movement = pushBody(node, groundMovement(direction, throttle, yaw), climbing, action, lowerFlags);

    // The low four bits tell which way the soldier moves, the others are kept. They follow the
    // values after the state factors: forward with negative yaw gives 0x5. Lying without throttle
    // clears all four, even when strafing.
    uint16_t bits = uint16_t(mStateBits & ~0xFu);
    if (throttle > 0.0f) bits |= 0x1;
    if (throttle < 0.0f) bits |= 0x2;
    if (yaw < 0.0f) bits |= 0x4;
    if (yaw > 0.0f) bits |= 0x8;
    if ((lowerFlags & kLbLying) != 0 && throttle == 0.0f) bits = uint16_t(bits & ~0xFu);
    mStateBits = bits;

    // On foot the movement is handed over as a surface speed, on a ladder it is set directly as
    // the speed of the body.
    if (!climbing) {
        if (IResponsePhysics* response = getResponsePhysics()) response->setSurfacePositionalSpeed(movement);
    } else {
        node->setPositionalSpeed(movement);
    }

    // The ground contact counts for one step: unless the bit is set again before the next one,
    // that step takes the soldier to be in the air.
    mStateBits = uint16_t(mStateBits & ~kOnGroundBit);

    // Looked up again because the item step may have switched weapons since.
    IObject* inHand = mActiveItem != -1 ? SoldierFace::getItem(mActiveItem) : nullptr;
    if (!mPhysicsBackStep && inHand != nullptr && inHand->mTemplate != nullptr &&
        inHand->mTemplate->getClassID() == CID_HandFireArmsTemplate)
        if (auto* handFireArms = FireArms::of(inHand)) handFireArms->updateDeviation(!climbing && action != 0.0f);
}

}  // namespace vosk::zarn::world
