/*
 * Plans how a vehicle gunner engages its target, starting from a fire state worked out on each
 * call. State 0 approaches the target, 1 engages a target the bot has in view, 2 engages over an
 * indirect line of fire, and 3 gives up because the seat cannot move. createPlan resolves the
 * records, picks the weapon and the state, and returns the held plan if target and state are
 * unchanged. Only after the remaining checks does it discard the old plan and build an approach or
 * an engagement under the fire wrapper.
 */
#include "AIBotBehaviourPattern/BBPFire2d.h"

#include <algorithm>
#include <new>
#include <string>

#include "AIBot/Bot.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIBotBehaviourPattern/BBPFire2dApproach.h"
#include "AIBotBehaviourPattern/ControlMask.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/BotScriptDebugger.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kGunnerPath = "AIBotBehaviourPattern/BBPFire2d";

// The local point seen on the target, carried into the world by the target's transformation.
zarn::Pos3 worldPoint(const zarn::Vec3& local, const zarn::Mat4& m) {
    // Rows 0 to 2 of the matrix are the target's axes and row 3 is its position. With unturned
    // axes and a position of (100, 5, 50), the local point (1, 0, 2) becomes (101, 5, 52).
    return zarn::Pos3(local.x * m(0, 0) + local.y * m(1, 0) + local.z * m(2, 0) + m(3, 0),
                      local.x * m(0, 1) + local.y * m(1, 1) + local.z * m(2, 1) + m(3, 1),
                      local.x * m(0, 2) + local.y * m(1, 2) + local.z * m(2, 2) + m(3, 2));
}

// A weapon template's input: never set reads as none; one beyond the player inputs is
// content's fault.
bool weaponInput(int value, int& input) {
    // -1 becomes PINone and is accepted, while -2 or a value above PINone is refused and leaves
    // the output untouched.
    if (value == -1) value = zarn::io::PINone;
    if (value < 0 || value > zarn::io::PINone) return false;
    input = value;
    return true;
}

std::string weaponName(const Weapon& weapon) {
    zarn::world::IObject* object = weapon.getObject();
    // A weapon without an object or template gives an empty name, so the warning can still be
    // written.
    zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr ? t->getName() : std::string();
}

}  // namespace

BBPFire2d::BBPFire2d(int id) : BBPFire(id), mLargeBore(slots().tableOrNone<unsigned char>(0)) {}

void BBPFire2d::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) {
    // The short form also writes the large-bore entry, so it clears a true value left by an
    // earlier call.
    init(bot, target, preferredWeapon, targetUnoccupied, flag, false);
}

void BBPFire2d::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag,
                     bool largeBore) {
    initVehicle(mLargeBore, bot, target, preferredWeapon, targetUnoccupied, flag, largeBore);
}

bool BBPFire2d::isLargeBore(const Bot* bot) const { return flagOf(mLargeBore, bot); }

