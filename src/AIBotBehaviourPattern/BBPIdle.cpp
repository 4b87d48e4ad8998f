/*
 * Builds the plans that keep an idle bot's controls released and let an aircraft in motion fly on
 * towards a fixed point. A bot must go through init before createPlan yields a plan for it.
 * createPlan then offers the plan the bot already holds if it still fits, and otherwise assembles
 * new nodes and passes the root to adopt. Surface vehicles and soldiers share one endless release
 * loop, while aircraft get a wrapped serial whose info type a later call reads to recognise it.
 */
#include "AIBotBehaviourPattern/BBPIdle.h"

#include <new>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Wrappers/BAPIWIdle.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

// Forever: release the movement, look and trigger controls.
BotScript* releaseForEver(int id) {
    auto* always = new (std::nothrow) BAPConTrue;
    auto* reset = new (std::nothrow) BAPAResetControls(true, true, true, id);
    auto* loop = new (std::nothrow) BAPFlowCWhile(always, reset, id);
    if (always == nullptr || reset == nullptr || loop == nullptr) zarn::streamError() << "AI::Allocation failed";
    // The loop takes over both nodes once it exists, so they are deleted by hand only when it was
    // not made; deleting a null one does nothing.
    if (loop == nullptr) {
        delete always;
        delete reset;
    }
    return loop;
}

}  // namespace

BotScript* BBPIdle2d::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, "AIBotBehaviourPattern/BBPIdle2d");
    if (bot->hasPlan()) {
        // Another behaviour's plan goes back with the behaviour and is destroyed by the decision.
        if (BotScript* reused = reusablePlan(bot)) return reused;
    } else {
        discardInvalidPlan(bot);
    }
    freshContext(bot);
    return adopt(releaseForEver(getId()));
}

BotScript* BBPIdleInfantery::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, "AIBotBehaviourPattern/BBPIdleInfantery");
    freshContext(bot);
    if (BotScript* reused = reusablePlan(bot)) return reused;
    destroyPlan(bot);
    return adopt(releaseForEver(getId()));
}

BBPIdle3d::BBPIdle3d(int id) : BBPIdle(id), mIdleAltitudes(slots().table(100.0f)) {}

void BBPIdle3d::init(float altitude, Bot* bot) {
    // A bot without a slot has a negative index: nothing is stored for it and getIdleAltitude
    // answers 0.
    if (const int i = slots().index(bot); i >= 0) mIdleAltitudes[size_t(i)] = altitude;
    setInitiated(bot, true);
}

float BBPIdle3d::getIdleAltitude(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mIdleAltitudes[size_t(i)] : 0.0f;
}

BotScript* BBPIdle3d::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, "AIBotBehaviourPattern/BBPIdle3d");
    Information* vehicle = vehicleOf(bot);
    if (BotScript* reused = reusablePlan(bot)) {
        // A script with this generator's id is one of its statements.
        auto* root = static_cast<BAPStatement*>(reused);
        // The id is tested before the cast, as only a wrapper has an info type. A held plan of
        // another shape is destroyed below and rebuilt.
        if (root->getId() == BAPSTInfoWrapper && static_cast<BAPInfoWrapper*>(root)->getInfoType() == 3) return reused;
    }
    destroyPlan(bot);
    freshContext(bot);

    const int id = getId();
    // Read once, so the plan aims at a fixed point; without a vehicle record it is the origin.
    const zarn::Pos3 place = vehicle != nullptr ? vehicle->getPosition() : zarn::Pos3(0.0f, 0.0f, 0.0f);
    auto* body = new (std::nothrow) BAPCombinerSerial(id);
    if (body == nullptr) {
        allocationFailed();
        return nullptr;
    }
    // The flight controls stay with the move.
    if (auto* reset = new (std::nothrow) BAPAResetControls(false, true, true, id))
        body->addStatement(reset);
    else
        allocationFailed();
    const auto* mobile = vehicle != nullptr ? static_cast<const IPIMobile*>(vehicle->getPlugIn(IPTMobile)) : nullptr;
    // At speed 0.05 on the ground the body only resets controls; at 0.2, or airborne at any speed,
    // the move is added.
    const bool moving = mobile != nullptr && mobile->getSpeedMagnitude() > 0.1f;
    if (moving || bot->isAirBorn()) {
        const float speed = maxSpeedOf(vehicle);
        auto* never = new (std::nothrow) BAPConFalse;
        auto* fly = never != nullptr ? new (std::nothrow)
                                           BAPAMoveTo3d(bot, place, place, speed, speed, never,
                                                        driveControlsOf(vehicle), getIdleAltitude(bot), id)
                                     : nullptr;
        if (fly != nullptr) {
            body->addStatement(fly);
        } else {
            // No move took the condition over, so it is freed here; the plan goes on without the
            // move.
            delete never;
            allocationFailed();
        }
    }
    auto* wrapper = new (std::nothrow) BAPIWIdle(place, body, id);
    if (wrapper == nullptr) {
        allocationFailed();
        // No plan refers to the body yet, so it must be released here together with the statements
        // it was given.
        body->destroyByOwner(nullptr);
        return nullptr;
    }
    return adopt(wrapper);
}

}  // namespace vosk::qv::ai
