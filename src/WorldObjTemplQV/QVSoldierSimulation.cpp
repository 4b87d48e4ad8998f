// The soldier's simulation step, the past positions the server judges remote shots against, taking
// a seat, and the body's reactions to hits and death.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomBase/SkeletonCollisionMesh.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "WorldObjTemplQV/SeatObject.h"
#include "WorldObjTemplQV/SoldierFrame.h"

namespace vosk::zarn::world {

using namespace soldier_frame;

namespace {

constexpr float kDegrees = 0.017453292f;
const Vec3 kUp(0.0f, 1.0f, 0.0f);

// Converts degrees to radians and bounds the result to 1000 either way, which is reached at about
// 57296 degrees. An infinite angle so still gives sine and cosine a finite argument. A NaN passes
// through unchanged, because both comparisons in the clamp are false for it.
float simulationRadians(float degrees) { return std::clamp(degrees * kDegrees, -1000.0f, 1000.0f); }

IArmor* soldierArmor(const IObject* object) {
    return static_cast<IArmor*>(object->queryComponent(IID_IArmor, IID_IArmor));
}

// What a physics node takes as a transformation: every element finite.
bool allFinite(const Mat4& m) {
    return std::all_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isfinite(v); });
}

// A state of the template's resolved numbers that the lower body is in (never for an unresolved one).
bool inState(const anim::AnimationStateMachineInstance& body, int state) {
    return state >= 0 && body.getCurrentState() == state;
}

}  // namespace

// ---- The step -----------------------------------------------------------------------------------

void QVSoldier::handleUpdate(float dt, unsigned int flags) {
    const QVSoldierTemplate& t = *mSoldierTemplate;
    const bool oncePerStep = (flags & zarn::world::kRepeatedUpdate) == 0;
    // A step may call this more than once. The regrab timer, the position history, the camera and
    // the collision skeleton advance only in a call without the repeat flag, since a second pass
    // would run them too fast.
    if (oncePerStep) {
        mLadderRegrabTimer = std::max(0.0f, mLadderRegrabTimer - dt);
        // The history is a ring of 16 positions and the index names the slot to write next, so the
        // newest entry lies one behind it: after slot 15 is written the index becomes 16 & 15 = 0.
        // getLatencyPosition counts back from there and needs one entry per step. That is why the
        // write comes before the return for a disabled soldier.
        mLatencyPositions[mLatencyIndex] = getAbsolutePosition();
        mLatencyIndex = (mLatencyIndex + 1) & 15;
    }
    IPhysicsNode* node = getPhysicsNode();
    if ((mFlags & OFIsDisabled) != 0 || node == nullptr) return;
    Bundle::handleUpdate(dt, flags);

    Mat4 upright;
    // Only a soldier without a parent is set upright. When this gives true, the node has not
    // received the matrix yet and updateDeadBody at the end has to write it. The question is asked
    // before followCollisionSkeleton lowers its timer, so handsUprightOver works out the lowered
    // value itself.
    const bool handedOver =
        getParent() == nullptr && keepUpright(node, handsUprightOver(oncePerStep, dt) ? &upright : nullptr);

    const float fallSpeed = std::fabs(node->getPositionalSpeed().y);
    if (!mIsParachuting) {
        // The parachute is already gone but the lower body still plays the fall: a vertical speed
        // under 2 counts as having landed and starts the landing animation on both body halves.
        if (inState(mLowerBody, t.getState(QVSoldierTemplate::LbParachuteFall)) && fallSpeed < 2.0f) {
            setAnimationState(0, "Lb_ParachuteHitGround", true);
            setAnimationState(1, "Ub_ParachuteHitGround", true);
        }
    } else if (serverHost() != nullptr || mFirstPerson) {
        // While the parachute is open, the server or the first-person soldier decides the landing.
        // The ground bit stays cleared until then, and a vertical speed under 2 closes the
        // parachute.
        setStateBit(kOnGroundBit, false);
        if (fallSpeed < 2.0f) setIsParachuting(false);
    }

    if (oncePerStep && !mCameras.empty()) aimCamera();

    if (oncePerStep && mCollisionSkeleton != nullptr) followCollisionSkeleton(dt);

    // A soldier with a parent, such as one in a seat, is done here: the repair status, swimming,
    // parachute push and dead-body handling below apply only to one that moves by itself.
    if (getParent() != nullptr) return;

    // -1 means no repair status. A changed value is copied and starts a timer of 1, and an
    // unchanged one runs it down until it falls below zero and clears both values. With a dt of
    // 0.25, four unchanged updates bring the timer to 0 and the fifth, at -0.25, clears the
    // status. Setting a different value in between starts the time again.
    if (mRepairStatus != -1.0f) {
        if (mRepairStatus == mLastRepairStatus) {
            mRepairStatusTimer -= dt;
            if (mRepairStatusTimer < 0.0f) {
                mRepairStatusTimer = 0.0f;
                mRepairStatus = mLastRepairStatus = -1.0f;
            }
        } else {
            mLastRepairStatus = mRepairStatus;
            mRepairStatusTimer = 1.0f;
        }
    }

    if (!mIsDead) {
        updateSwimming(dt);
        // The push along the body's third row, its forward axis, also lasts while the fall
        // animation still plays after the parachute has closed.
        if (mIsParachuting || inState(mLowerBody, t.getState(QVSoldierTemplate::LbParachuteFall)))
            node->addAccelerationAtRelativePosition(
                Vec3(0.0f, 0.0f, 0.0f), scaled(row(node->getAbsoluteTransformation(), 2), t.getParachuteSpeed()));
        return;
    }

    updateDeadBody(node, dt, handedOver ? &upright : nullptr);
}

