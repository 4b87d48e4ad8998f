/*
 * Shares one teardown between the look and turn actions, where the break condition goes to
 * destroyOwned with this action as its owner. Both execute methods only report through
 * notRunDirectly.
 */
#include "AIBotActionPlan/Actions/BAPALook.h"

#include "AIBotActionPlan/BotScript.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPAPoint::~BAPAPoint() { destroyOwned(mBreakCondition, this); }

bool BAPALook::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPALook", 56);
    return notRunDirectly(success, finished);
}

bool BAPATurn::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPATurn", 56);
    return notRunDirectly(success, finished);
}

}  // namespace vosk::qv::ai
