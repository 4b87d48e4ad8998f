#pragma once
// Selects the weapon of an index in the bot's weapon list by holding the weapon's activation
// input until it is the active one; then it releases it and ends on the first step on which the
// weapon is ready to fire, pressing reload meanwhile when its magazine is empty. Fire, alternate
// fire and reload are released while it works. Its controls are the activation input's bit. It
// fails at its first step when the bot's equipment has no record or no armament then, or when the
// weapon was not there when it was made.
#include "AIBotActionPlan/BAPAction.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class Weapon;
class Bot;

class BAPAChangeWeapon final : public BAPAction, public AIPooled<BAPAChangeWeapon, 10> {
public:
    BAPAChangeWeapon(Bot* bot, int weaponId, int creatorId);
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTChangeWeapon; }
    bool hasDefault() const override { return true; }
    int getWeaponIndex() const { return mWeaponId; }
    Weapon* getWeapon() const { return mWeapon; }
    // The activation input (52, none, for a weapon that cannot be had or needs no selecting).
    int getActivationInput() const { return mActivation; }

private:
    Bot* m_bot;
    int mWeaponId;
    Weapon* mWeapon = nullptr;
    int mActivation = 52;
};

}  // namespace vosk::qv::ai
