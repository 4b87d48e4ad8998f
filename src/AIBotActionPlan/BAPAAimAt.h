#pragma once
// The aim actions: each points the bot's current weapon at its goal through the aim inputs its
// controls name, predicting where the goal will be when the shot arrives. The interpreter entry
// aims and leaves the solution in the action (aim valid, the aim vector, the predicted goal, the
// predicted impact and its time, the aimer's transform), where the precision conditions read it.
// The action owns its end condition; the two output variables (may be null) belong to the plan's
// context. Run directly, without an entry, an aim fails and ends.
#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPAAimAt : public BAPAction {
public:
    BAPAAimAt(const zarn::Pos3& offset, BAPCondition* endCondition, unsigned long long controls, int creatorId,
              BAPVariable<bool>* validOut, BAPVariable<zarn::Vec3>* directionOut);
    ~BAPAAimAt() override;

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTAimAt; }
    bool hasDefault() const override { return false; }

    const zarn::Pos3& getOffset() const { return mOffset; }
    BAPCondition* getEndCondition() const { return mEndCondition; }
    BAPVariable<bool>* getValidOut() const { return mValidOut; }
    BAPVariable<zarn::Vec3>* getDirectionOut() const { return mDirectionOut; }

    // The last solution; not valid until an entry has aimed. Storing it also fills the output
    // variables that are given.
    bool isAimingValid() const { return mValid; }
    const zarn::Vec3& getLastAimVec() const { return mAimVec; }
    const zarn::Pos3& getPredictedPosition() const { return mPredicted; }
    float getImpactTime() const { return mImpactTime; }
    const zarn::Pos3& getImpactPosition() const { return mImpact; }
    const zarn::Mat4& getAimerTransform() const { return mAimerTransform; }
    void setAim(bool valid, const zarn::Vec3& aimVec, const zarn::Pos3& predicted, const zarn::Pos3& impact,
                float impactTime, const zarn::Mat4& aimerTransform);

private:
    zarn::Pos3 mOffset;
    BAPCondition* mEndCondition;
    BAPVariable<bool>* mValidOut;
    BAPVariable<zarn::Vec3>* mDirectionOut;
    bool mValid = false;
    zarn::Vec3 mAimVec{0.0f, 0.0f, 1.0f};
    zarn::Pos3 mPredicted{0.0f, 0.0f, 0.0f};
    zarn::Pos3 mImpact{0.0f, 0.0f, 0.0f};
    float mImpactTime = 0.0f;
    zarn::Mat4 mAimerTransform = zarn::Mat4::getIdentity();
};

}  // namespace vosk::qv::ai
