// The soldier's fire sub-plan, and the retreat point away from a target.
//
// root: parallel (any)
//   [pose]
//   if the target lives [and fewer shots than the limit]
//     then: [parallel (all) with the turn towards the target first, then] if a pause is due
//       (the magazine is empty and the weapon can be reloaded, or the weapon is too hot)
//       then: parallel (all): [reload press when the magazine is empty], release the fire input, look at the target
//       else: serial: remember the magazine's rounds;
//             parallel (any): [hold reload released], aim, trigger when precise (until a round left);
//             parallel (any): [if the magazine is not empty: tell the bot, [count the shot]], release look and buttons
//     else: end (failure)
#include <algorithm>
#include <cmath>
#include <new>

#include "AI/IAIPathfinding.h"
#include "AIBot/TraceUtils.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject.h"
#include "AIBotActionPlan/Actions/BAPAAimAtPoint.h"
#include "AIBotActionPlan/Actions/BAPAEvaluate.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPANotifyBot.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsObject.h"
#include "AIBotActionPlan/Conditions/BAPCConPrecision.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectHealth.h"
#include "AIBotActionPlan/Conditions/BAPConOpLessThan.h"
#include "AIBotActionPlan/Conditions/BAPConSharedCondition.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponHeat.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Flow/BAPFlowCEnd.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/BAPOpAdd.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperFinished.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperWeapon.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIBotBehaviourPattern/BBPFireInfanteryNodes.h"
#include "AIBotBehaviourPattern/PendingNode.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/PlaneTools.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::qv::ai {

namespace {

using fire_infantery::make;
using fire_infantery::PendingCondition;
using fire_infantery::PendingStatement;

// The last fire input a weapon template may name (no input).
constexpr int kLastFireInput = zarn::io::PINone;
// The turn towards the target stops within 5 degrees.
constexpr float kFireTurnDeviation = 0.08726646f;
// A pause ends the fire while the heat is at 0.8 until it has fallen to 0.5.
constexpr float kFireHeatLimit = 0.8f;
constexpr float kFireHeatResume = 0.5f;
// The retreat's probes turn 15 degrees at a time up to a right angle either side.
constexpr float kAwayStep = 0.2617994f;
constexpr float kAwayLastAngle = 1.5707964f;

const char* firePlanWeaponName(const Weapon* weapon) {
    const zarn::world::IObject* object = weapon->getObject();
    const zarn::world::IObjectTemplate* objectTemplate = object != nullptr ? object->getTemplate() : nullptr;
    return objectTemplate != nullptr && !objectTemplate->getName().empty() ? objectTemplate->getName().c_str()
                                                                           : "(unnamed)";
}

// How close the shot must come: for an aircraft the larger of 1 and its box's largest extent,
// for anything else the larger of 0.4 and a quarter of the sum of the extents.
float firePlanPrecisionRadius(Information* target, IPIPhysical* physical) {
    zarn::Vec3 low(0.0f, 0.0f, 0.0f), high(0.0f, 0.0f, 0.0f);
    if (physical != nullptr) physical->getLocalBoundingBox(low, high);
    const float dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    if (target != nullptr && target->isOfType(ITAir)) return std::max(1.0f, std::max(dx, std::max(dy, dz)));
    return std::max(0.4f, (dx + dy + dz) * 0.25f);
}

// What the parts of one fire sub-plan share: the soldier, the weapon and its controls, the
// target, and the plan's variables.
struct InfanteryFirePlanParts {
    Bot* bot = nullptr;
    int id = 0;
    unsigned int targetHandle = 0;
    Weapon* weapon = nullptr;
    const WeaponTemplate* weaponTemplate = nullptr;
    bool reloadable = false;
    bool limited = false;
    AIObjectControlInfo* control = nullptr;
    unsigned long long aimControls = 0, lookControls = 0, fireMask = 0;
    zarn::io::PlayerInputMap fireButton = zarn::io::PINone;
    BAPVariable<Weapon*>* weaponVariable = nullptr;
    BAPVariable<unsigned int>* targetVariable = nullptr;
    BAPVariable<int>* shotCounter = nullptr;
    BAPVariable<int>* shotLimit = nullptr;
    BAPVariable<int>* snapshot = nullptr;
    BAPVariable<int>* pauseMark = nullptr;
    BAPVariable<int>* stopMark = nullptr;
    BAPVariable<int>* afterMark = nullptr;
    BAPVariable<int>* notifyAmount = nullptr;
    BAPVariable<int>* increment = nullptr;
    BAPVariable<zarn::Vec3>* aimPoint = nullptr;
    // The shared magazine test of the pause, when there is one.
    BAPConSharedCondition* magazineEmpty = nullptr;