// Tells whether keepUpright may hand its matrix on instead of writing it to the node, which saves
// one write for a dead body. That holds only while nothing between the two calls needs the new
// place. A new reader of the body's transformation added between them in handleUpdate needs its
// own condition here.
bool QVSoldier::handsUprightOver(bool oncePerStep, float dt) const {
    // Between keepUpright and updateDeadBody: the parachute's landing and the collision skeleton's
    // follow (when it is due this step) may read the body's place; the camera's aim reads it only
    // for a camera placed in the world.
    if (!mIsDead || mIsParachuting ||
        inState(mLowerBody, mSoldierTemplate->getState(QVSoldierTemplate::LbParachuteFall)))
        return false;
    // In a repeated call neither the camera nor the collision skeleton is updated, so neither can
    // read the old place.
    if (!oncePerStep) return true;
    // The same subtraction that followCollisionSkeleton is about to make: with 0.03 left and a dt
    // of 0.05 the result is -0.02, the follow is due, and the node must be up to date first.
    if (mCollisionSkeleton != nullptr && mCollisionSkeletonTimer - dt <= 0.0f) return false;
    if (mCameras.empty()) return true;
    const auto* camera = static_cast<const IObject*>(mCameras.front()->queryInterface(IID_IObject));
    return camera == nullptr || (camera->mFlags & OFIsAbsolute) == 0;
}

