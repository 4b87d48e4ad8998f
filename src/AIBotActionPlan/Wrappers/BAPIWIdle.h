#pragma once
// Labels an aircraft's plan of idling with the position it idles at.
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPIWIdle final : public BAPInfoWrapper, public AIPooled<BAPIWIdle, 10> {
public:
    BAPIWIdle(const zarn::Pos3& idlePos, BAPStatement* statement, int creatorId)
        : BAPInfoWrapper(statement, creatorId), mIdlePos(idlePos) {
        takeStatement();
    }
    ~BAPIWIdle() override { destroyStatement(); }
    int getInfoType() const override { return 3; }
    const zarn::Pos3& getIdlePos() const { return mIdlePos; }

private:
    zarn::Pos3 mIdlePos;
};

}  // namespace vosk::qv::ai
