// The environment's test of a lobbed shot (the weapon's aimer finds the high solution, and the two
// straight legs of its flight, up to its top and down to the target, must be clear) and the ground
// a bot would stand on.
#include <cmath>

#include "AI/IAIDebugRenderer.h"
#include "AI/IAITimer.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/QVEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Aimer.h"
#include "Engine/WorldObject/IPhysics.h"

namespace vosk::qv::ai {

float IAIEnvironment::getGravity() const {
    return zarn::world::basicPhysicsSystem != nullptr ? zarn::world::basicPhysicsSystem->getGravity() : 0.0f;
}

bool QVEnvironment::hasIndirectLineOfFire(Weapon* weapon, const zarn::Pos3& from, const zarn::Pos3& to,
                                          const std::vector<IAIObject*>& ignore) {
    // Both paths end in lobbedLineOfFire; they differ only in whether the environment's own aimer
    // is used or one created for this call.
    if (mAimer == nullptr) return IAIEnvironment::hasIndirectLineOfFire(weapon, from, to, ignore);
    return lobbedLineOfFire(*mAimer, weapon, from, to, ignore);
}

bool IAIEnvironment::getPathfindingHeightAndNormal(Bot* bot, float x, float z, float& height, zarn::Vec3& normal,
                                                   float& offset) {
    Information* own = bot != nullptr && informationManager != nullptr
                           ? informationManager->getInformation(bot->getCurrentEquipment())
                           : nullptr;
    // The cast gives null for a missing record or plug-in as well as for another type, and the
    // offset then falls back to 0.
    const auto* physical = own != nullptr ? dynamic_cast<const IPIPhysical*>(own->getPlugIn(IPTPhysical)) : nullptr;
    offset = physical != nullptr ? physical->getSmallestRadius() : 0.0f;
    // The call is virtual, so a derived environment's terrain answers here. Objects are not looked
    // at, hence the fixed false.
    height = getHeightAndNormal(x, z, normal);
    return false;
}

bool IAIEnvironment::lobbedLineOfFire(Aimer& aimer, Weapon* weapon, const zarn::Pos3& from, const zarn::Pos3& to,
                                      const std::vector<IAIObject*>& ignore) {
    if (weapon == nullptr || weapon->getTemplate() == nullptr) return false;
    const WeaponTemplate& t = *weapon->getTemplate();
    // The aimer may be kept by the caller between shots, so it is reset before this shot's values
    // and samples go in.
    aimer = Aimer();
    aimer.speed = weapon->getExitVelocity();
    aimer.drag = t.drag;
    aimer.inverseDrag = t.drag != 0.0f ? 1.0f / t.drag : 0.0f;
    const float g = getGravity();
    aimer.gravity = weapon->getGravityModifier() * g * 0.9f;
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    // The aimer works relative to `from`, so the target is passed as an offset and not as a world
    // position.
    const zarn::Vec3 target(to.x - from.x, to.y - from.y, to.z - from.z);
    const zarn::Vec3 still(0.0f, 0.0f, 0.0f);
    // Two samples at the same place, 0.1 apart and with zero velocity, describe a target that
    // stands still.
    aimer.addTargetSample(target, still, now - 0.1f);
    aimer.addTargetSample(target, still, now);
    zarn::Vec3 direction, predicted;
    // Without a firing solution the answer is false before any line is tested.
    if (!aimer.getFiringDirection(now, 0.5f, true, direction, predicted, nullptr)) return false;
    zarn::Vec3 v = zarn::normalisedByEngineRule(direction);
    v *= aimer.speed;
    const float top = aimer.getVerticalExtreme();
    const zarn::Pos3 muzzle = weapon->getPosition();
    // `top` serves as the flight time to the highest point. Gravity is added, so a downward pull
    // has to be negative: v.y 20, g -10 and top 2 give 40 - 20 = 20 above the muzzle.
    const zarn::Pos3 apex(muzzle.x + v.x * top, muzzle.y + v.y * top + 0.5f * g * top * top, muzzle.z + v.z * top);
    if (IAIDebugRenderer* renderer = IAIDebugRenderer::instance) {
        renderer->renderLine(zarn::Vec3(from.x, from.y, from.z), zarn::Vec3(apex.x, apex.y, apex.z), 0, 10.0f);
        renderer->renderLine(zarn::Vec3(apex.x, apex.y, apex.z), zarn::Vec3(to.x, to.y, to.z), 0, 10.0f);
    }
    // Both legs are tested against collision meshes, so the radius of 0 plays no part. The descent
    // is tested only when the climb is clear.
    if (collideLineWithWorld(from, apex, ignore, false, 0.0f, true)) return false;
    return !collideLineWithWorld(apex, to, ignore, false, 0.0f, true);
}

}  // namespace vosk::qv::ai
