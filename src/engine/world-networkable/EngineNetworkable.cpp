/*
 * Replicates an engine's switches, gear, lever angles and revolution values, gathered from both
 * the engine object and its physics node. sample fills a record and marks what changed,
 * writeFields sends the marked fields followed by an update counter, and readFields takes them
 * back in the same order. Received records reach the engine through put, which apply calls for a
 * new update and predict calls again with the newest stored one. Gear and lever ranges come from
 * the template at both ends, so the templates have to match.
 */
#include "engine/world-networkable/EngineNetworkable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObjTemplVehicle/Engine.h"
#include "engine/world-networkable/NetworkableFields.h"
#include "engine/world-networkable/NetworkableMotion.h"

namespace vosk::zarn::world {

namespace {

// Indices into the template's rotation limits. They match the components used for the current
// rotation: x (0) is the yaw angle, z (2) the roll angle.
constexpr int kYaw = 0;
constexpr int kRoll = 2;

// Gives an empty name without an object or template, so the debug lines can use it in any state.
std::string engineTemplateName(const IObject* object) {
    const IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr ? t->getName() : std::string();
}

}  // namespace

Engine* EngineNetworkable::engine() const { return mEngine(mObject); }

const EngineTemplate* EngineNetworkable::engineTemplate() const {
    const Engine* e = engine();
    return e != nullptr ? e->getEngineTemplate() : nullptr;
}

// Null when there is no object or its node is not a physics engine. The message is logged on each
// such call, and callers must test the result.
PhysicsEngine* EngineNetworkable::engineNode() const {
    auto* node = mObject != nullptr ? mEngineNode(mObject->getPhysicsNode()) : nullptr;
    if (node == nullptr) formatError("%s", "An engine must hava a physics Engine");
    return node;
}

float EngineNetworkable::rotationRangeOf(const EngineTemplate* t, int axis) {
    if (t == nullptr) return 0.0f;
    // The larger magnitude of the two limits, so that one symmetric range covers both directions:
    // limits of -30 and 45 give 45.
    return std::max(std::fabs(t->getMaxRotation()[axis]), std::fabs(t->getMinRotation()[axis]));
}

// Restarts the update counter, so that counts from an earlier use of the component do not carry
// over.
bool EngineNetworkable::init(void* object) {
    mUpdateCounter = 0;
    return NetworkableComponent::init(object);
}

bool EngineNetworkable::skipsSampling() const {
    return mObject == nullptr || (mObject->getFlags() & OFIsDisabled) != 0;
}

// Without networkable info the answer is false.
bool EngineNetworkable::everyUpdateIsFirst() const {
    return mNetworkableInfo != nullptr && mNetworkableInfo->getPredictionMode() == io::PMUsePhysics;
}

void EngineNetworkable::sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) {
    record = previous;
    Engine* e = engine();
    const PhysicsEngine* node = engineNode();
    if (e == nullptr) return;
    record.engineOn = e->getEngineOn();
    record.disabled = e->getDestroyedState();
    // Without a physics node these five fields keep their previous values and are not marked,
    // while the engine's own fields are still refreshed.
    if (node != nullptr) {
        record.brake = node->getBreak();
        record.gear = node->getCurrentGear();
        record.partOfMaxRPM = node->getPartOfMaxRPM();
        record.turn = node->getTurn();
        record.feedback = node->getFeedbackPartOfMaxRPM();
    }
    const Vec3& rotation = e->getCurrentRotation();
    // put writes these back to the same components, so the two places must change together.
    record.rollAngle = rotation.z;
    record.yawAngle = rotation.x;
    record.rollSpeed = e->getRotationSpeed().z;
    // "Not equal", so that a NaN always counts as changed.
    const struct {
        bool changed;
        uint32_t bit;
    } fields[] = {
        {record.engineOn != previous.engineOn, SMEngineOn},
        {record.disabled != previous.disabled, SMDisabled},
        {record.brake != previous.brake, SMBrake},
        {record.gear != previous.gear, SMGear},
        {record.rollAngle != previous.rollAngle, SMRollAngle},
        {record.yawAngle != previous.yawAngle, SMYawAngle},
        {record.rollSpeed != previous.rollSpeed, SMRollSpeed},
        {record.partOfMaxRPM != previous.partOfMaxRPM, SMPartOfMaxRPM},
        {record.turn != previous.turn, SMTurn},
        {record.feedback != previous.feedback, SMFeedback},
    };
    // A shift from gear 2 to 3 with all else equal adds just the gear bit; bits already in the
    // mask stay.
    for (const auto& f : fields)
        if (f.changed) mask |= f.bit;
}

// The count rises only after a successful write, so with direct writes the first update carries 0
// and the next 1.
bool EngineNetworkable::getNetUpdate(io::BitStream& stream, io::BaseLineData* baseline, unsigned int mask,
                                     int precision) {
    const bool written = NetworkableComponent::getNetUpdate(stream, baseline, mask, precision);
    // A recorded write leaves its count to each copy of it (BitStream::writeCount).
    if (written && !stream.isRecording()) ++mUpdateCounter;
    return written;
}

