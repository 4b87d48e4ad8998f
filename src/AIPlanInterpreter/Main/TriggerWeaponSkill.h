#pragma once
// What the two trigger entries share: the statement and input they work on, and, before a fire
// button, telling the bot's active weapon how well the bot aims.
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

class BotScript;

// For the fire buttons (PIFire, PIAltFire) only: sets the active weapon's aiming deviation from the
// settings' bot skill, the time the bot has had its firing target and how much harder an air target
// is to hit. False when the bot's active slot names no weapon (reported, the statement fails and
// ends: `success` false, `finished` true); true otherwise, also when there is nothing to tell.
bool tellWeaponOfTheAim(Bot* bot, int button, bool& success, bool& finished);

// Whether the condition exists and holds for the bot.
inline bool triggerConditionHolds(BAPCondition* condition, Bot* bot) {
    return condition != nullptr && condition->evaluate(bot);
}

// The entry's first steps: its checkpoint, the statement as the trigger kind and the bot's input.
// Null, with the statement failed and ended, when the statement is no such trigger or the bot has
// no input (`result` false: nothing ran), or when the bot's active slot names no weapon (`result`
// true, see tellWeaponOfTheAim).
template <class Trigger>
Trigger* startTrigger(const char* path, int line, BotScript* statement, Bot* bot, zarn::io::PlayerInput*& input,
                      bool& success, bool& finished, bool& result) {
    checkpointPassed(path, line);
    auto* trigger = cachedCast<Trigger>(statement);
    input = bot != nullptr ? bot->getPlayerInput() : nullptr;
    result = trigger != nullptr && input != nullptr;
    if (!result) {
        success = false;
        finished = true;
        return nullptr;
    }
    return tellWeaponOfTheAim(bot, trigger->getButton(), success, finished) ? trigger : nullptr;
}

}  // namespace vosk::qv::ai
