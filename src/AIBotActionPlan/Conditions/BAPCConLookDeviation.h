#pragma once
// Holds while the bot's view lies within an angle of where a look action wants it: the look's
// direction against the forward axis of the bot's player's camera, over x and z only when
// `horizontal`. The angle is clamped to 0 .. pi. The look is not the condition's own; it does not
// hold without a direction, a player or a vehicle.
#include "AIBotActionPlan/Conditions/BAPConnectedCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPALook;

class BAPCConLookDeviation final : public BAPConnectedCondition, public AIPooled<BAPCConLookDeviation, 10> {
public:
    BAPCConLookDeviation(BAPALook* look, float maxAngle, bool horizontal);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 0; }
    float getCosine() const { return mCosine; }
    BAPALook* getLook() const { return mLook; }
    bool isHorizontal() const { return mHorizontal; }

private:
    float mCosine;
    BAPALook* mLook;
    bool mHorizontal;
};

}  // namespace vosk::qv::ai
