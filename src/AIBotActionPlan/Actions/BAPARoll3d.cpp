#include "AIBotActionPlan/Actions/BAPARoll3d.h"

#include <cmath>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPARoll3d::BAPARoll3d(Bot* bot, int rollDirection, float rollAngle, float maxSpeed, BAPCondition* breakCondition,
                       unsigned long long controls, float minAltitude, int id)
    : BAPAction(id, controls),
      BAPFlightMemory(zarn::Vec3(1.0f, 0.0f, 0.0f), zarn::Vec3(0.0f, 1.0f, 0.0f), zarn::Vec3(0.0f, 0.0f, 1.0f)),
      mMaxSpeed(maxSpeed), mRollAngle(rollAngle), mMinAltitude(minAltitude), mRollDirection(rollDirection),
      mBreakCondition(breakCondition) {
    if (mBreakCondition != nullptr) mBreakCondition->setOwner(this);
    Information* vehicle = bot != nullptr && informationManager != nullptr
                               ? informationManager->getInformation(bot->getCurrentEquipment())
                               : nullptr;
    // The aircraft must be known when its roll is made; without it the roll keeps the start
    // vectors of the move to an object, and its entry fails it at its first step.
    if (vehicle == nullptr) {
        reportAIAssertion("AIBotActionPlan/BAPARoll3d", __LINE__, "pInfo", "");
        return;
    }
    // The heading in the ground plane, kept as it is when it is of length 1 and zero when it has none.
    const zarn::Vec3 facing = vehicle->getFaceing();
    float hx = facing.x, hz = facing.z;
    const float squared = hx * hx + hz * hz;
    if (squared < 1.4210855e-14f) {
        hx = hz = 0.0f;
    } else if (std::fabs(squared - 1.0f) >= 1.1920929e-7f) {
        const float length = std::sqrt(squared);
        hx /= length;
        hz /= length;
    }
    mOriginalDof = zarn::Vec3(hx, 0.0f, hz);
    const zarn::Mat4& m = vehicle->getTransformation();
    mOriginalRight = zarn::Vec3(m(0, 0), m(0, 1), m(0, 2));
    mOriginalUp = zarn::Vec3(m(1, 0), m(1, 1), m(1, 2));
    setLastRight(mOriginalRight);
    setLastUp(mOriginalUp);
    setLastDof(zarn::Vec3(m(2, 0), m(2, 1), m(2, 2)));
}

BAPARoll3d::~BAPARoll3d() { destroyOwned(mBreakCondition, this); }

bool BAPARoll3d::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPARoll3d", __LINE__);
    return notRunDirectly(success, finished);
}

}  // namespace vosk::qv::ai
