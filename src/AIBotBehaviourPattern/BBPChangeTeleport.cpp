/*
 * Adds the teleport exit to the shared in-vehicle plan: the bot is registered with its commander
 * and the plan body is only a timed wait.
 */
#include "AIBotBehaviourPattern/BBPChangeTeleport.h"

#include "AI/IAIMain.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Conditions/BAPConTime.h"
#include "AIBotActionPlan/Flow/BAPFlowCWait.h"
#include "AIStrategic/ISAI.h"

namespace vosk::qv::ai {

namespace {
constexpr float kTeleportWait = 2.0f;
}  // namespace

void BBPChangeTeleport::beforeBuilding(Bot* bot) { bot->setChangeTarget(getTarget(bot)); }

// Registration happens while the plan is built, not when it runs, so a held plan handed back by
// createPlan does not register the bot again.
plan_nodes::PendingStatement BBPChangeTeleport::leave(Bot* bot) {
    using namespace plan_nodes;
    // A side without a commander has nobody to teleport the bot; it still waits.
    if (ISAI* commander = IAIMain::instance != nullptr ? IAIMain::instance->getSAI(bot->getSide()) : nullptr)
        commander->registerTeleporter(int(bot->getBotId()));
    PendingCondition time = make<BAPConTime>(kTeleportWait, false, false);
    if (!time) return PendingStatement();
    PendingStatement wait = make<BAPFlowCWait>(time.as<BAPCondition>(), getId());
    // The wait owns the condition only if it was created; otherwise the pending holder keeps it.
    if (wait) time.release<BAPCondition>();
    return wait;
}

}  // namespace vosk::qv::ai
