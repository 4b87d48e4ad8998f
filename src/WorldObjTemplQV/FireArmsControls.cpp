// What a firearm's holder asks of it: the zoom with its field-of-view animation, the scout camera,
// and the template messages of fire, reload and readiness.
#include "WorldObjTemplQV/FireArms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/Rotation.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "RERiruVodOrez/GameGlobals.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/FireArmsUtils.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/IItemContainerObject.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::zarn::world {

namespace {

// The saved field of view of a soldier zoomed without a change of view.
constexpr float kZoomedWithoutView = 10000.0f;
// The zoom's field-of-view animation: its speed per second and when it has arrived.
constexpr float kFovSpeed = 5.0f;
// Within this distance the view takes the exact target value, so the animation ends instead of
// creeping on over tiny differences.
constexpr float kFovReached = 0.001f;
// How far a scout camera looks for its aim point, and how high above the firer it sits.
constexpr float kScoutRange = 10000.0f;
constexpr float kScoutHeight = 30.0f;
// The keep-alive times of an input and of the ready message.
constexpr float kInputKeepAlive = 15.0f;
constexpr float kReadyKeepAlive = 1.0f;

// A transformation at `from` whose forward row looks at `to` (up kept upright).
Mat4 lookingAt(const Vec3& from, const Vec3& to) {
    Mat4 m = Mat4::getIdentity();
    m(3, 0) = from.x;
    m(3, 1) = from.y;
    m(3, 2) = from.z;
    const Vec3 toward = to - from;
    // With the two points practically equal there is no direction to normalise, so the identity
    // rotation at `from` is returned.
    if (toward.getMagnitude() < kUnitLengthEpsilon) return m;
    Vec3 z = toward;
    z /= toward.getMagnitude();
    const float upness = z.y;
    Vec3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f);
    // Straight up or down, (z.z, 0, -z.x) would have almost no length, so x and y keep their
    // starting values.
    if (std::fabs(upness - 1.0f) >= kUnitLengthEpsilon && std::fabs(upness + 1.0f) >= kUnitLengthEpsilon) {
        // x has no height component, which keeps the view from rolling. Looking along (0, 0, 1)
        // gives x = (1, 0, 0) and y = (0, 1, 0).
        x = normalisedByEngineRule(Vec3(z.z, 0.0f, -z.x));
        y = normalisedByEngineRule(crossProduct(z, x));
    }
    const Vec3 rows[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        m(r, 0) = rows[r].x;
        m(r, 1) = rows[r].y;
        m(r, 2) = rows[r].z;
    }
    return m;
}

}  // namespace

FireArms* FireArms::of(IObject* object) {
    IBase* face = object != nullptr ? object->queryInterface(IID_FireArms) : nullptr;
    // The casts go back along the path queryInterface took, through IAnimatedBundle. Change both
    // together, or the pointer may no longer lead to the start of the FireArms object.
    return face != nullptr ? static_cast<FireArms*>(static_cast<IAnimatedBundle*>(face)) : nullptr;
}

IBase* FireArms::queryInterface(uint32_t iid) const {
    if (iid == IID_FireArms) return static_cast<IAnimatedBundle*>(const_cast<FireArms*>(this));
    return AnimatedBundle::queryInterface(iid);
}

// ---- Zoom and the scout camera ------------------------------------------------------------------

void FireArms::toggleZoom() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || t->getZoomFov() <= 0.0f) return;
    // Zooming out comes before the timer tests, so it works during a reload or an overheat as
    // well.
    if (mSavedFov > 0.0f) {
        setZoom(false);
        return;
    }
    if (getTimeToReloadFinished() > 0.0f || getTimeToOverHeatFinished() > 0.0f) return;
    const float between = t->getUnZoomBetweenFireTimeValue();
    // At 0 the fire wait does not matter; above 0 the zoom has to wait until it is over; a
    // negative value refuses zooming in.
    if (between == 0.0f || (between > 0.0f && getTimeToFireFinished() <= 0.0f)) setZoom(true);
}

