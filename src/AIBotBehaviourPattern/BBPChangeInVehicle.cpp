/*
 * Builds the plan for a bot that changes place without driving anywhere. init stores the bot's
 * target and flag in per-bot tables, and has to come first, since createPlan gives nothing for a
 * bot that was not initiated. createPlan hands back a held plan for the same target, or drops the
 * old plan and builds a change wrapper around a parallel. The parallel joins the change interrupt
 * with a body: a key press for a seat change, or what the derived class returns from leave.
 */
#include "AIBotBehaviourPattern/BBPChangeInVehicle.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Wrappers/BAPIWChange.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Interrupts/BAPICChangeVehicle.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPChange.h"
#include "AIBotBehaviourPattern/PlaceRecords.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

BBPChangeInVehicle::BBPChangeInVehicle(int id)
    : BBPPattern(id), mTargets(slots().table(kNoInformation)), mSameVehicle(slots().table(false)) {}

void BBPChangeInVehicle::init(unsigned int handle, bool sameVehicle, Bot* bot) {
    const int i = slots().index(bot);
    // A bot outside the tables stays uninitiated, so nothing is half prepared for it.
    if (i < 0) return;
    setInitiated(bot, true);
    mSameVehicle[size_t(i)] = sameVehicle;
    mTargets[size_t(i)] = handle;
}

unsigned int BBPChangeInVehicle::getTarget(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mTargets[size_t(i)] : kNoInformation;
}

bool BBPChangeInVehicle::getSameVehicle(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 && mSameVehicle[size_t(i)];
}

BotScript* BBPChangeInVehicle::createPlan(Bot* bot) {
    using namespace plan_nodes;
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    const unsigned int target = getTarget(bot);
    // A script with this generator's id is one of its statements.
    if (BotScript* held = bot->getPlan(); held != nullptr && held->getCreatorId() == getId()) {
        auto* root = static_cast<BAPStatement*>(held);
        // The casts depend on this order: the statement id proves an info wrapper, and info type 7
        // proves a change wrapper whose target can be read.
        if (root->getId() == BAPSTInfoWrapper && static_cast<BAPInfoWrapper*>(root)->getInfoType() == 7 &&
            static_cast<BAPIWChange*>(root)->getTarget() == target)
            return held;
    }
    checkBotKind(bot, sourcePath());
    Information* equipment = vehicleOf(bot);
    Information* place = place::recordOf(target);
    if (place == nullptr)
        reportAIAssertion(sourcePath(), __LINE__, "vehicleInfo", "Vehicle information missing");
    else if (!place::hasPlugIn(place, IPTUnit))
        reportAIAssertion(sourcePath(), __LINE__, "vehicleUnit", "Vehicle plugins missing");
    // The old plan is gone from here on, so a null return further down leaves the bot without a
    // plan.
    destroyPlan(bot);
    freshContext(bot);
    // Without the bot's equipment, or a target to go by, there is nothing to build.
    if (equipment == nullptr || place == nullptr || !place::hasPlugIn(place, IPTUnit)) return nullptr;
    // Runs for seat changes and exits alike, but only once the target's record is known to be
    // usable.
    beforeBuilding(bot);

    const int id = getId();
    PendingStatement body;
    if (getSameVehicle(bot)) {
        const AIObjectUnit* seat = place::unitObjectOf(place);
        // A place without a unit object falls back to PIMenuSelect1.
        const int key = seat != nullptr ? seat->getSelectKey() : zarn::io::PIMenuSelect1;
        unsigned long long mask = 0;
        if (!BBPChange::selectKeyMask(key, place::typeNameOf(place), mask)) return nullptr;
        body = pressOnce(zarn::io::PlayerInputMap(key), mask, id);
    } else {
        body = leave(bot);
    }
    PendingStatement parallel = make<BAPCombinerParallel>(id);
    PendingStatement change = make<BAPICChangeVehicle>(target);
    if (!fill(parallel, change, body)) return nullptr;
    PendingStatement root = make<BAPIWChange>(target, parallel.as<BAPStatement>(), id);
    if (!root) return nullptr;
    // The wrapper holds the parallel now, so the pending holder lets go. Releasing it before the
    // wrapper exists would leave the parallel without an owner if that allocation failed.
    parallel.release<BAPStatement>();
    return adopt(root.release<BotScript>());
}

}  // namespace vosk::qv::ai
