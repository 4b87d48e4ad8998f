#pragma once
// Labels a firing plan with its target, the weapons chosen for it and how the target stood when
// the plan was made. The fire state is -1 until the firing sets it.
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPIWFire final : public BAPInfoWrapper, public AIPooled<BAPIWFire, 10> {
public:
    BAPIWFire(unsigned int target, bool targetUnoccupiedAtCreation, bool isMovingAway, int primaryWeaponId,
              int secondaryWeaponId, BAPStatement* statement, int creatorId)
        : BAPInfoWrapper(statement, creatorId), mTarget(target), mPrimaryWeapon(primaryWeaponId),
          mSecondaryWeapon(secondaryWeaponId), mTargetUnoccupied(targetUnoccupiedAtCreation),
          mMovingAway(isMovingAway) {
        takeStatement();
    }
    ~BAPIWFire() override { destroyStatement(); }
    int getInfoType() const override { return 0; }
    unsigned int getTarget() const { return mTarget; }
    int getPrimaryChoosenWeaponId() const { return mPrimaryWeapon; }
    int getSecondaryChoosenWeaponId() const { return mSecondaryWeapon; }
    bool targetUnoccupiedAtCreation() const { return mTargetUnoccupied; }
    bool isMovingAway() const { return mMovingAway; }
    int getFireState() const { return mFireState; }
    int setFireState(int state) { return mFireState = state; }

private:
    unsigned int mTarget;
    int mPrimaryWeapon;
    int mSecondaryWeapon;
    bool mTargetUnoccupied;
    bool mMovingAway;
    int mFireState = -1;
};

}  // namespace vosk::qv::ai
