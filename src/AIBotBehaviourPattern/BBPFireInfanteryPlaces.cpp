/*
 * Works out the geometry behind a soldier's fire decisions: where to stand, which pose to take,
 * which opening of a cover object to use and where to aim. The functions keep no state of their
 * own; they read the shooter, cover and weapon they are given and answer through reference
 * parameters, mostly with a flag that says whether the answer counts. An attack portal is picked
 * by score first, and its index then goes to the functions that place the soldier before or behind
 * that portal. These reject the index -1, so a failed pick can be passed straight on.
 */
#include "AIBotBehaviourPattern/BBPFireInfanteryPlaces.h"

#include <cmath>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Math/Random.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::qv::ai::fire_infantery {

namespace {

// A portal's centre and normal in the world.
struct WorldPortal {
    zarn::Vec3 centre;
    zarn::Vec3 normal;
};

// The sign is tested before the conversion to unsigned, so the -1 that getAttackPortal returns for
// no portal fails here instead of turning into a huge index.
bool coverHasPortal(const IPICover* cover, int portal) {
    return cover != nullptr && portal >= 0 && unsigned(portal) < cover->getPortalCount();
}

// Does no range check of its own: the index must have passed coverHasPortal or come from a loop up
// to getPortalCount, and the sector must not be null.
WorldPortal portalInWorld(Information* coverSector, const IPICover& cover, int portal) {
    const zarn::Mat4& frame = coverSector->getTransformation();
    return {zarn::pointOutOfRigid(frame, cover.getPortalCenter(unsigned(portal))),
            zarn::rotateOutOfRigid(frame, cover.getPortalNormal(unsigned(portal)))};
}

// The ground plane is x and z, so a Pos2 carries the world z in its y; code that turns one back
// into a Vec3 reads out.y as z.
zarn::Pos2 groundPoint(const zarn::Vec3& v) { return zarn::Pos2(v.x, v.z); }

zarn::Vec3 scaledBy(const zarn::Vec3& v, float s) { return zarn::Vec3(v.x * s, v.y * s, v.z * s); }

int mobileVehicleNumber(const IPIMobile* mobile) { return mobile != nullptr ? mobile->getVehicleNumber() : -1; }

// The first valid point from `from` towards `to`, written into `out`; `out` holds `from` before
// the search, so a search that finds none leaves a defined point.
void validPointOrStart(int vehicle, const zarn::Pos2& from, const zarn::Pos2& to, zarn::Pos2& out) {
    out = from;
    IAIPathfinding* paths = IAIPathfinding::getInstance();
    if (paths != nullptr) paths->traceValidPoint(vehicle, from, to, out);
}

}  // namespace

bool getPortalWorldCentre(zarn::Vec3& centre, Information* coverSector, IPICover* cover, int portal) {
    if (coverSector == nullptr || !coverHasPortal(cover, portal)) return false;
    centre = portalInWorld(coverSector, *cover, portal).centre;
    return true;
}

// Casts a line from the camera point of one pose after another to the aim point and stops at the
// first that hits nothing. Shooter and target are on the ignore list because the line starts at
// one and ends at the other. Without an environment nothing can be tested, and lying is accepted
// at once.
void getFiringPose(bool& found, SoldierPose& pose, Information* shooter, Information* target, zarn::Vec3 aimPoint,
                   bool skipCheck) {
    found = false;
    if (shooter == nullptr || !shooter->isOfType(ITSoldier) || shooter->getAIObject() == nullptr) return;
    std::vector<IAIObject*> ignore;
    ignore.reserve(2);
    ignore.push_back(shooter->getAIObject());
    if (target != nullptr && target->getAIObject() != nullptr) ignore.push_back(target->getAIObject());
    const zarn::Mat4& frame = shooter->getTransformation();
    IAIEnvironment* environment = IAIEnvironment::getInstance();
    for (SoldierPose candidate : {SPLying, SPCrouching, SPStanding}) {
        const zarn::Vec3 eye =
            zarn::pointOutOfRigid(frame, shooter->getAIObject()->getSoldierPoseCameraPosition(int(candidate)));
        if (skipCheck || environment == nullptr ||
            !environment->collideLineWithWorld(zarn::Pos3(eye), zarn::Pos3(aimPoint), ignore, false, 0.75f, true)) {
            found = true;
            pose = candidate;
            return;
        }
    }
}

