// The soldier's attack plan:
//
// fire label (owned by the generator) around a serial:
//   release the movement axes and the buttons; [take the weapon]; [reload an empty magazine];
//   then one tactic:
//   - fire in place: the fire sub-plan;
//   - walk to the firing position (until within half the firing-position size), [the fire sub-plan];
//   - close in while aiming (BBPFireInfanteryApproach.cpp), or chase the target (BBPFireInfanteryPursuit.cpp).
#include <algorithm>

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAChangeWeapon.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIBotBehaviourPattern/BBPFireInfanteryAttack.h"
#include "AIBotBehaviourPattern/BBPFireInfanteryNodes.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/BotScriptDebugger.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {
// Builds one soldier's attack plan from his stored firing state. Equipment, target and weapon are
// resolved into an Attack record first, and nearly all early null returns happen there, before a
// node exists. The record then goes to whichever tactic the state selects, and the tactic's
// statement is appended to a serial root behind the preparatory steps. The variables belong to the
// bot's script context, which has to be cleared before they are made. The finished root is wrapped
// in a fire label that the generator adopts.
constexpr const char* kAttackPlanPath = "AIBotBehaviourPattern/BBPFireInfantery";
// A soldier closer than 5 to his firing position gets a new one.
constexpr float kRenewFiringPositionSquared = 25.0f;
}  // namespace

// Unpacks the record for createFirePlan and passes null for the aim pair unless the caller tracks
// aim. The result is null when the weapon's fire input is not usable, and otherwise belongs to the
// caller, so call sites wrap it in a PendingStatement at once.
BAPStatement* BBPFireInfantery::firePlanOf(const Attack& attack, bool withAimVariables) {
    return createFirePlan(attack.bot, attack.state, attack.weaponVariable, attack.targetVariable,
                          withAimVariables ? attack.aimValid : nullptr,
                          withAimVariables ? attack.aimDirection : nullptr, attack.weapon, attack.equipment,
                          attack.controlInfo, attack.target, attack.targetPhysical);
}

