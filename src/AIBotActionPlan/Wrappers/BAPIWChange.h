#pragma once
// Labels a plan of changing into a vehicle with the object the change aims at (an information handle).
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPIWChange final : public BAPInfoWrapper, public AIPooled<BAPIWChange, 10> {
public:
    BAPIWChange(unsigned int target, BAPStatement* statement, int creatorId)
        : BAPInfoWrapper(statement, creatorId), mTarget(target) {
        takeStatement();
    }
    ~BAPIWChange() override { destroyStatement(); }
    int getInfoType() const override { return 7; }
    unsigned int getTarget() const { return mTarget; }

private:
    unsigned int mTarget;
};

}  // namespace vosk::qv::ai