    // The controls of the soldier's control template and the weapon's fire input.
    void readControls(IPIControlInfo* controlInfo, int fireInput);
    // The plan's variables, in the order the plan has always registered them.
    void makeVariables(const BBPFireInfantery::FiringState& state);
    // The pose, held for the life of the plan; none when the state imposes none.
    PendingStatement heldPose(const BBPFireInfantery::FiringState& state) const;
    // Go on while the target lives (and fewer shots than the limit have been counted).
    PendingCondition goOn() const;
    // Pause while the magazine is empty (a weapon the bot reloads) or the weapon is too hot.
    PendingCondition pauseWhen();
    // The pause: reload an empty magazine, release the fire input, look at the target.
    PendingStatement pause() const;
    // One trigger action and its books: aim, pull the trigger when precise until a round has
    // left, then tell the bot and count the shot.
    PendingStatement triggerAction(const BBPFireInfantery::FiringState& state, Information* target,
                                   IPIPhysical* targetPhysical) const;
    // A soldier who turns on the spot turns towards the target beside the rest.
    PendingStatement turningWith(PendingStatement body, Information* equipment) const;
};

void InfanteryFirePlanParts::readControls(IPIControlInfo* controlInfo, int fireInput) {
    AIObject* controlObject = controlInfo != nullptr && controlInfo->getInformation() != nullptr
                                  ? controlInfo->getInformation()->getAIObject()
                                  : nullptr;
    control = controlObject != nullptr ? static_cast<AIObjectControlInfo*>(controlObject->getPlugIn(AOKControlInfo))
                                       : nullptr;
    const auto* controlTemplate =
        control != nullptr ? static_cast<const AITemplateControlInfo*>(control->getTemplate()) : nullptr;
    aimControls = controlTemplate != nullptr ? widenedControls(controlTemplate->getAimControls()) : 0;
    lookControls = controlTemplate != nullptr ? widenedControls(controlTemplate->getLookControls()) : 0;
    fireMask = widenedControls(int(1u << unsigned(fireInput % 32)));
    fireButton = zarn::io::PlayerInputMap(fireInput);
}

void InfanteryFirePlanParts::makeVariables(const BBPFireInfantery::FiringState& state) {
    using namespace fire_infantery;
    BAPContext* context = bot->getScriptContext();
    shotCounter = variable(context, 0);
    shotLimit = limited ? variable(context, state.shotCount) : nullptr;
    snapshot = variable(context, 0);
    pauseMark = reloadable ? variable(context, 0) : nullptr;
    stopMark = variable(context, 0);
    afterMark = variable(context, 0);
    notifyAmount = variable(context, 1);
    increment = limited ? variable(context, 1) : nullptr;
    aimPoint = state.aimAtPoint ? variable(context, state.aimPoint) : nullptr;
}

PendingStatement InfanteryFirePlanParts::heldPose(const BBPFireInfantery::FiringState& state) const {
    if (!state.setPose) return PendingStatement();
    PendingCondition run = make<BAPConTrue>();
    PendingCondition never = make<BAPConFalse>();
    PendingStatement pose = make<BAPASoldierPose>(state.pose, run.as<BAPCondition>(), never.as<BAPCondition>(), id);
    if (pose) {
        run.release<BAPCondition>();
        never.release<BAPCondition>();
    }
    return pose;
}

PendingCondition InfanteryFirePlanParts::goOn() const {
    using namespace fire_infantery;
    PendingCondition alive = negated(make<BAPConObjectHealth>(targetHandle, 0.0f));
    if (!limited) return alive;
    PendingCondition both = make<BAPConAnd>();
    addTerm(both, make<BAPConOpLessThan<int>>(nullptr, shotCounter, nullptr, shotLimit));
    addTerm(both, std::move(alive));
    return both;
}

PendingCondition InfanteryFirePlanParts::pauseWhen() {
    using namespace fire_infantery;
    // The magazine test is the first term, so it is evaluated every step and its copy in the
    // pause branch reads this step's answer.
    PendingCondition when = make<BAPConOr>();
    if (reloadable) {
        PendingCondition empty = make<BAPConWeaponMagAmmo>(weaponVariable, pauseMark, false);
        PendingCondition shared = make<BAPConSharedCondition>(empty.as<BAPCondition>());
        if (shared) empty.release<BAPCondition>();
        if (when && shared) magazineEmpty = shared.as<BAPConSharedCondition>();
        addTerm(when, std::move(shared));
    }
    if (weapon->hasHeat())
        addTerm(when, negated(make<BAPConWeaponHeat>(weaponVariable, kFireHeatLimit, kFireHeatResume)));
    return when;
}

PendingStatement InfanteryFirePlanParts::pause() const {
    using namespace fire_infantery;
    PendingStatement paused = make<BAPCombinerParallel>(id);
    if (reloadable && magazineEmpty != nullptr) {
        PendingCondition emptyNow(magazineEmpty->getNewSharedCondition());
        add(paused, branch(std::move(emptyNow), plan_nodes::pressOnce(zarn::io::PIReload, 1ull << 24, id),
                           PendingStatement(), id));
    }
    add(paused, make<BAPAResetControls>(fireButton, id));
    PendingCondition never = make<BAPConFalse>();
    PendingStatement look = make<BAPALookAtObject>(bot, targetHandle, 0.0f, never.as<BAPCondition>(), lookControls, id);
    if (look) never.release<BAPCondition>();
    add(paused, std::move(look));
    return paused;
}

PendingStatement InfanteryFirePlanParts::triggerAction(const BBPFireInfantery::FiringState& state, Information* target,
                                                       IPIPhysical* targetPhysical) const {
    using namespace fire_infantery;
    PendingStatement action = make<BAPCombinerSerial>(id);
    add(action, make<BAPWrapperWeapon>(BAPWrapperWeapon::VIMagAmmo, snapshot, weaponVariable, false));

    PendingStatement aimAndFire = make<BAPCombinerParallel>(id, false);
    if (reloadable) {
        PendingStatement release = make<BAPAResetControls>(zarn::io::PIReload, id);
        PendingStatement held = make<BAPWrapperFinished>(release.as<BAPStatement>(), false);
        if (held) release.release<BAPStatement>();
        add(aimAndFire, std::move(held));
    }
    PendingStatement aim;
    {
        PendingCondition never = make<BAPConFalse>();
        const zarn::Vec3 noOffset(0.0f, 0.0f, 0.0f);
        if (state.aimAtPoint)
            aim = make<BAPAAimAtPoint>(bot, aimPoint, noOffset, never.as<BAPCondition>(), aimControls, id, nullptr,
                                       nullptr);
        else
            aim = make<BAPAAimAtObject>(bot, targetHandle, noOffset, never.as<BAPCondition>(), aimControls, id, false,
                                        nullptr, nullptr);
        if (aim) never.release<BAPCondition>();
    }
    // The precision test watches the aim statement; the combiner owns the aim.
    PendingCondition precise = make<BAPCConPrecision>(
        targetHandle, aim.as<BAPAAimAt>(), firePlanPrecisionRadius(target, targetPhysical), !weaponTemplate->burst);
    add(aimAndFire, std::move(aim));
    PendingCondition stop = make<BAPConOr>();
    addTerm(stop, make<BAPConWeaponMagAmmo>(weaponVariable, snapshot, true));
    addTerm(stop, make<BAPConWeaponMagAmmo>(weaponVariable, stopMark, false));
    PendingStatement trigger;
    if (weaponTemplate->burst)
        trigger = make<BAPATriggerContinously>(fireButton, precise.as<BAPCondition>(), nullptr, stop.as<BAPCondition>(),
                                               fireMask, id);
    else
        trigger = make<BAPATrigger>(fireButton, precise.as<BAPCondition>(), stop.as<BAPCondition>(), fireMask, id);
    if (trigger) {
        precise.release<BAPCondition>();
        stop.release<BAPCondition>();
    }
    add(aimAndFire, std::move(trigger));
    add(action, std::move(aimAndFire));

    PendingStatement afterwards = make<BAPCombinerParallel>(id, false);
    {
        PendingStatement books = make<BAPCombinerParallel>(id);
        add(books, make<BAPANotifyBot>(BAPANotifyBot::ShotCount, notifyAmount, targetVariable));
        if (limited) {
            auto* sum = new (std::nothrow) BAPOpAdd<int>(shotCounter, shotCounter, increment);
            PendingStatement count(sum != nullptr ? new (std::nothrow) BAPAEvaluate(sum) : nullptr);
            if (!count) {
                zarn::streamError() << "AI::Allocation failed";
                delete sum;
            }
            add(books, std::move(count));
        }
        add(afterwards, branch(negated(make<BAPConWeaponMagAmmo>(weaponVariable, afterMark, false)), std::move(books),
                               PendingStatement(), id));
    }
    add(afterwards, make<BAPAResetControls>(false, true, true, id));
    add(action, std::move(afterwards));
    return action;
}

PendingStatement InfanteryFirePlanParts::turningWith(PendingStatement body, Information* equipment) const {
    using namespace fire_infantery;
    // The turn's controls are the drive-turn input's number itself.
    AIObject* equipmentObject = equipment != nullptr ? equipment->getAIObject() : nullptr;
    const auto* mobile = equipmentObject != nullptr
                             ? static_cast<const AIObjectMobile*>(equipmentObject->getPlugIn(AOKMobile))
                             : nullptr;
    if (equipment == nullptr || !equipment->isMobile() || !equipmentObject->isPrimary() || mobile == nullptr ||
        !mobile->isTurnable())
        return body;
    const int turnControl = control != nullptr ? control->getDriveTurnControl() : AITemplateControlInfo::kNoInput;
    PendingStatement turning = make<BAPCombinerParallel>(id);
    PendingCondition never = make<BAPConFalse>();
    PendingStatement turn =
        make<BAPATurnTowardsObject>(bot, targetHandle, kFireTurnDeviation, never.as<BAPCondition>(),
                                    static_cast<unsigned long long>(static_cast<unsigned int>(turnControl)), id);
    if (turn) never.release<BAPCondition>();
    add(turning, std::move(turn));
    add(turning, std::move(body));
    return turning;
}

}  // namespace

