/*
 * Adds a direction and the kind 5 to the wrapper base, which does the running.
 */
#pragma once
// Labels a plan of scouting with the direction looked in.
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPIWScout final : public BAPInfoWrapper, public AIPooled<BAPIWScout, 10> {
public:
    BAPIWScout(const zarn::Vec3& targetDir, BAPStatement* statement, int creatorId)
        : BAPInfoWrapper(statement, creatorId), mTargetDir(targetDir) {
        // The base constructor only stores the pointer; ownership starts here and ends in the
        // destructor below, as the base declares no destructor that would do it.
        takeStatement();
    }
    ~BAPIWScout() override { destroyStatement(); }
    int getInfoType() const override { return 5; }
    const zarn::Vec3& getTargetDir() const { return mTargetDir; }

private:
    zarn::Vec3 mTargetDir;
};

}  // namespace vosk::qv::ai
