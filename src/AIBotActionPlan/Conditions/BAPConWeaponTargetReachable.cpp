/*
 * Checks step by step that the weapon can be used on the target and leaves at the first piece that
 * is missing. A thrown weapon must also get a firing solution from mAimer, which is set up from
 * the weapon first; other weapons pass once the records are there. The aim point is written only
 * at the end, so a failed evaluation leaves the variable's earlier value in place.
 */
#include "AIBotActionPlan/Conditions/BAPConWeaponTargetReachable.h"

#include "AI/IAIDebugRenderer.h"
#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/AimSolution.h"
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
// Logs the reason and returns false, so each early exit stays a single statement.
bool unreachable(const char* why) {
    zarn::streamDebug() << why;
    return false;
}
}  // namespace

bool BAPConWeaponTargetReachable::evaluate(Bot* bot) {
    Weapon* held = weapon();
    if (held == nullptr) return unreachable("No weapon");
    Information* target = informationManager != nullptr && mTarget != nullptr
                              ? informationManager->getInformation(mTarget->value)
                              : nullptr;
    if (target == nullptr) return unreachable("No info");
    Information* equipment = bot != nullptr && informationManager != nullptr
                                 ? informationManager->getInformation(bot->getCurrentEquipment())
                                 : nullptr;
    if (equipment == nullptr) return unreachable("No info 2");
    const zarn::Vec3 t = knownPosition(target, true);
    const zarn::Vec3 from(equipment->getPosition());
    // The target relative to the bot's vehicle; the aimer gets this offset, while the debug lines
    // below need world positions.
    const zarn::Vec3 d(t.x - from.x, t.y - from.y, t.z - from.z);
    // Both bot and mTarget are known to be non-null here, since the lookups above would otherwise
    // have returned.
    const Bot::SpottedObject* seen = bot->getSpottedObjectFromHandle(mTarget->value);
    if (seen == nullptr) return unreachable("No spotted object");

    setUpAimerFor(*mAimer, *held);
    const WeaponTemplate* weaponTemplate = held->getTemplate();
    if (weaponTemplate != nullptr && weaponTemplate->isThrown) {
        const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
        const zarn::Vec3 still(0.0f, 0.0f, 0.0f);
        // Two samples 0.1 apart with the same offset and no velocity present the target as
        // standing still, so its movement does not enter the solution.
        mAimer->addTargetSample(d, still, now - 0.1f);
        mAimer->addTargetSample(d, still, now);
        zarn::Vec3 a(0.0f, 0.0f, 0.0f), predicted;
        if (!mAimer->getFiringDirection(now, 0.5f, true, a, predicted, nullptr)) {
            zarn::streamDebug() << "Aimer failed: posDiff: " << d.x << "/" << d.y << "/" << d.z
                                << ", aimVector: " << a.x << "/" << a.y << "/" << a.z;
            return false;
        }
        // Drawing only: nothing in this block changes the result.
        if (IAIDebugRenderer* renderer = IAIDebugRenderer::instance) {
            // The flight's top, drawn for whoever watches: the renderer's width stands for the
            // time the lines stay.
            const float g = IAIEnvironment::instance != nullptr ? IAIEnvironment::instance->getGravity() : 0.0f;
            const float speed = held->getExitVelocity();
            // The aim vector supplies the direction alone; its length is replaced by the weapon's
            // exit speed to get the launch velocity.
            const zarn::Vec3 unit = normaliseForCondition(a, 1.1920929e-7f);
            const zarn::Vec3 v(unit.x * speed, unit.y * speed, unit.z * speed);
            const float e = mAimer->getVerticalExtreme();
            // Position after time e under constant acceleration. Gravity is added, so a downward
            // pull must be negative: with v.y 10, g -10 and e 1 the top lies 10 - 5 = 5 above the
            // start.
            const zarn::Vec3 apex(from.x + v.x * e, from.y + v.y * e + g * e * e / 2.0f, from.z + v.z * e);
            renderer->renderLine(from, apex, 0, 10.0f);
            renderer->renderLine(apex, t, 0, 10.0f);
        }
    }
    // The point handed on comes from the bot's sighting, not from t, which served the flight
    // computation.
    if (mAimPoint != nullptr) mAimPoint->value = seen->worldPosition;
    return true;
}

}  // namespace vosk::qv::ai
