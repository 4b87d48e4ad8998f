#pragma once
// Aims at a known object (its information handle) plus the offset. Without a sighting of it the
// entry aims at its known position only when told to aim without sighting.
#include "AIBotActionPlan/Actions/BAPAAimAt.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class Bot;

class BAPAAimAtObject final : public BAPAAimAt, public AIPooled<BAPAAimAtObject, 10> {
public:
    BAPAAimAtObject(Bot* bot, unsigned int target, const zarn::Vec3& offset, BAPCondition* breakCondition,
                    unsigned long long controls, int creatorId, bool aimWithoutSighting, BAPVariable<bool>* validOut,
                    BAPVariable<zarn::Vec3>* directionOut)
        : BAPAAimAt(offset, breakCondition, controls, creatorId, validOut, directionOut), mBot(bot), mTarget(target),
          mAimWithoutSighting(aimWithoutSighting) {}
    int getAimAtType() const override { return 1; }
    Bot* getBot() const { return mBot; }
    unsigned int getTarget() const { return mTarget; }
    bool getAimWithoutSighting() const { return mAimWithoutSighting; }

private:
    Bot* mBot;
    unsigned int mTarget;
    bool mAimWithoutSighting;
};

}  // namespace vosk::qv::ai
