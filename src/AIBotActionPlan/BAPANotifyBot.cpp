/*
 * Adds an amount to the bot's record of an object, reading both amount and handle from plan
 * variables when the step runs.
 */
#include "AIBotActionPlan/BAPANotifyBot.h"

#include "AIBot/SpottedObject.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

bool BAPANotifyBot::execute(Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPANotifyBot", __LINE__);
    if (mType != NTBurst) {
        zarn::streamError() << "Unkown type";
    } else if (bot != nullptr && mAmount != nullptr && mHandle != nullptr) {
        if (Bot::SpottedObject* record = bot->getSpottedObjectFromHandle(mHandle->value))
            record->burstCount += mAmount->value;
    }
    // An unknown type, a null variable or a missing record ends in success too.
    success = true;
    finished = true;
    return true;
}

}  // namespace vosk::qv::ai
