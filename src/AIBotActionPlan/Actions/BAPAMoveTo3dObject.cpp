/*
 * Tracks an object by its handle: each getFirstPoint call looks the record up again and overwrites
 * the stored point, with either the mobile plug-in's estimate or the recorded position. The choice
 * rests on a flag set once in the constructor, so an object that becomes mobile later is still
 * read by its recorded position.
 */
#include "AIBotActionPlan/Actions/BAPAMoveTo3dObject.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
// Gives null when there is no manager too, so callers need to test only the result.
Information* record(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}
}  // namespace

BAPAMoveTo3dObject::BAPAMoveTo3dObject(unsigned int object, float minDistance, float maxSpeed, float maxArriveSpeed,
                                       float minAltitude, BAPCondition* breakCondition, unsigned long long controls,
                                       int id)
    : BAPAction(id, controls),
      BAPFlightMemory(zarn::Vec3(1.0f, 0.0f, 0.0f), zarn::Vec3(0.0f, 1.0f, 0.0f), zarn::Vec3(0.0f, 0.0f, 1.0f)),
      mObject(object), mMinDistance(minDistance), mMaxSpeed(maxSpeed), mMaxArriveSpeed(maxArriveSpeed),
      mBreakCondition(breakCondition), mMinAltitude(minAltitude) {
    if (mBreakCondition != nullptr) mBreakCondition->setOwner(this);
    const Information* target = record(object);
    // An object unknown at this moment counts as not mobile for the whole life of the statement.
    mObjectIsMobile = target != nullptr && target->isMobile();
}

BAPAMoveTo3dObject::~BAPAMoveTo3dObject() { destroyOwned(mBreakCondition, this); }

const zarn::Pos3* BAPAMoveTo3dObject::getFirstPoint() {
    checkpointPassed("AIBotActionPlan/BAPAMoveTo3dObject", 92);
    Information* target = record(mObject);
    // The caller then gets the place read last, or (0, 0, 0) if none has been read yet.
    if (target == nullptr) return &mFirstPoint;
    // An object that moved when the statement was made is flown to where it is expected.
    auto* mobile = mObjectIsMobile ? static_cast<IPIMobile*>(target->getPlugIn(IPTMobile)) : nullptr;
    // The flag alone is not enough: a record that offers no mobile plug-in falls back to its
    // recorded position.
    if (mobile != nullptr)
        mobile->getPositionEstimate(mFirstPoint);
    else
        mFirstPoint = target->getPosition();
    // Points at a member, so the next call changes what an earlier caller sees through it, and it
    // must not outlive the statement.
    return &mFirstPoint;
}

bool BAPAMoveTo3dObject::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPAMoveTo3dObject", __LINE__);
    return notRunDirectly(success, finished);
}

}  // namespace vosk::qv::ai
