#pragma once
// Fires when the aim is good enough: it watches an aim action (which it does not own) and holds
// when the shot the aim action last solved would land within the precision radius of where the
// target will be. Waiting for the best, it holds once, on the first evaluation after the predicted
// miss stopped shrinking, when the closest miss was within the radius. A weapon set to use its
// aimer only holds as soon as it points exactly along the aim vector. Each time it holds it
// stamps the bot's precision time.
#include "AIBotActionPlan/Conditions/BAPConnectedCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPAAimAt;

class BAPCConPrecision final : public BAPConnectedCondition, public AIPooled<BAPCConPrecision, 10> {
public:
    static constexpr float kNoMiss = 3.4028235e+38f;
    // The radius below 0.1 counts as 0.1.
    BAPCConPrecision(unsigned int target, BAPAAimAt* aim, float precision, bool waitForBest);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 1; }
    unsigned int getTarget() const { return mTarget; }
    BAPAAimAt* getAim() const { return mAim; }
    float getSquaredPrecision() const { return mSquaredPrecision; }
    bool getWaitForBest() const { return mWaitForBest; }

private:
    void stamp(Bot* bot) const;

    unsigned int mTarget;
    float mSquaredPrecision;
    BAPAAimAt* mAim;
    float mBest = kNoMiss;
    bool mWaitForBest;
};

}  // namespace vosk::qv::ai