void FireArms::setZoom(bool in) {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || t->getZoomFov() < 0.0f) return;
    IObject* parent = getParentObject(this);
    QVSoldier* soldier = templateClassOf(parent) == CID_QVSoldierTemplate ? dynamic_cast<QVSoldier*>(parent) : nullptr;
    rend::IRenderView* view = rend::renderView;
    if (in) {
        // mSavedFov is both the mark and the memory of the zoom: -1 means not zoomed, otherwise it
        // holds the view to go back to. A second zoom-in must not overwrite it with the zoomed
        // view.
        if (mSavedFov != -1.0f) return;
        // A soldier seen from outside (always so on the server) zooms without changing the view.
        if (soldier != nullptr && !soldier->isFirstPerson()) {
            mSavedFov = kZoomedWithoutView;
            return;
        }
        const float current = view != nullptr ? view->getFieldOfView() : 0.0f;
        // While an earlier zoom-out is still moving, the view is halfway, so its target is saved
        // instead. Going from 0.3 back to 1.0 and caught at 0.6, the saved value is 1.0.
        mSavedFov = mTargetFov != -1.0f ? mTargetFov : current;
        mTargetFov = t->getZoomFov();
        // The view is not changed here; handleFrameUpdate moves it towards the target as long as
        // this flag stays set.
        updateFlags(OFHasUpdate | OFHasFrameUpdate, 0);
        if (t->getSoldierZoomFov() > 0.0f && soldier != nullptr) {
            soldier->setFovModifier(t->getSoldierZoomFov());
            soldier->setFovPositionModifier(t->getSoldierZoomPosition());
        }
    } else {
        if (mSavedFov > 0.0f && mSavedFov < kZoomedWithoutView) {
            // A disabled weapon puts the view back in one step and leaves no animation behind.
            if ((getFlags() & OFIsDisabled) != 0) {
                mTargetFov = -1.0f;
                if (view != nullptr) view->setFieldOfView(mSavedFov);
            } else {
                mTargetFov = mSavedFov;
                updateFlags(OFHasUpdate | OFHasFrameUpdate, 0);
            }
            if (soldier != nullptr) {
                // Reset whether or not zooming in had set a modifier, so nothing of the zoom stays
                // with the soldier.
                soldier->setFovModifier(1.0f);
                soldier->setFovPositionModifier(t->getSoldierCameraPosition());
            }
        } else if (mSavedFov < 0.0f && mTargetFov > 0.0f) {
            // Not zoomed but still moving back: a further zoom-out finishes the animation at once.
            if (view != nullptr) view->setFieldOfView(mTargetFov);
            mTargetFov = -1.0f;
        }
        // For a soldier zoomed without a change of view, clearing this mark is all that happens;
        // the view is left alone.
        mSavedFov = -1.0f;
    }
    mZoomed = mSavedFov >= 0.0f;
}

void FireArms::handleFrameUpdate(float deltaTime) {
    // Comparing for equality works because -1 is assigned as such and is never the result of a
    // calculation here.
    if (mTargetFov == -1.0f) {
        updateFlags(0, OFHasFrameUpdate);
        return;
    }
    rend::IRenderView* view = rend::renderView;
    // Without a view (a dedicated server) there is nothing to move: the zoom has arrived.
    if (view == nullptr) {
        mTargetFov = -1.0f;
        updateFlags(0, OFHasFrameUpdate);
        return;
    }
    float f = view->getFieldOfView();
    if (std::fabs(f - mTargetFov) > kFovReached) {
        const float step = deltaTime * kFovSpeed;
        // min and max stop the step at the target. With a frame of 0.02 the step is 0.1, so 0.4
        // towards 0.35 ends at 0.35 and not at 0.3.
        f = f < mTargetFov ? std::min(f + step, mTargetFov) : std::max(f - step, mTargetFov);
    } else {
        f = mTargetFov;
        // The frame flag stays set for now; the test at the top of the next call takes it off.
        mTargetFov = -1.0f;
    }
    view->setFieldOfView(f);
}

