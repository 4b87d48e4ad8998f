// The soldier's pursuit: while the target is out of his reach (too far, not aimable, or not in his
// line of fire when that is asked for) he runs after it, reloading on the way, and every three
// seconds in which he has lost it from view he turns to look for it; once it is in reach he stands
// and fires.
//
// if not in reach: parallel (all): [reload while the magazine is empty, else release reload];
//                    serial: run after the target until 3 s passed with it out of view;
//                            if the look is more than 30 degrees off: look at the target
// else: parallel (all): release the movement axes; [the fire sub-plan]
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Conditions/BAPCConLookDeviation.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistance.h"
#include "AIBotActionPlan/Conditions/BAPConObjectInsideFrustum.h"
#include "AIBotActionPlan/Conditions/BAPConObjectLineOfFire.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidAiming.h"
#include "AIBotActionPlan/Conditions/BAPConSharedCondition.h"
#include "AIBotActionPlan/Conditions/BAPConTime.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIBotBehaviourPattern/BBPFireInfanteryAttack.h"
#include "AIBotBehaviourPattern/BBPFireInfanteryNodes.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {
// The run breaks off every 3 s while the target is out of view; the look turns beyond 30 degrees.
constexpr float kPursuitLookPeriod = 3.0f;
constexpr float kPursuitLookDeviation = 0.5235988f;
}  // namespace

BAPStatement* BBPFireInfantery::pursuit(const Attack& attack) {
    using namespace fire_infantery;
    const int id = getId();
    Bot* bot = attack.bot;
    const unsigned int target = attack.state->target;
    const float minRange = attack.weaponTemplate->minRange, maxRange = attack.weaponTemplate->maxRange;

    PendingCondition reach = make<BAPConAnd>();
    addTerm(reach, make<BAPConObjectDistance>(target, 0.9f * maxRange, true, false));
    if (attack.fireAllowed) addTerm(reach, make<BAPConObjectValidAiming>(target, nullptr, nullptr));
    if (attack.state->lineOfFireCheck) addTerm(reach, make<BAPConObjectLineOfFire>(target, attack.lineOfFire));
    PendingCondition inReach = make<BAPConSharedCondition>(reach.as<BAPCondition>());
    if (inReach) reach.release<BAPCondition>();

    PendingStatement chase = make<BAPCombinerParallel>(id);
    if (!attack.weapon->hasAutoReload() && attack.weapon->getNMags() != 1) {
        BAPVariable<int>* magazine = variable<int>(attack.bot->getScriptContext(), 0);
        add(chase, branch(make<BAPConWeaponMagAmmo>(attack.weaponVariable, magazine, false),
                          plan_nodes::pressOnce(zarn::io::PIReload, 1ull << zarn::io::PIReload, id),
                          make<BAPAResetControls>(zarn::io::PIReload, id), id));
    }
    PendingStatement sequence = make<BAPCombinerSerial>(id);
    {
        // Every 3 s from now, while the target is out of view.
        PendingCondition lost = make<BAPConAnd>();
        addTerm(lost, make<BAPConTime>(kPursuitLookPeriod, true, true));
        addTerm(lost, negated(make<BAPConObjectInsideFrustum>(target, BAPConObjectInsideFrustum::TTCamera)));
        PendingCondition outOfReach =
            negated(PendingCondition(inReach ? inReach.as<BAPConSharedCondition>()->getNewSharedCondition() : nullptr));
        PendingStatement runAfter = make<BAPAMoveToObjectFinding>(
            bot, target, 0.9f * maxRange, attack.maxSpeed, 0.5f * attack.maxSpeed, lost.as<BAPCondition>(),
            attack.drive, id, false, outOfReach.as<BAPCondition>(), 1.1f * minRange);
        if (runAfter) {
            lost.release<BAPCondition>();
            outOfReach.release<BAPCondition>();
        }
        add(sequence, std::move(runAfter));
    }
    {
        // One look, watched by the deviation test and run by the branch.
        PendingCondition never = make<BAPConFalse>();
        PendingStatement look =
            withCondition<BAPALookAtObject>(never, bot, target, 0.0f, never.as<BAPCondition>(), attack.aim, id);
        PendingCondition offTarget =
            look ? negated(make<BAPCConLookDeviation>(look.as<BAPALook>(), kPursuitLookDeviation, false))
                 : PendingCondition();
        add(sequence, branch(std::move(offTarget), std::move(look), PendingStatement(), id));
    }
    add(chase, std::move(sequence));

    PendingStatement stand = make<BAPCombinerParallel>(id);
    add(stand, make<BAPAResetControls>(true, false, false, id));
    if (attack.fireAllowed) add(stand, PendingStatement(firePlanOf(attack, false)));

    return branch(negated(std::move(inReach)), std::move(chase), std::move(stand), id).release<BAPStatement>();
}

}  // namespace vosk::qv::ai
