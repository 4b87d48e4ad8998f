#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPAMoveTo3d::BAPAMoveTo3d(Bot* bot, const zarn::Pos3& point, const zarn::Pos3& /*secondPoint*/, float maxSpeed,
                           float maxArriveSpeed, BAPCondition* breakCondition, unsigned long long controls,
                           float minAltitude, int id)
    : BAPAction(id, controls),
      BAPFlightMemory(zarn::Vec3(1.0f, 0.0f, 0.0f), zarn::Vec3(0.0f, 1.0f, 0.0f), zarn::Vec3(0.0f, 0.0f, 1.0f)),
      mMaxSpeed(maxSpeed), mMaxArriveSpeed(maxArriveSpeed), mBreakCondition(breakCondition), mFirstPoint(point),
      mMinAltitude(minAltitude) {
    if (mBreakCondition != nullptr) mBreakCondition->setOwner(this);
    Information* vehicle = bot != nullptr && informationManager != nullptr
                               ? informationManager->getInformation(bot->getCurrentEquipment())
                               : nullptr;
    // The aircraft must be known when its move is made; without it the move keeps the start
    // vectors of the move to an object, and its entry fails it at its first step.
    if (vehicle == nullptr) {
        reportAIAssertion("AIBotActionPlan/BAPAMoveTo3d", __LINE__, "pInfo", "");
        return;
    }
    const zarn::Mat4& m = vehicle->getTransformation();
    setLastRight(zarn::Vec3(m(0, 0), m(0, 1), m(0, 2)));
    setLastUp(zarn::Vec3(m(1, 0), m(1, 1), m(1, 2)));
    setLastDof(zarn::Vec3(m(2, 0), m(2, 1), m(2, 2)));
}

BAPAMoveTo3d::~BAPAMoveTo3d() { destroyOwned(mBreakCondition, this); }

bool BAPAMoveTo3d::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPAMoveTo3d", __LINE__);
    return notRunDirectly(success, finished);
}

}  // namespace vosk::qv::ai