// The order and widths here are a contract with readFields: a field moved or resized in one must
// be changed in the other too.
void EngineNetworkable::writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int) {
    if (mask & SMEngineOn) stream.writeBool(record.engineOn);
    if (mask & SMDisabled) stream.writeBool(record.disabled);
    if (mask & SMBrake) stream.writeBool(record.brake);
    const EngineTemplate* t = engineTemplate();
    if (mask & SMGear)
        stream.writeRanged(static_cast<uint32_t>(record.gear), 0, t != nullptr ? uint32_t(t->getNumberOfGears()) : 0u);
    // The levers' ranges where a lever is sent or a failure so far needs them for its line.
    float rangeRoll = 0.0f, rangeYaw = 0.0f;
    // Looking up the ranges is skipped when no check below can need them. With no lever marked and
    // no error so far, nothing before the last check writes to the stream, so no new error can
    // appear there.
    if ((mask & (SMRollAngle | SMYawAngle | SMRollSpeed)) != 0 || stream.hasError()) {
        rangeRoll = rotationRangeOf(t, kRoll);
        rangeYaw = rotationRangeOf(t, kYaw);
    }
    const float scaleRoll = kRangeMargin * rangeRoll, scaleYaw = kRangeMargin * rangeYaw;
    // Each lever is checked whether or not it was sent: a failure so far ends the write here.
    if (mask & SMRollAngle) writeScaledField(stream, record.rollAngle, scaleRoll, kLeverBits);
    // Ending here leaves out the later fields and the counter. The message appears only if the
    // value is beyond the scale; an error with another cause, or a NaN, ends the write without it.
    if (stream.hasError()) {
        if (std::fabs(record.rollAngle) > scaleRoll)
            streamDebug() << "current rotation out of bounds (or) failed to write value " << record.rollAngle
                          << " limit " << rangeRoll << " name " << engineTemplateName(mObject);
        return;
    }
    if (mask & SMYawAngle) writeScaledField(stream, record.yawAngle, scaleYaw, kLeverBits);
    if (stream.hasError()) {
        if (std::fabs(record.yawAngle) > scaleYaw)
            streamDebug() << "current rotation0 out of bounds (or) failed to write value " << record.yawAngle
                          << " limit " << rangeYaw << " name " << engineTemplateName(mObject);
        return;
    }
    // The roll speed has no limit of its own here and shares the roll angle's scale, as it does
    // when read.
    if (mask & SMRollSpeed) writeScaledField(stream, record.rollSpeed, scaleRoll, kLeverBits);
    if (stream.hasError()) {
        if (std::fabs(record.rollSpeed) > scaleRoll) streamDebug() << "rotationalspeed out of bounds";
        return;
    }
    // These three use the bare margin as their scale, so they do not depend on the template.
    if (mask & SMPartOfMaxRPM) writeScaledField(stream, record.partOfMaxRPM, kRangeMargin, kRevolutionBits);
    if (mask & SMTurn) writeScaledField(stream, record.turn, kRangeMargin, kRevolutionBits);
    if (mask & SMFeedback) writeScaledField(stream, record.feedback, kRangeMargin, kRevolutionBits);
    // Written whatever the mask holds, since the reader takes it off the stream unconditionally.
    stream.writeCount(mUpdateCounter);
}

// A gear outside 1..the template's count is refused before it reaches the engine: the record keeps
// the gear before, and the bit is dropped.
void EngineNetworkable::readFields(io::BitStream& stream, UPDATE& record, unsigned int& mask) {
    if (mask & SMEngineOn) record.engineOn = stream.readBool();
    if (mask & SMDisabled) record.disabled = stream.readBool();
    if (mask & SMBrake) record.brake = stream.readBool();
    if (mask & SMGear) {
        const EngineTemplate* t = engineTemplate();
        const uint32_t gears = t != nullptr ? uint32_t(t->getNumberOfGears()) : 0u;
        const uint32_t gear = stream.readRanged(0, gears);
        // The wire range starts at 0 but gears start at 1: with five gears, 1 to 5 pass and 0 is
        // refused. Without a template the count is 0 and no gear passes.
        if (gear >= 1 && gear <= gears) {
            record.gear = static_cast<int32_t>(gear);
        } else {
            // After a stream error the number is not a gear that was sent, so it is dropped
            // without a message.
            if (!stream.hasError()) formatError("gear %u out of 1..%u", gear, gears);
            mask &= ~uint32_t(SMGear);
        }
    }
    // These have to equal the writer's scales, or the levers would come out at wrong angles.
    const float scaleRoll = kRangeMargin * rotationRange(kRoll), scaleYaw = kRangeMargin * rotationRange(kYaw);
    if (mask & SMRollAngle) record.rollAngle = readScaledField(stream, scaleRoll, kLeverBits);
    if (mask & SMYawAngle) record.yawAngle = readScaledField(stream, scaleYaw, kLeverBits);
    if (mask & SMRollSpeed) record.rollSpeed = readScaledField(stream, scaleRoll, kLeverBits);
    if (mask & SMPartOfMaxRPM) record.partOfMaxRPM = readScaledField(stream, kRangeMargin, kRevolutionBits);
    if (mask & SMTurn) record.turn = readScaledField(stream, kRangeMargin, kRevolutionBits);
    if (mask & SMFeedback) record.feedback = readScaledField(stream, kRangeMargin, kRevolutionBits);
    // The value is not used, but its bits must be consumed so that the next reader starts at the
    // right place.
    stream.readUInt(32);  // the sender's update counter
}

