#pragma once
// Holds while the object lies beyond the plane that stands the distance ahead of the bot's
// vehicle across its facing (strictly beyond). It does not hold without the object or the vehicle.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectInFront final : public BAPConObject, public AIPooled<BAPConObjectInFront, 5> {
public:
    BAPConObjectInFront(unsigned int handle, float distance) : BAPConObject(handle), mDistance(distance) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 19; }
    float getDistance() const { return mDistance; }

private:
    float mDistance;
};

}  // namespace vosk::qv::ai
