#pragma once
// Holds while the straight line between the soldier's eye and a place is free of the world (his
// own object left out): the eye of a given pose in his object, or without a pose his player's
// camera. It does not hold for a bot whose vehicle is not known. The flag is kept, not tested.
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPConLineOfFire final : public BAPCondition, public AIPooled<BAPConLineOfFire, 10> {
public:
    BAPConLineOfFire(const zarn::Pos3& target, bool flag) : mTarget(target), mNoPose(true), mFlag(flag) {}
    BAPConLineOfFire(const zarn::Pos3& target, bool flag, SoldierPose pose)
        : mTarget(target), mNoPose(false), mFlag(flag), mPose(pose) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 11; }
    const zarn::Pos3& getTarget() const { return mTarget; }
    bool hasPose() const { return !mNoPose; }
    SoldierPose getPose() const { return mPose; }
    bool getFlag() const { return mFlag; }

private:
    zarn::Pos3 mTarget;
    bool mNoPose;
    bool mFlag;
    SoldierPose mPose = SPNone;
};

}  // namespace vosk::qv::ai