// Tilts the body's up axis and rebuilds the other axes around it. A living soldier who is not
// lying moves halfway to vertical in each call, while a lying or dead one moves a tenth of the way
// to the normal of the ground. Returns true only when the matrix went to handOver; otherwise the
// node has been given it.
bool QVSoldier::keepUpright(IPhysicsNode* node, Mat4* handOver) {
    const QVSoldierTemplate& t = *mSoldierTemplate;
    if (mLadder != nullptr) {
        IObject* root = getRootParent(mLadder);
        IArmor* armor = root != nullptr ? soldierArmor(root) : nullptr;
        // A climber lets go once the object at the root of the ladder's parents is destroyed or
        // critically damaged. A root without armour never causes this.
        if (armor != nullptr && (armor->isDestroyed() || armor->isCriticalDamaged())) {
            stopClimbing();
            mLadder = nullptr;
        }
    }
    Mat4 m = node->getAbsoluteTransformation();
    Vec3 u = row(m, 1);
    if (!mIsDead && getPose() != 2) {
        // An up axis close to level or pointing down snaps straight to vertical. Blending would
        // fail there: halfway between (0, -1, 0) and up is the zero vector, which has no
        // direction.
        u = u.y > 0.1f ? toward(u, kUp, 0.5f) : kUp;
    } else {
        if (mIsDead && mSkeletonCollisionMesh != nullptr && mCollisionSkeleton != nullptr) {
            const int spine = t.getBone(QVSoldierTemplate::SpineBone);
            if (spine >= 0 && spine < mCollisionSkeleton->getBoneCount()) {
                const Mat4& bone = mSkeleton->getBone(spine).absoluteMatrix;
                mSkeletonCollisionMesh->setCollisionOffset(Vec3(bone.m[12], 0.0f, bone.m[14]));
            }
        }
        // On terrain the normal is looked up under the body, and starts as straight up in case the
        // lookup leaves it alone. Elsewhere the last contact normal serves.
        if (mOnTerrain && geom::terrainBase != nullptr) {
            Vec3 normal(0.0f, 1.0f, 0.0f);
            const Pos3& at = getAbsolutePosition();
            geom::terrainBase->getNormal(at.x, at.z, normal);
            u = toward(u, normal, 0.1f);
        } else {
            // A contact normal with y under 0.3 leans more than about 72 degrees from vertical, so
            // it belongs to something like a wall. The body then goes upright at once instead of
            // lying down against it.
            u = mContactNormal.y < 0.3f ? kUp : toward(u, mContactNormal, 0.1f);
        }
    }
    orthonormalise(m, u);
    // A matrix with a non-finite element is not handed on. It goes to the node as in the ordinary
    // case, and updateDeadBody then starts from whatever transformation the node holds.
    if (handOver != nullptr && allFinite(m)) {
        *handOver = m;
        return true;
    }
    node->setAbsoluteTransformation(m);
    return false;
}

void QVSoldier::aimCamera() {
    const QVSoldierTemplate& t = *mSoldierTemplate;
    auto* camera = static_cast<IObject*>(mCameras.front()->queryInterface(IID_IObject));
    if (camera == nullptr) return;
    const float p = simulationRadians(mPointUpDownAngle * -2.5f);
    const float y = simulationRadians(mTurnLeftRightAngle * -3.0f);
    const uint32_t pitchBits = std::bit_cast<uint32_t>(p), yawBits = std::bit_cast<uint32_t>(y);
    // The turn is rebuilt only when an angle changed, which saves the sines and cosines for a
    // still aim. Comparing bits rather than floats lets a NaN match itself, so it does not force a
    // rebuild in every step.
    if (!mHasAimTurn || pitchBits != mAimPitchBits || yawBits != mAimYawBits) {
        Mat4 rx = Mat4::getIdentity(), ry = Mat4::getIdentity();
        rx.m[5] = std::cos(p), rx.m[6] = std::sin(p), rx.m[9] = -std::sin(p), rx.m[10] = std::cos(p);
        ry.m[0] = std::cos(y), ry.m[2] = -std::sin(y), ry.m[8] = std::sin(y), ry.m[10] = std::cos(y);
        affineProduct(rx, ry, mAimTurn);
        mAimPitchBits = pitchBits, mAimYawBits = yawBits, mHasAimTurn = true;
    }
    // The position goes into a copy, so the cached turn stays a pure rotation. Each step covers
    // half of the remaining distance, which makes the camera glide when the pose changes instead
    // of jumping.
    Mat4 view = mAimTurn;
    const Vec3 at = toward(camera->getRelativePosition(), t.getPoseCameraPosition(getPose()), 0.5f);
    view.m[12] = at.x, view.m[13] = at.y, view.m[14] = at.z;
    camera->setRelativeTransformation(view);
}

