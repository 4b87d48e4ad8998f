/*
 * Looks up a weapon by its index in the bot's current equipment and turns its activation input
 * into the control bit this action claims. All of this happens once, in the constructor, so later
 * changes of equipment do not alter the weapon or the input.
 */
#include "AIBotActionPlan/BAPAChangeWeapon.h"

#include "AIBot/Bot.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/AITemplates.h"
#include "AIKnowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {
// Gives null when the bot, its equipment's record or the armament plug-in is missing.
AIWeapon* weaponOfEquipment(Bot* bot, int index) {
    Information* equipment =
        bot != nullptr && informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment())
                                                        : nullptr;
    const auto* armament =
        equipment != nullptr ? static_cast<const IPIArmament*>(equipment->getPlugIn(IPTArmament)) : nullptr;
    return armament != nullptr ? armament->getWeapon(index) : nullptr;
}
}  // namespace

BAPAChangeWeapon::BAPAChangeWeapon(Bot* bot, int weaponIndex, int creatorId)
    : BAPAction(creatorId), mWeaponIndex(weaponIndex), m_weapon(weaponOfEquipment(bot, weaponIndex)),
      mInput(zarn::io::PINone) {
    const WeaponTemplate* t = m_weapon != nullptr ? m_weapon->getTemplate() : nullptr;
    // An input outside the range leaves PINone in place and so falls into the report below.
    // Accepted inputs stay below 52, so the 64-bit shift holds them: input 5 gives 1 << 5 = 32.
    if (t != nullptr && t->weaponActivate >= 0 && t->weaponActivate < zarn::io::PINone) mInput = t->weaponActivate;
    if (mInput == zarn::io::PINone)
        reportAIAssertion("AIBotActionPlan/BAPAChangeWeapon", __LINE__,
                          "m_weapon->getWeaponActivate() != zarn::io::PINone", "");
    else
        m_controls = 1ull << unsigned(mInput);
}

bool BAPAChangeWeapon::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPAChangeWeapon", __LINE__);
    return notRunDirectly(success, finished);
}

}  // namespace vosk::qv::ai
