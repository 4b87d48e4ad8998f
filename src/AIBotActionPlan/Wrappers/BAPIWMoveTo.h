#pragma once
// Labels a plan of following way points with the position it goes to.
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPIWMoveTo final : public BAPInfoWrapper, public AIPooled<BAPIWMoveTo, 10> {
public:
    BAPIWMoveTo(const zarn::Pos3& targetPos, BAPStatement* statement, int creatorId)
        : BAPInfoWrapper(statement, creatorId), mTargetPos(targetPos) {
        takeStatement();
    }
    ~BAPIWMoveTo() override { destroyStatement(); }
    int getInfoType() const override { return 1; }
    const zarn::Pos3& getTargetPos() const { return mTargetPos; }

private:
    zarn::Pos3 mTargetPos;
};

}  // namespace vosk::qv::ai
