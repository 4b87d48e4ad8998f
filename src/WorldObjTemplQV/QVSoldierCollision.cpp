// The soldier's contacts: killing surfaces, obstacles, the vehicle just left, ladders, the generic
// response, the ground it stands on and the landing of an explosion fall; and the sound of a hit by
// the own team.
#include <cmath>

#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldPhysics/Response.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/Obstacle.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "WorldObjTemplQV/SoldierFrame.h"

namespace vosk::zarn::world {

namespace {

constexpr int kKillingMaterial = 99;
// Both ends are included, so four materials count as ladders.
constexpr int kFirstLadderMaterial = 192, kLastLadderMaterial = 195;
constexpr uint16_t kGroundBit = 1u << 6;

// The object when its physics node moves by itself.
IObject* mobileOrNull(IObject* object) {
    // Null for no object, for one without a physics node and for one whose node isn't mobile, so
    // the result can be tested as a carrier directly.
    IPhysicsNode* node = object != nullptr ? object->getPhysicsNode() : nullptr;
    return node != nullptr && node->getIsMobile() ? object : nullptr;
}

}  // namespace

// The tests run in a fixed order, and killing surfaces, obstacles and the vehicle just left return
// before the generic response, so these contacts neither push the soldier nor change its ground.
bool QVSoldier::handleCollision(IObject* other, const Vec3& speed, const Vec3& normal, const Vec3& position,
                                int ownMaterial, int otherMaterial) {
    if (otherMaterial == kKillingMaterial) {
        if (GameObjectHost* server = serverHost()) server->giveDamage(this, 1.0e10f, Pos3(0.0f, 0.0f, 0.0f));
        return true;
    }
    if (templateClassOf(other) == CID_ObstacleTemplate) {
        // Slowing and the obstacle's message come with each contact, on a client too. The damage
        // needs the server and falls once as long as the armor lists the obstacle, so standing in
        // it doesn't hurt at every step.
        mSlowed = true;
        other->handleMessage(0, nullptr);
        GameObjectHost* server = serverHost();
        auto* armor = static_cast<IArmor*>(queryComponent(IID_IArmor, IID_IArmor));
        if (server != nullptr && armor != nullptr && !armor->isInColList(other)) {
            armor->addColObject(other);
            const auto* obstacle =
                static_cast<const ObstacleTemplate*>(other->getTemplate()->queryImplementation(CID_ObstacleTemplate));
            server->giveDamage(this, obstacle->getDamage(), getAbsolutePosition());
        }
        return false;
    }
    if (other != nullptr && other == mExitedFromVehicle) return true;
    // The first ladder touched is kept while mLadder is set; further ladder contacts don't replace
    // it.
    if (mLadder == nullptr && otherMaterial >= kFirstLadderMaterial && otherMaterial <= kLastLadderMaterial) {
        mLadder = other;
        mLadderMaterial = otherMaterial;
    }

    const bool result = Bundle::handleCollision(other, mIsParachuting ? Vec3(0.0f, 0.0f, 0.0f) : speed, normal,
                                                position, ownMaterial, otherMaterial);
    // A projectile gets the generic response but must not count as ground, so it leaves before the
    // contact normal is touched.
    if (templateClassOf(other) == CID_ProjectileTemplate) return false;

    // The ground: the steepest-up normal of the step's contacts is kept; a flatter one pushes the
    // response's normal away from itself.
    ResponsePhysics* response = ResponsePhysics::of(getResponsePhysics());
    if (response != nullptr && response->getNoCollisions() > 0.0f) {
        const Vec3 kept = response->getCollisionNormal();
        if (normal.y > kept.y) {
            mContactNormal = normal;
            response->setCollisionNormal(normal);
            mOnTerrain = other == nullptr;
        } else {
            // Adds the difference between the kept normal and the new one to the kept one: kept
            // (0,1,0) and a wall's (1,0,0) give (-1,2,0).
            response->setCollisionNormal(
                Vec3(2.0f * kept.x - normal.x, 2.0f * kept.y - normal.y, 2.0f * kept.z - normal.z));
        }
    } else {
        mContactNormal = normal;
        mOnTerrain = other == nullptr;
    }
    // The bit is set here but not cleared: a steeper contact leaves it as it was.
    if (mContactNormal.y > 0.1f) setStateBit(kGroundBit, true);

    if (mLadderRegrabTimer > 0.0f) {
        mContactObject = this;
    } else {
        IObject* carrier = nullptr;
        if (mContactNormal.y > 0.1f && other != nullptr) {
            // The touched object may be a part of a vehicle, so its root is tried next. A carrier
            // whose squared speed is below 0.1 is dropped: 0.3 gives 0.09 and is dropped, 0.4
            // gives 0.16 and stays.
            carrier = mobileOrNull(other);
            if (carrier == nullptr) carrier = mobileOrNull(getRootParent(other));
            if (carrier != nullptr && carrier->getPhysicsNode()->getPositionalSpeed().getMagnitudeSqr() < 0.1f)
                carrier = nullptr;
        }
        // On a ladder the carrier is the ladder's root, with no speed test, so a climber is tied
        // to a vehicle at rest as well.
        if (carrier == nullptr && mLadder != nullptr && (mLowerBody.getCurrentStateFlags() & LBClimbing) != 0)
            carrier = mobileOrNull(getRootParent(mLadder));
        mContactObject = carrier;
    }

    const QVSoldierTemplate& t = *mSoldierTemplate;
    const int forwardFall = t.getState(QVSoldierTemplate::LbExplosionForward);
    const int backwardFall = t.getState(QVSoldierTemplate::LbExplosionBackward);
    const int state = mLowerBody.getCurrentState();
    // The test for a negative index keeps a fall state the template lacks from matching a current
    // state of -1.
    const bool forward = forwardFall >= 0 && state == forwardFall;
    const bool backward = backwardFall >= 0 && state == backwardFall;
    if (!forward && !backward) return result;
    // Both bodies change together, and forced, so a landing starts over even from the same state.
    const auto both = [this](const char* lower, const char* upper) {
        setAnimationState(0, lower, true);
        setAnimationState(1, upper, true);
    };
    if (!mIsDead) {
        if (mOccupingPlayer != nullptr && mOccupingPlayer->getIsAIPlayer())
            forward ? both("Lb_ExplosionLandFrontSurvive", "Ub_ExplosionLandFrontSurvive")
                    : both("Lb_ExplosionLandBackSurvive", "Ub_ExplosionLandBackSurvive");
        else
            both("Lb_Stand", "Ub_StandAim");
    } else if (normal.y > 0.3f) {
        // The dead land on ground with a normal above 0.3 and bounce off walls below 0.1. In
        // between, as at 0.2, and under ceilings the fall goes on until another contact.
        forward ? both("Lb_ExplosionLandFront", "Ub_ExplosionLandFront")
                : both("Lb_ExplosionLandBack", "Ub_ExplosionLandBack");
    } else if (std::fabs(normal.y) < 0.1f) {
        // Row 2 is the soldier's own z axis. A positive product means the wall's normal points the
        // way the soldier faces, so the wall is behind it and a backward fall bounces.
        const float facing = soldier_frame::dot(normal, soldier_frame::row(getAbsoluteTransformation(), 2));
        if (facing > 0.0f && backward) both("Lb_ExplosionBounceBack", "Ub_ExplosionBounceBack");
        if (facing <= 0.0f && forward) both("Lb_ExplosionBounceFront", "Ub_ExplosionBounceFront");
    }
    return result;
}

void QVSoldier::projectileHit(int team) {
    GameObjectHost* host = GameObjectHost::get();
    // Counts hits by the soldier's own team, and needs both a player in the soldier and a host
    // that knows the team.
    if (mOccupingPlayer == nullptr || host == nullptr || host->getTeam(mOccupingPlayer) != team) return;
    // Hits within 3 units of world time after the last counted one are ignored and don't extend
    // the wait.
    if (WorldPref::mWorldTime - mLastProjectileHitTime < 3.0) return;
    // The hit's sound (trigger 19) would play here: the server's soldiers have no sound.
    mLastProjectileHitTime = WorldPref::mWorldTime;
}

}  // namespace vosk::zarn::world