void EngineNetworkable::apply(const UPDATE& record, unsigned int mask, bool) { put(record, mask); }

void EngineNetworkable::put(const UPDATE& record, unsigned int mask) {
    Engine* e = engine();
    if (e == nullptr) return;
    PhysicsEngine* node = engineNode();
    if (mask & SMEngineOn) e->setEngineOn(record.engineOn);
    if (mask & SMDisabled) e->setEngineDisabled(record.disabled);
    // Either bit sets both angles, so the record must hold a usable value for the unmarked one
    // too. The middle component becomes 0.
    if (mask & (SMRollAngle | SMYawAngle)) e->setCurrentRotation(Vec3(record.yawAngle, 0.0f, record.rollAngle));
    if (mask & SMRollSpeed) e->setRotationSpeed(Vec3(0.0f, 0.0f, record.rollSpeed));
    // The engine's own state is already set by now; what follows lives in the physics node.
    if (node == nullptr) return;
    if (mask & SMBrake) node->mBreak = record.brake;
    // Only a gear the engine has: the zeroed records before a gear arrived hold 0.
    const EngineTemplate* t = engineTemplate();
    if ((mask & SMGear) && t != nullptr && record.gear >= 1 && record.gear <= t->getNumberOfGears())
        node->currentGear = record.gear;
    if (mask & SMPartOfMaxRPM) node->partOfMaxRPM = record.partOfMaxRPM;
    if (mask & SMTurn) node->turn = record.turn;
    if (mask & SMFeedback) node->feedbackPartOfMaxRPM = record.feedback;
}

// Every step re-applies the newest record, all but the feedback, whatever the prediction mode.
void EngineNetworkable::predict(float) {
    // Until a first update has arrived there is no received state to repeat.
    if (mFirstUpdatePending || ring() == nullptr) return;
    // Shifting 1 by n and subtracting 1 sets the n lowest bits, as 8 - 1 = 7 does for three. That
    // marks the fields of the record as if all had just arrived.
    put(ring()[mNewestIndex], ((1u << kMaskBits) - 1u) & ~uint32_t(SMFeedback));
}

bool EngineNetworkable::getBaseLine(io::BaseLineData& baseline) {
    unsigned char* slot = takeBaseLineSlot(baseline, kBaseLineUnits);
    if (slot == nullptr) return false;
    // Stands in while there is no ring. It is a named local because the reference below may bind
    // to it and is used until the end.
    const UPDATE empty;
    const UPDATE& r = ring() != nullptr ? ring()[mNewestIndex] : empty;
    // The positions 0 to 3 are the baseline's layout, so whatever reads it must use the same
    // order.
    putBaseLineFloat(slot, 0, r.rollSpeed);
    putBaseLineFloat(slot, 1, r.rollAngle);
    putBaseLineFloat(slot, 2, r.partOfMaxRPM);
    putBaseLineFloat(slot, 3, r.turn);
    return true;
}

// Prints the live values of the engine and its node, not those of a stored record. Without either
// of them only the first line appears.
void EngineNetworkable::dumpState(int state) {
    streamDebug() << "state " << state << " for " << engineTemplateName(mObject);
    Engine* e = engine();
    if (e == nullptr) return;
    const PhysicsEngine* node = engineNode();
    if (node == nullptr) return;
    streamDebug() << " run:" << int(e->getEngineOn()) << " cd:" << int(e->getDestroyedState())
                  << " br:" << int(node->getBreak()) << " gear:" << node->getCurrentGear();
    const Vec3& r = e->getCurrentRotation();
    const Vec3& s = e->getRotationSpeed();
    streamDebug() << "Cr:" << r.x << "/" << r.y << "/" << r.z << " rs:" << s.x << "/" << s.y << "/" << s.z;
    // The feedback printed here comes from a different getter than the one sample uses.
    streamDebug() << "PMaxRpm:" << node->getPartOfMaxRPM() << " pMaxTurn:" << node->getTurn()
                  << " pfeedback:" << node->getLastFeedbackPartOfMaxRPM();
}

// Instantiates the skeleton here, where the member definitions it calls are in view.
template class NetworkableComponent<EngineNetworkable>;

}  // namespace vosk::zarn::world
