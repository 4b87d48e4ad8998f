#pragma once
// Holds while the object is in the bot's sight: the bot's vehicle and the object are known and the
// bot's record of it is not marked out of sight. The flag and the pose are kept, not tested: the
// object's line of fire does not depend on the soldier's pose.
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectLineOfFire final : public BAPConObject, public AIPooled<BAPConObjectLineOfFire, 10> {
public:
    BAPConObjectLineOfFire(unsigned int handle, bool flag) : BAPConObject(handle), mNoPose(true), mFlag(flag) {}
    BAPConObjectLineOfFire(unsigned int handle, bool flag, SoldierPose pose)
        : BAPConObject(handle), mNoPose(false), mFlag(flag), mPose(pose) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 22; }
    bool hasPose() const { return !mNoPose; }
    SoldierPose getPose() const { return mPose; }
    bool getFlag() const { return mFlag; }

private:
    bool mNoPose;
    bool mFlag;
    SoldierPose mPose = SPNone;
};

}  // namespace vosk::qv::ai
