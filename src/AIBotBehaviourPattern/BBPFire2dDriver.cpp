/*
 * Decides whether the driver keeps the plan in hand or gets a new one, and which body the new one
 * has. The inputs are gathered and checked first, then the fire state and the too-close flag are
 * worked out, and only a change in these or in the target leads to the old plan being destroyed.
 * The situation record is filled in two stages around that decision and then handed to the
 * function that builds the body. Variables of the new plan live in the bot's plan context, so the
 * context has to be emptied before any body is built.
 */
#include "AIBotBehaviourPattern/BBPFire2dDriver.h"

#include <vector>

#include "AIBot/Bot.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotBehaviourPattern/BBPFire2dApproach.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/BotScriptDebugger.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kDriverPath = "AIBotBehaviourPattern/BBPFire2dDriver";

// Multiplies the local point as a row vector: the first three rows turn it and the fourth row
// moves it. With no rotation and a fourth row of (10, 0, 5), the local point (0, 2, 0) becomes
// (10, 2, 5).
zarn::Pos3 pointOnTarget(const zarn::Vec3& local, const zarn::Mat4& m) {
    return zarn::Pos3(local.x * m(0, 0) + local.y * m(1, 0) + local.z * m(2, 0) + m(3, 0),
                      local.x * m(0, 1) + local.y * m(1, 1) + local.z * m(2, 1) + m(3, 1),
                      local.x * m(0, 2) + local.y * m(1, 2) + local.z * m(2, 2) + m(3, 2));
}
}  // namespace

BBPFire2dDriver::BBPFire2dDriver(int id) : BBPFire(id), mLargeBore(slots().tableOrNone<unsigned char>(0)) {}

void BBPFire2dDriver::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) {
    init(bot, target, preferredWeapon, targetUnoccupied, flag, false);
}

void BBPFire2dDriver::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag,
                           bool largeBore) {
    initVehicle(mLargeBore, bot, target, preferredWeapon, targetUnoccupied, flag, largeBore);
}

bool BBPFire2dDriver::isLargeBore(const Bot* bot) const { return flagOf(mLargeBore, bot); }