bool vectorCollider(const Mat4& m, geom::IVectorCollider* collider, const Vec3& from, const Vec3& to, Vec3& out) {
    static int scratchInt = 0;
    Vec3 normal;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // Only the hit point and the result reach the caller. The normal and the numbers are dropped,
    // and the static integer is shared by all calls, so its value means nothing between them.
    return collider->getDistanceToGeometry(false, m, from, to, normal, out, a, b, c, &scratchInt);
}

void FireArms::placeScoutCamera(IPlayer* player) {
    if (!onGameServer() || objectManager == nullptr) return;
    // The last camera goes.
    if (mScoutCameraId != UINT32_MAX) {
        // The id may no longer lead to the old camera, so the object's class is tested before
        // anything is detonated.
        IObject* old = objectManager->getObjectFromGrid(mScoutCameraId);
        if (templateClassOf(old) == CID_ProjectileTemplate)
            if (Projectile* shot = asProjectile(old)) shot->detonate();
    }
    IObject* camera = createProjectile(mProjectileTemplate);
    if (camera == nullptr) {
        formatWarning("%s", "Can't create projectile!");
        return;
    }
    // Stored before an aim point is known, so a camera that ends up without one is still removed
    // by the next call.
    mScoutCameraId = camera->getId();
    const Mat4 m = getFireArmsTransformation();
    const Vec3 s(m(3, 0), m(3, 1), m(3, 2));
    // Row 2 is the forward direction and row 3 the position, the same layout lookingAt writes.
    const Vec3 forward(m(2, 0), m(2, 1), m(2, 2));
    Vec3 ray = forward;
    ray *= kScoutRange;
    camera->setAbsoluteTransformation(m);
    // The aim point: the nearest object with collision, then the terrain if it is nearer.
    float distance = kScoutRange;
    Vec3 hit = s;
    IObject* struck = nullptr;
    Vec3 point, normal;
    int value = 0;
    ObjectFlagPredicator withCollision(OFHasCollision);
    // The object search starts one forward step ahead of the firearm, but distances are measured
    // from the firearm itself, so they compare with the terrain's.
    const Vec3 from = s + forward;
    if (objectManager->intersectLine(struck, point, normal, value, Pos3(from), ray, &withCollision)) {
        hit = point;
        distance = (point - s).getMagnitude();
    }
    auto* terrain =
        geom::terrainBase != nullptr
            ? static_cast<geom::IVectorCollider*>(geom::terrainBase->queryInterface(geom::IID_IVectorCollider))
            : nullptr;
    Vec3 out;
    // Terrain replaces the object only when it is strictly nearer: an object at 400 and terrain at
    // 250 give the terrain point.
    if (terrain != nullptr && vectorCollider(m, terrain, s, ray, out) && (out - s).getMagnitude() < distance) {
        hit = out;
        distance = (out - s).getMagnitude();
    }
    // Nothing within range: the camera stays where it is and is not offered.
    if (distance >= kScoutRange) return;
    // From a firearm at (100, 20, 50) the camera is placed at (100, 50, 50) and turned towards the
    // hit.
    const Vec3 q = s + Vec3(0.0f, kScoutHeight, 0.0f);
    camera->setAbsoluteTransformation(lookingAt(q, hit));
    if (Projectile* shot = asProjectile(camera)) {
        // The start position given is the aim point, not the camera's own place.
        shot->setStartPos(Pos3(hit));
        // Without a player the id is -1 and the team 0.
        shot->setPlayerId(player != nullptr ? player->getId() : -1);
        GameObjectHost* host = GameObjectHost::get();
        shot->setTeam(host != nullptr && player != nullptr ? host->getTeam(player) : 0);
    }
    qv::game->placeScoutCamera(camera);
}

// ---- Messages -------------------------------------------------------------------------------------