// There are two ways to an answer: a given shooter sector settles it without looking at a portal,
// while a null one lets the loop score the portals of the target's cover. Callers choose the way
// by passing null for one of the two sectors.
int getAttackPortal(Information* shooter, Weapon* weapon, Information* shooterSector, IPICover* /*shooterCover*/,
                    Information* target, Information* coverSector, IPICover* cover) {
    if (shooterSector != nullptr) return coverSector == nullptr ? 0 : -1;
    if (coverSector == nullptr || cover == nullptr || shooter == nullptr || target == nullptr) return -1;
    const WeaponTemplate* ranges = weapon != nullptr ? weapon->getTemplate() : nullptr;
    const float middle = ranges != nullptr ? (ranges->minRange + ranges->maxRange) * 0.5f : 0.0f;
    const zarn::Vec3 from = shooter->getPosition();
    const zarn::Vec3 to = target->getPosition();
    int best = -1;
    float bestScore = 0.0f;
    const int portals = int(cover->getPortalCount());
    for (int i = 0; i < portals; ++i) {
        const WorldPortal p = portalInWorld(coverSector, *cover, i);
        const zarn::Vec3 outside = p.centre + scaledBy(p.normal, middle);
        const zarn::Vec3 inside = p.centre - scaledBy(p.normal, 5.0f);
        // With ranges 10 and 30 the outside point lies 20 before the portal. If the shooter is 40
        // from it, the target 15 from the inside point and the extents are 1 and 2, the score is
        // 12 + 15 + 3 = 30. The factor 0.3 makes the shooter's way weigh less than the target's.
        const float score = 0.3f * (outside - from).getMagnitude() + (to - inside).getMagnitude() +
                            (cover->getPortalXZExtentL(unsigned(i)) + cover->getPortalXZExtentR(unsigned(i)));
        // Strictly lower: on a tie the earlier portal stays.
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

bool getPortalFiringPosition(zarn::Vec3& position, zarn::Vec3& direction, Information* /*shooter*/, IPIMobile* mobile,
                             Weapon* weapon, Information* /*target*/, Information* coverSector, IPICover* cover,
                             int portal) {
    IAIPathfinding* paths = IAIPathfinding::getInstance();
    if (coverSector == nullptr || !coverHasPortal(cover, portal) || paths == nullptr) return false;
    const WeaponTemplate* ranges = weapon != nullptr ? weapon->getTemplate() : nullptr;
    const float minRange = ranges != nullptr ? ranges->minRange : 0.0f;
    const float maxRange = ranges != nullptr ? ranges->maxRange : 0.0f;
    const WorldPortal p = portalInWorld(coverSector, *cover, portal);
    const zarn::Pos2 near = groundPoint(p.centre + scaledBy(p.normal, minRange));
    const zarn::Pos2 far = groundPoint(p.centre + scaledBy(p.normal, maxRange));
    const int vehicle = mobileVehicleNumber(mobile);
    zarn::Pos2 a = near;
    if (!paths->traceValidPoint(vehicle, near, far, a)) return false;
    // b starts as a, so a trace that leaves it unwritten shrinks the stretch to the single point
    // a.
    zarn::Pos2 b = a;
    paths->trace(vehicle, a, far, &b);
    // The draw picks a point between a and b: with x at 10 and 30 and t at 0.25, x becomes 0.75 *
    // 10 + 0.25 * 30 = 15.
    const float t = zarn::Rand.getUniform();
    position = zarn::Vec3((1.0f - t) * a.x + t * b.x, p.centre.y, (1.0f - t) * a.y + t * b.y);
    direction = zarn::normalisedByEngineRule(zarn::Vec3(p.centre.x - position.x, 0.0f, p.centre.z - position.z));
    return true;
}

bool getPortalLookAtPosition(zarn::Vec3& point, Information* /*shooter*/, IPIMobile* mobile, Information* coverSector,
                             IPICover* cover, Weapon* /*weapon*/, Information* /*target*/, int portal) {
    if (coverSector == nullptr || !coverHasPortal(cover, portal)) return false;
    const WorldPortal p = portalInWorld(coverSector, *cover, portal);
    zarn::Pos2 out;
    validPointOrStart(mobileVehicleNumber(mobile), groundPoint(p.centre),
                      zarn::Pos2(p.centre.x - 100.0f * p.normal.x, p.centre.z - 100.0f * p.normal.z), out);
    point = zarn::Vec3(out.x, 0.0f, out.y);
    return true;
}

bool getIndirectWeaponCloseToFiringPositions(zarn::Vec3& position, zarn::Vec3& aimPoint, Information* shooter,
                                             IPIMobile* mobile, Weapon* weapon, Information* target,
                                             const zarn::Vec3& point) {
    if (shooter == nullptr) return false;
    const zarn::Vec3 from = shooter->getPosition();
    const zarn::Vec3 d = point - from;
    const float distance = d.getMagnitude();
    if (!(distance > 0.0f)) {
        // The point is where the shooter stands: there is no direction to step along.
        aimPoint = point;
        return false;
    }
    const zarn::Vec3 dir = scaledBy(d, 1.0f / distance);
    // Written before the range test, so the aim point is new even when the result is false;
    // writeThrowState uses it in that case too.
    aimPoint = point - scaledBy(dir, 10.0f);
    // Negative when the point is nearer than 10, as the aim point then lies behind the shooter;
    // that falls below a minimum range of zero or more.
    const float r = distance - 10.0f;
    const WeaponTemplate* ranges = weapon != nullptr ? weapon->getTemplate() : nullptr;
    const float minRange = ranges != nullptr ? ranges->minRange : 0.0f;
    const float maxRange = ranges != nullptr ? ranges->maxRange : 0.0f;
    zarn::Pos2 out;
    if (r < minRange) {
        // With a minimum range of 5 and the point 12 away, r is 2 and the step back is 5 + 3 - 2 =
        // 6, which leaves 8 to the aim point. The search for a valid point runs back towards the
        // shooter.
        const zarn::Vec3 candidate = from - scaledBy(dir, minRange + 3.0f - r);
        validPointOrStart(mobileVehicleNumber(mobile), groundPoint(candidate), groundPoint(from), out);
    } else if (r > maxRange) {
        const zarn::Vec3 candidate = from + scaledBy(dir, r + 3.0f - minRange);
        const zarn::Vec3 towards = target != nullptr ? zarn::Vec3(target->getPosition()) : point;
        validPointOrStart(mobileVehicleNumber(mobile), groundPoint(candidate), groundPoint(towards), out);
    } else {
        return false;
    }
    position = zarn::Vec3(out.x, 0.0f, out.y);
    return true;
}

bool detectAimingFailure(Bot* /*bot*/) { return false; }

}  // namespace vosk::qv::ai::fire_infantery
