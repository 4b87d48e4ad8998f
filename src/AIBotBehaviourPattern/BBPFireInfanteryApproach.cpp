// The soldier's aimed approach: he fires while the target is in range, aimable and in his line of
// fire, and otherwise looks at it and closes in on it or walks to his firing position; his aim is
// tracked in the plan's aim variables.
//
// parallel (all): aiming wrapper;
//   parallel (one): if fire condition: stand (release the movement axes)
//                   else if within the preferred distance:
//                          (if the target is near the firing position: end, else walk to the firing position)
//                        else close in on the target;
//                   if not fire condition (a copy): look at the target
//                   else [turnable: if the yaw aim is valid:] fire [else turn to the target]
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsObject.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistance.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistanceToPoint.h"
#include "AIBotActionPlan/Conditions/BAPConObjectLineOfFire.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidAiming.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidPitchAiming.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidYawAiming.h"
#include "AIBotActionPlan/Conditions/BAPConSharedCondition.h"
#include "AIBotActionPlan/Flow/BAPFlowCEnd.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperAiming.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIBotBehaviourPattern/BBPFireInfanteryAttack.h"
#include "AIBotBehaviourPattern/BBPFireInfanteryNodes.h"
#include "AIKnowledge/Knowledge/AITemplates.h"

namespace vosk::qv::ai {

namespace {
// The look's tolerance is 5 degrees; the turn's the float just below it.
constexpr float kApproachLookDeviation = 0.08726646751f;
constexpr float kApproachTurnDeviation = 0.08726646006f;
}  // namespace

BAPStatement* BBPFireInfantery::aimedApproach(const Attack& attack) {
    using namespace fire_infantery;
    const int id = getId();
    Bot* bot = attack.bot;
    const unsigned int target = attack.state->target;
    const float minRange = attack.weaponTemplate->minRange, maxRange = attack.weaponTemplate->maxRange;

    PendingStatement aiming = make<BAPCombinerParallel>(id);
    add(aiming, make<BAPWrapperAiming>(attack.aimDirection, attack.aimValid, attack.equipmentHandle, target, true));
    PendingStatement approach = make<BAPCombinerParallel>(id, false);

    // In range, aimable and in the line of fire.
    PendingCondition fireCondition = make<BAPConAnd>();
    addTerm(fireCondition, make<BAPConObjectDistance>(target, minRange, 0.9f * maxRange, true, false));
    if (attack.fireAllowed) {
        if (attack.turnable) {
            PendingCondition pitch = make<BAPConObjectValidPitchAiming>(target, attack.equipmentHandle, attack.aimValid,
                                                                        attack.aimDirection);
            PendingCondition shared = make<BAPConSharedCondition>(pitch.as<BAPCondition>());
            if (shared) pitch.release<BAPCondition>();
            addTerm(fireCondition, std::move(shared));
        } else {
            addTerm(fireCondition, make<BAPConObjectValidAiming>(target, attack.equipmentHandle, attack.aimValid,
                                                                 attack.aimDirection));
        }
    }
    addTerm(fireCondition, make<BAPConObjectLineOfFire>(target, attack.lineOfFire));
    PendingCondition canFire = make<BAPConSharedCondition>(fireCondition.as<BAPCondition>());
    if (canFire) fireCondition.release<BAPCondition>();
    auto copyOfCanFire = [&canFire]() {
        return PendingCondition(canFire ? canFire.as<BAPConSharedCondition>()->getNewSharedCondition() : nullptr);
    };

    PendingCondition noShot = negated(copyOfCanFire());
    PendingCondition never = make<BAPConFalse>();
    PendingStatement closeIn = make<BAPAMoveToObjectFinding>(
        bot, target, 0.9f * maxRange, attack.maxSpeed, 0.5f * attack.maxSpeed, never.as<BAPCondition>(), attack.drive,
        id, false, noShot.as<BAPCondition>(), 1.1f * minRange);
    if (closeIn) {
        never.release<BAPCondition>();
        noShot.release<BAPCondition>();
    }
    const zarn::Pos3 goal(attack.state->firingPosition.x, attack.state->firingPosition.y,
                          attack.state->firingPosition.z);
    PendingCondition neverArrives = make<BAPConFalse>();
    PendingStatement toPosition =
        withCondition<BAPAMoveToFinding>(neverArrives, bot, goal, attack.maxSpeed, attack.maxSpeed,
                                         neverArrives.as<BAPCondition>(), attack.drive, id, false, 0.0f);
    PendingStatement positionBranch = branch(
        make<BAPConObjectDistanceToPoint>(attack.state->firingPosition, target, 1.5f * minRange + 1.0f, true, false),
        make<BAPFlowCEnd>(id, BAPFlowCEnd::EndFail, nullptr), std::move(toPosition), id);
    PendingStatement movement = branch(make<BAPConObjectDistance>(target, attack.preferredDistance, true, false),
                                       std::move(positionBranch), std::move(closeIn), id);
    PendingStatement stopOrMove =
        branch(std::move(canFire), make<BAPAResetControls>(true, false, false, id), std::move(movement), id);
    PendingStatement fire(attack.fireAllowed ? firePlanOf(attack, true) : nullptr);

    PendingCondition lookForever = make<BAPConFalse>();
    PendingStatement look = withCondition<BAPALookAtObject>(lookForever, bot, target, kApproachLookDeviation,
                                                            lookForever.as<BAPCondition>(), attack.aim, id);
    PendingStatement lookOrFire;
    // The copies are taken while the shared condition is alive in the stop-or-move branch.
    auto* heldByStop =
        stopOrMove ? static_cast<BAPConSharedCondition*>(stopOrMove.as<BAPFlowCIf>()->getCondition()) : nullptr;
    PendingCondition noShotNow =
        negated(PendingCondition(heldByStop != nullptr ? heldByStop->getNewSharedCondition() : nullptr));
    if (attack.turnable) {
        PendingCondition turnForever = make<BAPConFalse>();
        PendingStatement turn = withCondition<BAPATurnTowardsObject>(
            turnForever, bot, target, kApproachTurnDeviation, turnForever.as<BAPCondition>(),
            static_cast<unsigned long long>(static_cast<unsigned int>(attack.turnControl)), id);
        PendingStatement aimOrTurn = branch(
            make<BAPConObjectValidYawAiming>(target, attack.equipmentHandle, attack.aimValid, attack.aimDirection),
            std::move(fire), std::move(turn), id);
        lookOrFire = branch(std::move(noShotNow), std::move(look), std::move(aimOrTurn), id);
    } else {
        lookOrFire = branch(std::move(noShotNow), std::move(look), std::move(fire), id);
    }
    add(approach, std::move(stopOrMove));
    add(approach, std::move(lookOrFire));
    add(aiming, std::move(approach));
    return aiming.release<BAPStatement>();
}

}  // namespace vosk::qv::ai