BAPStatement* BBPFireInfantery::createFirePlan(Bot* bot, const FiringState* state, BAPVariable<Weapon*>* weaponVariable,
                                               BAPVariable<unsigned int>* targetVariable,
                                               BAPVariable<bool>* /*aimValid*/,
                                               BAPVariable<zarn::Vec3>* /*aimDirection*/, Weapon* weapon,
                                               Information* equipment, IPIControlInfo* controlInfo, Information* target,
                                               IPIPhysical* targetPhysical) {
    using namespace fire_infantery;
    if (bot == nullptr || state == nullptr || weapon == nullptr || weapon->getTemplate() == nullptr) return nullptr;
    const WeaponTemplate& weaponTemplate = *weapon->getTemplate();
    const int fireInput = weaponTemplate.weaponFire;
    if (fireInput < 0 || fireInput > kLastFireInput) {
        zarn::streamWarning() << "Fire input " << fireInput << " of weapon " << firePlanWeaponName(weapon)
                              << " is no player input: no fire plan";
        return nullptr;
    }
    InfanteryFirePlanParts parts;
    parts.bot = bot;
    parts.id = getId();
    parts.targetHandle = state->target;
    parts.weapon = weapon;
    parts.weaponTemplate = &weaponTemplate;
    parts.reloadable = !weapon->hasAutoReload() && weapon->getNMags() != 1;
    parts.limited = state->shotCount >= 0;
    parts.weaponVariable = weaponVariable;
    parts.targetVariable = targetVariable;
    parts.readControls(controlInfo, fireInput);
    parts.makeVariables(*state);

    PendingStatement root = make<BAPCombinerParallel>(parts.id, false);
    if (!root) return nullptr;
    add(root, parts.heldPose(*state));
    PendingCondition goOn = parts.goOn();
    PendingCondition pauseWhen = parts.pauseWhen();
    PendingStatement paused = parts.pause();
    PendingStatement fire = parts.triggerAction(*state, target, targetPhysical);
    PendingStatement body = branch(std::move(pauseWhen), std::move(paused), std::move(fire), parts.id);
    body = parts.turningWith(std::move(body), equipment);
    add(root,
        branch(std::move(goOn), std::move(body), make<BAPFlowCEnd>(parts.id, BAPFlowCEnd::EndFail, nullptr), parts.id));
    return root.release<BAPStatement>();
}

