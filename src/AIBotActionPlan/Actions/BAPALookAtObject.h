#pragma once
// The look action at a known object, and the way from the bot's vehicle to that object.
#include "AIBotActionPlan/Actions/BAPALook.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class Bot;

// The way from the bot's vehicle now to the target, not normalised; (1, 0, 0) and not valid when
// either is not known.
zarn::Vec3 directionToTarget(Bot* bot, unsigned int target, bool& valid);

class BAPALookAtObject final : public BAPALook, public AIPooled<BAPALookAtObject, 10> {
public:
    BAPALookAtObject(Bot* bot, unsigned int target, float allowedDeviation, BAPCondition* breakCondition,
                     unsigned long long controls, int creatorId)
        : BAPALook(allowedDeviation, breakCondition, controls, creatorId), mBot(bot), mTarget(target) {
        adoptBreakCondition();
    }
    zarn::Vec3 getLookDirection(bool& valid) override;
    unsigned int getTarget() const { return mTarget; }

private:
    Bot* mBot;
    unsigned int mTarget;
};

}  // namespace vosk::qv::ai