// Brings the collision skeleton into the soldier's present pose, but only when its timer runs out,
// as posing every bone in each step would be costly.
void QVSoldier::followCollisionSkeleton(float dt) {
    mCollisionSkeletonTimer -= dt;
    if (!(mCollisionSkeletonTimer <= 0.0f)) return;
    const int rate = std::max(1, static_cast<int>(std::lround(g_simulationFps)));
    // The next follow comes after 0.5 plus a random part below about one second, which spreads the
    // soldiers over different steps. At 30 steps per second the part is 0/30 to 29/30, so the wait
    // is 0.5 to about 1.47. The lower limit of 1 on the rate keeps the remainder from dividing by
    // zero.
    mCollisionSkeletonTimer = static_cast<float>(std::rand() % rate) / g_simulationFps + 0.5f;
    if (serverHost() != nullptr) {
        // The visual update poses the skeleton that is copied below. It runs with detail value and
        // camera distance at zero, and both are put back afterwards so that later code sees the
        // real ones.
        const float lod = mLodValue, distance = mCameraDistance;
        mLodValue = mCameraDistance = 0.0f;
        handleVisualUpdate(dt, 0.0f);
        mLodValue = lod, mCameraDistance = distance;
    }
    if (!mFirstPerson) {
        if (mSkeleton != nullptr)
            for (int bone = 0; bone < mSkeleton->getBoneCount() && bone < mCollisionSkeleton->getBoneCount(); ++bone) {
                // Both matrices are copied, so the collision skeleton needs no transform pass of
                // its own here. The loop ends at the shorter of the two skeletons.
                mCollisionSkeleton->getBone(bone).localMatrix = mSkeleton->getBone(bone).localMatrix;
                mCollisionSkeleton->getBone(bone).absoluteMatrix = mSkeleton->getBone(bone).absoluteMatrix;
            }
    } else {
        // In first person the visible skeleton is not copied. Both state machines pose the
        // collision skeleton directly, and only then can the transform work out the absolute
        // matrices from the root.
        mLowerBody.forceUpdateAnimations(*mCollisionSkeleton, 0, 0x1000A);
        mUpperBody.forceUpdateAnimations(*mCollisionSkeleton, 0, 0x1000A);
        const Mat4 root = heightRoot();
        mCollisionSkeleton->transform(&root, -1);
    }
}

// Lays the dead body onto its surface, then picks a falling animation if it is thrown fast. When
// upright is given it is the matrix keepUpright held back, so the write below is what brings it to
// the node.
void QVSoldier::updateDeadBody(IPhysicsNode* node, float dt, const Mat4* upright) {
    const QVSoldierTemplate& t = *mSoldierTemplate;
    // The dead body: it slides only up and down its surface and does not turn by itself.
    if (IResponsePhysics* response = getResponsePhysics()) {
        const Vec3& surface = response->getSurfacePositionalSpeed();
        response->setSurfacePositionalSpeed(Vec3(0.0f, surface.y, 0.0f));
    }
    node->setRotationalSpeed(Vec3(0.0f, 0.0f, 0.0f));
    Mat4 m = upright != nullptr ? *upright : node->getAbsoluteTransformation();
    orthonormalise(m, toward(row(m, 1), mContactNormal, 0.7f));
    node->setAbsoluteTransformation(m);
    if (!node->getHasSeparatePhysicsUpdate() && mIsParachuting && std::fabs(node->getPositionalSpeed().y) < 2.0f)
        setIsParachuting(false);
    // Cleared a second time so that the body ends without spin, whatever the transformation and
    // parachute calls above did to it.
    node->setRotationalSpeed(Vec3(0.0f, 0.0f, 0.0f));

    const int forwardFall = t.getState(QVSoldierTemplate::LbExplosionForward);
    const int backwardFall = t.getState(QVSoldierTemplate::LbExplosionBackward);
    if (!mIsParachuting && !inState(mLowerBody, forwardFall) && !inState(mLowerBody, backwardFall)) {
        Vec3 v = node->getPositionalSpeed();
        // 64 is a speed of 8 squared: (6, 0, 6) gives 72 and throws the body, (5, 0, 5) gives 50
        // and does not. The check above keeps a fall already playing from being restarted in each
        // step.
        if (v.getMagnitudeSqr() > 64.0f) {
            v = normalisedByEngineRule(v);
            Mat4 body = getAbsoluteTransformation();
            if (dot(v, row(body, 2)) > 0.0f) {
                setAnimationState(0, "Lb_ExplosionForward", true);
                setAnimationState(1, "Ub_ExplosionForward", true);
            } else {
                setAnimationState(0, "Lb_ExplosionBackward", true);
                setAnimationState(1, "Ub_ExplosionBackward", true);
                // Moving against its facing, the body falls backward. The direction is reversed
                // before it becomes the forward axis, so the body lines up with its motion without
                // turning half around.
                v = scaled(v, -1.0f);
            }
            setRow(body, 2, v);
            orthonormalise(body, row(body, 1));
            setAbsoluteTransformation(body);
        }
    }
    updateSwimming(dt);
}

