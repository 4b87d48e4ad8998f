// The aircraft's attack plans and its aim-and-fire plan.
//
// A target not on the ground (kind 0):
//   while it lives [and is occupied] [and the weapon is cool]:
//     if inside the battle zone (every step):
//       then: if in range and in the line of fire (once): aim and fire, else close in until it is
//       else: fly back towards the map centre
// A ground target (kinds 1 and 2):
//   serial: while (as above):
//             if inside the battle zone (every step):
//               then: if it lies ahead (every step): locked, aim and fire
//                     else: unlocked, fly on until k x max range away, then back at it
//               else: fly back
//           unlock
// Aim and fire (kind 3 alone):
//   serial: release look and trigger [with the activation press]; [reload an empty magazine];
//           parallel: aim, trigger when in range and precise
#include <new>

#include "AI/IAISettings.h"
#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dDirection.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dObject.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Conditions/BAPCConPrecision3d.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConInsideBattleZone.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistance.h"
#include "AIBotActionPlan/Conditions/BAPConObjectExists.h"
#include "AIBotActionPlan/Conditions/BAPConObjectHealth.h"
#include "AIBotActionPlan/Conditions/BAPConObjectInFront.h"
#include "AIBotActionPlan/Conditions/BAPConObjectLineOfFire.h"
#include "AIBotActionPlan/Conditions/BAPConObjectOccupied.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponHeat.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Interrupts/BAPICTurnLock.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPFire3d.h"
#include "AIBotBehaviourPattern/ControlMask.h"
#include "AIBotBehaviourPattern/PendingNode.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::qv::ai {

