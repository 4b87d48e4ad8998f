#pragma once
// Labels a plan of taking cover with the danger: a place, or an object and where it was when the
// plan was made. Unset, the danger object reads 0xFFFFFFFF (none) and the danger position the
// origin; readers ask hasInfoHandle() first.
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPIWTakeCover final : public BAPInfoWrapper, public AIPooled<BAPIWTakeCover, 5> {
public:
    BAPIWTakeCover(const zarn::Pos3& dangerPosition, BAPStatement* statement, int creatorId)
        : BAPInfoWrapper(statement, creatorId), mDangerPosition(dangerPosition) {
        takeStatement();
    }
    BAPIWTakeCover(unsigned int dangerObject, BAPStatement* statement, int creatorId);
    ~BAPIWTakeCover() override { destroyStatement(); }
    int getInfoType() const override { return 6; }
    const zarn::Pos3& getDangerPosition() const { return mDangerPosition; }
    // No information while the danger is a place.
    unsigned int getDangerObject() const { return mDangerObject; }
    bool hasInfoHandle() const { return mHasInfoHandle; }

private:
    zarn::Pos3 mDangerPosition{0.0f, 0.0f, 0.0f};
    unsigned int mDangerObject = 0xFFFFFFFFu;
    bool mHasInfoHandle = false;
};

}  // namespace vosk::qv::ai
