#pragma once
#include "AIBotActionPlan/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPAAimAt;

// Whether the aim statement it watches (not owned) is good enough to fire: the predicted impact
// lies within the radius of where the target is predicted to be. Waiting for the closest, it
// fails while the miss keeps shrinking and holds once it stops, when the smallest miss was within
// the radius. A weapon whose template aims by its aimer alone holds as soon as the aim points
// along the aimer's forward axis. A success stamps the bot's time of precise aim.
class BAPCConPrecision final : public BAPConObject, public AIPooled<BAPCConPrecision, 10> {
public:
    BAPCConPrecision(unsigned int target, BAPAAimAt* aim, float radius, bool waitForClosest);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 1; }

    BAPAAimAt* getAim() const { return mAim; }
    float getRadiusSquared() const { return mRadiusSquared; }
    bool waitsForClosest() const { return mWaitForClosest; }

private:
    BAPAAimAt* mAim;
    float mRadiusSquared;
    bool mWaitForClosest;
    float mBest;
};

}  // namespace vosk::qv::ai