namespace {

using plan_nodes::make;
using plan_nodes::PendingCondition;
using plan_nodes::PendingStatement;

constexpr const char* kFire3dPlanSource = "AIBotBehaviourPattern/BBPFire3d";

// One bit per input, so input 3 gives 8. The shift is defined only for 0 to 63, which is why
// inputs read from a weapon template go through fire3dInputUsable before they get here.
unsigned long long fire3dMaskOf(int input) { return 1ull << unsigned(input); }

// A plan variable registered with the bot's context, or null after "AI::Allocation failed".
template <class T>
BAPVariable<T>* fire3dVariable(BAPContext* context, T value) {
    // The context is used without a null test, so callers check it first.
    auto* variable = new (std::nothrow) BAPVariable<T>(context, value);
    if (variable == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return nullptr;
    }
    context->addVariable(variable);
    return variable;
}

// Hands the children to a combiner or the terms to a condition list, in order; false (all of
// them gone with their holders) when any is missing.
bool fire3dTerms(PendingCondition& list, std::initializer_list<PendingCondition*> terms) {
    if (!list) return false;
    // All terms are tested before the first one is handed over. On false the list has taken none
    // of them, and each is still owned by the caller's holder, which frees it.
    for (PendingCondition* term : terms)
        if (!*term) return false;
    for (PendingCondition* term : terms) list.as<BAPBoleanOp>()->addCondition(term->release<BAPCondition>());
    return true;
}

PendingCondition fire3dAnd(std::initializer_list<PendingCondition*> terms) {
    PendingCondition list = make<BAPConAnd>();
    return fire3dTerms(list, terms) ? std::move(list) : PendingCondition();
}

PendingCondition fire3dNot(PendingCondition condition) {
    if (!condition) return PendingCondition();
    // The pattern of all builders here: as lends the raw pointer to the new node, and release
    // gives up ownership only once that node exists. Releasing earlier would leak the child when
    // the allocation fails; not releasing at all would leave it with two owners.
    PendingCondition negation = make<BAPConNot>(condition.as<BAPCondition>());
    if (negation) condition.release<BAPCondition>();
    return negation;
}

// `if condition then yes else no`; `no` may be none.
PendingStatement fire3dIf(PendingCondition condition, PendingStatement yes, PendingStatement no, int id, bool everyStep,
                          bool noneElse = false) {
    // An empty `no` can mean a branch that could not be built or one that is not wanted. noneElse
    // tells the two apart, so a failed else branch fails the whole node instead of vanishing
    // silently.
    if (!condition || !yes || (!no && !noneElse)) return PendingStatement();
    PendingStatement made =
        make<BAPFlowCIf>(condition.as<BAPCondition>(), yes.as<BAPStatement>(), no.as<BAPStatement>(), id, everyStep);
    if (made) {
        condition.release<BAPCondition>();
        yes.release<BAPStatement>();
        no.release<BAPStatement>();
    }
    return made;
}

PendingStatement fire3dWhile(PendingCondition condition, PendingStatement body, int id) {
    if (!condition || !body) return PendingStatement();
    PendingStatement made = make<BAPFlowCWhile>(condition.as<BAPCondition>(), body.as<BAPStatement>(), id);
    if (made) {
        condition.release<BAPCondition>();
        body.release<BAPStatement>();
    }
    return made;
}

// A press of the input when `start` holds, never aborted.
PendingStatement fire3dPress(int input, PendingCondition start, int id) {
    // The abort condition is a constant false, so only `start` governs the press.
    PendingCondition never = make<BAPConFalse>();
    if (!start || !never) return PendingStatement();
    PendingStatement made = make<BAPATrigger>(zarn::io::PlayerInputMap(input), start.as<BAPCondition>(),
                                              never.as<BAPCondition>(), fire3dMaskOf(input), id);
    if (made) {
        start.release<BAPCondition>();
        never.release<BAPCondition>();
    }
    return made;
}

// The name of the weapon's object template, for warnings.
std::string fire3dWeaponName(const Weapon& weapon) {
    // A weapon without an object, an object without a template and a template with an empty name
    // all end in the same placeholder, so the warning can be written in each case.
    const zarn::world::IObject* object = weapon.getObject();
    const zarn::world::IObjectTemplate* objectTemplate = object != nullptr ? object->getTemplate() : nullptr;
    return objectTemplate != nullptr && !objectTemplate->getName().empty() ? objectTemplate->getName() : "(unnamed)";
}

// An input a weapon template names must be a player input (a mask of 64 bits holds no other).
bool fire3dInputUsable(int input, const char* what, const Weapon& weapon) {
    // PINone itself passes, because a weapon without an activation input is described by that
    // value.
    if (input >= 0 && input <= zarn::io::PINone) return true;
    zarn::streamWarning() << what << " input " << input << " of weapon " << fire3dWeaponName(weapon)
                          << " is no player input: no fire plan";
    return false;
}

// What the attack plans read of the bot, its aircraft, weapon and target.
struct AttackFacts {
    Information* equipment = nullptr;
    IPIArmament* armament = nullptr;
    Weapon* weapon = nullptr;
    // Stays 0 when the weapon has no template. The range tests and the lengths of the attack runs
    // are derived from it.
    float maxRange = 0.0f;
    float maxSpeed = 0.0f;
    unsigned long long drive = 0;
    unsigned int target = kNoInformation;
    // Read once while the plan is built. It decides whether the loop also ends when the target is
    // left by its occupants.
    bool occupiedTarget = false;
    bool lowDetailTarget = false;
    // Used as it stands when there are no AI settings to take the map size from.
    zarn::Pos3 mapCentre{0.0f, 200.0f, 0.0f};
};

// While the target exists, [stays occupied,] lives [and the weapon is below the heat].
PendingCondition fire3dGoOn(Bot* bot, const AttackFacts& facts, float heat) {
    PendingCondition exists = make<BAPConObjectExists>(facts.target);
    // The holder is empty both when the term is not wanted and when it could not be made. That is
    // why the test below asks for occupiedTarget first and treats an empty holder as a failure
    // only then.
    PendingCondition occupied = facts.occupiedTarget ? make<BAPConObjectOccupied>(facts.target) : PendingCondition();
    PendingCondition alive = fire3dNot(make<BAPConObjectHealth>(facts.target, 0.0f));
    PendingCondition goOn = make<BAPConAnd>();
    if (!fire3dTerms(goOn, {&exists})) return PendingCondition();
    if (facts.occupiedTarget && !fire3dTerms(goOn, {&occupied})) return PendingCondition();
    if (!fire3dTerms(goOn, {&alive})) return PendingCondition();
    BAPContext* context = bot->getScriptContext();
    // The heat term needs a plan variable, and that needs a context. Without a context, or for a
    // weapon that has no heat, the loop runs on the target terms alone.
    if (facts.weapon->hasHeat() && context != nullptr) {
        BAPVariable<Weapon*>* weapon = fire3dVariable(context, facts.weapon);
        PendingCondition cool = weapon != nullptr ? make<BAPConWeaponHeat>(weapon, heat) : PendingCondition();
        if (!fire3dTerms(goOn, {&cool})) return PendingCondition();
    }
    return goOn;
}

// Back towards the map centre, no lower than 200, until inside the zone shrunk by 200.
PendingStatement fire3dWayBack(Bot* bot, const AttackFacts& facts, int id) {
    // This margin is wider than the 150 of the zone test that leads here, so the way back heads
    // deeper into the zone than that test demands.
    PendingCondition inside = make<BAPConInsideBattleZone>(200.0f);
    if (!inside) return PendingStatement();
    PendingStatement made = make<BAPAMoveTo3d>(bot, facts.mapCentre, facts.mapCentre, facts.maxSpeed, facts.maxSpeed,
                                               inside.as<BAPCondition>(), facts.drive, 200.0f, id);
    if (made) inside.release<BAPCondition>();
    return made;
}

// Within [minimum,] max range and in the line of fire.
PendingCondition fire3dInReach(const AttackFacts& facts, float minimum) {
    // Each call makes fresh conditions. A condition node has one owner, so the test that starts an
    // attack and the one that ends an approach cannot share theirs.
    PendingCondition distance = make<BAPConObjectDistance>(facts.target, minimum, facts.maxRange, false, false);
    PendingCondition line = make<BAPConObjectLineOfFire>(facts.target, facts.lowDetailTarget);
    return fire3dAnd({&distance, &line});
}

}  // namespace

