#pragma once
#include "AIBotActionPlan/BAPAction.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class AIWeapon;
class Bot;

// Selects a weapon of the bot's equipment by working the weapon's activation input (its
// template's "weaponActivate"); its controls are that input's bit. A weapon that needs no
// selecting (no activation input) is reported: plans do not build one for it. An interpreter entry
// carries it out: run on its own it fails.
class BAPAChangeWeapon final : public BAPAction, public AIPooled<BAPAChangeWeapon, 10> {
public:
    BAPAChangeWeapon(Bot* bot, int weaponIndex, int creatorId);

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTChangeWeapon; }
    bool hasDefault() const override { return false; }

    int getWeaponIndex() const { return mWeaponIndex; }
    AIWeapon* getWeapon() const { return m_weapon; }
    // The activation input (52, none, for a weapon that cannot be had).
    int getActivationInput() const { return mInput; }

private:
    int mWeaponIndex;
    AIWeapon* m_weapon = nullptr;
    int mInput;
};

}  // namespace vosk::qv::ai
