/*
 * Finds the active weapon of the bot's vehicle and hands it the bot's skill, its time on target
 * and an air factor, before startTrigger passes the trigger on. A lookup that finds no vehicle,
 * armament or target returns true, so the trigger goes on without the update; only an active slot
 * with no weapon behind it ends the statement.
 */
#include "AIPlanInterpreter/Main/TriggerWeaponSkill.h"

#include "AI/IAISettings.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

bool tellWeaponOfTheAim(Bot* bot, int button, bool& success, bool& finished) {
    if (bot == nullptr || (button != zarn::io::PIFire && button != zarn::io::PIAltFire)) return true;
    Information* vehicle =
        informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    if (vehicle == nullptr) {
        reportAIAssertion("AIPlanInterpreter/EntryTrigger", __LINE__, "botInfo", "");
        return true;
    }
    auto* armament = static_cast<IPIArmament*>(vehicle->getPlugIn(IPTArmament));
    const int active = armament != nullptr ? armament->getActiveWeapon() : -1;
    if (active == -1) return true;
    Weapon* weapon = armament->getWeapon(active);
    if (weapon == nullptr) {
        AIObject* object = vehicle->getAIObject();
        zarn::streamWarning() << (object != nullptr ? object->getObjectTypeName() : std::string()) << " "
                              << bot->getName() << " " << bot->getBotId() << " " << active;
        success = false;
        finished = true;
        return false;
    }
    float air = 0.0f;
    // The factor stays 0 when the vehicle itself is ITAir or the target is not. The manager needs
    // no second null check here, because the vehicle record came from it.
    if (!vehicle->isOfType(ITAir)) {
        Information* target = informationManager->getInformation(bot->getFiringTarget());
        if (target == nullptr) return true;
        if (target->isOfType(ITAir)) {
            AIObject* object = vehicle->getAIObject();
            // The || binds tighter than the ?:, so a naval vehicle gets 1 whether its object is
            // primary or not.
            air = (object != nullptr && object->isPrimary()) || vehicle->isOfType(ITNaval) ? 1.0f : 3.0f;
        }
    }
    const float skill = IAISettings::instance != nullptr ? IAISettings::instance->getBotSkill() : 0.0f;
    weapon->setBotSkill(skill, bot->getFiringTargetTime(), air);
    return true;
}

}  // namespace vosk::qv::ai
