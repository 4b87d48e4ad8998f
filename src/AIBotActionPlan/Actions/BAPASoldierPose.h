#pragma once
// Brings the soldier into the pose its policy chooses while the run condition holds, and ends once
// the pose is reached and the break condition holds. It drives the lie and crouch inputs and owns
// both conditions. An interpreter entry carries it out.
#include "AIBotActionPlan/Actions/BAPAComponentSoldierPose.h"
#include "AIBotActionPlan/BAPAction.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPASoldierPose final : public BAPAction, public BAPAComponentSoldierPose, public AIPooled<BAPASoldierPose, 10> {
public:
    // The lie and crouch inputs.
    static constexpr unsigned long long kControls = 0x30000000ull;

    // One pose whatever the fire or danger; the first form never ends by a break condition.
    BAPASoldierPose(SoldierPose pose, BAPCondition* runCondition, int creatorId);
    BAPASoldierPose(SoldierPose pose, BAPCondition* runCondition, BAPCondition* breakCondition, int creatorId);
    // A full policy; either condition may be null.
    BAPASoldierPose(SoldierPose normal, SoldierPose incommingFire, int fireObjectsThreshold, SoldierPose danger,
                    float controlThreshold, BAPCondition* runCondition, BAPCondition* breakCondition, int creatorId);
    ~BAPASoldierPose() override;

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTSoldierPose; }
    bool hasDefault() const override { return false; }

    BAPCondition* getRunCondition() const { return mRunCondition; }
    BAPCondition* getBreakCondition() const { return mBreakCondition; }

private:
    BAPCondition* mRunCondition;
    BAPCondition* mBreakCondition;
};

}  // namespace vosk::qv::ai
