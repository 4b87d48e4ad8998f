#pragma once
// Fires an aircraft's weapon when its aim is good enough: it watches an aircraft aim action (which
// it does not own) and holds when the shot the aim last solved would land within the precision
// radius of where the target will be (the radius itself included). Waiting for the best, it holds
// once, on the first evaluation after the predicted miss stopped shrinking, when the closest miss
// was within the radius. Each time it holds it stamps the bot's precision time.
#include "AIBotActionPlan/Conditions/BAPConnectedCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPAAimAt3d;

class BAPCConPrecision3d final : public BAPConnectedCondition, public AIPooled<BAPCConPrecision3d, 10> {
public:
    static constexpr float kNoMiss = 3.4028235e+38f;
    // The radius below 0.1 counts as 0.1.
    BAPCConPrecision3d(unsigned int target, BAPAAimAt3d* aim, float precision, bool waitForBest);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 2; }
    unsigned int getTarget() const { return mTarget; }
    BAPAAimAt3d* getAim() const { return mAim; }
    float getSquaredPrecision() const { return mSquaredPrecision; }
    bool getWaitForBest() const { return mWaitForBest; }

private:
    unsigned int mTarget;
    float mSquaredPrecision;
    BAPAAimAt3d* mAim;
    bool mWaitForBest;
    float mBest = kNoMiss;
};

// The same for a bomb, by two tests: the miss of where the bomb would land against where the target
// will be, and, when that does not decide, the miss where the bomb passes closest to the target.
// Waiting for the best, each holds once its miss stopped shrinking within the radius; the landing
// test only while the closest pass has not yet come nearer than the radius, and a closest pass that
// stayed outside it remains the one to beat.
class BAPCConBombPrecision3d final : public BAPConnectedCondition, public AIPooled<BAPCConBombPrecision3d, 5> {
public:
    BAPCConBombPrecision3d(BAPAAimAt3d* aim, float precision, bool waitForBest);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 3; }
    BAPAAimAt3d* getAim() const { return mAim; }
    float getSquaredPrecision() const { return mSquaredPrecision; }
    bool getWaitForBest() const { return mWaitForBest; }

private:
    float mSquaredPrecision;
    BAPAAimAt3d* mAim;
    float mBest = BAPCConPrecision3d::kNoMiss;
    float mBestPass = BAPCConPrecision3d::kNoMiss;
    bool mWaitForBest;
};

}  // namespace vosk::qv::ai
