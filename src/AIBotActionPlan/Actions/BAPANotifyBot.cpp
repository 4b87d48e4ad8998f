/*
 * Adds to the shot counter in the bot's record of a spotted object, reading both variables when it
 * runs, not when it is built.
 */
#include "AIBotActionPlan/Actions/BAPANotifyBot.h"

#include "AIBot/SpottedObject.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

bool BAPANotifyBot::execute(Bot* bot, bool& success, bool& finished) {
    if (mType == ShotCount) {
        Bot::SpottedObject* record =
            bot != nullptr && mObject != nullptr ? bot->getSpottedObjectFromHandle(mObject->value) : nullptr;
        // A missing amount or record just skips the addition.
        if (record != nullptr && mAmount != nullptr) record->shotCount += mAmount->value;
    } else {
        zarn::streamError() << "Unkown type";
    }
    success = true;
    finished = true;
    return true;
}

}  // namespace vosk::qv::ai
