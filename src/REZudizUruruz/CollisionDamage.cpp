// Collisions and explosions: what a projectile hit, a fall onto ground or water and two objects
// striking each other cost the armour, the collision effects of the two materials, and the
// explosions whose damage is queued for the next playing step.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <ostream>
#include <vector>

#include "AI/IAICollisionHandler.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObjTemplBase/CameraMath.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IPhysics.h"
#include "QVMaterialSystem/Module/ExplosionPredicator.h"
#include "QVMaterialSystem/IMaterialManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "WorldObjTemplQV/Projectile.h"

namespace vosk::qv {

namespace {

using rules::armourOf;
using zarn::Pos3;
using zarn::Vec3;
using zarn::world::IArmor;
using zarn::world::IObject;

// Compared with the attacking material in handleCollisionLandOrWater, where it selects the water
// rules: the gentler angle curve, the armour's consent through getDamageFromWater, and no minimum
// damage.
constexpr int kWater = 1;
// A soldier takes collision damage only above this speed, which is taken off the impact speed.
constexpr float kSoldierSafeSpeed = 8.0f;
// Damage at or below these is not dealt.
constexpr float kProjectileMinDamage = 0.01f;
constexpr float kCollisionMinDamage = 1.0f;
// A land collision is reported under debugDamage only with a speed modifier above this.
constexpr float kReportedSpeedMod = 0.3f;
// Red marks a projectile line that ended on land, on an object without working armour or on the
// projectile's own root. Green marks one that got as far as the damage calculation.
constexpr uint32_t kRedLine = 0xff0000, kGreenLine = 0x00ff00;
// A pushed soldier under water takes this share of the push.
constexpr float kUnderWaterPush = 0.1f;
// An object closer than this to the centre is pushed along the ground's normal.
constexpr float kCentreDistance = 0.001f;
// The explosion lifts out of the surface it struck by this much of the normal.
constexpr float kExplosionLift = 0.1f;

Vec3 n(const Vec3& v) { return zarn::normalisedByEngineRule(v); }

// The cosine of the angle between path and normal, without its sign: 1 for a head-on impact, 0 for
// a graze. It makes no difference which way the normal points.
float incidence(const Vec3& velocity, const Vec3& normal) { return std::fabs(n(velocity).dot(n(normal))); }

zarn::world::IMaterialManager* materials() { return zarn::world::materialManager; }
// Without a material manager the modifier is a neutral 1, while damageForMaterial falls back to 0,
// so damage built on the material table comes out as nothing.
float damageMod(int att, int def) {
    return materials() ? materials()->getDamageMod(uint32_t(att), uint32_t(def)) : 1.0f;
}
float damageForMaterial(int material) {
    return materials() ? materials()->getDamageForMaterial(uint32_t(material)) : 0.0f;
}
const zarn::world::IObjectTemplate* effectFor(int att, int def, float value) {
    return materials() ? materials()->getEffectTemplate(uint32_t(att), uint32_t(def), value) : nullptr;
}

// Runs from the armour's own angle modifier at a graze up to 1 head-on, along a sine. With a
// modifier of 0.2 and c = 1/3 the sine is 0.5, giving 0.2 + 0.8 * 0.5 = 0.6.
float angleModifier(const IArmor& armour, float c) {
    const float a = armour.getAngleMod();
    return a + (1.0f - a) * std::sin(std::clamp(c * std::numbers::pi_v<float> * 0.5f, -1000.0f, 1000.0f));
}

// Quadratic in speed: with a modifier of 0.01, speed 10 gives 1 and speed 20 gives 4.
float speedModifier(const IArmor& armour, float v) { return armour.getSpeedMod() * v * v; }

// The height factor of a soldier (returned) and, with it, the speed rule applied to the impact
// factor k.
float soldierFactors(const IArmor& armour, const IObject& soldier, float& k, float v) {
    // The drop since the last recorded collision height, less one unit and at least 1. From 1 to 2
    // it also draws k towards 1: a drop of 2.5 gives q = 1.5 and lifts k from 0.4 to 0.7. From 2
    // upwards k is 1, so the angle no longer softens the impact.
    float q = armour.getLastCollisionHeight() - soldier.getAbsolutePosition().y - 1.0f;
    if (!(q >= 1.0f))
        q = 1.0f;
    else if (q < 2.0f)
        k = k + (1.0f - k) * (q - 1.0f);
    else
        k = 1.0f;
    // Works on the k already raised by the height rule. Between 10 and 30 it closes the remaining
    // gap to 1 linearly, so there is no jump at either end: at speed 20, k = 0.4 becomes 0.7.
    if (v > 30.0f)
        k = 1.0f;
    else if (v > 10.0f)
        k = k + (v - 10.0f) / 20.0f * (1.0f - k);
    // Callers square this, so a drop of 4 units returns 3 and multiplies the damage by 9.
    return q;
}

zarn::world::IPhysicsNode* nodeOf(const IObject* object) {
    return object != nullptr ? static_cast<zarn::world::IPhysicsNode*>(
                                   object->queryComponent(zarn::world::IID_IPhysicsNode, zarn::world::IID_IPhysicsNode))
                             : nullptr;
}

// The length of the node's velocity projected onto the direction; 0 without a node or direction.
float projectedSpeed(const zarn::world::IPhysicsNode* node, const Vec3& direction) {
    const float lengthSqr = direction.getMagnitudeSqr();
    // The zero-length test protects the division below.
    if (node == nullptr || lengthSqr == 0.0f) return 0.0f;
    Vec3 p = direction;
    // Dividing by the squared length makes the result independent of how long the direction is.
    // Speed (3, 0, 4) along (2, 0, 0) gives 6 / 4 = 1.5, hence the vector (3, 0, 0) and a result
    // of 3.
    p *= node->getPositionalSpeed().dot(direction) / lengthSqr;
    return p.getMagnitude();
}

// The team of the player-control object at the root of the object; -1 for none.
int rootTeam(const IObject* object) {
    const IObject* root = zarn::world::getRootParent(object);
    zarn::IBase* control = root != nullptr ? root->queryInterface(zarn::world::IID_IPlayerControlObject) : nullptr;
    return control != nullptr ? static_cast<zarn::world::IPlayerControlObject*>(control)->getTeam() : -1;
}

}  // namespace

void GameServer::handleCollision(IObject* first, IObject* second, const Vec3& velocity, const Vec3& normal,
                                 const Vec3& offset, int attMaterial, int defMaterial) {
    // A null first object stands for the ground or water; the second object is the one that can be
    // damaged in both cases.
    if (first == nullptr)
        handleCollisionLandOrWater(second, velocity, normal, offset, attMaterial, defMaterial);
    else
        handleCollisionObjectVsObject(first, second, velocity, normal, offset, attMaterial, defMaterial);
}

void GameServer::handleCollisionForProjectile(IObject* projectile, IObject* other, const Vec3& velocity,
                                              const Vec3& normal, const Vec3& offset, int att, int def) {
    if (projectile == nullptr) return;
    const float s = velocity.getMagnitude();
    const float c = incidence(velocity, normal);
    IObject* root = zarn::world::getRootParent(projectile);
    // The root need not be a projectile. Without one the ids and the team stay -1, the start is
    // the zero vector, the damage comes from the material table and no explosion follows.
    auto* shot = dynamic_cast<zarn::world::Projectile*>(root);
    const zarn::world::ProjectileTemplate* t = shot != nullptr ? shot->getProjectileTemplate() : nullptr;
    const Pos3 P(Vec3(root->getAbsolutePosition()) + offset);
    const int playerId = shot != nullptr ? shot->getPlayerId() : -1;
    const int team = shot != nullptr ? shot->getTeam() : -1;
    const int weapon = shot != nullptr ? shot->getFireArmsToProjectile() : -1;
    const Vec3 start = shot != nullptr ? Vec3(shot->getStartPos()) : Vec3::getZero();
    // The three debug lists run in parallel: one start and one end are stored here, and each way
    // out below must add exactly one colour, or later lines would be drawn with the wrong one.
    if (mDrawDebug) {
        mDebugLineStarts.push_back(Pos3(start));
        mDebugLineEnds.push_back(Pos3(Vec3(projectile->getAbsolutePosition()) + offset));
    }
    auto colour = [&](uint32_t rgb) {
        if (mDrawDebug) mDebugLineColors.push_back(rgb);
    };
    auto play = [&](float value) {
        if (const auto* effect = effectFor(att, def, value)) playCollisionEffect(P, effect, normal, c, s);
    };
    auto noDamage = [&](const char* what) {
        if (mDebugDamage)
            zarn::streamWarning() << "NoDamage (" << what << ")=  attMaterialIndex = " << att
                                  << " : defMaterialIndex = " << def;
    };
    // A template exists only if shot does, so this test also guards the uses of t and shot inside
    // explode.
    const bool explosive = t != nullptr && t->getDamageType() == 1 && t->getHasCollisionEffect();
    // The armour passed on is left out of the blast, so the object struck directly is not damaged
    // a second time. The counted flag keeps the same shot from being credited twice as a hit.
    auto explode = [&](IArmor* armourHit, bool counted) {
        if (!explosive) return;
        // Moves the centre off the struck surface, because the cover tests for soldiers cast their
        // lines from this point and could otherwise start inside the ground or a wall.
        Vec3 lift = normal;
        lift *= kExplosionLift;
        handleExplosion(Pos3(Vec3(P) + lift), float(t->getRadius()), t->getMaterial2(),
                        damageForMaterial(t->getMaterial2()), playerId, armourHit, team, weapon,
                        shot->getForceOnExploaion(), projectile, t->getYModOnExplosion(), shot->canTK(), counted);
    };
    ai::IAICollisionHandler* aiHandler = ai::IAICollisionHandler::instance;

    // No other object means the projectile struck land. The effect is chosen with the full value 1
    // instead of the incidence, and the AI is told of a miss.
    if (other == nullptr) {
        play(1.0f);
        noDamage("ProjectileVsLand");
        colour(kRedLine);
        explode(nullptr, false);
        if (aiHandler != nullptr) aiHandler->handleProjectileMiss(playerId, int(projectile->getId()), P);
        return;
    }
    IArmor* armour = armourOf(other);
    // Missing or destroyed armour takes no direct damage, yet the effect, the explosion and the AI
    // report still happen. Destroyed armour is passed to explode and is therefore skipped by the
    // blast too.
    if (armour == nullptr || armour->isDestroyed()) {
        play(c);
        noDamage("ProjectileVsObject");
        colour(kRedLine);
        explode(armour, false);
        if (aiHandler != nullptr) aiHandler->handleCollision(projectile, other, P);
        return;
    }
    // A projectile does not harm parts of its own assembly: no effect, damage, explosion or AI
    // report follows.
    if (zarn::world::getRootParent(other) == root) {
        colour(kRedLine);  // the line drawn for this impact keeps its colour
        return;
    }
    const float materialMod = damageMod(att, def);
    const float angleMod = angleModifier(*armour, c);
    // A projectile supplies its own damage for this material and position; anything else uses the
    // material table. An angle modifier of 0.6, a material modifier of 0.5 and an attack damage of
    // 30 give 9.
    const float attackDamage = shot != nullptr ? shot->getDamage(att, P) : damageForMaterial(att);
    const float damage = angleMod * materialMod * attackDamage;
    play(c);
    if (mDebugDamage)
        zarn::streamWarning() << "Damage (projectileVsObject)= " << damage << " : attMaterialIndex = " << att
                              << " : defMaterialIndex = " << def << " : materialDamageMod = " << materialMod
                              << " : angleDamageMod " << angleMod << " : attackDamage " << attackDamage;
    colour(kGreenLine);
    bool counted = false;
    // The direct damage must come before the explosion, since its result tells handleExplosion
    // whether this shot has already been counted.
    if (damage > kProjectileMinDamage)
        counted = giveDamage(armour->getObject(), damage, playerId, team, weapon, Pos3(start), def, true,
                             shot == nullptr || shot->canTK());
    explode(armour, counted);
    if (aiHandler != nullptr) aiHandler->handleCollision(projectile, other, P);
}

void GameServer::handleCollisionLandOrWater(IObject* object, const Vec3& velocity, const Vec3& normal,
                                            const Vec3& offset, int att, int def) {
    if (object == nullptr) return;
    const float s = velocity.getMagnitude();
    const float c = incidence(velocity, normal);
    const bool soldier = rules::isSoldier(object);
    // A soldier hitting at 12 goes on with 4, and one slower than 8 leaves at the next line
    // without even an effect. The reduced speed is used from here on, so the limits of 10 and 30
    // in soldierFactors correspond to impact speeds of 18 and 38.
    const float v = soldier ? s - kSoldierSafeSpeed : s;
    if (v < 0.0f) return;
    IObject* root = zarn::world::getRootParent(object);
    const Pos3 P(Vec3(object->getAbsolutePosition()) + offset);
    const bool water = att == kWater;
    // Played before the armour is looked at, so objects that cannot be damaged still splash or
    // raise dust if the materials have an effect.
    if (const auto* effect = effectFor(water ? kWater : att, def, c)) playCollisionEffect(P, effect, normal, c, v);
    IArmor* armour = armourOf(object);
    if (armour == nullptr || (water && !armour->getDamageFromWater())) return;

    // Land punishes a slanting impact less than water does: at c = 0.5 the factor is 0.125 on land
    // and 0.25 in water.
    float k = water ? c * c : c * c * c;
    float heightSquared = 1.0f;
    if (soldier) {
        // This call may raise k, so it has to come before the damage is computed.
        const float q = soldierFactors(*armour, *object, k, v);
        heightSquared = q * q;
    }
    const float speedMod = speedModifier(*armour, v);
    const float materialMod = damageMod(att, def);
    const float attackDamage = damageForMaterial(att);
    // For a soldier landing head-on at 18, v is 10 and k is 1. With a speed modifier of 0.01, a
    // material modifier of 1 and an attack damage of 5 this gives 5, and 20 if the height factor
    // is 2.
    const float damage = k * speedMod * materialMod * attackDamage * heightSquared;
    if (water) {
        if (mDebugDamage)
            zarn::streamWarning() << "Damage (water) = " << damage << " : attMaterialIndex = " << att
                                  << " : defMaterialIndex = " << def << " : materialDamageMod = " << materialMod;
        giveDamage(root, damage, -1, -1, -1, Pos3(0, 0, 0), att, false, true);
        return;
    }
    if (mDebugDamage && speedMod > kReportedSpeedMod)
        zarn::streamWarning() << "Damage (land): attMaterialIndex = " << att << " : defMaterialIndex = " << def
                              << " : damage " << damage << " : attackDamage " << attackDamage << " : angleDamageMode "
                              << k << " : materialDamageMod " << materialMod << " : speedDamageMod " << speedMod;
    // The ids of -1 mean that nobody is credited with the fall.
    if (damage > kCollisionMinDamage) giveDamage(root, damage, -1, -1, -1, P, att, false, true);
}

void GameServer::handleCollisionObjectVsObject(IObject* striker, IObject* struck, const Vec3& velocity,
                                               const Vec3& normal, const Vec3& offset, int att, int def) {
    if (striker == nullptr || struck == nullptr) return;
    float v = velocity.getMagnitude();
    const float c = incidence(velocity, normal);
    const Pos3 P(Vec3(struck->getAbsolutePosition()) + offset);
    // Captures v by reference, so a call after the soldier branch hands the effect the recomputed
    // speed.
    auto play = [&] {
        if (const auto* effect = effectFor(att, def, c)) playCollisionEffect(P, effect, normal, c, v);
    };
    IArmor* armour = armourOf(struck);
    if (armour == nullptr || armour->isDestroyed()) {
        play();
        if (mDebugDamage)
            zarn::streamWarning() << "NoDamage (objectVsObject)=  attMaterialIndex = " << att
                                  << " : defMaterialIndex = " << def;
        return;
    }
    IObject* strikerRoot = zarn::world::getRootParent(striker);
    IObject* struckRoot = zarn::world::getRootParent(struck);
    // Parts of one assembly touching each other cost nothing.
    if (strikerRoot == struckRoot) return;

    int attackerId = -1, attackerTeam = -1;
    // The credit goes to the player occupying the striker's control object. Without such a player
    // both ids stay -1.
    if (const auto* control = zarn::world::findPlayerControlObject(strikerRoot))
        if (QVPlayer* driver = getQVPlayer(control->getOccupingPlayer())) {
            attackerId = driver->getId();
            attackerTeam = driver->getTeam();
        }
    const zarn::world::IPhysicsNode* strikerNode = nodeOf(striker);
    const zarn::world::IPhysicsNode* struckNode = nodeOf(struck);
    const float strikerSpeed = projectedSpeed(strikerNode, velocity);
    const float struckSpeed = projectedSpeed(struckNode, velocity);
    // A struck object without a player-control object counts as another team: the attacker keeps
    // the credit.
    auto* struckControl = zarn::world::findPlayerControlObject(struckRoot);
    // Between team mates the faster one is held responsible. If the striker moves at 3 and the
    // struck object at 12 along the impact, the striker's driver is not blamed for the damage.
    if (attackerId != -1 && struckControl != nullptr && struckControl->getTeam() == attackerTeam &&
        strikerSpeed < struckSpeed) {
        attackerId = -1;
        attackerTeam = -1;
    }

    float m = angleModifier(*armour, c);
    const float attackDamage = damageForMaterial(att);
    const float materialMod = damageMod(att, def);
    const IArmor* strikerArmour = armourOf(striker);
    // The striker's own armour scales the damage it deals to objects; the soldier branch does not
    // use it.
    const float f = strikerArmour != nullptr ? strikerArmour->getDamageMod() : 1.0f;
    float damage = 0.0f;
    float speedMod = 0.0f;
    if (rules::isSoldier(struck)) {
        if (v < kSoldierSafeSpeed) return;
        // With both nodes known, the impact speed is rebuilt from the two projected speeds, and
        // the safe speed comes off the soldier's share alone. Striker 10 and soldier 12 give 14;
        // striker 10 and soldier 5 give 10.
        if (strikerNode != nullptr && struckNode != nullptr)
            v = strikerSpeed + std::max(0.0f, struckSpeed - kSoldierSafeSpeed);
        // Here the angle modifier m takes the place of k and may be raised towards 1 by height and
        // speed.
        const float q = soldierFactors(*armour, *struck, m, v);
        speedMod = speedModifier(*armour, v);
        damage = m * speedMod * materialMod * attackDamage * q * q;
    } else {
        speedMod = speedModifier(*armour, v);
        damage = m * speedMod * materialMod * attackDamage * f;
    }
    if (mDebugDamage)
        zarn::streamWarning() << "Damage (objectVsObject) = " << damage << " : attMaterialIndex = " << att
                              << " : defMaterialIndex = " << def << " : materialDamageMod = " << materialMod
                              << " : speedDamageMod " << speedMod << " : attackDamage " << attackDamage;
    play();
    if (damage > kCollisionMinDamage)
        giveDamage(armour->getObject(), damage, attackerId, attackerTeam, -1, Pos3(0, 0, 0), def, true, true);
}

void GameServer::handleExplosion(Pos3 position, float radius, int material, float materialDamage, int playerId,
                                 IArmor* armourHit, int team, int templateId, float force, IObject* projectile,
                                 float yMod, bool, bool alreadyCounted) {
    // Written as a negation so that a NaN radius is rejected along with zero and negative ones,
    // before the division by the radius.
    if (zarn::world::objectManager == nullptr || !(radius > 0.0f)) return;
    std::vector<IObject*> found;
    // Restricting the search to roots keeps the parts of a composite object from being hit one by
    // one; occupants are reached through the seats below.
    zarn::world::ObjectFlagPredicator roots(zarn::world::OFIsRootParent);
    zarn::world::objectManager->getObjectsFromGrid(position, radius, found, &roots);
    const float inverseRadius = 1.0f / radius;
    auto hit = [&](IObject* object) {
        return handleExplosionOnObject(object, position, inverseRadius, radius, material, materialDamage, playerId,
                                       armourHit, team, templateId, force, projectile, yMod);
    };
    auto ownArmour = [](const IObject* object) {
        return object->queryComponent(zarn::world::IID_IArmor, zarn::world::IID_IArmor) != nullptr;
    };
    bool enemyHit = false;
    for (IObject* object : found) {
        if (object == nullptr) continue;
        // The call stands before the ||, so every object is processed even after an enemy has been
        // found. Swapping the operands would skip the damage to the rest.
        if (ownArmour(object)) enemyHit = hit(object) || enemyHit;
        zarn::world::IPlayerControlObject* control = zarn::world::findPlayerControlObject(object);
        if (control == nullptr) continue;
        std::vector<IObject*> occupants;
        for (const auto& [key, seat] : control->getPcos())
            if (seat != nullptr)
                if (IObject* occupant = seat->getOccupingObject()) occupants.push_back(occupant);
        for (IObject* occupant : occupants)
            if (!occupant->isObjectDestroyed() && ownArmour(occupant)) enemyHit = hit(occupant) || enemyHit;
    }
    // One explosion adds at most one hit, however many enemies it reached, and none if the direct
    // impact was counted. A templateId of -1, used when there was no projectile, fails the test.
    if (enemyHit && !alreadyCounted && templateId > 0)
        if (QVPlayer* attacker = rules::playerById(playerId)) attacker->addBulletsGivingDamage(uint32_t(templateId));
}

bool GameServer::handleExplosionOnObject(IObject* object, Pos3 position, float inverseRadius, float radius,
                                         int material, float materialDamage, int playerId, IArmor* armourHit, int team,
                                         int templateId, float force, IObject* projectile, float yMod) {
    if (object == nullptr) return false;
    const bool soldier = rules::isSoldier(object);
    float soldierFactor = 1.0f;
    if (soldier) {
        zarn::world::SoldierFace* body = object->getSoldierFace();
        soldierFactor = body != nullptr ? checkForHitOnSoldier(position, radius, body, projectile) : 1.0f;
        // A factor of 0 means that no body point can be reached from the centre, so a soldier in
        // full cover is neither damaged nor pushed.
        if (soldierFactor == 0.0f) return false;
    }
    IArmor* armour = armourOf(object);
    if (armour == nullptr || armour == armourHit) return false;
    const int objectMaterial = armour->getMaterial();
    const float materialMod = damageMod(material, objectMaterial);
    Vec3 d = Vec3(object->getAbsolutePosition()) - Vec3(position);
    // Stretches or shrinks the height difference before the distance is taken: with yMod 2, an
    // object 3 units higher counts as 6 away. The scaled vector also steers the push below.
    d.y *= yMod;
    const float distance = d.getMagnitude();
    if (!(distance < radius)) return false;
    // Linear from 1 at the centre to 0 at the radius. Radius 10 and distance 4 give 0.6; with a
    // material damage of 100, a material modifier of 0.5 and a fully exposed soldier that makes
    // 30.
    const float falloff = std::clamp((radius - distance) * inverseRadius, 0.0f, 1.0f);
    float damage = materialDamage * falloff * materialMod * soldierFactor;

    zarn::world::IPhysicsNode* node = nodeOf(object);
    // An object attached to a parent takes damage but is not pushed by itself.
    if (object->getParent() == nullptr && node != nullptr) {
        // The push depends on the radius and not on the distance: force 50, radius 10, a modifier
        // of 1 and half exposure give 2.5. The armour's maximum is applied last, after the
        // reduction under water.
        float amount = armour->getExplosionForceMod() * force * inverseRadius * soldierFactor;
        if (soldier && node->getUnderWater() != 0.0f) amount *= kUnderWaterPush;
        amount = std::min(amount, armour->getExplosionForceMax());
        Vec3 direction(0.0f, 1.0f, 0.0f);
        // This close, the offset has no usable direction. The terrain normal replaces it, or
        // straight up if there is no terrain.
        if (distance < kCentreDistance) {
            if (zarn::geom::terrainBase != nullptr)
                zarn::geom::terrainBase->getHeightAndNormal(position.x, position.z, direction);
        } else {
            const zarn::Mat4& m = object->getAbsoluteTransformation();
            const Vec3 right = zarn::world::rowOf(m, 0), up = zarn::world::rowOf(m, 1),
                       forward = zarn::world::rowOf(m, 2);
            const float r = std::fabs(right.dot(d)), u = std::fabs(up.dot(d)), f = std::fabs(forward.dot(d));
            // Picks the object's axis that lies closest to the line from the explosion: shares of
            // 1 right, 3 up and 2 forward choose up. The axis is then turned to point away from
            // the centre, and the push goes halfway between it and the true offset.
            Vec3 axis = u > r && u > f ? up : f > r ? forward : right;
            if (axis.dot(d) < 0.0f) axis *= -1.0f;
            direction = n(n(axis) + n(d));
        }
        direction *= amount;
        node->setIsAwake();
        node->addAccelerationAtAbsolutePosition(position, direction);
    }

    // Comes after the push, so the object is moved even if calcDamage leaves nothing to deal.
    damage = calcDamage(object, damage, team, true);
    if (mDebugDamage)
        zarn::streamWarning() << "ExplosionDamage = " << damage << " = " << materialDamage << " * " << falloff << " * "
                              << materialMod << " (" << radius << " " << material << " " << objectMaterial << ")";
    if (damage > 0.0f) queueExplosionDamage(object->getId(), damage, playerId, team, templateId, position);
    // True for an object whose player control belongs to another team, whatever the damage was;
    // objects without a player control give false.
    const int side = rootTeam(object);
    return side != -1 && side != team;
}

// Returns the share of sample points on the body that neither an object nor the ground hides from
// the explosion. handleExplosionOnObject multiplies both damage and push by it.
float GameServer::checkForHitOnSoldier(Pos3 position, float, zarn::world::SoldierFace* soldier, IObject* projectile) {
    static const Vec3 kStanding[] = {{0, -0.7f, 0}, {-0.5f, -0.7f, 0}, {0.5f, -0.7f, 0}};
    static const Vec3 kNine[] = {{0, -0.1f, 0},     {0, -0.3f, 0},     {0, -0.7f, 0},
                                 {-0.2f, -0.1f, 0}, {-0.2f, -0.3f, 0}, {-0.2f, -0.7f, 0},
                                 {0.2f, -0.1f, 0},  {0.2f, -0.3f, 0},  {0.2f, -0.7f, 0}};
    const auto* body = dynamic_cast<IObject*>(soldier);
    if (body == nullptr) return 0.0f;
    const Vec3* points = nullptr;
    size_t count = 0;
    float divisor = 1.0f;
    // The pose selects the points and the divisor. In pose 0 the nine points are divided by 18, so
    // even a fully exposed soldier gets at most 0.5; in pose 1, six visible points out of nine
    // give about 0.67.
    switch (soldier->getPose()) {
        case 2: points = kStanding, count = std::size(kStanding), divisor = 3.0f; break;
        case 1: points = kNine, count = std::size(kNine), divisor = 9.0f; break;
        case 0: points = kNine, count = std::size(kNine), divisor = 18.0f; break;
        default: zarn::streamError() << "Unknown pose"; return 0.0f;
    }
    ExplosionPredicator shields(projectile != nullptr ? zarn::world::getRootParent(projectile) : nullptr,
                                zarn::world::OFHasCollision);
    const zarn::geom::IVectorCollider* ground =
        zarn::geom::terrainBase != nullptr
            ? static_cast<const zarn::geom::IVectorCollider*>(
                  zarn::geom::terrainBase->queryInterface(zarn::geom::IID_IVectorCollider))
            : nullptr;
    // Call this only when ground is set. The hit details are discarded, as just the yes or no
    // matters.
    auto groundBetween = [&](const Vec3& start, const Vec3& vector) {
        Vec3 hitNormal, hitPoint;
        float normalMovement = 0, planeDistance = 0, travel = 0;
        return ground->getDistanceToGeometry(false, zarn::Mat4::getIdentity(), start, vector, hitNormal, hitPoint,
                                             normalMovement, planeDistance, travel, nullptr);
    };
    int visible = 0;
    for (size_t i = 0; i < count; ++i) {
        const Vec3 point = Vec3(body->getAbsolutePosition()) + points[i];
        const Vec3 d = point - Vec3(position);
        IObject* hitObject = nullptr;
        Vec3 hitPosition, hitNormal;
        int value = 0;
        // The point is hidden if the line from the explosion meets another object first. Meeting
        // the soldier's own body does not hide it.
        if (zarn::world::objectManager != nullptr &&
            zarn::world::objectManager->intersectLine(hitObject, hitPosition, hitNormal, value, position, d,
                                                      &shields) &&
            hitObject != body)
            continue;
        if (ground != nullptr) {
            if (groundBetween(Vec3(position), d)) continue;
            Vec3 back = d;
            back *= -1.0f;
            // For a point below the explosion the ground is also tested in the opposite direction,
            // from the point back to the centre; a hit either way hides the point.
            if (d.y < 0.0f && groundBetween(point, back)) continue;
        }
        ++visible;
    }
    return float(visible) / divisor;
}

}  // namespace vosk::qv
