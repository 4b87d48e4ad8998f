#pragma once
// Labels an aircraft's plan of roaming with the object it roams to (an information handle).
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPIWRoam final : public BAPInfoWrapper, public AIPooled<BAPIWRoam, 10> {
public:
    BAPIWRoam(unsigned int target, BAPStatement* statement, int creatorId)
        : BAPInfoWrapper(statement, creatorId), mTarget(target) {
        takeStatement();
    }
    ~BAPIWRoam() override { destroyStatement(); }
    int getInfoType() const override { return 4; }
    unsigned int getTarget() const { return mTarget; }

private:
    unsigned int mTarget;
};

}  // namespace vosk::qv::ai
