#pragma once
// Holds when the object's bounding sphere reaches into the bot's view: a frustum set up at the
// first evaluation (a quarter turn wide for an equipment with an obstructed view, else a third of
// a turn; out to the player's view distance of that moment) and placed by the player's camera at
// every evaluation. Only the transform type 0 is known; any other never holds, nor does a bot
// without a player or equipment, or an object that is gone.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Frustum.h"

namespace vosk::qv::ai {

class BAPConObjectInsideFrustum final : public BAPConObject, public AIPooled<BAPConObjectInsideFrustum, 10> {
public:
    enum TransformType : int { TTCamera = 0 };
    BAPConObjectInsideFrustum(unsigned int handle, TransformType type) : BAPConObject(handle), mType(type) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 21; }
    TransformType getTransformType() const { return mType; }

private:
    TransformType mType;
    zarn::Frustum mFrustum;
    bool mNeedsSetup = true;
};

}  // namespace vosk::qv::ai