// Collects the facts once, then assembles the tree for the attack kind. Parts are made first and
// joined afterwards; a part that could not be made stays an empty holder, which the joining
// helpers turn into an empty result. The caller thus gets a whole tree, which it then owns, or
// null, and the holders free whatever was already built.
BAPStatement* BBPFire3d::createPlanInternal(Bot* bot, FireData& data) {
    AttackFacts facts;
    facts.equipment = vehicleOf(bot);
    facts.armament =
        facts.equipment != nullptr ? static_cast<IPIArmament*>(facts.equipment->getPlugIn(IPTArmament)) : nullptr;
    facts.weapon = facts.armament != nullptr ? facts.armament->getWeapon(data.weapon) : nullptr;
    if (facts.weapon == nullptr) return nullptr;  // createPlan checked them
    // The switch of weapon happens here, while the plan is being built, and not as a step of the
    // plan. It comes before the kinds are told apart, so immobile equipment gets its weapon too.
    if (data.weapon != -1) facts.armament->setActiveWeapon(data.weapon, bot->getSide());
    facts.maxRange = facts.weapon->getTemplate() != nullptr ? facts.weapon->getTemplate()->maxRange : 0.0f;
    facts.maxSpeed = maxSpeedOf(facts.equipment);
    facts.drive = driveControlsOf(facts.equipment);
    facts.target = getTarget(bot);
    Information* target = informationManager != nullptr ? informationManager->getInformation(facts.target) : nullptr;
    const AIObject* targetObject = target != nullptr ? target->getAIObject() : nullptr;
    // Only a target with a unit plug-in can count as occupied. For other targets the flag stays
    // false and the loop has no occupancy term.
    if (target != nullptr && target->getPlugIn(IPTUnit) != nullptr && targetObject != nullptr) {
        const auto* unit = dynamic_cast<const AIObjectUnit*>(targetObject->getPlugIn(AOKUnit));
        facts.occupiedTarget = unit != nullptr && unit->isOccupied();
    }
    // A target that no bot controls is treated as one in full detail. The flag only changes how
    // the line of fire is tested.
    if (const IBotManager* bots = IBotManager::getInstance(); bots != nullptr && targetObject != nullptr) {
        const Bot* targetBot = bots->getBot(const_cast<AIObject*>(targetObject));
        facts.lowDetailTarget = targetBot != nullptr && targetBot->getLodLevel() > BLLFull;
    }
    // The centre is half the map size on each horizontal axis at a fixed height: a map of 2048 by
    // 1024 gives (1024, 200, 512).
    if (const IAISettings* settings = IAISettings::instance)
        facts.mapCentre = zarn::Pos3(settings->getWorldMapSizeX() * 0.5f, 200.0f, settings->getWorldMapSizeZ() * 0.5f);
    const int id = getId();

    // Immobile equipment gets the bare aim-and-fire plan. The loop, its end conditions and the
    // battle zone test are all added below and do not apply to it.
    if (data.attackKind == 3) return createMobileLessAttackPlan(bot, data);
    if (data.attackKind < 0 || data.attackKind > 3) return nullptr;

    if (data.attackKind == 0) {
        // The heat limit is lower than the 0.8 of the attack runs, so a chase ends sooner on a
        // weapon that is heating up.
        PendingCondition goOn = fire3dGoOn(bot, facts, 0.5f);
        PendingCondition zone = make<BAPConInsideBattleZone>(150.0f);
        PendingCondition inRange = fire3dInReach(facts, 0.9f);
        PendingStatement attack(createMobileLessAttackPlan(bot, data));
        PendingCondition arrived = fire3dInReach(facts, 0.8f);
        PendingStatement approach;
        // The move borrows its end condition, so it is made only when that condition exists.
        // Otherwise approach stays empty, and fire3dIf below refuses to build the chase.
        if (arrived) {
            approach =
                make<BAPAMoveTo3dObject>(facts.target, data.attackDistance, facts.maxSpeed, facts.maxSpeed * 0.5f,
                                         50.0f, arrived.as<BAPCondition>(), facts.drive, id);
            if (approach) arrived.release<BAPCondition>();
        }
        // Range and line of fire are tested once on entry, so an attack that has begun is not
        // broken off by this test when the target slips out of reach. The surrounding loop asks
        // again on its next round.
        PendingStatement chase = fire3dIf(std::move(inRange), std::move(attack), std::move(approach), id, false);
        // Unlike the range test, this one is repeated every step, so leaving the zone interrupts
        // an attack or an approach that is under way.
        PendingStatement inZone = fire3dIf(std::move(zone), std::move(chase), fire3dWayBack(bot, facts, id), id, true);
        return fire3dWhile(std::move(goOn), std::move(inZone), id).release<BAPStatement>();
    }

    // A ground target: attack runs.
    const float turnAway = data.attackKind == 1 ? 1.5f : 1.8f;
    // Together with turnAway this shapes the runs: a direct weapon flies higher and turns back
    // sooner, an indirect one flies lower and goes out further.
    const float altitude = data.attackKind == 1 ? 200.0f : 100.0f;
    PendingStatement plan = make<BAPCombinerSerial>(id);
    PendingCondition goOn = fire3dGoOn(bot, facts, 0.8f);
    PendingCondition zone = make<BAPConInsideBattleZone>(150.0f);
    PendingCondition inFront = make<BAPConObjectInFront>(facts.target, 10.0f);
    PendingCondition ahead = fire3dAnd({&inFront});
    PendingStatement run = make<BAPCombinerParallel>(id);
    PendingStatement lock = make<BAPICTurnLock>(true);
    PendingStatement attack(createMobileLessAttackPlan(bot, data));
    PendingStatement turn = make<BAPCombinerParallel>(id);
    PendingStatement unlock = make<BAPICTurnLock>(false);
    PendingStatement runOut = make<BAPCombinerSerial>(id);
    // The outward leg ends once the target is further away than turnAway times the range. With a
    // max range of 400 that is 600 for kind 1 and 720 for kind 2.
    PendingCondition far = fire3dNot(make<BAPConObjectDistance>(facts.target, turnAway * facts.maxRange, false, true));
    PendingStatement out;
    if (far) {
        out = make<BAPAMoveTo3dDirection>(1.5f * facts.maxRange, facts.maxSpeed, facts.maxSpeed, far.as<BAPCondition>(),
                                          facts.drive, altitude, id);
        if (out) far.release<BAPCondition>();
    }
    // The leg back ends as soon as the target lies in front again, after which the loop can start
    // the next run.
    PendingCondition back = make<BAPConObjectInFront>(facts.target, 0.0f);
    PendingStatement in;
    if (back) {
        in = make<BAPAMoveTo3dObject>(facts.target, data.attackDistance, facts.maxSpeed, facts.maxSpeed, altitude,
                                      back.as<BAPCondition>(), facts.drive, id);
        if (in) back.release<BAPCondition>();
    }
    // The inner combiner is filled before the one that takes it: runOut gets its two legs first
    // and then goes into turn beside the unlock. If a part is absent, the return frees everything
    // through the holders.
    if (!plan_nodes::fill(run, lock, attack) || !plan_nodes::fill(runOut, out, in) ||
        !plan_nodes::fill(turn, unlock, runOut))
        return nullptr;
    // Tested every step, so a run gives way to the turn once the target is no longer ahead. The
    // turn branch carries its own unlock because the run it replaces had set the lock.
    PendingStatement runs = fire3dIf(std::move(ahead), std::move(run), std::move(turn), id, true);
    PendingStatement inZone = fire3dIf(std::move(zone), std::move(runs), fire3dWayBack(bot, facts, id), id, true);
    PendingStatement loop = fire3dWhile(std::move(goOn), std::move(inZone), id);
    // The loop can end in the middle of a run, for example when the target dies, with the turn
    // lock still set. This last step of the serial plan clears it.
    PendingStatement release = make<BAPICTurnLock>(false);
    if (!plan_nodes::fill(plan, loop, release)) return nullptr;
    return plan.release<BAPStatement>();
}

