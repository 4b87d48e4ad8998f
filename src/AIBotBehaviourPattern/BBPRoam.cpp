/*
 * Makes the plans that take a bot to its roam goal: ground bots along a searched path to a stored
 * position, aircraft towards a target handle. init fills the per-bot table and createPlan reads it
 * back, so init has to come first. The ground kind rebuilds its plan at every call, whereas the
 * aircraft kind keeps a plan whose wrapper names the same target. Each end condition belongs to
 * the move it is given to.
 */
#include "AIBotBehaviourPattern/BBPRoam.h"

#include <new>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Wrappers/BAPIWRoam.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dObject.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Conditions/BAPConObjectVisible.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

BBPRoam::BBPRoam(int id) : BBPPattern(id), mRoamPositions(slots().table(zarn::Pos3(0.0f, 0.0f, 0.0f))) {}

zarn::Pos3 BBPRoam::getRoamPosition(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mRoamPositions[size_t(i)] : zarn::Pos3(0.0f, 0.0f, 0.0f);
}

void BBPRoam2d::init(Bot* bot, const zarn::Pos3& position) {
    setInitiated(bot, true);
    if (const int i = slots().index(bot); i >= 0) mRoamPositions[size_t(i)] = position;
}

BotScript* BBPRoam2d::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, "AIBotBehaviourPattern/BBPRoam2d");
    freshContext(bot);
    Information* vehicle = vehicleOf(bot);
    // Never reused: the way there is searched anew.
    destroyPlan(bot);

    const zarn::Pos3 goal = getRoamPosition(bot);
    const float speed = maxSpeedOf(vehicle);
    // Arrival is scaled by the vehicle's size: a radius of 2.5 ends the drive within 10 of the
    // goal.
    auto* arrived = new (std::nothrow) BAPConPosition(goal, 4.0f * radiusOf(vehicle));
    auto* drive = arrived != nullptr ? new (std::nothrow)
                                           BAPAMoveToFinding(bot, goal, speed, speed, arrived, driveControlsOf(vehicle),
                                                             getId(), false, 0.0f)
                                     : nullptr;
    if (drive == nullptr) {
        // Still unowned, since no move was made; it may also be null, which delete accepts.
        delete arrived;
        allocationFailed();
    }
    return adopt(drive);
}

BBPRoam3d::BBPRoam3d(int id) : BBPRoam(id), mRoamTargets(slots().table(kNoInformation)) {}

void BBPRoam3d::init(unsigned int target, Bot* bot) {
    if (const int i = slots().index(bot); i >= 0) mRoamTargets[size_t(i)] = target;
    setInitiated(bot, true);
}

unsigned int BBPRoam3d::getRoamTarget(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mRoamTargets[size_t(i)] : kNoInformation;
}

BotScript* BBPRoam3d::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, "AIBotBehaviourPattern/BBPRoam3d");
    Information* vehicle = vehicleOf(bot);
    const unsigned int target = getRoamTarget(bot);
    if (BotScript* reused = reusablePlan(bot)) {
        // A script with this generator's id is one of its statements.
        auto* root = static_cast<BAPStatement*>(reused);
        if (root->getId() == BAPSTInfoWrapper) {
            auto* wrapper = static_cast<BAPInfoWrapper*>(root);
            // The info type makes the second cast valid. A new target fails the comparison and
            // leads to a new plan.
            if (wrapper->getInfoType() == 4 && static_cast<BAPIWRoam*>(wrapper)->getTarget() == target) return reused;
        }
    }
    freshContext(bot);
    // A held plan that is not reused goes back with the behaviour, for the decision to destroy.
    Information* record = informationManager != nullptr ? informationManager->getInformation(target) : nullptr;
    if (record == nullptr) return nullptr;

    const int id = getId();
    const float speed = maxSpeedOf(vehicle);
    // Plug-in types are bit positions in the flags, so the type is shifted into a mask before the
    // test.
    const bool targetMobile = (record->getPlugInFlags() & (1u << IPTMobile)) != 0;
    const float ownRadius = radiusOf(vehicle);
    // The sum is formed before the comparison. Own radius 0 with an immobile target gives 0 and so
    // a target radius of 0; own radius 0 with a mobile target gives 1, and own radius 3 gives 3 or
    // 4, so the record's radius is read.
    const float targetRadius = ownRadius + (targetMobile ? 1.0f : 0.0f) == 0.0f ? 0.0f : radiusOf(record);
    auto* seen = new (std::nothrow) BAPConObjectVisible(target);
    auto* fly = seen != nullptr ? new (std::nothrow)
                                      BAPAMoveTo3dObject(target, 2.0f * targetRadius, speed, 0.5f * speed, 50.0f, seen,
                                                         driveControlsOf(vehicle), id)
                                : nullptr;
    if (fly == nullptr) {
        delete seen;
        allocationFailed();
        return nullptr;
    }
    auto* wrapper = new (std::nothrow) BAPIWRoam(target, fly, id);
    if (wrapper == nullptr) {
        allocationFailed();
        // The move owns the visibility condition by now, so destroying the move is enough;
        // deleting seen as well would free it twice.
        fly->destroyByOwner(nullptr);
        return nullptr;
    }
    return adopt(wrapper);
}

}  // namespace vosk::qv::ai
