/*
 * Derives a point ahead and a level heading from the vehicle's matrix, reading row 3 as its
 * position and row 2 as its forward direction. The work is done in setUp, on its first call only.
 * Until then the point and the heading are (0, 0, 0), so setUp has to run before either is read;
 * execute calls it before reporting through notRunDirectly.
 */
#include "AIBotActionPlan/Actions/BAPAMoveTo3dDirection.h"

#include <cmath>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPAMoveTo3dDirection::BAPAMoveTo3dDirection(float distanceAhead, float maxSpeed, float maxArriveSpeed,
                                             BAPCondition* breakCondition, unsigned long long controls,
                                             float minAltitude, int id)
    : BAPAction(id, controls),
      BAPFlightMemory(zarn::Vec3(1.0f, 0.0f, 0.0f), zarn::Vec3(0.0f, 1.0f, 0.0f), zarn::Vec3(0.0f, 0.0f, 1.0f)),
      mMaxSpeed(maxSpeed), mMaxArriveSpeed(maxArriveSpeed), mMinAltitude(minAltitude), mBreakCondition(breakCondition),
      mDistanceAhead(distanceAhead) {
    if (mBreakCondition != nullptr) mBreakCondition->setOwner(this);
}

BAPAMoveTo3dDirection::~BAPAMoveTo3dDirection() { destroyOwned(mBreakCondition, this); }

void BAPAMoveTo3dDirection::setUp(Bot* bot) {
    if (!mNeedsSetUp) return;
    // Cleared before the look-up, so the first call is the only attempt; without a vehicle record
    // the point and heading keep their zero values.
    mNeedsSetUp = false;
    Information* vehicle = bot != nullptr && informationManager != nullptr
                               ? informationManager->getInformation(bot->getCurrentEquipment())
                               : nullptr;
    if (vehicle == nullptr) return;
    const zarn::Mat4& m = vehicle->getTransformation();
    // From (100, 50, 200) with forward (0.6, 0, 0.8), a distance of 500 and a minimum altitude of
    // 80, the point is (400, 80, 600). The height is the minimum altitude itself, not an offset
    // from the aircraft's.
    mFirstPoint = zarn::Pos3(m(3, 0) + mDistanceAhead * m(2, 0), mMinAltitude, m(3, 2) + mDistanceAhead * m(2, 2));
    zarn::Vec3 heading(m(2, 0), 0.0f, m(2, 2));
    const float squared = heading.x * heading.x + heading.z * heading.z;
    // An aircraft pointing almost straight up or down has next to no level part; dividing by that
    // length would magnify rounding noise or divide by zero, so the heading becomes zero.
    if (squared < 1.1920929e-7f) {
        heading = zarn::Vec3(0.0f, 0.0f, 0.0f);
    } else if (std::fabs(squared - 1.0f) >= 1.1920929e-7f) {
        // Forward (0.6, 0.8, 0) leaves (0.6, 0, 0), whose squared length is 0.36; dividing by 0.6
        // gives (1, 0, 0).
        const float length = std::sqrt(squared);
        heading = zarn::Vec3(heading.x / length, 0.0f, heading.z / length);
    }
    mArriveDir = heading;
}

bool BAPAMoveTo3dDirection::execute(Bot* bot, bool& success, bool& finished) {
    setUp(bot);
    checkpointPassed("AIBotActionPlan/BAPAMoveTo3dDirection", __LINE__);
    return notRunDirectly(success, finished);
}

}  // namespace vosk::qv::ai