// Serves both as the whole plan of immobile equipment and as the attack part inside the loops of
// the other kinds. It looks up weapon and equipment again from the bot and data.weapon, and takes
// from data only the kind and the precision radius besides. The caller owns the result.
BAPStatement* BBPFire3d::createMobileLessAttackPlan(Bot* bot, FireData& data) {
    Information* equipment = vehicleOf(bot);
    auto* armament = equipment != nullptr ? static_cast<IPIArmament*>(equipment->getPlugIn(IPTArmament)) : nullptr;
    Weapon* weapon = armament != nullptr ? armament->getWeapon(data.weapon) : nullptr;
    const WeaponTemplate* weaponTemplate = weapon != nullptr ? weapon->getTemplate() : nullptr;
    if (weaponTemplate == nullptr) return nullptr;  // createPlan checked them
    // A weapon whose activation input was never given has none to press.
    const int activation =
        weaponTemplate->weaponActivate == -1 ? int(zarn::io::PINone) : weaponTemplate->weaponActivate;
    const int fireInput = weaponTemplate->weaponFire;
    // Both inputs are tested before any node is made, and before fire3dMaskOf shifts by them. Only
    // -1 was mapped to PINone above, so another negative activation input is refused here.
    if (!fire3dInputUsable(activation, "Activation", *weapon) || !fire3dInputUsable(fireInput, "Fire", *weapon))
        return nullptr;
    BAPContext* context = bot->getScriptContext();
    // The plan is still built after this report. Only the reload step, which needs plan variables,
    // is left out.
    if (context == nullptr) reportAIAssertion(kFire3dPlanSource, __LINE__, "context", "");
    const unsigned int target = getTarget(bot);
    const bool burst = weaponTemplate->burst;
    const float maxRange = weaponTemplate->maxRange;
    const AIObject* object = equipment->getAIObject();
    const AITemplate* aiTemplate = object != nullptr ? object->getTemplate() : nullptr;
    const auto* control = aiTemplate != nullptr
                              ? dynamic_cast<const AITemplateControlInfo*>(aiTemplate->getPlugIn(AOKControlInfo))
                              : nullptr;
    const unsigned long long aimControls = widenedControls(control != nullptr ? control->getAimControls() : 0);
    const int id = getId();

    PendingStatement plan = make<BAPCombinerSerial>(id);
    // Readying: look and trigger released [while the activation input is pressed].
    PendingStatement release = make<BAPAResetControls>(false, true, true, id);
    // Without an activation input the release stands alone. Otherwise it shares a parallel
    // combiner with the press, so that both belong to the same first step of the serial plan.
    if (activation == zarn::io::PINone) {
        if (!plan_nodes::fill(plan, release)) return nullptr;
    } else {
        PendingStatement readying = make<BAPCombinerParallel>(id);
        PendingStatement activate = fire3dPress(activation, make<BAPConTrue>(), id);
        if (!plan_nodes::fill(readying, release, activate) || !plan_nodes::fill(plan, readying)) return nullptr;
    }
    // Reloading an empty magazine of a weapon that does not reload by itself.
    if (!weapon->hasAutoReload() && context != nullptr) {
        // Both variables are registered with the context. The second is asked for only when the
        // first was made, so a failure of either leaves `empty` unset and ends in the null return
        // below.
        BAPVariable<int>* rounds = fire3dVariable(context, 0);
        BAPVariable<Weapon*>* held = rounds != nullptr ? fire3dVariable(context, weapon) : nullptr;
        PendingCondition empty = held != nullptr ? make<BAPConWeaponMagAmmo>(held, rounds, false) : PendingCondition();
        // The missing else branch is intended here, hence the last argument. The magazine is
        // tested once, before the aiming starts; a magazine emptied during the firing step is not
        // noticed by this test until the plan is run again.
        PendingStatement reload = fire3dIf(std::move(empty), fire3dPress(zarn::io::PIReload, make<BAPConTrue>(), id),
                                           PendingStatement(), id, false, true);
        if (!plan_nodes::fill(plan, reload)) return nullptr;
    }
    // Aim, and fire when precise.
    PendingStatement fire = make<BAPCombinerParallel>(id);
    // With a constant false as its end condition the aim does not stop by itself, so it keeps
    // following the target while the trigger waits for precision.
    PendingCondition never = make<BAPConFalse>();
    if (!never) return nullptr;
    PendingStatement aim = make<BAPAAimAtObject3d>(bot, target, zarn::Vec3(0.0f, 0.0f, 0.0f), never.as<BAPCondition>(),
                                                   aimControls, id, data.attackKind == 1 ? 50.0f : 75.0f, 150.0f);
    if (!aim) return nullptr;
    never.release<BAPCondition>();
    // A borrowed pointer: the precision conditions below read the state of this very aim action.
    // Aim and trigger therefore have to stay in the same tree. On an early return `precise`,
    // declared later, is destroyed before the aim it refers to.
    auto* aimAction = aim.as<BAPAAimAt3d>();
    PendingCondition precise = make<BAPConAnd>();
    // The kind decides what counts as precise. Kinds 0 and 3 test the aim against the target
    // object within the radius, while the ground kinds use the bomb precision test. Kind 2 has no
    // range term, so an indirect weapon fires on precision alone.
    switch (data.attackKind) {
        case 0:
        case 3: {
            PendingCondition inRange = make<BAPConObjectDistance>(target, maxRange, false, false);
            PendingCondition onTarget = make<BAPCConPrecision3d>(target, aimAction, data.precisionRadius, !burst);
            if (!fire3dTerms(precise, {&inRange, &onTarget})) return nullptr;
            break;
        }
        case 1: {
            PendingCondition inRange = make<BAPConObjectDistance>(target, maxRange, false, false);
            PendingCondition onTarget = make<BAPCConBombPrecision3d>(aimAction, data.precisionRadius, false);
            if (!fire3dTerms(precise, {&inRange, &onTarget})) return nullptr;
            break;
        }
        case 2: {
            PendingCondition onTarget = make<BAPCConBombPrecision3d>(aimAction, data.precisionRadius, true);
            if (!fire3dTerms(precise, {&onTarget})) return nullptr;
            break;
        }
        // Leaves the condition list without terms. createPlanInternal turns away kinds outside 0
        // to 3 before it calls this method.
        default: break;
    }
    if (!precise) return nullptr;
    PendingStatement trigger;
    // A weapon without burst gets a single press each time the plan runs, a burst weapon a
    // continuous trigger. Both start on the same precision condition.
    if (!burst) {
        trigger = fire3dPress(fireInput, std::move(precise), id);
    } else {
        // A condition of its own, since the first constant false already belongs to the aim.
        PendingCondition never2 = make<BAPConFalse>();
        if (!never2) return nullptr;
        trigger = make<BAPATriggerContinously>(zarn::io::PlayerInputMap(fireInput), precise.as<BAPCondition>(), nullptr,
                                               never2.as<BAPCondition>(), fire3dMaskOf(fireInput), id);
        if (trigger) {
            precise.release<BAPCondition>();
            never2.release<BAPCondition>();
        }
    }
    // The firing step goes in last, so the serial plan runs readying, then reloading, then aim and
    // trigger. A trigger that could not be made is caught here, as fill fails on an empty part.
    if (!plan_nodes::fill(fire, aim, trigger) || !plan_nodes::fill(plan, fire)) return nullptr;
    return plan.release<BAPStatement>();
}

}  // namespace vosk::qv::ai
