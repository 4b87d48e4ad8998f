/*
 * Carries a rotational bundle's angles, speeds and pitch excess input from server to client and
 * turns the client's part to match. When sending, read takes the bundle's state, sample marks what
 * differs from the previous record, getNetUpdate drops the axes without an input and writeFields
 * codes the rest. When receiving, readFields decodes in the same order, apply places the part for
 * a first update and predict places it from the sample ring otherwise. Before init has run the
 * axis mask is empty and no field would be written.
 */
#include "engine/world-networkable/RotationalBundleNetworkable.h"

#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "engine/world-networkable/NetworkableFields.h"
#include "engine/world-networkable/NetworkableMotion.h"

namespace vosk::zarn::world {

namespace {

// Both tables are indexed by axis, 0 yaw, 1 pitch, 2 roll, the same order as the components of the
// angle and speed vectors.
constexpr uint32_t kAngleBits[3] = {RotationalBundleNetworkable::SMAngleYaw, RotationalBundleNetworkable::SMAnglePitch,
                                    RotationalBundleNetworkable::SMAngleRoll};
constexpr uint32_t kSpeedBits[3] = {RotationalBundleNetworkable::SMSpeedYaw, RotationalBundleNetworkable::SMSpeedPitch,
                                    RotationalBundleNetworkable::SMSpeedRoll};
constexpr int kPitch = 1;

// Limits wider than a half turn give angles beyond +-180, which the coding cannot carry: they are
// taken into -180..180 (the same direction) before they are sampled.
float wrappedAngle(float angle) {
    if (angle >= -180.0f && angle <= 180.0f) return angle;
    // 270 becomes -90 and -200 becomes 160. A non-finite angle is passed on as it is, as no
    // remainder exists for it.
    return std::isfinite(angle) ? std::remainder(angle, 360.0f) : angle;
}

// 0.0005 becomes 0 while 0.001 stays. A NaN fails the comparison and is returned unchanged.
float deadZone(float value) { return std::fabs(value) < RotationalBundleNetworkable::kDeadZone ? 0.0f : value; }

// Older's value moved toward newer's by f, the short way across +-180.
float shortWay(float older, float newer, float f) {
    // From 170 to -170 the newer value becomes 190, so half way gives 180 and not 0. The result is
    // not wrapped again: at f = 0.75 it is 185.
    float a = older, b = newer;
    if (std::fabs(b - a) > 180.0f) {
        if (a < 0.0f) a += 360.0f;
        if (b < 0.0f) b += 360.0f;
    }
    return older + (b - a) * f;
}

}  // namespace

RotationalBundle* RotationalBundleNetworkable::bundle() const { return mBundle(mObject); }

// Writer and reader both scale an axis's speed by this, so a speed arrives right only when both
// templates have the same maximum. A maximum of 2 gives a scale of 32.
float RotationalBundleNetworkable::speedScale(int axis) const {
    const RotationalBundle* b = bundle();
    const RotationalBundleTemplate* t = b != nullptr ? b->getRotationalTemplate() : nullptr;
    return t != nullptr ? 16.0f * std::fabs(t->getMaxSpeed()[axis]) : 0.0f;
}

bool RotationalBundleNetworkable::init(void* object) {
    // Has to come first, because bundle() casts mObject.
    mObject = static_cast<IObject*>(object);
    mAxisMask = 0;
    const RotationalBundle* b = bundle();
    if (const RotationalBundleTemplate* t = b != nullptr ? b->getRotationalTemplate() : nullptr) {
        for (int axis = 0; axis < 3; ++axis) {
            // An axis without an input gets neither bit. A template that drives pitch alone, does
            // not reset itself and remembers excess input gives 0x02 + 0x10 + 0x40 = 0x52.
            if (t->getInputToAxis(axis) == io::PINone) continue;
            mAxisMask |= kAngleBits[axis];
            if (!t->getAutomaticReset()) mAxisMask |= kSpeedBits[axis];
        }
        if (t->getRememberExcessInput()) mAxisMask |= SMExcessInput;
    }
    return NetworkableComponent::init(object);
}

void RotationalBundleNetworkable::read(UPDATE& record) const {
    RotationalBundle* b = bundle();
    // Without a bundle the record keeps what it held, so sample, which starts from a copy of the
    // previous record, then marks no change.
    if (b == nullptr) return;
    const Vec3& angle = b->getCurrentRotation();
    record.angle = Vec3(wrappedAngle(angle.x), wrappedAngle(angle.y), wrappedAngle(angle.z));
    record.speed = b->getRotationSpeed();
    record.excessInput = b->getExcessInput()[kPitch];
}

void RotationalBundleNetworkable::fillFirstRecord(UPDATE& record) const { read(record); }

bool RotationalBundleNetworkable::skipsSampling() const {
    return mObject == nullptr || (mObject->getFlags() & OFIsDisabled) != 0;
}

bool RotationalBundleNetworkable::everyUpdateIsFirst() const {
    // Under PMUsePhysics every update counts as first, which makes apply move the part on arrival
    // instead of leaving it to the prediction.
    return mNetworkableInfo != nullptr && mNetworkableInfo->getPredictionMode() == io::PMUsePhysics;
}

void RotationalBundleNetworkable::sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const {
    record = previous;
    read(record);
    for (int axis = 0; axis < 3; ++axis) {
        // The comparison is exact, so the smallest change marks the axis. Bits are added here for
        // all three axes; getNetUpdate takes out those the template does not drive.
        if (record.angle[axis] != previous.angle[axis]) mask |= kAngleBits[axis];
        if (record.speed[axis] != previous.speed[axis]) mask |= kSpeedBits[axis];
    }
    if (record.excessInput != previous.excessInput) mask |= SMExcessInput;
}

bool RotationalBundleNetworkable::getNetUpdate(io::BitStream& stream, io::BaseLineData* baseline, unsigned int mask,
                                               int precision) {
    // With an axis mask of 0x12, a request for 0x3F goes on as 0x12, so the base writes an update
    // for the pitch axis alone.
    return NetworkableComponent::getNetUpdate(stream, baseline, mask & mAxisMask, precision);
}

void RotationalBundleNetworkable::writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask,
                                              int) const {
    // All angles come before all speeds, and the excess input is last. readFields depends on this
    // order, since the fields carry no marks of their own.
    for (int axis = 0; axis < 3; ++axis)
        if (mask & kAngleBits[axis]) writeScaledField(stream, record.angle[axis], kAngleScale, kFieldBits);
    for (int axis = 0; axis < 3; ++axis)
        if (mask & kSpeedBits[axis]) writeScaledField(stream, record.speed[axis], speedScale(axis), kFieldBits);
    if (mask & SMExcessInput) writeScaledField(stream, record.excessInput, kExcessInputScale, kFieldBits);
}