// ---- Where a shooter saw the soldier ---------------------------------------------------------------

Pos3 QVSoldier::getLatencyPosition(IPlayer* shooter) {
    GameObjectHost* server = serverHost();
    const float latency = QVSoldierTemplate::getLatency();
    // The present position serves for a seated soldier, away from the server, for a missing or
    // local shooter, and when the latency setting is zero.
    if (getParent() != nullptr || server == nullptr || shooter == nullptr || !shooter->getIsRemote() || latency == 0.0f)
        return getAbsolutePosition();
    const float step = 1.0f / g_simulationFps;
    const float lag = std::min(0.2f, static_cast<float>(server->getPing(shooter)) / 1000.0f);
    // The delay in steps, with its ping part limited to 0.2 seconds. At 30 steps per second, a
    // ping of 100 and a latency of 0.05 give 0.15 * 30 = 4.5, so the position lies midway between
    // the entries 4 and 5 steps before the newest.
    const float steps = (lag + latency) / step;
    // At most 14, because the blend also needs the entry one step older, and 15 steps back is the
    // oldest the ring holds.
    const int whole = std::min(14, static_cast<int>(steps));
    const float fraction = steps - std::floor(steps);
    // With the index at 3 and 4 whole steps, 3 - 1 - 4 = -2 wraps to slot 14, and its older
    // neighbour is 13. One addition of 16 is enough, as the lowest possible value is -15. The
    // upper limit matters only if a negative latency makes the step count negative.
    int i = mLatencyIndex - 1 - whole;
    if (i < 0) i += 16;
    i = std::min(i, 15);
    const int j = i - 1 < 0 ? 15 : i - 1;
    const Vec3 older(mLatencyPositions[j]), newer(mLatencyPositions[i]);
    // The larger the fraction, the nearer the older entry: 0 gives exactly the newer one.
    return Pos3(toward(older, newer, 1.0f - fraction));
}

// ---- Seats -------------------------------------------------------------------------------------------