BotScript* BBPFire2d::createPlan(Bot* bot) {
    if (openNotInitiated(bot)) return nullptr;
    openCheckBot(bot, kGunnerPath);
    // The inputs are released before anything is resolved, so they are let go even when no plan
    // comes out of this call.
    openReleaseControls(bot);
    Opening opening;
    if (!openResolve(bot, kGunnerPath, opening)) return nullptr;
    Information* equipment = opening.equipment;
    Information* targetInfo = opening.target;

    // What the plan needs of the seat and the target; without it there is no plan and the bot's
    // current one stays.
    AIObject* seat = equipment->getAIObject();
    AITemplate* seatTemplate = seat != nullptr ? seat->getTemplate() : nullptr;
    // The plug-in of the control-information kind is a control-information template.
    const auto* control = seatTemplate != nullptr
                              ? static_cast<const AITemplateControlInfo*>(seatTemplate->getPlugIn(AOKControlInfo))
                              : nullptr;
    auto* armament = static_cast<IPIArmament*>(equipment->getPlugIn(IPTArmament));
    const auto* physical = static_cast<const IPIPhysical*>(targetInfo->getPlugIn(IPTPhysical));
    // A control template can only come from an existing seat, so past this test the seat pointer
    // is not null either.
    if (control == nullptr || armament == nullptr || physical == nullptr ||
        equipment->getPlugIn(IPTControlInfo) == nullptr)
        return nullptr;
    // The approach uses the drive and look masks; the engagement gets all three.
    const unsigned long long driveMask = widenedControls(control->getDriveControls());
    const unsigned long long aimMask = widenedControls(control->getAimControls());
    const unsigned long long lookMask = widenedControls(control->getLookControls());
    const unsigned int target = opening.targetHandle;
    // Null when the bot holds no spotting record of the target; the aim point and the fire state
    // both allow for that.
    Bot::SpottedObject* record = bot->getSpottedObjectFromHandle(target);

    if (!openChooseWeapon(bot, opening)) return nullptr;
    const int index = opening.weapon;
    Weapon* weapon = armament->getWeapon(index);
    if (weapon == nullptr || weapon->getTemplate() == nullptr) return nullptr;
    const WeaponTemplate& weaponTemplate = *weapon->getTemplate();
    // Made active before the held plan is considered, so it also takes effect when that plan is
    // returned.
    armament->setActiveWeapon(index, bot->getSide());
    const float distance = (targetInfo->getPosition() - equipment->getPosition()).getMagnitude();
    const float minR = weaponTemplate.minRange, maxR = weaponTemplate.maxRange;

    // The spotted point is stored in the target's own space, so it follows the target as it moves
    // and turns. It serves only the indirect line-of-fire test below.
    const zarn::Pos3 aimPoint = record != nullptr ? worldPoint(record->localOffset, targetInfo->getTransformation())
                                                  : targetInfo->getPosition();
    const bool mobile = equipment->getPlugIn(IPTMobile) != nullptr;
    // The state to fall back on when the target cannot be engaged from here: a mobile vehicle
    // closes in (0), a fixed one gives up (3).
    int fireState = mobile ? 0 : 3;
    // The last 5% of the weapon's range counts as out of reach. With a maximum range of 200 the
    // limit is about 190, so a target at 195 keeps the fallback state and one at 180 goes on to
    // the tests for direct and indirect fire.
    if (!(0.95f * maxR < distance)) {
        // A current sighting is enough for state 1; the indirect line is tried only when the
        // record is missing or lost.
        if (record != nullptr && !record->lost) {
            fireState = 1;
        } else if (IAIEnvironment* environment = IAIEnvironment::instance) {
            // The bot's own seat and the target are left out of the test, so that neither counts
            // as an obstacle between the two.
            std::vector<IAIObject*> ignore{seat, targetInfo->getAIObject()};
            if (environment->hasIndirectLineOfFire(weapon, weapon->getPosition(), aimPoint, ignore)) fireState = 2;
        }
    }

    // The plan in hand still fits while its target and fire state are the same.
    if (bot->hasPlan() && bot->getPlan() != nullptr && bot->getPlan()->getCreatorId() == getId()) {
        // A script with this generator's id is one of its statements.
        auto* root = static_cast<BAPStatement*>(bot->getPlan());
        if (root->getId() == BAPSTInfoWrapper) {
            auto* wrapper = static_cast<BAPInfoWrapper*>(root);
            if (wrapper->getInfoType() == 0) {
                auto* fire = static_cast<BAPIWFire*>(wrapper);
                // Losing sight of the same target can change the state from 1 to 2, and the plan
                // is then rebuilt.
                if (fire->getTarget() == target && fire->getFireState() == fireState) return bot->getPlan();
            }
        }
    }

    // The inputs the engagement works with are checked before anything is thrown away.
    int fireInput = zarn::io::PINone, activationInput = zarn::io::PINone;
    // States 0 and 3 press no weapon input, so a bad template does not keep the bot from
    // approaching. Returning here leaves the current plan in place.
    if ((fireState == 1 || fireState == 2) && (!weaponInput(weaponTemplate.weaponFire, fireInput) ||
                                               !weaponInput(weaponTemplate.weaponActivate, activationInput))) {
        // Reported once per weapon template, not at every decision.
        if (std::find(mReportedInputs.begin(), mReportedInputs.end(), &weaponTemplate) == mReportedInputs.end()) {
            // Templates are remembered by address, so several weapons sharing one template give a
            // single warning.
            mReportedInputs.push_back(&weaponTemplate);
            zarn::streamWarning() << "Weapon '" << weaponName(*weapon) << "' has fire input "
                                  << weaponTemplate.weaponFire << " and activation input "
                                  << weaponTemplate.weaponActivate << ", not both player inputs: it is not fired";
        }
        return nullptr;
    }

    if (BotScriptDebugger* debugger = bot->getDebugger()) debugger->clear();
    // The old plan goes first, then its context is cleared, and only then are the new variables
    // made, so the new plan starts without leftovers from the old one.
    if (bot->hasPlan()) destroyPlan(bot);
    if (BAPContext* context = bot->getScriptContext()) context->clear();
    BAPVariable<Weapon*>* vWeapon = groundFireVariable<Weapon*>(bot, weapon);
    BAPVariable<unsigned int>* vTarget = groundFireVariable<unsigned int>(bot, target);

    BAPStatement* body = nullptr;
    if (fireState == 3) {
        // No root is ever built with state 3, so the reuse test above cannot match it and the mark
        // is renewed on each such call. The bot ends up with no plan.
        markNotEngageable(bot, target, targetInfo);
        return nullptr;
    }
    // The approach moves and keeps looking at the target side by side. Either part may be missing,
    // and the combiner then runs with what it has.
    if (fireState == 0) {
        auto* approach = new (std::nothrow) BAPCombinerParallel(getId());
        const GroundApproach a{target, equipment, targetInfo, distance, minR, maxR, driveMask, getId()};
        BAPStatement* move = moveTowardsTarget(bot, a);
        // The look action is given a condition that is never true. It owns that condition once
        // created; if the action cannot be had, the condition is deleted here.
        auto* never = new (std::nothrow) BAPConFalse();
        auto* look = never != nullptr ? new (std::nothrow)
                                            BAPALookAtObject(bot, target, 0.034906585f, never, lookMask, getId())
                                      : nullptr;
        if (look == nullptr) delete never;
        if (approach == nullptr || look == nullptr) allocationFailed();
        if (approach != nullptr) {
            if (move != nullptr) approach->addStatement(move);
            if (look != nullptr) approach->addStatement(look);
        } else {
            // Without a combiner the two statements have no owner, so they are destroyed here and
            // the null body ends the call below.
            destroyOwned(move, nullptr);
            destroyOwned(look, nullptr);
        }
        body = approach;
    } else {
        // The fire and activation inputs were converted by the check above, which ran because the
        // state here can only be 1 or 2.
        const Engagement e{target,          index,   weapon,   targetInfo,       distance,
                           driveMask,       aimMask, lookMask, isLargeBore(bot), fireInput,
                           activationInput, vWeapon, vTarget};
        body = engagementPlan(bot, e);
    }
    // The old plan is already gone, so a failed build leaves the bot without one until the next
    // call.
    if (body == nullptr) return nullptr;
    return fireRoot(opening, fireState, body);
}

void BBPFire2d::markNotEngageable(Bot* bot, unsigned int target, Information* targetInfo) const {
    Bot::SpottedObject* record = bot->getSpottedObjectFromHandle(target);
    if (record == nullptr) {
        // The mark needs a record to sit on, so an unseen target is first reported as spotted,
        // with a zero offset. The second lookup may still find nothing, and then no mark is set.
        bot->event_SpottedEnemyObject(target, zarn::Vec3(0.0f, 0.0f, 0.0f), 0xFFFFFFFFu, targetInfo);
        record = bot->getSpottedObjectFromHandle(target);
    }
    if (record == nullptr) return;
    record->engagementBlocked = true;
    record->blockCounter = -100;
}

}  // namespace vosk::qv::ai
