#pragma once
#include "AIBotActionPlan/BAPAAimAt.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class Bot;

// Aims at a known object plus the offset. Without a sighting of the object the bot aims at its
// known position only when `aimWithoutSighting` is set; otherwise it waits for one.
class BAPAAimAtObject final : public BAPAAimAt, public AIPooled<BAPAAimAtObject, 10> {
public:
    BAPAAimAtObject(Bot* bot, unsigned int target, zarn::Pos3& offset, BAPCondition* endCondition,
                    unsigned long long controls, int creatorId, bool aimWithoutSighting, BAPVariable<bool>* validOut,
                    BAPVariable<zarn::Vec3>* directionOut)
        : BAPAAimAt(offset, endCondition, controls, creatorId, validOut, directionOut), mBot(bot), mTarget(target),
          mAimWithoutSighting(aimWithoutSighting) {}

    unsigned int getTarget() const { return mTarget; }
    bool aimsWithoutSighting() const { return mAimWithoutSighting; }
    Bot* getBot() const { return mBot; }

private:
    Bot* mBot;
    unsigned int mTarget;
    bool mAimWithoutSighting;
};

}  // namespace vosk::qv::ai