void RotationalBundleNetworkable::readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const {
    for (int axis = 0; axis < 3; ++axis)
        if (mask & kAngleBits[axis]) record.angle[axis] = readScaledField(stream, kAngleScale, kFieldBits);
    for (int axis = 0; axis < 3; ++axis)
        if (mask & kSpeedBits[axis]) record.speed[axis] = readScaledField(stream, speedScale(axis), kFieldBits);
    if (mask & SMExcessInput) record.excessInput = readScaledField(stream, kExcessInputScale, kFieldBits);
    // Runs over every field, including those this update did not carry, so tiny values already in
    // the record become 0 too.
    for (int axis = 0; axis < 3; ++axis) {
        record.angle[axis] = deadZone(record.angle[axis]);
        record.speed[axis] = deadZone(record.speed[axis]);
    }
    record.excessInput = deadZone(record.excessInput);
}

// Only an update that counts as first moves the part; the others wait for the prediction.
void RotationalBundleNetworkable::apply(const UPDATE& record, unsigned int mask, bool first) {
    RotationalBundle* b = bundle();
    if (!first || b == nullptr) return;
    if (mask & SMExcessInput) {
        // The current excess is fetched first so that the yaw and roll parts are put back
        // unchanged.
        Vec3 excess = b->getExcessInput();
        excess[kPitch] = record.excessInput;
        b->setExcessInput(excess);
    }
    place(record.speed, record.angle);
}

void RotationalBundleNetworkable::place(const Vec3& speed, const Vec3& angle) {
    RotationalBundle* b = bundle();
    if (b == nullptr) return;
    b->setRotationSpeed(speed);
    b->setCurrentRotation(angle);
    // Called after both setters, so it works on the new speed and rotation together.
    b->setState();
}

