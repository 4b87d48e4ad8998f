#pragma once
// Holds while the weapon can reach the target the plan holds: weapon, target, the bot's vehicle and
// the bot's sighting of the target are there and, for a thrown weapon, the aim computer finds a
// lobbed flight from the bot's place to the target's. Each missing piece says why on the debug
// channel. On holding it hands the point where the target was seen to the aim-point variable.
#include <memory>

#include "AIBotActionPlan/Conditions/BAPConWeapon.h"
#include "AIUtils/Aimer.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPConWeaponTargetReachable final : public BAPConWeapon, public AIPooled<BAPConWeaponTargetReachable, 10> {
public:
    BAPConWeaponTargetReachable(BAPVariable<zarn::Vec3>* aimPoint, BAPVariable<Weapon*>* weapon,
                                BAPVariable<unsigned int>* target)
        : BAPConWeapon(weapon), mTarget(target), mAimPoint(aimPoint), mAimer(new Aimer) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 38; }
    const Aimer& getAimer() const { return *mAimer; }

private:
    BAPVariable<unsigned int>* mTarget;
    BAPVariable<zarn::Vec3>* mAimPoint;
    std::unique_ptr<Aimer> mAimer;
};

}  // namespace vosk::qv::ai
