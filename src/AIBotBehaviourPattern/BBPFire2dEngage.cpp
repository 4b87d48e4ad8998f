// The gunner's engagement: select and load the weapon, then bursts while the target lives and
// the magazine holds rounds, each reloading when needed, letting an overheated gun cool, aiming,
// and pulling the trigger only when the aim is good enough; the vehicle stops driving meanwhile.
#include <algorithm>
#include <new>
#include <utility>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject.h"
#include "AIBotActionPlan/Actions/BAPAChangeWeapon.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPANotifyBot.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Conditions/BAPCConPrecision.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectHealth.h"
#include "AIBotActionPlan/Conditions/BAPConOpLessThan.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponHeat.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperWeapon.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPFire2d.h"
#include "AIBotBehaviourPattern/BBPFire2dApproach.h"
#include "AIBotBehaviourPattern/ControlMask.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {
// Nodes that could not be allocated arrive here as null and are dropped, so the rest of the plan
// is still built.
void addTo(BAPCombiner* combiner, BAPStatement* statement) {
    if (combiner != nullptr && statement != nullptr) combiner->addStatement(statement);
}

// The trigger's mask: the bit of the input's number modulo 32, widened with its sign.
unsigned long long triggerMask(int input) { return widenedControls(static_cast<int>(1u << (unsigned(input) % 32u))); }

constexpr unsigned long long kReloadMask = 1ull << 24;
}  // namespace

// A ground target with a box of 4 by 2 by 8 gives max(5, 1.5 x 8) = 12 for an ordinary gun. That
// becomes 1.2 at the minimum range, 30.6 halfway and 60 at the maximum, so the demand on the aim
// loosens with distance.
float BBPFire2d::precision(float distance, float minRange, float maxRange, const zarn::LocalBoundingBox& box,
                           bool aircraft, bool largeBore) {
    // A range of no width would make 0/0: such a weapon demands its tightest aim.
    const float t = maxRange > minRange ? (distance - minRange) / (maxRange - minRange) : 0.0f;
    const float scale = (1.0f - t) * 0.1f + t * 5.0f;
    const float extent = std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
    // Aircraft are tested first here and for the floor, so a large-bore gun gets no wider
    // allowance against them.
    const float k = aircraft ? 0.8f : largeBore ? 2.5f : 1.5f;
    const float floor = aircraft ? 0.5f : largeBore ? 10.0f : 5.0f;
    // The floor applies before the scaling, so the result can be smaller than it: a ground target
    // 2 across gives 5, and then 0.5 at the minimum range.
    return std::max(floor, k * extent) * scale;
}