void BBPFireInfantery::calculateAwayPosition(const zarn::Pos3& from, const zarn::Pos3& target, int vehicleNumber,
                                             zarn::Vec3& position, float distance) {
    const zarn::Pos2 a = zarn::pos3ToPos2XZ(from);
    const zarn::Pos2 b = zarn::pos3ToPos2XZ(target);
    const float dx = a.x - b.x, dz = a.y - b.y;
    const zarn::Vec2 direction = dx * dx + dz * dz > 0.1f ? zarn::normalisedXZ(dx, dz) : zarn::Vec2(1.0f, 0.0f);
    zarn::Pos2 best = a;
    float bestSquared = 0.0f;
    const float limit = distance - 1.0f;
    const float limitSquared = limit * limit;
    float angle = 0.0f;
    while (bestSquared <= limitSquared && angle <= kAwayLastAngle) {
        zarn::Pos2 reached = a;
        const bool traced = TraceUtils::tracePointOnCircle(direction, zarn::Vec2(b.x, b.y), zarn::Vec2(a.x, a.y),
                                                           vehicleNumber, angle, distance, reached);
        angle = -angle;
        if (angle >= 0.0f) angle += kAwayStep;
        if (traced) {
            const float rx = reached.x - b.x, rz = reached.y - b.y;
            const float s = rx * rx + rz * rz;
            if (s > bestSquared) {
                best = reached;
                bestSquared = s;
            }
        }
    }
    position = zarn::Vec3(best.x, 0.0f, best.y);
}

}  // namespace vosk::qv::ai