void FireArms::handleMessage(TemplateMessage message, IPlayer* player) {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr) {
        AnimatedBundle::handleMessage(message, player);
        return;
    }
    // Until the ready message comes, others are dropped here and do not reach the children either.
    if (mWaitForReady) {
        if (message != kReadyMessage) return;
        mWaitForReady = false;
        if (t->getAltFireOnce()) {
            mAltFireInputTime = mTime;
            mInhibitAltFire = true;
        } else {
            mInhibitAltFire = false;
        }
        if (t->getFireOnce()) {
            mFireInputTime = mTime;
            // Being ready counts as a press already made, so the input that was down at this
            // moment does not fire a fire-once weapon.
            mFireHeld = true;
        } else {
            mFireHeld = false;
        }
        keepAlive(kReadyKeepAlive);
        if (t->getAutoReload() && getAmmoInActiveMag() == 0 && !mags().empty()) askForReload(player);
        return;
    }
    // Taken before the message is acted on, so the branches below judge the state in which it
    // arrived.
    const bool running = getTimeToReloadFinished() > 0.0f || getTimeToOverHeatFinished() > 0.0f;
    if (message == kFireMessage) {
        // Noted for refused messages too, since it records the input and not the shot.
        mFireInputTime = mTime;
        // A linked firearm that is busy blocks this one, unless the link is the weapon itself.
        const bool altBlocks = mAltFireArms != nullptr && mAltFireArms != this && !mAltFireArms->isReadyToUseFire();
        if (!mFireHeld && t->getInputFire() == kFireInput && !altBlocks && !running) {
            if (t->getVelocityDependentOnHeat()) mHeat = 1.0f;
            mCharging = true;
            // The charging mark is set even during the fire wait, but the direct shot needs that
            // wait to be over.
            if (getTimeToFireFinished() <= 0.0f && !t->getAutoFire()) Fire(player);
        }
    } else if (message == kAltFireMessage) {
        mAltFireInputTime = mTime;
        if (!mInhibitAltFire) {
            if (t->getVelocityDependentOnHeat()) {
                mCharging = true;
                // The player is kept because no shot is fired here, so there is no Fire call to
                // give it to.
                mPendingFirePlayer = player;
            } else {
                toggleZoom();
                if (t->getInputFire() == kAltFireInput) {
                    auto* parent = dynamic_cast<FireArms*>(static_cast<IObject*>(getParent()));
                    // Only a hand-firearm parent can block. Its fire wait counts up to one shot
                    // interval: with an interval of 0.1, a timer at 0.05 is busy and one at 0.5 is
                    // not.
                    const bool parentBusy =
                        parent != nullptr && templateClassOf(parent) == CID_HandFireArmsTemplate &&
                        (parent->getTimeToReloadFinished() > 0.0f || parent->getTimeToOverHeatFinished() > 0.0f ||
                         (parent->getTimeToFireFinished() > 0.0f &&
                          parent->getTimeToFireFinished() <= parent->getInvRoundOfFire()));
                    if (!parentBusy && !running) {
                        mCharging = true;
                        if (getTimeToFireFinished() <= 0.0f && !t->getAutoFire()) Fire(player);
                    }
                }
            }
        }
    } else if (message == kReloadMessage) {
        const bool altReady = mAltFireArms == nullptr || mAltFireArms == this || mAltFireArms->isReadyToUse();
        if (t->getInputReload() == kReloadInput && altReady && getTimeToReloadFinished() <= 0.0f &&
            getTimeToFireFinished() <= 0.0f) {
            const std::vector<int>& m = mags();
            const bool notFull = !m.empty() && m.front() != t->getMagSize();
            // An empty chamber is reason enough. Otherwise the active magazine must differ from
            // full and a spare must exist: with a size of 30, {12, 30} reloads, while {30, 30} and
            // {12} do not.
            if (!bulletInChamber() || (notFull && m.size() > 1 && getTotalAmmo() != 0)) Reload();
        }
    }
    // Refused inputs keep the weapon alive as well.
    if (message == kFireMessage || message == kAltFireMessage || message == kReloadMessage) keepAlive(kInputKeepAlive);
    // A running cycle keeps the message from the bundle.
    const float fire = getTimeToFireFinished();
    // The timers are read afresh and not taken from `running`, so a reload begun just above also
    // holds the message back.
    if (getTimeToReloadFinished() > 0.0f || getTimeToOverHeatFinished() > 0.0f ||
        (fire > 0.0f && fire <= mInvRoundOfFire) || mFirePending)
        return;
    AnimatedBundle::handleMessage(message, player);
}

}  // namespace vosk::zarn::world