void RotationalBundleNetworkable::hold(const UPDATE& record) { place(record.speed, record.angle); }

void RotationalBundleNetworkable::predict(float time) {
    // predictLinear relies on these checks: it reads the ring and uses bundle() without testing
    // either for null.
    if (mFirstUpdatePending || ring() == nullptr || bundle() == nullptr) return;
    predictHoldOrLinear(
        mNetworkableInfo, time, [&] { hold(ring()[mNewestIndex]); },
        [&](float t, float extrapolation) { predictLinear(t, extrapolation); });
}

void RotationalBundleNetworkable::predictLinear(float t, float extrapolation) {
    const UPDATE* records = ring();
    const UPDATE& newest = records[mNewestIndex];
    if (newest.time < t) {
        // Past the extrapolation time the newest state is held, so a part whose updates stop does
        // not turn on for ever.
        if (t - newest.time > extrapolation) {
            hold(newest);
            return;
        }
        // Adding the ring size before subtracting 1 keeps the index from going below 0: the slot
        // before 0 is the last one.
        const UPDATE& previous = records[(mNewestIndex + kSampleRingSize - 1) % kSampleRingSize];
        float interval = mSampleCount > 1 ? newest.time - previous.time : 0.0f;
        // Guards the division for a single sample or two equal stamps. The extrapolation time is
        // above 0 here, as t lies past the newest stamp by no more than that.
        if (interval == 0.0f) interval = extrapolation;
        // With samples at 900 and 1000 and t at 1050, f is 0.5, so speed and angle go on by half
        // of their last step.
        const float f = (t - newest.time) / interval;
        Vec3 speed = newest.speed, angle = newest.angle;
        if (mSampleCount > 1) {
            for (int axis = 0; axis < 3; ++axis) {
                speed[axis] = newest.speed[axis] + (newest.speed[axis] - previous.speed[axis]) * f;
                angle[axis] = newest.angle[axis] + (newest.angle[axis] - previous.angle[axis]) * f;
            }
        } else {
            for (int axis = 0; axis < 3; ++axis) angle[axis] = newest.angle[axis] + newest.speed[axis] * f;
            // One sample shows no change of speed, so the bundle keeps the speed it has.
            speed = bundle()->getRotationSpeed();
        }
        place(speed, angle);
        return;
    }
    uint32_t before = 0, after = 0;
    if (!findSamples(records, mSampleCount, mOldestIndex, t, before, after)) {
        hold(newest);
        return;
    }
    const UPDATE& older = records[before];
    const UPDATE& newer = records[after];
    const float span = newer.time - older.time;
    // Written as a negated range so that a NaN span also ends in holding the newest state, like
    // equal stamps and gaps of 500 ms or more.
    if (!(span > 0.0f && span < 500.0f)) {
        hold(newest);
        return;
    }
    // Samples at most 1 ms apart are not blended; the newer one is taken whole.
    const float f = span > 1.0f ? (t - older.time) / span : 1.0f;
    Vec3 speed, angle;
    for (int axis = 0; axis < 3; ++axis) {
        speed[axis] = shortWay(older.speed[axis], newer.speed[axis], f);
        angle[axis] = shortWay(older.angle[axis], newer.angle[axis], f);
    }
    place(speed, angle);
}

bool RotationalBundleNetworkable::getBaseLine(io::BaseLineData& baseline) {
    unsigned char* slot = takeBaseLineSlot(baseline, kBaseLineUnits);
    if (slot == nullptr) return false;
    // Stands in when there is no ring, so the baseline then holds zeros.
    const UPDATE empty;
    const UPDATE& r = ring() != nullptr ? ring()[mNewestIndex] : empty;
    // Speed fills floats 0 to 2 and angle floats 3 to 5, 24 bytes together.
    putBaseLineVector(slot, 0, r.speed);
    putBaseLineVector(slot, 3, r.angle);
    return true;
}

// The one instantiation behind the header's extern template declaration; without it programs using
// the header would not link.
template class NetworkableComponent<RotationalBundleNetworkable>;

}  // namespace vosk::zarn::world
