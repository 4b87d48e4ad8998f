/*
 * Treats a moving object as a single point and keeps just one contact for it per step. The ground
 * test and the object test each trace the line the point covered in the last step and offer what
 * they cross to keepHit, which stores the crossing farthest from the present position.
 * solveImpulse then reports that contact through handleCollision and empties the store, so the
 * tests have to run before it. The point is not pushed here; the reaction is left to the collision
 * handler.
 */
#include "Engine/WorldPhysics/Response.h"

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldPhysics/PhysicsMath.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldPhysics/ProjectileShooter.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::zarn::world {

using physics_math::scaled;

namespace {

const char* const kPointResponseSource = "Engine/WorldPhysics/PointResponse";

// The root is left out because the distances are only compared with each other.
float distanceSqr(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return d.dot(d);
}

// The player that fired the projectile, or null.
IPlayer* shooterOf(IObject* projectile) {
    const IProjectileShooter* shooter = projectile->getProjectileShooter();
    if (shooter == nullptr || playerManager == nullptr) return nullptr;
    return playerManager->getPlayerFromId(shooter->getShooterPlayerId());
}

}  // namespace

// A point keeps no chain of further parts to test, so a call only logs an error and changes
// nothing.
void PointResponsePhysics::setNextToCheck(IResponsePhysics*) {
    streamError() << "PointResponsePhysics shouldn't use setNextToCheck";
}

void PointResponsePhysics::resetNextToCheck() {
    streamError() << "PointResponsePhysics shouldn't use resetNextToCheck";
}

bool PointResponsePhysics::keepHit(IObject* object, const Vec3& point, const Vec3& position, const Vec3& speed,
                                   const Vec3& normal, int material) {
    // The path runs from one step ago to now: the farthest crossing from here is the earliest.
    const float d = distanceSqr(point, position);
    // The store is empty at -1, so even a crossing at distance 0 gets in. Of two equal distances
    // the first stays, and the negated comparison also turns away a NaN.
    if (!(d > mBestHitDistance)) return false;
    mBestHitDistance = d;
    mHitObject = object;
    mHitPoint = point;
    // solveImpulse subtracts this position from the hit point, so the reported offset belongs to
    // the place where the hit was found, even if the object has moved since.
    mPositionAtHit = position;
    mHitSpeed = speed;
    mHitNormal = normal;
    mOwnMaterial = 0;
    mHitMaterial = material;
    return true;
}

void PointResponsePhysics::checkObjectVsObject(IObject* p, IObject* f, float dt, float) {
    if (p == nullptr || f == nullptr) return;
    const bool shotAtSoldier =
        templateClassIdOf(f) == CID_QVSoldierTemplate && templateClassIdOf(p) == CID_ProjectileTemplate;
    IPlayer* shooter = nullptr;
    if (shotAtSoldier) {
        shooter = shooterOf(p);
        // The shot never hits the soldier of its shooter's own vehicle.
        IObject* vehicle = shooter != nullptr ? shooter->getVehicle() : nullptr;
        // The roots are compared, so a soldier seated anywhere in the vehicle's object tree is
        // spared.
        if (vehicle != nullptr && getRootParent(vehicle) == getRootParent(f)) return;
    }
    IPhysicsNode* nP = p->getPhysicsNode();
    if (nP == nullptr) {
        Debug::constdebug(DTAssert, kPointResponseSource, __LINE__, "vertexPhysicsNode") << "No physicsNodeComp!";
        return;
    }
    IResponsePhysics* rF = f->getResponsePhysics();
    geom::IVectorCollider* faces = rF != nullptr ? rF->getFaceCollision(1) : nullptr;
    if (faces == nullptr) return;
    IPhysicsNode* nR = getRootParent(f)->getPhysicsNode();
    if (nR == nullptr) {
        Debug::constdebug(DTAssert, kPointResponseSource, __LINE__, "vertexRootPhysicsNode && faceRootPhysicsNode")
            << "No physicsNodeComp!";
        return;
    }
    const Vec3 position(p->getAbsolutePosition());
    // The motion of the other object's root is taken off, so that object can be treated as
    // standing still during the step.
    const Vec3 move = scaled(nP->getPositionalSpeed() - nR->getPositionalSpeed(), dt);
    // The line starts where the root of p was one step ago, relative to f, and ends at p. For a p
    // without parent the first term is zero: at z 10 with a move of 10 along z, the line runs from
    // z 0 to z 10.
    const Vec3 d = (position - Vec3(getRootParent(p)->getAbsolutePosition())) + move;
    const Vec3 start = position - d;
    ++statCheckVectors;

    // A shot is tested against the soldier where its shooter saw it; the soldier stays where it is.
    Mat4 t = f->getAbsoluteTransformation();
    if (shotAtSoldier && shooter != nullptr) {
        if (SoldierFace* soldier = f->getSoldierFace()) {
            const Pos3 seen = soldier->getLatencyPosition(shooter);
            // Only the translation is replaced; the rotation stays the present one.
            t.m[12] = seen.x;
            t.m[13] = seen.y;
            t.m[14] = seen.z;
        }
    }
    Vec3 normal, c;
    float f1 = 0, f2 = 0, f3 = 0;
    int m = 0;
    if (!faces->getDistanceToGeometry(false, t, start, d, normal, c, f1, f2, f3, &m)) return;
    // keepHit would refuse the distance too; testing it here saves the tangent speed for a
    // crossing that cannot win.
    if (!(distanceSqr(c, position) > mBestHitDistance) || !isSolidMaterial(m)) return;
    keepHit(f, c, position, nP->getPositionalSpeed() - nR->getTangentSpeed(Pos3(c.x, c.y, c.z)), normal, m);
}

void PointResponsePhysics::checkVsTerrain(float dt) {
    if ((mCollisionGroups & 1) != 0 || mObject == nullptr) return;
    const Vec3 position(mObject->getAbsolutePosition());
    IPhysicsNode* node = mObject->getPhysicsNode();
    geom::ITerrain* terrain = geom::terrainBase;
    if (node == nullptr || terrain == nullptr) return;
    // The depth is cleared first and set again only when this step crosses the surface and that
    // crossing is the one kept.
    node->setUnderWater(0.0f);
    // The water level is read at the world's origin.
    const float water = terrain->getWaterLevel(0.0f, 0.0f);
    geom::IVectorCollider* ground =
        responsePhysicsManager != nullptr ? responsePhysicsManager->getTerrainVectorCollider() : nullptr;
    const Vec3 speed = node->getPositionalSpeed();
    const Vec3 move = scaled(speed, dt);
    const Vec3 start = position - move;

    Vec3 normal, c;
    float f1 = 0, f2 = 0, f3 = 0;
    if (ground != nullptr &&
        ground->getDistanceToGeometry(false, Mat4::getIdentity(), start, move, normal, c, f1, f2, f3, nullptr)) {
        keepHit(nullptr, c, position, speed, normal, terrain->getMaterial(c.x, c.z));
        // Ground met above the water ends the path before the surface. Ground at or below the
        // water level does not, because the surface may have been crossed earlier.
        if (c.y > water) return;
    }
    // The step went down through the water surface.
    if (position.y <= water && water <= start.y) {
        // u is the part of the step done at the surface: from y 5 to y -5 with water at 0, fall is
        // -10 and u is -5 / -10 = 0.5. A level step lying exactly in the surface has no fall and
        // takes its start.
        const float fall = position.y - start.y;
        const float u = fall != 0.0f ? (water - start.y) / fall : 0.0f;
        const Vec3 w = start + scaled(move, u);
        // Tested before keepHit so that the depth is set only together with a water hit that is
        // really stored.
        if (distanceSqr(w, position) > mBestHitDistance) {
            node->setUnderWater(water - position.y);
            keepHit(nullptr, w, position, speed, Vec3(0, 1, 0), 1);
        }
    }
}

void PointResponsePhysics::solveImpulse(IPhysicsNode*) {
    if (mBestHitDistance < 0.0f || mObject == nullptr) return;
    // Emptied before the handler runs, so a handler that leads back here does not report the same
    // hit twice.
    mBestHitDistance = -1.0f;
    mObject->handleCollision(mHitObject, mHitSpeed, mHitNormal, mHitPoint - mPositionAtHit, mOwnMaterial, mHitMaterial);
}

}  // namespace vosk::zarn::world
