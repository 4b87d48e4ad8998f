#pragma once
// Aims at the world point a plan variable holds (read anew every step) plus the offset.
#include "AIBotActionPlan/Actions/BAPAAimAt.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class Bot;

class BAPAAimAtPoint final : public BAPAAimAt, public AIPooled<BAPAAimAtPoint, 10> {
public:
    BAPAAimAtPoint(Bot* bot, BAPVariable<zarn::Vec3>* point, const zarn::Vec3& offset, BAPCondition* breakCondition,
                   unsigned long long controls, int creatorId, BAPVariable<bool>* validOut,
                   BAPVariable<zarn::Vec3>* directionOut)
        : BAPAAimAt(offset, breakCondition, controls, creatorId, validOut, directionOut), mBot(bot), mPoint(point) {}
    int getAimAtType() const override { return 0; }
    Bot* getBot() const { return mBot; }
    BAPVariable<zarn::Vec3>* getPoint() const { return mPoint; }

private:
    Bot* mBot;
    BAPVariable<zarn::Vec3>* mPoint;
};

}  // namespace vosk::qv::ai
