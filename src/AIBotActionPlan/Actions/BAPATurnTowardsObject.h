#pragma once
// Turns the vehicle towards an object. Made towards the bot's own vehicle (or a part of it), it
// is reported and made all the same.
#include "AIBotActionPlan/Actions/BAPALook.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class Bot;

class BAPATurnTowardsObject final : public BAPATurn, public AIPooled<BAPATurnTowardsObject, 10> {
public:
    BAPATurnTowardsObject(Bot* bot, unsigned int target, float allowedDeviation, BAPCondition* breakCondition,
                          unsigned long long controls, int creatorId);
    zarn::Vec3 getDirection(bool& valid) override;
    unsigned int getTarget() const { return mTarget; }

private:
    Bot* mBot;
    unsigned int mTarget;
};

}  // namespace vosk::qv::ai