BotScript* BBPFire2dDriver::createPlan(Bot* bot) {
    if (openNotInitiated(bot)) return nullptr;
    openCheckBot(bot, kDriverPath);
    openReleaseControls(bot);
    Opening opening;
    // The equipment and target pointers taken from the opening are used below without a check of
    // their own, so a failed resolve has to end here.
    if (!openResolve(bot, kDriverPath, opening)) return nullptr;
    Information* equipment = opening.equipment;
    Information* targetInfo = opening.target;

    // What the plans need of the vehicle, its gun position and the target; without it there is no
    // plan and the bot's current one stays.
    AIObject* vehicle = equipment->getAIObject();
    int iterator = 0;
    AIObject* gunPosition = vehicle != nullptr ? vehicle->getFirstSecondaryObject(iterator) : nullptr;
    // Each link of this chain passes null on when the one before it is missing, so the single test
    // further down covers them all. A non-null armament therefore also proves that the vehicle and
    // gun position exist.
    Information* gunInfo = gunPosition != nullptr && informationManager != nullptr
                               ? informationManager->getInformation(gunPosition->getInformation(bot->getSide()))
                               : nullptr;
    const auto* armament =
        gunInfo != nullptr ? static_cast<const IPIArmament*>(gunInfo->getPlugIn(IPTArmament)) : nullptr;
    AITemplate* vehicleTemplate = vehicle != nullptr ? vehicle->getTemplate() : nullptr;
    const auto* mobile = vehicleTemplate != nullptr
                             ? static_cast<const AITemplateMobile*>(vehicleTemplate->getPlugIn(AOKMobile))
                             : nullptr;
    // The plug-in of the control-information kind is a control-information template.
    const auto* control = vehicleTemplate != nullptr
                              ? static_cast<const AITemplateControlInfo*>(vehicleTemplate->getPlugIn(AOKControlInfo))
                              : nullptr;
    if (armament == nullptr || mobile == nullptr || control == nullptr || targetInfo->getPlugIn(IPTPhysical) == nullptr)
        return nullptr;

    // The choice is made from the gun position's armament, so the ranges below are those of the
    // gun the driver serves, not of a weapon at the driver's own seat.
    if (!openChooseWeapon(bot, opening, armament)) return nullptr;
    Weapon* weapon = armament->getWeapon(opening.weapon);
    if (weapon == nullptr || weapon->getTemplate() == nullptr) return nullptr;
    Situation s;
    s.target = opening.targetHandle;
    s.equipment = equipment;
    s.targetInfo = targetInfo;
    s.weapon = weapon;
    s.distance = (targetInfo->getPosition() - equipment->getPosition()).getMagnitude();
    s.minRange = weapon->getTemplate()->minRange;
    s.maxRange = weapon->getTemplate()->maxRange;
    // With a minimum range of 20 a target at 20.4 is too close and one at 20.5 is not. The fire
    // position plan uses the same margin of 0.5 in its own distance tests, so they have to change
    // together.
    const bool tooClose = s.distance < s.minRange + 0.5f;

    // Range plays no part in this state: a target seen at twice the gun's reach is still state 1,
    // and the range test inside the fire position plan is what brings the vehicle closer.
    int fireState = 0;
    Bot::SpottedObject* record = bot->getSpottedObjectFromHandle(s.target);
    if (record != nullptr && !record->lost) {
        fireState = 1;
    } else if (IAIEnvironment* environment = IAIEnvironment::instance) {
        // The offset in a lost record is in the target's own axes, so putting it through the
        // current transformation moves the aim point along with the target.
        const zarn::Pos3 aimPoint = record != nullptr
                                        ? pointOnTarget(record->localOffset, targetInfo->getTransformation())
                                        : targetInfo->getPosition();
        // The line starts at the vehicle's gun and ends on the target, so both are left out of the
        // obstacles.
        const std::vector<IAIObject*> ignore{vehicle, targetInfo->getAIObject()};
        if (environment->hasIndirectLineOfFire(weapon, weapon->getPosition(), aimPoint, ignore)) fireState = 2;
    }

    // The plan in hand still fits while its target, fire state and too-close flag are the same; the
    // weapon chosen now does not matter.
    if (bot->hasPlan() && bot->getPlan() != nullptr && bot->getPlan()->getCreatorId() == getId()) {
        // A script with this generator's id is one of its statements.
        auto* root = static_cast<BAPStatement*>(bot->getPlan());
        // Both the statement kind and the info type have to match before the cast to the firing
        // wrapper is valid.
        if (root->getId() == BAPSTInfoWrapper && static_cast<BAPInfoWrapper*>(root)->getInfoType() == 0) {
            auto* fire = static_cast<BAPIWFire*>(root);
            // In state 0 the too-close flag does not change the body, yet a flip of it still leads
            // to a new plan.
            if (fire->getTarget() == s.target && fire->getFireState() == fireState && fire->isMovingAway() == tooClose)
                return bot->getPlan();
        }
    }

    if (BotScriptDebugger* debugger = bot->getDebugger()) debugger->clear();
    // The plan goes before the context, since its nodes hold pointers to variables listed there.
    // From here on a null return leaves the bot without its former plan.
    if (bot->hasPlan()) destroyPlan(bot);
    if (BAPContext* context = bot->getScriptContext()) context->clear();

    s.gun = gunPosition->getInformation(equipment->getSide());
    s.vehicleNumber = mobile->vehicleNumber;
    s.speed = mobile->maxSpeed;
    s.turnable = mobile->isTurnable();
    s.driveControls = driveControlsOf(equipment);
    s.driveTurnControl = control->driveTurnControl;

    BAPStatement* body = nullptr;
    // State 0 is tested first, so a vehicle with no line of fire drives towards the target even
    // when it is too close.
    if (fireState == 0) {
        const GroundApproach a{s.target,   equipment,  targetInfo,      s.distance,
                               s.minRange, s.maxRange, s.driveControls, getId()};
        body = moveTowardsTarget(bot, a);
    } else if (!tooClose) {
        body = firePositionPlan(bot, s);
    } else {
        body = backOffPlan(bot, s);
    }
    if (body == nullptr) return nullptr;
    return fireRoot(opening, fireState, body, tooClose);
}

}  // namespace vosk::qv::ai