// The weapon must have a template and the target a physical plug-in, because both are used here
// without a check. The tree is put together from the inside out: a burst is a serial sequence, a
// loop repeats it, and selecting and loading the weapon come once before that loop.
BAPStatement* BBPFire2d::engagementPlan(Bot* bot, const Engagement& e) const {
    const int id = getId();
    const WeaponTemplate& t = *e.weapon->getTemplate();
    const auto input = [](int n) { return static_cast<zarn::io::PlayerInputMap>(n); };
    const auto reloadPress = [&] {
        return groundFireNode<BAPATrigger>(zarn::io::PIReload, groundFireNode<BAPConTrue>(),
                                           groundFireNode<BAPConFalse>(), kReloadMask, id);
    };
    // Every call makes a new condition with its own zero variable, since the test is wanted at
    // separate places in the tree.
    const auto magazineEmpty = [&] {
        return groundFireNode<BAPConWeaponMagAmmo>(e.vWeapon, groundFireVariable<int>(bot, 0), false);
    };

    auto* fireSeq = groundFireNode<BAPCombinerSerial>(id);
    // A weapon without an activation input has nothing to press for selecting it, so the step is
    // left out.
    if (e.activationInput != zarn::io::PINone) addTo(fireSeq, groundFireNode<BAPAChangeWeapon>(bot, e.index, id));
    // Load first: one press of reload when the magazine in use is empty.
    addTo(fireSeq, groundFireNode<BAPFlowCIf>(magazineEmpty(), reloadPress(), nullptr, id, false));

    auto* dead = groundFireNode<BAPConObjectHealth>(e.target, 0.0f);
    // Either a dead target or an empty magazine ends the burst loop; the result is negated because
    // the loop takes the condition for going on.
    auto* stopping = groundFireNode<BAPConOr>();
    if (stopping != nullptr) {
        stopping->addCondition(dead);
        stopping->addCondition(magazineEmpty());
    }
    auto* keepGoing = groundFireNode<BAPConNot>(stopping);

    auto* burstSeq = groundFireNode<BAPCombinerSerial>(id);
    // Unlike the single press before the loop, this one repeats while the magazine is empty. A
    // weapon that reloads by itself does not need it.
    if (!e.weapon->hasAutoReload()) addTo(burstSeq, groundFireNode<BAPFlowCWhile>(magazineEmpty(), reloadPress(), id));
    if (!e.weapon->hasHeat()) {
        auto* pause = groundFireNode<BAPCombinerSerial>(id);
        addTo(pause, groundFireNode<BAPALookAtObject>(
                         bot, e.target, 0.1f, groundFireNode<BAPConWeaponHeat>(e.vWeapon, 0.7f), e.lookMask, id));
        addTo(pause, groundFireNode<BAPAResetControls>(false, false, true, id));
        addTo(burstSeq,
              groundFireNode<BAPFlowCIf>(groundFireNode<BAPConWeaponHeat>(e.vWeapon, 0.8f), pause, nullptr, id, false));
    }
    BAPVariable<int>* vMag = groundFireVariable<int>(bot, 0);
    BAPVariable<float>* vHeat = groundFireVariable<float>(bot, 0.0f);
    BAPVariable<float>* vHalf = groundFireVariable<float>(bot, 0.5f);
    BAPVariable<int>* vOne = groundFireVariable<int>(bot, 1);
    // Records the magazine count before the trigger is worked. The stop condition below compares
    // the magazine with this number, so the step has to come ahead of the aiming and firing.
    addTo(burstSeq, groundFireNode<BAPWrapperWeapon>(BAPWrapperWeapon::VIMagAmmo, vMag, e.vWeapon, false));

    // Aiming, reading the heat and working the trigger run side by side, because the aim has to
    // keep following the target while the trigger waits for it and the heat changes during the
    // burst.
    auto* aimFire = groundFireNode<BAPCombinerParallel>(id, false);
    zarn::Pos3 offset(0.0f, 0.0f, 0.0f);
    auto* aim = groundFireNode<BAPAAimAtObject>(bot, e.target, offset, groundFireNode<BAPConFalse>(), e.aimMask, id,
                                                e.largeBore, nullptr, nullptr);
    addTo(aimFire, aim);
    addTo(aimFire, groundFireNode<BAPWrapperWeapon>(BAPWrapperWeapon::VIHeat, vHeat, e.vWeapon, true));

    const auto* physical = static_cast<const IPIPhysical*>(e.targetInfo->getPlugIn(IPTPhysical));
    // The accepted miss is worked out once, from the distance at the time the plan is made, and
    // stays the same for as long as this plan is kept.
    const float radius = precision(e.distance, t.minRange, t.maxRange, physical->getLocalBoundingBox(),
                                   e.targetInfo->isOfType(ITAir), e.largeBore);
    // The precision condition is given the very aim node that runs in the parallel part, so it
    // judges the aim actually being carried out.
    auto* ready = groundFireNode<BAPCConPrecision>(e.target, aim, radius, !t.burst);
    auto* stop = groundFireNode<BAPConOr>();
    if (stop != nullptr) {
        stop->addCondition(groundFireNode<BAPConWeaponMagAmmo>(e.vWeapon, vMag, true));
        // This reads as 0.5 < heat: a heat of 0.6 ends the burst and 0.4 lets it go on.
        stop->addCondition(groundFireNode<BAPConOpLessThan<float>>(nullptr, vHalf, nullptr, vHeat));
    }
    BAPStatement* fire = nullptr;
    // Both forms wait for the same precision condition and end on the same stop condition. The
    // loop repeats single trigger actions and needs the stop negated, while the continuous trigger
    // takes it directly.
    if (!t.burst)
        fire = groundFireNode<BAPFlowCWhile>(
            groundFireNode<BAPConNot>(stop),
            groundFireNode<BAPATrigger>(input(e.fireInput), ready, groundFireNode<BAPConFalse>(),
                                        triggerMask(e.fireInput), id),
            id);
    else
        fire = groundFireNode<BAPATriggerContinously>(input(e.fireInput), ready, nullptr, stop,
                                                      triggerMask(e.fireInput), id);
    addTo(aimFire, fire);
    addTo(burstSeq, aimFire);
    // The notice carries the constant 1 for each pass through the sequence, not the number of
    // rounds fired.
    addTo(burstSeq, groundFireNode<BAPANotifyBot>(BAPANotifyBot::ShotCount, vOne, e.vTarget));
    addTo(fireSeq, groundFireNode<BAPFlowCWhile>(keepGoing, burstSeq, id));

    BAPCombiner* body = nullptr;
    // Releasing the driving inputs may run beside the firing only if the two share no control.
    // Masks 0011 and 1100 have no common bit and run in parallel; 0011 and 0110 share one, so the
    // release has to finish first or it would disturb the aiming.
    if ((e.driveMask & e.aimMask) == 0)
        body = groundFireNode<BAPCombinerParallel>(id);
    else
        body = groundFireNode<BAPCombinerSerial>(id);
    // Added before the firing sequence, which in the serial form is what makes the vehicle stop
    // driving before it engages.
    addTo(body, groundFireNode<BAPAResetControls>(true, false, false, id));
    addTo(body, fireSeq);
    return body;
}

}  // namespace vosk::qv::ai
