/*
 * Adds the target's identity to the aircraft aim action: bot and handle are stored as given and
 * handed back, while the solution, break condition and altitudes live in the base.
 */
#pragma once
// Aims the aircraft's weapon at a known object (its information handle) plus the offset.
#include "AIBotActionPlan/Actions/BAPAAimAt3d.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class Bot;

class BAPAAimAtObject3d final : public BAPAAimAt3d, public AIPooled<BAPAAimAtObject3d, 5> {
public:
    BAPAAimAtObject3d(Bot* bot, unsigned int target, const zarn::Vec3& offset, BAPCondition* breakCondition,
                      unsigned long long controls, int creatorId, float minAltitude, float failedAimAltitude)
        : BAPAAimAt3d(offset, breakCondition, controls, creatorId, minAltitude, failedAimAltitude), mBot(bot),
          mTarget(target) {}
    // Tells the aim kinds apart for a holder of a BAPAAimAt3d pointer, as getId answers BAPSTAimAt
    // for both.
    int getAimAtType() const override { return 1; }
    Bot* getBot() const { return mBot; }
    unsigned int getTarget() const { return mTarget; }

private:
    Bot* mBot;
    unsigned int mTarget;
};

}  // namespace vosk::qv::ai