void QVSoldier::setUseSeat(int seatFlags, const std::string& lower, const std::string& upper) {
    const QVSoldierTemplate& t = *mSoldierTemplate;
    mCurrentCameraShake = Mat4::getIdentity();
    // Everything the soldier was doing on foot ends before the seat's animations are set, so that
    // climbing or parachute handling cannot replace them afterwards.
    if (getIsClimbing() || mLadder != nullptr) stopClimbing();
    setIsParachuting(false);
    if (mSound != nullptr) mSound->stop();
    // Brings back bones an earlier seat had hidden. It has to come before the half-body case
    // below, which hides the pelvis and the bones under it again.
    if (mSkeleton != nullptr) mSkeleton->resetDisableBoneTree();

    if (upper.empty())
        setAnimationState(1, t.getState(QVSoldierTemplate::UbSitInVehicle));
    else
        setAnimationState(1, upper, true);
    if ((seatFlags & ISeatObjectTemplate::SeatShowHalfBodySoldier) != 0 && mSkeleton != nullptr)
        mSkeleton->disableBoneTree(anim::BoneManager::getInstance().getBoneNameIndex("Bip01 Pelvis"));
    if (lower.empty())
        setAnimationState(0, t.getState((seatFlags & ISeatObjectTemplate::SeatShowStandingSoldier) != 0
                                            ? QVSoldierTemplate::LbStandInVehicle
                                            : QVSoldierTemplate::LbSitInVehicle));
    else
        setAnimationState(0, lower, true);
    if (IItemObject* item = activeItemObject()) item->disable();

    // Walks up through the parents to the nearest one that a player can control and takes first
    // person from the view mode of its first camera. The walk stops there even if it has no
    // camera, so an outer vehicle is not asked.
    for (IObject* above = getParent() != nullptr ? static_cast<IObject*>(getParent()->queryInterface(IID_IObject))
                                                 : nullptr;
         above != nullptr;
         above = above->getParent() != nullptr ? static_cast<IObject*>(above->getParent()->queryInterface(IID_IObject))
                                               : nullptr)
        if (auto* vehicle = static_cast<IPlayerControlObject*>(above->queryInterface(IID_IPlayerControlObject))) {
            std::list<ICameraObject*>& cameras = vehicle->getCameras();
            if (!cameras.empty()) setFirstPerson(cameras.front()->getViewMode() == CameraViewMode(3));
            break;
        }
}

// ---- Damage ------------------------------------------------------------------------------------------

void QVSoldier::handleDamage(float amount) {
    // Damage after death is dropped here, so the death animation is chosen only once.
    if (mIsDead) return;
    SimpleObject::handleDamage(amount);
    IArmor* armor = soldierArmor(this);
    if (armor == nullptr) return;
    // Healing and hits would play sound triggers 22 and 19: the server's soldiers have no sound.
    if (amount <= 0.0f) return;

    bool backHit = false;
    int hitBone = -1;
    if (mSkeletonCollisionMesh != nullptr) {
        const Vec3 direction = mSkeletonCollisionMesh->getLatestCollision(hitBone);
        // The hit counts as from behind when its direction points the way the soldier faces:
        // facing (0, 0, 1), a direction of (0, 0, 1) gives 1, and (0, 0, -1) gives -1, a chest
        // hit. Without a hit bone it stays a chest hit.
        if (hitBone >= 0) backHit = dot(normalisedByEngineRule(direction), row(getAbsoluteTransformation(), 2)) > 0.0f;
    }
    if (getIsClimbing() || mLadder != nullptr) stopClimbing();
    if (armor->isDestroyed())
        playDeath(backHit, hitBone);
    else
        playHit(backHit);
}

