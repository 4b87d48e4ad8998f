// Ladders and swimming. A ladder is any object whose surface carries a ladder material; the server
// lets a soldier take one he walks into and holds him on a line 0.48 in front of its plane, facing
// it; clients follow the climbing state from the network. Swimming is a state of the legs, entered
// and left by the depth of the water at the soldier.
#include <algorithm>
#include <cmath>

#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IPhysics.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "WorldObjTemplQV/SoldierFrame.h"

namespace vosk::zarn::world {

using namespace soldier_frame;

namespace {

constexpr float kDeadZone = 0.001f;
// The line the soldier climbs on keeps at least this far from either side of the ladder's box.
constexpr float kSideMargin = 0.4f;
// Negative because placeOnLadder gives the soldier the ladder's own axes: standing behind the
// plane on the third axis, he looks along that axis at the ladder.
constexpr float kLineDepth = -0.48f;
constexpr float kMostWaterToTake = 0.48f;
constexpr float kLeastCosine = 0.8f;
constexpr float kFromAbove = 2.0f;
constexpr float kBottomZone = 1.6f;
constexpr float kTopZone = 0.8f;
constexpr float kWaterEndsClimbDown = 0.5f;
constexpr float kLetGoPush = -100.0f;
constexpr float kRegrabSeconds = 1.0f;
constexpr uint32_t kClimbingGroup = 4;
// The three depths must stay in the order end, hold, start. A swimmer is held at 0.4, which is
// above 0.35, so the hold does not end the swim, and below 0.43, so a soldier who has just stopped
// does not start again from the same depth.
constexpr float kSwimEndDepth = 0.35f, kSwimStartDepth = 0.43f, kSwimHoldDepth = 0.4f;

// The ladder's extent in its own coordinates, or null without a geometry.
const LocalBoundingBox* ladderBox(IObject* ladder) {
    geom::IGeometry* geometry = ladder != nullptr ? ladder->getGeometry() : nullptr;
    return geometry != nullptr ? &geometry->getBoundingBox() : nullptr;
}

// Projects the offset from the ladder's origin onto its three axis rows. The results are distances
// along the ladder as long as those rows have unit length. The ladder must not be null.
Vec3 inLadderFrame(const Vec3& p, const IObject* ladder) {
    const Mat4& l = ladder->getAbsoluteTransformation();
    const Vec3 d = minus(p, row(l, 3));
    return Vec3(dot(d, row(l, 0)), dot(d, row(l, 1)), dot(d, row(l, 2)));
}

// The water level at the position; far below it without a terrain.
float waterLevelAt(const Pos3& at) {
    return geom::terrainBase != nullptr ? geom::terrainBase->getWaterLevel(at.x, at.z) : -1.0e30f;
}

// The input's value when it is present, 0 within the dead zone.
float presentValue(const io::PlayerInput& input, int control) {
    const float v = input.isPresent(control) ? input.mValues[control] : 0.0f;
    return std::fabs(v) < kDeadZone ? 0.0f : v;
}

// An input that is absent stays absent; its stored value is not touched.
void writeIfPresent(io::PlayerInput& input, int control, float value) {
    if (input.isPresent(control)) input.mValues[control] = value;
}

}  // namespace

// Keeps the height of p along the ladder, replaces its depth by kLineDepth and takes the sideways
// place from c. While c is kNoClimbingPosition, the place comes from p and is stored in c, so
// later calls return to the same line even if the soldier has drifted. With a box from -1 to 1, a
// soldier at 0.9 is clamped to 0.6, and 0.6 is what c remembers. Without a geometry the result is
// the zero vector and c is unchanged.
Vec3 getLadderClosestPosition(const Vec3& p, float& c, IObject* ladder) {
    const LocalBoundingBox* box = ladderBox(ladder);
    if (box == nullptr) return Vec3(0.0f, 0.0f, 0.0f);
    const Vec3 local = inLadderFrame(p, ladder);
    float x = c != QVSoldier::kNoClimbingPosition ? c : local.x;
    if (x < box->min.x + kSideMargin)
        x = box->min.x + kSideMargin;
    else if (x > box->max.x - kSideMargin)
        x = box->max.x - kSideMargin;
    if (c == QVSoldier::kNoClimbingPosition) c = x;
    const Mat4& l = ladder->getAbsoluteTransformation();
    return plus(plus(plus(row(l, 3), scaled(row(l, 0), x)), scaled(row(l, 1), local.y)), scaled(row(l, 2), kLineDepth));
}

Vec3 getRelativeLadderPosition(IObject* object, IObject* ladder) {
    if (ladderBox(ladder) == nullptr) return Vec3(0.0f, 0.0f, 0.0f);
    return inLadderFrame(object->getAbsolutePosition(), ladder);
}

// Needs a non-null mLadder. Replaces the soldier's whole transformation: rotation from the ladder,
// position from the climbing line. The first call of a climb also fixes mClimbingPosition.
void QVSoldier::placeOnLadder(const Vec3& at) {
    const Mat4& l = mLadder->getAbsoluteTransformation();
    Mat4 m = Mat4::getIdentity();
    for (int r = 0; r < 3; ++r) setRow(m, r, row(l, r));
    setRow(m, 3, getLadderClosestPosition(at, mClimbingPosition, mLadder));
    setAbsoluteTransformation(m);
}

// Works on two states held in mLadder and mLadderMaterial. A ladder with a material of 1 or more
// has just been touched and may be taken; a ladder with material 0 is being climbed. The material
// is cleared at the end, so a touch counts for one call. While climbing, direction becomes the
// ladder's upward axis and the throttle moves the soldier along it.
void QVSoldier::handleClimbAction(io::PlayerInput& input, Vec3& direction) {
    if (getParent() != nullptr || anim::AnimationStateMachine::getActiveAnimationStateMachine() == nullptr) return;
    const QVSoldierTemplate& t = *mSoldierTemplate;
    const Vec3 saved = direction;
    float action = presentValue(input, io::PIAction);
    float throttle = presentValue(input, io::PIThrottle);
    IResponsePhysics* response = getResponsePhysics();
    const bool server = serverHost() != nullptr;
    const int lowerState = mLowerBody.getCurrentState();
    const auto lowerIs = [&](QVSoldierTemplate::State state) {
        return t.getState(state) >= 0 && lowerState == t.getState(state);
    };
    bool stop = false;

    if (mLadder == nullptr) {
        if (response != nullptr) response->removeFromCollisionGroup(kClimbingGroup);
    } else {
        if (!server) {
            // A client does not take a ladder by itself: a touched one is dropped, and one being
            // climbed is kept.
            if (mLadderMaterial >= 1) mLadderMaterial = 0, mLadder = nullptr;
        } else if (mLadderMaterial <= 0) {
            // On the server a climb ends when the action input is given or the legs have reached
            // the StopClimbing state.
            stop = lowerIs(QVSoldierTemplate::StopClimbing) || action != 0.0f;
        } else {
            if (throttle > 0.0f) {
                const Pos3 at = getAbsolutePosition();
                // The cosine between the ladder's third axis and the wanted direction, for unit
                // vectors. From below the ladder's origin he must head along the axis, from above
                // it against the axis, in both cases within about 37 degrees: 0.9 takes the
                // ladder, 0.7 does not.
                const float f = dot(row(mLadder->getAbsoluteTransformation(), 2), direction);
                const float ladderY = mLadder->getAbsolutePosition().y;
                const bool below = at.y < ladderY && f > kLeastCosine;
                const bool above = at.y > ladderY && f < -kLeastCosine;
                if (waterLevelAt(at) - at.y < kMostWaterToTake && (below || above)) {
                    // Marks the ladder as taken. Left at 1 or more, it would be dropped a few
                    // lines below, and the climbing step would not run in this call.
                    mLadderMaterial = 0;
                    setAnimationState(0, "Lb_ClimbLadder1", true);
                    setAnimationState(1, "Ub_ClimbLadder1", true);
                    mTurnLeftRightAngle = 0.0f;
                    mTurnSway = 0.0f;
                    mClimbing = true;
                    if (response != nullptr) response->addToCollisionGroup(kClimbingGroup);
                    // Coming from above, he is set 2 units lower, so that the climb begins beneath
                    // the edge he walked over.
                    if (f < -kLeastCosine) placeOnLadder(Vec3(at.x, at.y - kFromAbove, at.z));
                }
            }
            if (mLadderMaterial >= 1) mLadder = nullptr;
        }
        if (mLadder != nullptr && mLadderMaterial == 0) {
            // Repeated in each call, which removes any drift sideways or away from the plane since
            // the last one.
            placeOnLadder(getAbsolutePosition());
            if (throttle != 0.0f) {
                // The direction of climbing comes from where he looks, not from the sign of the
                // throttle: with a positive angle, a throttle of -1 still becomes 1. At an angle
                // of exactly 0 the throttle keeps its value.
                if (mPointUpDownAngle < 0.0f)
                    throttle = -1.0f;
                else if (mPointUpDownAngle > 0.0f)
                    throttle = 1.0f;
            }
            direction = row(mLadder->getAbsoluteTransformation(), 1);
            const Pos3 at = getAbsolutePosition();
            if (server)
                if (const LocalBoundingBox* box = ladderBox(mLadder)) {
                    const float y = inLadderFrame(at, mLadder).y;
                    // For a box from 0 to 6, the bottom zone lies below 1.6 and the top zone above
                    // 5.2. Climbing down in the first ends the climb, as does climbing up in the
                    // second unless the legs are already leaving. In the exit and end states the
                    // throttle is forced to 1 to carry the movement through.
                    if (y < box->min.y + kBottomZone && throttle < 0.0f) {
                        stop = true;
                    } else if (y > box->max.y - kTopZone) {
                        const bool exiting = lowerIs(QVSoldierTemplate::LbClimbLadderExit);
                        if (throttle > 0.0f && !exiting && !lowerIs(QVSoldierTemplate::StopClimbing)) stop = true;
                        if (exiting || lowerIs(QVSoldierTemplate::LbClimbLadderEnd1)) throttle = 1.0f;
                    }
                }
            if (server && throttle < 0.0f && waterLevelAt(at) - at.y > kWaterEndsClimbDown) stop = true;
            writeIfPresent(input, io::PIThrottle, throttle);
        }
    }
    // The action is cleared so that the press that let go of the ladder is not acted on again by
    // later readers of the input, and direction returns to what the caller passed in.
    if (stop) {
        stopClimbing();
        action = 0.0f;
        direction = saved;
    }
    writeIfPresent(input, io::PIAction, action);
    mLadderMaterial = 0;
}

// Enters the climb without the checks of handleClimbAction. The stored line is forgotten first, so
// that it is chosen anew from where the soldier stands now.
void QVSoldier::startClimbing() {
    mClimbing = true;
    if (IResponsePhysics* response = getResponsePhysics()) response->addToCollisionGroup(kClimbingGroup);
    mLadderMaterial = 0;
    setAnimationState(1, "Ub_ClimbLadder1", true);
    if (mLadder != nullptr) {
        mClimbingPosition = kNoClimbingPosition;
        placeOnLadder(getAbsolutePosition());
    }
}

// The ladder and the climbing position are cleared last, because the placement at the top still
// needs both.
void QVSoldier::stopClimbing() {
    mClimbing = false;
    if (IResponsePhysics* response = getResponsePhysics()) response->removeFromCollisionGroup(kClimbingGroup);
    if (const LocalBoundingBox* box = ladderBox(mLadder)) {
        const Pos3 at = getAbsolutePosition();
        if (inLadderFrame(at, mLadder).y > box->max.y - kTopZone) {
            const Mat4& l = mLadder->getAbsoluteTransformation();
            Mat4 m = Mat4::getIdentity();
            for (int r = 0; r < 3; ++r) setRow(m, r, row(l, r));
            const Vec3 top = getLadderClosestPosition(Vec3(at.x, at.y + kFromAbove, at.z), mClimbingPosition, mLadder);
            // Raised by 2 and moved one unit along his own forward axis. While that axis matches
            // the ladder's, he goes from 0.48 in front of the plane to 0.52 beyond it, onto the
            // ledge side.
            setRow(m, 3, plus(top, row(getAbsoluteTransformation(), 2)));
            setAbsoluteTransformation(m);
        }
    }
    IObject* root = getRootParent(this);
    if (IPhysicsNode* node = root != nullptr ? root->getPhysicsNode() : nullptr)
        node->addAccelerationAtRelativePosition(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, kLetGoPush, 0.0f));
    mLadderRegrabTimer = kRegrabSeconds;
    setDefaultAnimationStates();
    mClimbingPosition = kNoClimbingPosition;
    mLadder = nullptr;
    mLadderMaterial = 0;
}

