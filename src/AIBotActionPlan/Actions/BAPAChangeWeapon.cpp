/*
 * Finds the weapon once, at construction, then drives the bot's input record step by step until
 * that weapon is active and ready. The constructor goes from equipment to armament to weapon to
 * activation input. Each execute looks the armament up anew to ask which weapon is active, but
 * keeps the weapon pointer found at construction.
 */
#include "AIBotActionPlan/Actions/BAPAChangeWeapon.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kChangeWeaponPath = "AIBotActionPlan/BAPAChangeWeapon";

// Null when the bot or the manager is missing, or when the manager has no record; both callers
// test for it.
Information* changeWeaponEquipment(Bot* bot) {
    return bot != nullptr && informationManager != nullptr
               ? informationManager->getInformation(bot->getCurrentEquipment())
               : nullptr;
}

// Writes an input the bot's record has; one outside the player inputs is left alone.
void changeWeaponInput(Bot* bot, int input, float value) {
    zarn::io::PlayerInput* record = bot->getPlayerInput();
    if (record != nullptr && input >= 0 && input < zarn::io::PINumInput) record->setInput(input, value);
}
}  // namespace

BAPAChangeWeapon::BAPAChangeWeapon(Bot* bot, int weaponId, int creatorId)
    : BAPAction(creatorId), m_bot(bot), mWeaponId(weaponId) {
    Information* equipment = changeWeaponEquipment(bot);
    if (equipment == nullptr) {
        reportAIAssertion(kChangeWeaponPath, 30, "botInfo", "No information");
        // Leaving early keeps mWeapon null, which makes execute fail on its first step.
        return;
    }
    auto* arms = static_cast<IPIArmament*>(equipment->getPlugIn(IPTArmament));
    if (arms == nullptr) {
        reportAIAssertion(kChangeWeaponPath, 32, "botArmament", "No armament plugin");
        return;
    }
    mWeapon = arms->getWeapon(weaponId);
    const WeaponTemplate* t = mWeapon != nullptr ? mWeapon->getTemplate() : nullptr;
    // A missing weapon, a missing template and an activation outside [0, PINone) all end as
    // PINone, so the one test below reports them all.
    mActivation = t != nullptr && t->weaponActivate >= 0 && t->weaponActivate < zarn::io::PINone
                      ? t->weaponActivate
                      : int(zarn::io::PINone);
    if (mActivation == zarn::io::PINone)
        reportAIAssertion(kChangeWeaponPath, 34, "m_weapon->getWeaponActivate() != zarn::io::PINone",
                          "Weapon has no activation button");
    // Set here and not through the base constructor, because the input is known only after the
    // lookup.
    m_controls = inputMaskBit(mActivation);
}

bool BAPAChangeWeapon::execute(Bot* bot, bool& success, bool& finished) {
    if (bot != m_bot)
        reportAIAssertion(kChangeWeaponPath, 49, "bot == m_bot", "BAPAChangeWeapon can't change owner bot");
    Information* equipment = changeWeaponEquipment(bot);
    if (equipment == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    auto* arms = static_cast<IPIArmament*>(equipment->getPlugIn(IPTArmament));
    if (arms == nullptr) reportAIAssertion(kChangeWeaponPath, 59, "botArmament", "");
    // Without the armament or the weapon there is nothing to select and no readiness to wait for.
    if (arms == nullptr || mWeapon == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    // Released before the choice below, so that the reload press for an empty magazine comes last;
    // in the other order it would be wiped in the same step.
    for (int input : {int(zarn::io::PIFire), int(zarn::io::PIAltFire), int(zarn::io::PIReload)})
        changeWeaponInput(bot, input, 0.0f);
    success = true;
    if (arms->getActiveWeapon() == mWeaponId) {
        changeWeaponInput(bot, mActivation, 0.0f);
        finished = mWeapon->isReadyToFire();
        // Only the front magazine counts: {0, 30} presses reload, {5, 30} just waits. The empty()
        // test must come first, since front() needs an element.
        if (!finished && !mWeapon->getMags().empty() && mWeapon->getMags().front() == 0)
            changeWeaponInput(bot, zarn::io::PIReload, 1.0f);
        return true;
    }
    // Pressed again on each step until the armament reports this weapon as active.
    changeWeaponInput(bot, mActivation, 1.0f);
    finished = false;
    return true;
}

}  // namespace vosk::qv::ai