// Marks the soldier dead and picks one death by the first case that fits: parachuting, swimming,
// falling, crouched, lying, head hit, then a random slow death or the plain standing one. A head
// hit therefore matters only to a soldier who is neither crouched nor lying.
void QVSoldier::playDeath(bool backHit, int hitBone) {
    const QVSoldierTemplate& t = *mSoldierTemplate;
    triggerCameraShake(CSTDie, 1.0f, 0.0f);
    if (IItemObject* item = activeItemObject()) item->disable();
    mIsDead = true;
    if (getParent() != nullptr) {
        // In a seat only the upper body plays a death, since the seat decides the lower one.
        setAnimationState(1, "Ub_DieInVehicle", true);
        return;
    }
    // Die states by their number among the template's twenty.
    enum : int {
        // These numbers must follow the order of the names in QVSoldierTemplate::kStateNames from
        // Lb_DieLie on. The last two there, the deaths by vehicle, are not chosen here.
        DieLie,
        UbDieLie,
        DieChestCrouch,
        DieBackCrouch,
        UbDieChestCrouch,
        UbDieBackCrouch,
        DieChestStand,
        DieBackStand,
        UbDieChestStand,
        UbDieBackStand,
        ParachuteDie,
        UbParachuteDie,
        DieSwim,
        UbDieSwim,
        DieSlow,
        UbDieSlow,
        DieHead,
        UbDieHead
    };
    // Two ways to the upper body: upper waits for the check on the gun below, while upperAtEnd is
    // played regardless. -1 in any of them means nothing to play.
    int lower = -1, upper = -1, upperAtEnd = -1;
    if (mIsParachuting) {
        lower = t.getDieState(ParachuteDie);
        upper = t.getDieState(UbParachuteDie);
    } else if (isSwimming()) {
        setAnimationState(0, t.getDieState(DieSwim));
        upperAtEnd = t.getDieState(UbDieSwim);
    } else if (inState(mLowerBody, t.getState(QVSoldierTemplate::LbParachuteFall))) {
        setIsParachuting(false);
        setAnimationState(0, "Lb_DieHitGround", true);
        setAnimationState(1, "Ub_DieHitGround", true);
        return;
    } else if (getPose() == 1) {
        lower = t.getDieState(backHit ? DieBackCrouch : DieChestCrouch);
        upper = t.getDieState(backHit ? UbDieBackCrouch : UbDieChestCrouch);
    } else if (getPose() == 2) {
        lower = t.getDieState(DieLie);
        upper = t.getDieState(UbDieLie);
    } else if (hitBone >= 0 && hitBone == t.getBone(QVSoldierTemplate::HeadBone)) {
        setAnimationState(0, t.getDieState(DieHead));
        upperAtEnd = t.getDieState(UbDieHead);
    } else if ((std::rand() & 3) == 0) {
        setAnimationState(0, t.getDieState(DieSlow));
        upperAtEnd = t.getDieState(UbDieSlow);
    } else {
        lower = t.getDieState(backHit ? DieBackStand : DieChestStand);
        upper = t.getDieState(backHit ? UbDieBackStand : UbDieChestStand);
    }
    if (lower >= 0) setAnimationState(0, lower);
    if (upper >= 0) {
        FireArms* gun = fireArmsInHand();
        // In first person a gun in hand that is not ready keeps its current upper-body animation;
        // the lower body still falls.
        if (mThirdPerson || activeItemObject() == nullptr || gun == nullptr || gun->isAnimationReadyToUse())
            setAnimationState(1, upper);
    }
    if (upperAtEnd >= 0) setAnimationState(1, upperAtEnd);
}

void QVSoldier::playHit(bool backHit) {
    const QVSoldierTemplate& t = *mSoldierTemplate;
    triggerCameraShake(CSTHit, 1.0f, 0.0f);
    // A body thrown by an explosion keeps that animation. The view has already been shaken by
    // then.
    if (inState(mLowerBody, t.getState(QVSoldierTemplate::LbExplosionForward)) ||
        inState(mLowerBody, t.getState(QVSoldierTemplate::LbExplosionBackward)))
        return;
    const int pose = getPose();
    // Only the upper body reacts, so a hit does not break the walk. Lying has one state for both
    // directions.
    const int upper =
        pose == 1   ? t.getState(backHit ? QVSoldierTemplate::UbHitBackCrouch : QVSoldierTemplate::UbHitChestCrouch)
        : pose == 0 ? t.getState(backHit ? QVSoldierTemplate::UbHitBackStand : QVSoldierTemplate::UbHitChestStand)
                    : t.getState(QVSoldierTemplate::UbHitLie);
    if (upper < 0) return;
    FireArms* gun = fireArmsInHand();
    if (mThirdPerson || activeItemObject() == nullptr || gun == nullptr || gun->isAnimationReadyToUse())
        setAnimationState(1, upper);
}

}  // namespace vosk::zarn::world