// Holds the soldier at the depth under the water surface; the fall it gathered ends there, so that
// the physics step does not carry it down again.
void QVSoldier::holdUnderSurface(const Pos3& at, float water) {
    setAbsolutePosition(Pos3(at.x, water - kSwimHoldDepth, at.z));
    if (IPhysicsNode* node = getPhysicsNode()) {
        const Vec3& v = node->getPositionalSpeed();
        // A rising speed is kept, so an upward push is not lost.
        if (v.y < 0.0f) node->setPositionalSpeed(Vec3(v.x, 0.0f, v.z));
    }
}

void QVSoldier::updateSwimming(float) {
    geom::ITerrain* terrain = geom::terrainBase;
    // The climbing state of the legs takes precedence; otherwise the hold under the surface would
    // pull a soldier off a ladder that stands in water.
    if (terrain == nullptr || terrain->getSizeX() == -1.0f || (mLowerBody.getCurrentStateFlags() & LBClimbing) != 0)
        return;
    const Pos3 at = getAbsolutePosition();
    const float water = terrain->getWaterLevel(at.x, at.z);
    const float depth = std::max(0.0f, water - at.y);
    if (mIsDead) {
        // A dead soldier is held at the same depth without any swimming state, from whatever depth
        // he is at: 3 units down he is brought up to 0.4.
        if (water > at.y) holdUnderSurface(at, water);
        return;
    }
    if (isSwimming()) {
        if (depth < kSwimEndDepth) {
            setAnimationState(0, "Lb_EndSwim", true);
            setAnimationState(1, "Ub_EndSwim", true);
        } else {
            holdUnderSurface(at, water);
        }
        return;
    }
    bool eyeUnderWater = false;
    if (!mCameras.empty())
        if (auto* eye = static_cast<IObject*>(mCameras.front()->queryInterface(IID_IObject)))
            eyeUnderWater = water > eye->getAbsolutePosition().y;
    // Either test is enough, so a low eye starts the swim even where the depth at the soldier's
    // origin is small.
    if (eyeUnderWater || depth > kSwimStartDepth) {
        setAnimationState(0, "Lb_StartSwim", true);
        setAnimationState(1, "Ub_StartSwim", true);
    }
}

// Blanks the action input for as long as he swims.
void QVSoldier::handleSwimAction(io::PlayerInput& input, Vec3&) {
    if (isSwimming()) writeIfPresent(input, io::PIAction, 0.0f);
}

}  // namespace vosk::zarn::world
