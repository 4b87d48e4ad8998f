#include "AIBotActionPlan/AimSolution.h"

#include "AIBot/Bot.h"
#include "AIBot/SpottedObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/Aimer.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

void setUpAimerFor(Aimer& aimer, const AIWeapon& weapon) {
    const WeaponTemplate* weaponTemplate = weapon.getTemplate();
    const float drag = weaponTemplate != nullptr ? weaponTemplate->drag : 0.0f;
    aimer.drag = drag;
    aimer.inverseDrag = drag != 0.0f ? 1.0f / drag : 0.0f;
    aimer.speed = weapon.getExitVelocity();
    const float gravity = IAIEnvironment::instance != nullptr ? IAIEnvironment::instance->getGravity() : 0.0f;
    aimer.gravity = gravity * weapon.getGravityModifier() * 0.9f;
}

Information* aimShooter(Bot* bot, unsigned int shooter) {
    if (informationManager == nullptr) return nullptr;
    if (shooter == 0xFFFFFFFFu) return bot != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    return informationManager->getInformation(shooter);
}

bool aimSolution(Bot* bot, unsigned int shooter, unsigned int target, zarn::Vec3& direction, bool& valid) {
    Information* from = aimShooter(bot, shooter);
    if (from == nullptr || from->getPlugIn(IPTControlInfo) == nullptr) return false;
    auto* arms = static_cast<IPIArmament*>(from->getPlugIn(IPTArmament));
    const AIWeapon* weapon = arms != nullptr ? arms->getWeapon(arms->getActiveWeapon()) : nullptr;
    Information* to = informationManager != nullptr ? informationManager->getInformation(target) : nullptr;
    if (weapon == nullptr || to == nullptr) return false;
    zarn::Vec3 point(to->getPosition());
    const Bot::SpottedObject* seen = bot != nullptr ? bot->getSpottedObjectFromHandle(target) : nullptr;
    if (seen != nullptr && !seen->lost) point = zarn::pointOutOfRigid(to->getTransformation(), seen->localOffset);
    const zarn::world::IObject* gun = weapon->getObject();
    const zarn::Vec3 muzzle =
        gun != nullptr ? zarn::rigidTranslation(gun->getAbsoluteTransformation()) : zarn::Vec3(from->getPosition());
    const zarn::Vec3 line = zarn::normalisedByEngineRule(zarn::Vec3(point.x - muzzle.x, point.y - muzzle.y, point.z - muzzle.z));
    valid = line.getMagnitudeSqr() > 0.0f;
    direction = line;
    return true;
}

}  // namespace vosk::qv::ai