// Returns the adopted label, or null when there is nothing to attack with, nothing to attack or
// nothing to do. Once the firing state has been found, the previous plan is dropped even if null
// is returned.
BAPStatement* BBPFireInfantery::createPlanInternal(Bot* bot, bool lineOfFire) {
    using namespace fire_infantery;
    FiringState* state = getFiringState(bot);
    if (state == nullptr) return nullptr;
    if (BotScriptDebugger* debugger = bot->getDebugger()) debugger->clear();
    // Must come before the variable calls further down, since clearing later would take away the
    // variables the new nodes point to.
    if (BAPContext* context = bot->getScriptContext()) context->clear();
    if (const IAITimer* timer = IAITimer::getInstance()) bot->setHadPrecisionTimeStamp(timer->getGameTime());
    destroyPlan(bot);

    Attack attack;
    attack.bot = bot;
    attack.state = state;
    attack.lineOfFire = lineOfFire;
    attack.equipmentHandle = bot->getCurrentEquipment();
    attack.equipment =
        informationManager != nullptr ? informationManager->getInformation(attack.equipmentHandle) : nullptr;
    if (attack.equipment == nullptr) {
        reportAIAssertion(kAttackPlanPath, 0, "botEquipment", "No equipment available");
        return nullptr;
    }
    auto* armament = static_cast<IPIArmament*>(attack.equipment->getPlugIn(IPTArmament));
    attack.controlInfo = static_cast<IPIControlInfo*>(attack.equipment->getPlugIn(IPTControlInfo));
    // The physical plug-in is only tested for presence here; the armament and control plug-ins are
    // used later.
    if (armament == nullptr || attack.equipment->getPlugIn(IPTPhysical) == nullptr || attack.controlInfo == nullptr)
        return nullptr;
    AIObject* object = attack.equipment->getAIObject();
    attack.mobile = static_cast<IPIMobile*>(attack.equipment->getPlugIn(IPTMobile));
    const auto* mobileObject =
        object != nullptr ? dynamic_cast<const AIObjectMobile*>(object->getPlugIn(AOKMobile)) : nullptr;
    const auto* control =
        object != nullptr ? dynamic_cast<const AIObjectControlInfo*>(object->getPlugIn(AOKControlInfo)) : nullptr;
    const auto* controlTemplate =
        control != nullptr ? static_cast<const AITemplateControlInfo*>(control->getTemplate()) : nullptr;
    // Turning on the spot needs both the mobile plug-in and a mobile object that allows it; the
    // aimed approach then tests pitch and yaw separately.
    attack.turnable = attack.mobile != nullptr && mobileObject != nullptr && mobileObject->isTurnable();
    attack.maxSpeed = mobileObject != nullptr ? mobileObject->getMaxSpeed() : 0.0f;
    attack.drive = controlTemplate != nullptr ? widenedControls(controlTemplate->getDriveControls()) : 0;
    attack.aim = controlTemplate != nullptr ? widenedControls(controlTemplate->getAimControls()) : 0;
    attack.turnControl = control != nullptr ? control->getDriveTurnControl() : AITemplateControlInfo::kNoInput;
    const zarn::Pos3 position = attack.equipment->getPosition();

    // The manager needs no second null test, because without it the equipment would have been null
    // and the method would have returned.
    attack.target = informationManager->getInformation(state->target);
    attack.targetPhysical =
        attack.target != nullptr ? static_cast<IPIPhysical*>(attack.target->getPlugIn(IPTPhysical)) : nullptr;
    if (attack.targetPhysical == nullptr) return nullptr;
    if (state->weaponIndex == -1) return nullptr;
    attack.weapon = armament->getWeapon(state->weaponIndex);
    armament->setActiveWeapon(state->weaponIndex, bot->getSide());
    attack.weaponTemplate = attack.weapon != nullptr ? attack.weapon->getTemplate() : nullptr;
    if (attack.weaponTemplate == nullptr) return nullptr;
    const float minRange = attack.weaponTemplate->minRange, maxRange = attack.weaponTemplate->maxRange;
    // Half the range span beyond the minimum, but at most 50 beyond it. Ranges 10 to 60 give 10 +
    // 25 = 35; ranges 10 to 410 give 10 + 50 = 60, not 210.
    attack.preferredDistance = minRange + std::min(0.5f * (maxRange - minRange), 50.0f);
    // A shot count of 0 forbids firing, a positive one is the limit the fire sub-plan counts up
    // to, and a negative one means no limit.
    attack.fireAllowed = state->weaponIndex != -1 && state->shotCount != 0;

    if (attack.mobile != nullptr) {
        // Offsets of 3 and 3 give 18, below 25, so the point is replaced; 3 and 4 give exactly 25
        // and it stays. The new point is written into the stored state, so it outlasts this plan,
        // and it must be settled before the tactics copy it as their goal.
        const zarn::Vec3 toFiringPosition = zarn::Vec3(position) - state->firingPosition;
        if (toFiringPosition.getMagnitudeSqr() < kRenewFiringPositionSquared)
            calculateAwayPosition(position, attack.target->getPosition(),
                                  mobileObject != nullptr ? mobileObject->getVehicleNumber() : -1,
                                  state->firingPosition, attack.preferredDistance);
    }

    BAPContext* context = bot->getScriptContext();
    attack.weaponVariable = variable<Weapon*>(context, attack.weapon);
    attack.targetVariable = variable<unsigned int>(context, state->target);
    // The aim starts as not valid, so the initial direction is only a placeholder.
    attack.aimValid = variable<bool>(context, false);
    attack.aimDirection = variable<zarn::Vec3>(context, zarn::Vec3(0.0f, 1.0f, 0.0f));

    const int id = getId();
    PendingStatement root = make<BAPCombinerSerial>(id);
    if (!root) return nullptr;
    add(root, make<BAPAResetControls>(true, false, true, id));
    // A weapon without an activation input that is a player input is taken as it is.
    const int activation = attack.weaponTemplate->weaponActivate;
    if (activation >= 0 && activation < zarn::io::PINone)
        add(root, make<BAPAChangeWeapon>(bot, state->weaponIndex, id));
    // The fire sub-plan uses this same test for its own reloads, so keep the two alike. The
    // variable holds 0, the round count that stands for an empty magazine.
    if (!attack.weapon->hasAutoReload() && attack.weapon->getNMags() != 1) {
        BAPVariable<int>* magazine = variable<int>(context, 0);
        add(root, branch(make<BAPConWeaponMagAmmo>(attack.weaponVariable, magazine, false),
                         plan_nodes::pressOnce(zarn::io::PIReload, 1ull << zarn::io::PIReload, id), PendingStatement(),
                         id, false));
    }

    // Approach takes precedence over walking to the firing position when both are set.
    if (attack.mobile != nullptr && state->approach) {
        add(root, PendingStatement(state->aimCheck ? aimedApproach(attack) : pursuit(attack)));
    } else if (attack.mobile != nullptr && state->goToFiringPosition) {
        const zarn::Pos3 goal(state->firingPosition.x, state->firingPosition.y, state->firingPosition.z);
        // Arrival is judged on the ground plane from x and z, so height is ignored. A size of 4
        // ends the walk within 2 of the goal.
        PendingCondition arrived = make<BAPConPosition>(zarn::Pos2(goal.x, goal.z), 0.5f * state->firingPositionSize);
        add(root, withCondition<BAPAMoveToFinding>(arrived, bot, goal, attack.maxSpeed, 0.5f * attack.maxSpeed,
                                                   arrived.as<BAPCondition>(), attack.drive, id, false, 0.0f));
        // Being next in the serial, the fire starts only after the walk has ended; with firing
        // forbidden the plan is just the walk.
        if (attack.fireAllowed) add(root, PendingStatement(firePlanOf(attack, false)));
    } else if (attack.fireAllowed) {
        // Equipment without the mobile plug-in also ends up here, whatever movement the state asks
        // for.
        add(root, PendingStatement(firePlanOf(attack, false)));
    } else {
        // Nothing to fire where he stands: the plan goes, its variables stay with the context.
        adopt(root.as<BotScript>());
        // The generator adopts the root first so that it is the owner named in the destruction,
        // and the release stops the pending holder from freeing it again.
        root.release<BotScript>()->destroyByOwner(this);
        return nullptr;
    }

    // The label gets a plain pointer while root still holds the tree, so a failed allocation
    // leaves the tree with its holder.
    auto* label = new (std::nothrow) BAPIWFire(state->target, isTargetUnoccupied(), state->movingAway,
                                               attack.weapon->getId(), -1, root.as<BAPStatement>(), id);
    if (label == nullptr) {
        allocationFailed();
        return nullptr;
    }
    // Only now that the label exists does the holder let go of the tree.
    root.release<BAPStatement>();
    adopt(label);
    return label;
}

}  // namespace vosk::qv::ai
