/*
 * Samples a soldier's motion, animation states, hit points, active item and state bits, codes the
 * changed parts into a bit stream, and turns them back into movement on the receiving end. When
 * sending, sample sets the mask bits and putFields or writeFields emit the fields those bits name.
 * When receiving, setNetUpdate stores a record in the sample ring, apply hands over what takes
 * effect at once, and predict later places the soldier between or beyond the stored samples. The
 * fields carry no tags or lengths, so the two writers and readFields must keep the same order and
 * widths.
 */
#include "engine/world-networkable/QVSoldierNetworkable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Engine/Core/Debug.h"
#include "Engine/Io/System.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPhysics.h"
#include "QVMaterialSystem/IArmor.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "engine/world-networkable/NetworkableMotion.h"

namespace vosk::zarn::world {

namespace {

const Vec3 kZero(0.0f, 0.0f, 0.0f);

// Room estimate of each mask bit, bit 0x001 first.
constexpr uint32_t kBitEstimates[QVSoldierNetworkable::kMaskBits] = {36, 96, 36, 36, 36, 16, 16, 8, 8, 8, 32, 16};

// The baseline floats at byte 2 x cursor, the cursor moved past each.
void putFloat(io::BaseLineData& baseline, size_t& at, float value) {
    // The cursor counts units of two bytes while this position counts bytes, so a caller doubles
    // the cursor once and from then on moves by 4 for each float.
    putBaseLineFloat(baseline.data + at, 0, value);
    at += sizeof value;
}

float takeFloat(const io::BaseLineData& baseline, size_t& at) {
    const float value = getBaseLineFloat(baseline.data + at, 0);
    at += sizeof value;
    return value;
}

void reportBaseLineCursor(uint16_t cursor) {
    streamDebug() << "baseLine offset out of bounds " << cursor << " baseLinedatasize "
                  << QVSoldierNetworkable::kBaseLineUnits;
}

// The stream error set here is what makes the update fail; the warning alone would let it pass.
// The bounds are signed 64-bit so that an upper bound of -1 and the full unsigned 32-bit range
// both fit.
void reportOutOfBounds(io::BitStream& stream, int64_t value, int64_t upper) {
    streamWarning() << "Value out of bounds val: " << value << " lower " << 0 << " upper: " << upper;
    stream.setError(io::BitStream::ErrOutOfRange);
}

// A value from 0 to `last` in the bits of last + 1 (the count of values); anything else fails the
// write.
void writeBounded(io::BitStream& stream, uint32_t value, int64_t last) {
    // Compared in 64 bits: with a last of -1 (no values at all) even 0 is refused, and a state of
    // -1 that was cast to 4294967295 is refused instead of being cut to the field's width.
    if (int64_t(value) > last) {
        reportOutOfBounds(stream, value, last);
        return;
    }
    stream.writeUInt(value, QVSoldierNetworkable::bitsFor(static_cast<uint32_t>(last + 1)));
}

// An angle within the range as a 16-bit signed fraction of it. A range of 0 (a template without
// turn angles) sends every angle as 0.
void writeAngle(io::BitStream& stream, float angle, float range) {
    // Tested first because the angle is sent as a fraction of the range, and a range of 0 would
    // divide by zero. The field is still written, since the reader takes its bits whenever the
    // mask names the angle.
    if (range == 0.0f) {
        stream.writeSignedFloat(0.0f, QVSoldierNetworkable::kAngleBits);
        return;
    }
    if (std::isnan(angle)) {
        streamDebug() << "float value out of range (-scale, scale): scale = " << range << " value = " << angle;
        stream.setError(io::BitStream::ErrOutOfRange);
        return;
    }
    stream.writeScaledFloat(angle, range, QVSoldierNetworkable::kAngleBits);
}

float readAngle(io::BitStream& stream, float range) {
    // The reader multiplies by the range from its own template, so both ends need the same turn
    // angles: with a range of 60 a fraction of -0.5 becomes -30. A range of 0 turns the field into
    // 0.
    return stream.readSignedFloat(QVSoldierNetworkable::kAngleBits) * range;
}

void readVector(io::BitStream& stream, Vec3& out, const Vec3& base, float precision) {
    // The check for finite values sits here so that a received position, speed, acceleration or
    // friction is tested before setNetUpdate accepts the record and apply passes it on.
    stream.readCompressedVector(out, base, precision);
    refuseUnlessFinite(stream, out);
}

// The translation goes into row 3, the same row from which sampleMotion reads the position.
Mat4 matrixOf(const Quat& rotation, const Vec3& position) {
    Mat4 m;
    rotation.toMat(m);
    m(3, 0) = position.x;
    m(3, 1) = position.y;
    m(3, 2) = position.z;
    return m;
}

const anim::AnimationStateMachine* activeMachine() {
    return anim::AnimationStateMachine::getActiveAnimationStateMachine();
}

// Between the two samples around time t: the share u of the way from a to b and the position
// there; false when the samples lie too far apart to interpolate between.
template <class Sample>
bool interpolateSamples(const Sample& a, const Sample& b, float t, float& u, Vec3& position) {
    // Written as a negated test so that a NaN gap is refused along with zero, negative and
    // overlong ones. On a refusal u and position keep the caller's values, which predictOnGround
    // relies on for its fallback.
    const float gap = b.timeStamp - a.timeStamp;
    if (!(gap > 0.0f && gap < QVSoldierNetworkable::kMaxInterpolationGap)) return false;
    // Samples at 1000 and 1050 with t at 1020 give u = 20 / 50 = 0.4. A gap of up to one
    // millisecond goes straight to the later sample rather than dividing by so small a number.
    u = gap <= 1.0f ? 1.0f : (t - a.timeStamp) / gap;
    Vec3 step = b.position - a.position;
    step *= u;
    position = a.position + step;
    return true;
}

// The newest sample carried on at its speed (in units a second) to time t (in milliseconds).
template <class Sample>
Vec3 extrapolateSample(const Sample& h, float t) {
    // The division by 1000 brings milliseconds to the seconds of the speed: 4 units a second
    // carried on for 250 ms moves the position by 1 unit. The caller has to limit t and check the
    // result for finite values.
    Vec3 ahead = h.speed;
    ahead *= (t - h.timeStamp) / 1000.0f;
    return h.position + ahead;
}

}  // namespace

uint32_t QVSoldierNetworkable::estimateBits(unsigned int mask) {
    // Starts with the bits of the mask itself. Bits above the mask's width are cut off first so
    // that the index stays inside the table, and set &= set - 1 drops the lowest set bit in each
    // round. A mask of 0x005 adds 36 + 36 = 72.
    uint32_t bits = kMaskBits;
    for (uint32_t set = mask & ((1u << kMaskBits) - 1); set != 0; set &= set - 1)
        bits += kBitEstimates[std::countr_zero(set)];
    return bits;
}

// Looked up anew on each call rather than kept; the callers here test the result for null before
// they use it.
inline SoldierFace* QVSoldierNetworkable::soldier() const { return mSoldier(mObject); }

// The result is kept together with the object it belongs to, so binding another object brings a
// new query. A null answer is not kept as final: a soldier without armor is asked again on the
// next call.
inline IArmor* QVSoldierNetworkable::armor() const {
    if (mObject == nullptr) return nullptr;
    // An object keeps the first armor it is given (a later one is not stored), and nothing takes it
    // away while the object lives: an armor found once is the object's answer from then on.
    if (mObject != mArmorOf || mArmor == nullptr) {
        mArmor = static_cast<IArmor*>(mObject->queryComponent(IID_IArmor, IID_IArmor));
        mArmorOf = mObject;
    }
    return mArmor;
}

// Takes the larger magnitude of the two turn angles, so left -60 and right 45 give 60. The same
// range scales the up and down angle too. No object, no template or a value that is not finite
// gives 0, which the angle coders treat as having no range.
float QVSoldierNetworkable::angleRange() const {
    const auto* t = mObject != nullptr ? mSoldierTemplate(mObject->mTemplate) : nullptr;
    if (t == nullptr) return 0.0f;
    float left = 0.0f, right = 0.0f;
    t->getTurnLeftRightAngle(&left, &right);
    const float range = std::max(std::fabs(left), std::fabs(right));
    return std::isfinite(range) ? range : 0.0f;
}

// ---- Sampling -----------------------------------------------------------------------------------

bool QVSoldierNetworkable::skipsSampling() const {
    // sample uses mObject without testing it, so a true answer here has to keep it from being
    // called.
    return mObject == nullptr || (mObject->getFlags() & OFIsDisabled) != 0;
}

void QVSoldierNetworkable::sampleMotion(UPDATE& record) {
    const Mat4& m = sampledTransformation(mObject);
    record.rotation = mRotation(m);
    record.position.set(m(3, 0), m(3, 1), m(3, 2));
    // Without a physics node the speed, acceleration and friction keep whatever the record held
    // before the call.
    if (IPhysicsNode* node = mObject->getPhysicsNode()) {
        record.speed = node->getPositionalSpeed();
        record.acceleration = node->getPositionalAcceleration();
        record.friction = node->getPositionalFriction();
    }
}

void QVSoldierNetworkable::sampleState(UPDATE& record) const {
    if (SoldierFace* s = soldier()) {
        record.turnLeftRightAngle = s->getTurnLeftRightAngle();
        record.pointUpDownAngle = s->getPointUpDownAngle();
        record.lowerBodyState = s->getLowerBody().getCurrentStateIfAny();
        record.upperBodyState = s->getUpperBody().getCurrentStateIfAny();
        record.activeItem = s->getActiveItem();
        record.stateBits = s->getStateBits();
        record.onGroundObject = s->getGroundObject() != nullptr;
    }
    // Rounded up; a soldier below 0 (dead) is sent as 0.
    if (IArmor* a = armor()) {
        const float hitPoints = std::ceil(a->getHitPoints());
        // The cap is the largest float below 2^32, which keeps the cast to 32 bits defined. A NaN
        // fails the comparison and becomes 0. Rounding up matters for the receiver, which takes 0
        // as dead: 0.2 hit points travel as 1.
        record.hitPoints = hitPoints > 0.0f ? static_cast<uint32_t>(std::min(hitPoints, 4294967040.0f)) : 0u;
    }
}

void QVSoldierNetworkable::fillFirstRecord(UPDATE& record) {
    // A value of -1 means that no interpolation segment is in use; other values are ring indices
    // set by predictLinear.
    mSegmentStart = mPreviousSegmentStart = -1;
    if (mObject == nullptr) return;
    // Motion is sampled here even for a soldier with a parent, because there is no earlier record
    // to copy it from as sample does.
    sampleMotion(record);
    sampleState(record);
}

void QVSoldierNetworkable::sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) {
    // A soldier with a parent (seated, carried) is not moved by its component: its motion parts
    // stay those of the last sample.
    if (mObject->getParent() == nullptr) {
        sampleMotion(record);
    } else {
        // With the motion copied, the comparisons below find no difference in it, so a parented
        // soldier sends no position, rotation, speed, acceleration or friction on account of this
        // sample.
        record.position = previous.position;
        record.rotation = previous.rotation;
        record.speed = previous.speed;
        record.acceleration = previous.acceleration;
        record.friction = previous.friction;
    }
    // State is sampled with or without a parent. The comparisons below add bits to the mask and
    // clear none, so changes the caller already noted stay. onGroundObject has no bit of its own:
    // it travels as a flag beside the acceleration.
    sampleState(record);
    if (!sameVector(record.position, previous.position)) mask |= SMPosition;
    if (!sameVector(record.speed, previous.speed)) mask |= SMSpeed;
    // Compares the bit patterns, so q and -q count as a change although they describe the same
    // orientation, as do 0 and -0.
    if (std::memcmp(&record.rotation, &previous.rotation, sizeof(Quat)) != 0) mask |= SMRotation;
    if (!(record.turnLeftRightAngle == previous.turnLeftRightAngle)) mask |= SMTurnLeftRight;
    if (!(record.pointUpDownAngle == previous.pointUpDownAngle)) mask |= SMPointUpDown;
    if (record.lowerBodyState != previous.lowerBodyState) mask |= SMLowerBody;
    if (record.upperBodyState != previous.upperBodyState) mask |= SMUpperBody;
    if (record.hitPoints != previous.hitPoints) mask |= SMHitPoints;
    if (record.activeItem != previous.activeItem) mask |= SMActiveItem;
    if (!sameVector(record.acceleration, previous.acceleration)) mask |= SMAcceleration;
    if (!sameVector(record.friction, previous.friction)) mask |= SMFriction;
    if (record.stateBits != previous.stateBits) mask |= SMStateBits;
}

// ---- Writing ------------------------------------------------------------------------------------

bool QVSoldierNetworkable::getNetUpdate(io::BitStream& stream, io::BaseLineData* baseline, unsigned int mask,
                                        int precision) {
    // The room for a whole record at once holds the estimate's; with a gap list (no such room)
    // the room check notes its gap.
    if (!stream.freeFor(kMaskBits + kMostFieldBits) && !stream.roomFor(estimateBits(mask))) return false;
    // The field coders reach the baseline through this member. It is set for the length of the
    // call and cleared afterwards, so a later update without a baseline cannot pick up an old
    // pointer.
    mBaseline = baseline;
    const bool written = NetworkableComponent::getNetUpdate(stream, baseline, mask, precision);
    mBaseline = nullptr;
    return written;
}

// Checks that a whole record fits before reading from it, and marks the stream as failed when it
// does not. The cursor is left where it is; the callers move it after the vectors.
bool QVSoldierNetworkable::baseLineRecord(io::BitStream& stream, Vec3 (&vectors)[4]) const {
    if (mBaseline->fill > kLastBaseLineCursor) {
        reportBaseLineCursor(mBaseline->fill);
        stream.setError(io::BitStream::ErrOutOfRange);
        return false;
    }
    baseLineVectors(vectors);
    return true;
}

void QVSoldierNetworkable::baseLineVectors(Vec3 (&vectors)[4]) const {
    // Reads four vectors in the order in which getBaseLine stored them: position, speed,
    // acceleration, friction. A cursor of 36 means byte 72. There is no bounds check here, so the
    // cursor must have been tested first.
    size_t at = size_t(mBaseline->fill) * 2;
    for (Vec3& v : vectors) {
        v.x = takeFloat(*mBaseline, at);
        v.y = takeFloat(*mBaseline, at);
        v.z = takeFloat(*mBaseline, at);
    }
}

int64_t QVSoldierNetworkable::hitPointLimit(const IArmor& armor) {
    // The cap is the largest float below 2^31, so the limit plus one still fits in 32 bits. A
    // negative or NaN maximum gives -1, a limit that even 0 hit points exceed, so the write is
    // refused.
    const float most = armor.getMaxHitPoints();
    return most >= 0.0f ? static_cast<int64_t>(std::min(most, 2147483520.0f)) : -1;
}

// The fast twin of writeFields, which must produce the same bits in the same order. Everything
// that can fail is tested before the first put, so a false result leaves both the stream room and
// the baseline cursor untouched and writeFields can start from the beginning.
[[gnu::always_inline]] inline bool QVSoldierNetworkable::putFields(io::BitStream::FreeWrite& free, const UPDATE& record,
                                                                   unsigned int mask) {
    // What fails the write (a baseline cursor without room for its record, an angle outside the
    // range, no state machine, a state or hit points past their bounds) is left to writeFields,
    // which reports it.
    if (mBaseline != nullptr && mBaseline->fill > kLastBaseLineCursor) return false;
    float range = 0.0f;
    if (mask & (SMTurnLeftRight | SMPointUpDown)) {
        range = angleRange();
        // The negated comparison makes a NaN angle count as outside. With a range of 0 the test is
        // skipped, because the angles are then sent as 0 whatever they hold.
        const auto outside = [range](float angle) { return !(angle >= -range && angle <= range); };
        if (range != 0.0f && (((mask & SMTurnLeftRight) && outside(record.turnLeftRightAngle)) ||
                              ((mask & SMPointUpDown) && outside(record.pointUpDownAngle))))
            return false;
    }
    uint32_t stateWidth = 0;
    if (mask & (SMLowerBody | SMUpperBody)) {
        const anim::AnimationStateMachine* machine = activeMachine();
        if (machine == nullptr) return false;
        // Widened to 64 bits so that a machine with no states gives -1 and refuses the states
        // below, and so that a negative state, seen as a large unsigned number, lies beyond the
        // last one.
        const int64_t last = int64_t(machine->getNumStates()) - 1;
        if (((mask & SMLowerBody) && int64_t(static_cast<uint32_t>(record.lowerBodyState)) > last) ||
            ((mask & SMUpperBody) && int64_t(static_cast<uint32_t>(record.upperBodyState)) > last))
            return false;
        stateWidth = bitsFor(static_cast<uint32_t>(last + 1));
    }
    uint32_t hitPointWidth = 0;
    if (mask & SMHitPoints) {
        // Without armor the width stays 0 and no hit points are put, although the mask names them.
        // The reader also skips the field when its soldier has no armor, so both ends have to
        // agree on that.
        if (const IArmor* a = armor()) {
            const int64_t m = hitPointLimit(*a);
            if (int64_t(record.hitPoints) > m) return false;
            hitPointWidth = bitsFor(static_cast<uint32_t>(m + 1));
        }
    }
    // Keeps the lowest bits of a value: 0x2F with 4 bits gives 0xF. A width of 0 is handled apart
    // because a shift by 64 is undefined for a 64-bit number.
    const auto low = [](uint64_t v, uint32_t bits) { return bits == 0 ? 0 : v & (~uint64_t(0) >> (64 - bits)); };

    // This bit is put whether or not the acceleration is sent, because setNetUpdate reads it right
    // after the mask. It is 1 only when the acceleration travels and the soldier stands on an
    // object, so an update without acceleration arrives as not on one.
    free.put((mask & SMAcceleration) != 0 && record.onGroundObject ? 1 : 0, 1);
    Vec3 bases[4] = {kZero, kZero, kZero, kZero};
    if (mBaseline != nullptr) baseLineVectors(bases);
    if (mask & SMPosition) {
        if (mBaseline != nullptr)
            putCompressedVector(free, record.position, bases[0], kPositionPrecision);
        else
            putReferencedPosition(free, record.position, kPositionPrecision);
    }
    if (mask & SMRotation) {
        const Quat& q = record.rotation;
        free.putQuaternion(q.x, q.y, q.z, q.w, kRotationBits);
    }
    if (mask & SMSpeed) putCompressedVector(free, record.speed, bases[1], kSpeedPrecision);
    if (mask & SMAcceleration) putCompressedVector(free, record.acceleration, bases[2], kAccelerationPrecision);
    if (mask & SMFriction) putCompressedVector(free, record.friction, bases[3], kFrictionPrecision);
    // The cursor passes the whole record even when the mask named no vector. Both ends do the
    // same, which keeps the records that follow in the baseline aligned.
    if (mBaseline != nullptr) mBaseline->fill = static_cast<uint16_t>(mBaseline->fill + kBaseLineUnits);
    // writeAngle's field: a fraction of the range, 0 without one.
    const auto angleField = [range](float angle) {
        // Maps the fraction from -1..1 to 0..1 before it is turned into bits: an angle of 30 in a
        // range of 60 is 0.5 and goes out as 0.75, while a range of 0 gives the middle, 0.5.
        return io::BitStream::unsignedFloatField(((range != 0.0f ? angle / range : 0.0f) + 1.0f) * 0.5f, kAngleBits);
    };
    if (mask & SMTurnLeftRight) free.put(angleField(record.turnLeftRightAngle), kAngleBits);
    if (mask & SMPointUpDown) free.put(angleField(record.pointUpDownAngle), kAngleBits);
    if (mask & SMLowerBody) free.put(low(static_cast<uint32_t>(record.lowerBodyState), stateWidth), stateWidth);
    if (mask & SMUpperBody) free.put(low(static_cast<uint32_t>(record.upperBodyState), stateWidth), stateWidth);
    if (hitPointWidth != 0) free.put(low(record.hitPoints, hitPointWidth), hitPointWidth);
    if (mask & SMActiveItem) free.put(static_cast<uint32_t>(record.activeItem), 32);
    if (mask & SMStateBits) free.put(low(record.stateBits, kStateBitsSent), kStateBitsSent);
    return true;
}

void QVSoldierNetworkable::writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int) {
    // Has to be the first bit after the mask, as in putFields, since the reader takes it before
    // the other fields.
    stream.writeBool((mask & SMAcceleration) != 0 && record.onGroundObject);
    // The bases of the vectors: the baseline record's, else the zero vector (the position the
    // stream's reference, when it has one).
    Vec3 bases[4] = {kZero, kZero, kZero, kZero};
    bool coded = true;
    // A cursor out of range marks the stream as failed and skips the vectors and the rotation. The
    // remaining fields are still written, but the error already set refuses the update.
    if (mBaseline != nullptr) coded = baseLineRecord(stream, bases);
    if (coded) {
        if (mask & SMPosition) {
            if (mBaseline != nullptr) {
                stream.writeCompressedVector(record.position, bases[0], kPositionPrecision);
            } else if (stream.hasReference()) {
                stream.writeReferencedVector(record.position, kPositionPrecision);
            } else {
                // Without baseline or reference the position goes out whole behind a two-bit 0.
                // readFields uses the one call readCompressedVector for the position in all three
                // cases, so these two bits have to be there for it.
                stream.writeUInt(0, 2);
                stream.writeFullVector(record.position);
            }
        }
        if (mask & SMRotation) writeRotation(stream, record.rotation, kRotationBits);
        if (mask & SMSpeed) stream.writeCompressedVector(record.speed, bases[1], kSpeedPrecision);
        if (mask & SMAcceleration) stream.writeCompressedVector(record.acceleration, bases[2], kAccelerationPrecision);
        if (mask & SMFriction) stream.writeCompressedVector(record.friction, bases[3], kFrictionPrecision);
        if (mBaseline != nullptr) mBaseline->fill = static_cast<uint16_t>(mBaseline->fill + kBaseLineUnits);
    }
    if (mask & (SMTurnLeftRight | SMPointUpDown)) {
        const float range = angleRange();
        if (mask & SMTurnLeftRight) writeAngle(stream, record.turnLeftRightAngle, range);
        if (mask & SMPointUpDown) writeAngle(stream, record.pointUpDownAngle, range);
    }
    if (mask & (SMLowerBody | SMUpperBody)) {
        // Without a machine the states cannot be coded: the update fails here as on the reader.
        if (const anim::AnimationStateMachine* machine = activeMachine(); machine == nullptr) {
            formatError("%s", "No animstatemachine found");
            stream.setError(io::BitStream::ErrOutOfRange);
        } else {
            const int64_t last = int64_t(machine->getNumStates()) - 1;
            if (mask & SMLowerBody) writeBounded(stream, static_cast<uint32_t>(record.lowerBodyState), last);
            if (mask & SMUpperBody) writeBounded(stream, static_cast<uint32_t>(record.upperBodyState), last);
        }
    }
    if (mask & SMHitPoints) {
        if (IArmor* a = armor()) {
            const int64_t m = hitPointLimit(*a);
            if (int64_t(record.hitPoints) > m)
                reportOutOfBounds(stream, record.hitPoints, m);
            else
                stream.writeUInt(record.hitPoints, bitsFor(static_cast<uint32_t>(m + 1)));
        }
    }
    // Sent with all 32 bits so that a negative item survives: -1 travels as 4294967295 and the
    // reader's cast turns it back into -1.
    if (mask & SMActiveItem) stream.writeUInt(static_cast<uint32_t>(record.activeItem), 32);
    if (mask & SMStateBits) stream.writeUInt(record.stateBits, kStateBitsSent);
}

bool QVSoldierNetworkable::getBaseLine(io::BaseLineData& baseline) {
    if (baseline.fill > kLastBaseLineCursor) {
        reportBaseLineCursor(baseline.fill);
        return false;
    }
    // Since one branch makes a temporary, the other one copies the ring's record, and the
    // reference keeps that copy alive until the function ends. Without a ring a default record is
    // stored, so the baseline still gets its full share of floats.
    const UPDATE& r = ring() != nullptr ? ring()[mNewestIndex] : UPDATE();
    size_t at = size_t(baseline.fill) * 2;
    // These four vectors must come first and in this order, because baseLineVectors reads them
    // from the start of the record as the bases for coding.
    for (const Vec3* v : {&r.position, &r.speed, &r.acceleration, &r.friction}) {
        putFloat(baseline, at, v->x);
        putFloat(baseline, at, v->y);
        putFloat(baseline, at, v->z);
    }
    // The vectors take 48 bytes, so the rotation starts at byte 48 of the record and the two
    // angles stand at bytes 64 and 68. The vector coders do not use these six floats as bases.
    for (float f : {r.rotation.x, r.rotation.y, r.rotation.z, r.rotation.w, r.pointUpDownAngle, r.turnLeftRightAngle})
        putFloat(baseline, at, f);
    baseline.fill = static_cast<uint16_t>(baseline.fill + kBaseLineUnits);
    return true;
}

// ---- Reading ------------------------------------------------------------------------------------

void QVSoldierNetworkable::setNetUpdate(io::BitStream& stream, float timeStamp, bool reset,
                                        io::BaseLineData* baseline) {
    // Taken before the mask is read, so the count of bits at the end includes the mask and the
    // ground flag. An update that is refused or has no ring to go to is not counted.
    mStartPosition = streamPosition(stream);
    reportReadInWriteMode(stream);
    if (ring() == nullptr) return;  // never bound to a soldier: nothing to read into
    const unsigned int mask = readStateMask(stream, kMaskBits);
    const bool onGround = stream.hasError() ? false : stream.readBool();
    if (stream.hasError()) {
        reportReadError(stream);
        return;
    }
    // The flag has a meaning only beside the acceleration, so the prediction setting is left alone
    // by an update that does not carry it.
    if ((mask & SMAcceleration) && io::networkManager != nullptr)
        io::networkManager->setUseSpecialSoldierPredict(onGround);
    // Standing on an object keeps the samples; the first update always starts them over.
    if (onGround) reset = false;
    const bool first = mFirstUpdatePending;
    if (first) {
        mFirstUpdatePending = false;
        reset = true;
    }
    // What a refused update puts back: the ring as it was.
    const uint32_t savedCount = mSampleCount, savedNewest = mNewestIndex, savedOldest = mOldestIndex;
    // A reset forgets the samples by their count alone; the slots themselves are not cleared. The
    // update then starts the ring again at slot 0 as its single sample.
    if (reset) mSampleCount = 0;
    uint32_t previous, next;
    if (mSampleCount == 0) {
        previous = next = mNewestIndex = mOldestIndex = 0;
        mSampleCount = 1;
    } else {
        // In a full ring the oldest slot is given up: the count drops by one here and the
        // increment below brings it back to kSampleRingSize, while the new sample takes over the
        // freed slot.
        if (mSampleCount == kSampleRingSize) {
            mSampleCount = kSampleRingSize - 1;
            mOldestIndex = (mOldestIndex + 1) % kSampleRingSize;
        }
        previous = mNewestIndex;
        next = mNewestIndex = (mNewestIndex + 1) % kSampleRingSize;
        ++mSampleCount;
    }
    UPDATE& record = ring()[next];
    // Copied before the slot is changed, because in a full ring it held the oldest sample and a
    // refused update has to bring that back.
    const UPDATE overwritten = record;
    // An update carries just the changed parts, so the new record begins as a copy of the previous
    // one, and the fields missing from the mask keep their last known values.
    if (previous != next) record = ring()[previous];
    record.timeStamp = timeStamp;
    record.onGroundObject = onGround;
    if (io::networkManager != nullptr && io::networkManager->getDumpNetworkDebugStats()) {
        record.localTime = static_cast<float>(io::System::getExactTime());
        const IObjectTemplate* t = mObject != nullptr ? mObject->getTemplate() : nullptr;
        std::ostream& line = streamLog();
        line << "SNU " << (t != nullptr ? t->getName() : std::string()) << " id: " << getNetworkId() << " timeStamp "
             << timeStamp / 1000.0f;
        // With a single sample, previous and the new record are the same slot and there is no time
        // between them to print.
        if (mSampleCount >= 2)
            line << " deltaTime " << static_cast<long>((record.localTime - ring()[previous].localTime) * 1000.0f);
    }
    mBaseline = baseline;
    readFields(stream, record, mask);
    mBaseline = nullptr;
    if (stream.hasError()) {
        reportReadError(stream);
        // Besides the ring, the pending flag of a first update is restored, so the next one starts
        // the samples over. apply has not run yet, so none of the refused fields has reached the
        // soldier.
        record = overwritten;
        mSampleCount = savedCount;
        mNewestIndex = savedNewest;
        mOldestIndex = savedOldest;
        if (first) mFirstUpdatePending = true;
        return;
    }
    m_bitsReadThisFrame += static_cast<int>(streamPosition(stream) - mStartPosition);
    apply(record, mask, reset);
}

// Takes the fields in the order of putFields and writeFields. The widths of the angles' scale,
// states and hit points depend on the local template, state machine and armor; if these differ
// from the sender's, the values read from there on are wrong.
void QVSoldierNetworkable::readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) {
    Vec3 bases[4] = {kZero, kZero, kZero, kZero};
    bool coded = true;
    if (mBaseline != nullptr) {
        coded = baseLineRecord(stream, bases);
    } else {
        // The position is coded against the stream's reference point when there is no baseline;
        // the other three vectors keep the zero vector as their base.
        const float* ref = stream.getReference();
        bases[0].set(ref[0], ref[1], ref[2]);
    }
    if (!coded) return;
    if (mask & SMPosition) readVector(stream, record.position, bases[0], kPositionPrecision);
    if (mask & SMRotation) readRotation(stream, record.rotation, kRotationBits);
    if (mask & SMSpeed) readVector(stream, record.speed, bases[1], kSpeedPrecision);
    if (mask & SMAcceleration) readVector(stream, record.acceleration, bases[2], kAccelerationPrecision);
    if (mask & SMFriction) readVector(stream, record.friction, bases[3], kFrictionPrecision);
    if (mBaseline != nullptr) mBaseline->fill = static_cast<uint16_t>(mBaseline->fill + kBaseLineUnits);
    const float range = angleRange();
    if (mask & SMTurnLeftRight) record.turnLeftRightAngle = readAngle(stream, range);
    if (mask & SMPointUpDown) record.pointUpDownAngle = readAngle(stream, range);
    if (mask & (SMLowerBody | SMUpperBody)) {
        const anim::AnimationStateMachine* machine = activeMachine();
        if (machine == nullptr) {
            formatError("%s", "No animstatemachine found");
            stream.setError(io::BitStream::ErrOutOfRange);
            return;
        }
        const int64_t last = int64_t(machine->getNumStates()) - 1;
        const uint32_t k = bitsFor(static_cast<uint32_t>(last + 1));
        // A state the machine does not have is refused: it never reaches the body.
        for (auto [bit, state] :
             {std::pair{SMLowerBody, &record.lowerBodyState}, std::pair{SMUpperBody, &record.upperBodyState}}) {
            if (!(mask & bit)) continue;
            const uint32_t value = stream.readUInt(k);
            // A refused state leaves the record's field unchanged and sets the stream error, upon
            // which setNetUpdate throws the whole record away.
            if (int64_t(value) > last)
                reportOutOfBounds(stream, value, last);
            else
                *state = static_cast<int32_t>(value);
        }
    }
    if (mask & SMHitPoints) {
        if (IArmor* a = armor()) {
            const float most = a->getMaxHitPoints();
            const int64_t m = most >= 0.0f ? static_cast<int64_t>(std::min(most, 2147483520.0f)) : -1;
            // The width comes from the limit and must equal the one putFields and writeFields use.
            // Unlike a state, a value that is too large does not fail the update: with a maximum
            // of 100, a received 120 is stored as 100.
            const uint32_t value = stream.readUInt(bitsFor(static_cast<uint32_t>(m + 1)));
            // More than the armour holds is cut to its maximum.
            record.hitPoints = int64_t(value) > m ? static_cast<uint32_t>(m < 0 ? 0 : m) : value;
        }
    }
    if (mask & SMActiveItem) record.activeItem = static_cast<int32_t>(stream.readUInt(32));
    if (mask & SMStateBits) record.stateBits = static_cast<uint16_t>(stream.readUInt(kStateBitsSent));
}

// Motion is put in place here only after a reset or while standing on an object; otherwise the
// record waits in the ring for predict. Hit points, active item and state bits take effect at
// once.
void QVSoldierNetworkable::apply(UPDATE& record, unsigned int mask, bool reset) {
    if (mObject == nullptr) return;
    SoldierFace* s = soldier();
    IPhysicsNode* node = mObject->getPhysicsNode();
    if (reset || record.onGroundObject) {
        if (mObject->getParent() == nullptr)
            mObject->setAbsoluteTransformation(matrixOf(record.rotation, record.position));
        if (s != nullptr) {
            if (mask & SMPointUpDown) s->setPointUpDownAngle(record.pointUpDownAngle);
            if (mask & SMTurnLeftRight) s->setTurnLeftRightAngle(record.turnLeftRightAngle);
            // Index 0 selects the lower body and index 1, further down, the upper body. With
            // mAuthority set, neither state is forced from the network.
            if ((mask & SMLowerBody) && !mAuthority) s->networkForceAnimationState(0, record.lowerBodyState);
        }
        if (node != nullptr) {
            if (mask & SMSpeed) node->setPositionalSpeed(record.speed);
            if (mask & SMAcceleration) node->setPositionalAcceleration(record.acceleration);
            if (mask & SMFriction) node->setPositionalFriction(record.friction);
            // Rotational values are not part of an update, so they are cleared rather than left to
            // turn the soldier away from the rotation just received.
            node->setRotationalFriction(kZero);
            node->setRotationalSpeed(kZero);
            node->setRotationalAcceleration(kZero);
        }
    }
    // With mAuthority set, the upper body, hit points, active item and state bits from the network
    // are not taken over; the motion above was applied regardless.
    if (mAuthority || s == nullptr) return;
    // While the acceleration travels with it the upper body is only stored.
    if ((mask & SMUpperBody) && !(mask & SMAcceleration)) s->networkForceAnimationState(1, record.upperBodyState);
    if (mask & SMHitPoints) {
        if (IArmor* a = armor()) {
            // Has to be worked out before the new value is set. Going from 80 to 55 gives 25; a
            // gain from 60 to 80 gives -20, which is handed to handleDamage as well. Whether the
            // soldier is dead is then read back from the armor.
            const float lost = a->getHitPoints() - static_cast<float>(record.hitPoints);
            a->setHitPoints(static_cast<float>(record.hitPoints));
            if (lost != 0.0f) s->handleDamage(lost);
            s->setIsDead(a->getHitPoints() <= 0.0f);
        }
    }
    // Only the low byte is handed over, as a signed number: a stored -1 is masked to 255 and
    // becomes -1 again.
    if (mask & SMActiveItem) s->enableItemForceNetwork(static_cast<signed char>(record.activeItem & 0xFF));
    if (mask & SMStateBits) s->setStateBits(record.stateBits);
}

// ---- Prediction ---------------------------------------------------------------------------------

void QVSoldierNetworkable::place(const Quat& rotation, const Vec3& position) const {
    // A soldier with a parent keeps its transformation, here and in the other places that set it,
    // so a prediction does not pull it out of its seat.
    if (mObject->getParent() == nullptr) mObject->setAbsoluteTransformation(matrixOf(rotation, position));
}

void QVSoldierNetworkable::snap(const UPDATE& newest) const {
    // The fallback of the prediction: jumps to the newest sample with no blending, for times past
    // the extrapolation limit or when the samples cannot be used.
    place(newest.rotation, newest.position);
    if (SoldierFace* s = soldier()) {
        s->setPointUpDownAngle(newest.pointUpDownAngle);
        s->setTurnLeftRightAngle(newest.turnLeftRightAngle);
    }
}

Vec3 QVSoldierNetworkable::derivedSpeed() const {
    if (mSampleCount < 2) return kZero;
    const UPDATE& h = ring()[mNewestIndex];
    // Adding the ring size before subtracting 1 keeps the unsigned index from wrapping below zero:
    // from slot 0 this steps back to the last slot.
    const UPDATE& p = ring()[(mNewestIndex + kSampleRingSize - 1) % kSampleRingSize];
    const float gap = h.timeStamp - p.timeStamp;
    if (!(gap > 0.0f)) return kZero;
    Vec3 speed = h.position - p.position;
    // Half a unit covered in 50 ms gives 0.5 / 0.05 = 10 units a second. Fewer than two samples,
    // or time stamps that do not increase, have already returned zero.
    speed /= gap / 1000.0f;
    // Far apart in little time: no speed rather than an infinite one.
    return isFiniteVector(speed) ? speed : kZero;
}

// Leaving out the positional speed lets the caller keep it: predict passes false in linear mode
// for a node that is not mobile.
void QVSoldierNetworkable::zeroPhysics(bool positionalSpeedToo) const {
    IPhysicsNode* node = mObject->getPhysicsNode();
    if (node == nullptr) return;
    if (positionalSpeedToo) node->setPositionalSpeed(kZero);
    node->setPositionalAcceleration(kZero);
    node->setRotationalSpeed(kZero);
    node->setRotationalAcceleration(kZero);
    node->setRotationalFriction(kZero);
    node->setPositionalFriction(kZero);
}

void QVSoldierNetworkable::predict(float time) {
    if (mFirstUpdatePending || ring() == nullptr || mObject == nullptr) return;
    const io::NetworkManager* network = io::networkManager;
    const float interpolation = network != nullptr ? float(network->getInterpolationTime()) : 100.0f;
    const float extrapolation = network != nullptr ? float(network->getExtrapolationTime()) : 1200.0f;
    // The soldier is shown a little in the past so that a sample may lie on each side of t: at a
    // time of 5000 with 100 ms of interpolation, t is 4900. Extrapolation takes over when the
    // newest sample is older than that.
    const float t = time - interpolation;
    UPDATE& h = ring()[mNewestIndex];
    // Tested before the mode, so a soldier standing on an object follows its own path whatever
    // prediction mode is set.
    if (h.onGroundObject) {
        predictOnGround(h, t, extrapolation);
        return;
    }
    io::PredictionMode mode = mNetworkableInfo != nullptr ? mNetworkableInfo->getPredictionMode() : io::PMNone;
    // The global setting lifts linear to cubic; the modes PMNone and PMUsePhysics are not changed
    // by it.
    if (mode == io::PMLinear && network != nullptr && network->getGlobalPredictionMode() == io::PMCubic)
        mode = io::PMCubic;
    SoldierFace* s = soldier();
    switch (mode) {
        case io::PMNone:
            snap(h);
            if (s != nullptr) {
                s->getLowerBody().setCurrentState(h.lowerBodyState);
                s->getUpperBody().setCurrentState(h.upperBodyState);
                s->setStateBits(h.stateBits);
            }
            zeroPhysics(true);
            return;
        case io::PMUsePhysics: return;
        case io::PMCubic:
            if (s != nullptr) {
                s->getLowerBody().setCurrentState(h.lowerBodyState);
                s->getUpperBody().setCurrentState(h.upperBodyState);
            }
            zeroPhysics(true);
            predictCubic(h, t, extrapolation);
            return;
        case io::PMLinear:
            if (s != nullptr) {
                s->getLowerBody().setCurrentState(h.lowerBodyState);
                // While the soldier lives, linear mode leaves the upper body alone here; it
                // changes through apply instead.
                if (s->getIsDead()) s->getUpperBody().setCurrentState(h.upperBodyState);
                s->setStateBits(h.stateBits);
                s->enableItemForceNetwork(static_cast<signed char>(h.activeItem & 0xFF));
            }
            if (IPhysicsNode* node = mObject->getPhysicsNode()) {
                // Replaces the received speed in the stored record, because extrapolateSample
                // carries the position on with it. This has to come before predictLinear; without
                // a physics node the received speed is used.
                h.speed = derivedSpeed();
                zeroPhysics(node->getIsMobile());
            }
            predictLinear(h, t, extrapolation);
            return;
    }
    formatDebug("%s", "Invalid PredictionMode.");
}

void QVSoldierNetworkable::predictOnGround(UPDATE& h, float t, float extrapolation) {
    if (mObject->getPhysicsNode() != nullptr) h.speed = derivedSpeed();
    // Begins with the newest position, which stays in place when no samples surround t, when their
    // gap is too long or when t is past the extrapolation limit. Rotation and angles are not
    // touched, since apply has already set them.
    Vec3 position = h.position;
    if (t <= h.timeStamp) {
        uint32_t before = 0, after = 0;
        if (findSamples(ring(), mSampleCount, mOldestIndex, t, before, after)) {
            float u = 0.0f;
            interpolateSamples(ring()[before], ring()[after], t, u, position);
        }
    } else if (t - h.timeStamp <= extrapolation) {
        position = extrapolateSample(h, t);
    }
    if (!isFiniteVector(position)) position = h.position;
    if (mObject->getParent() == nullptr) mObject->setAbsolutePosition(Pos3(position.x, position.y, position.z));
}

void QVSoldierNetworkable::predictCubic(const UPDATE& h, float t, float extrapolation) {
    SoldierFace* s = soldier();
    if (t > h.timeStamp) {
        if (t - h.timeStamp > extrapolation) {
            snap(h);
            return;
        }
        // Lies above 0 and at most at 1. An extrapolation limit of 0 cannot cause a division by
        // zero, because a t past the newest sample has then already been handled by the snap
        // above.
        const float u = (t - h.timeStamp) / extrapolation;
        Vec3 ahead = h.speed;
        ahead *= u;
        const Vec3 position = h.position + ahead;
        place(h.rotation, isFiniteVector(position) ? position : h.position);
        if (s != nullptr) {
            s->setPointUpDownAngle(h.pointUpDownAngle);
            s->setTurnLeftRightAngle(h.turnLeftRightAngle);
        }
        return;
    }
    uint32_t first = 0, before = 0, after = 0, last = 0;
    // The curve needs four samples: the two around t and one more on either side for the slopes.
    // With fewer, or when t has no such neighbours, the newest sample is shown.
    if (mSampleCount <= 3 ||
        !findFourSamples(ring(), mSampleCount, mOldestIndex, mNewestIndex, t, first, before, after, last)) {
        snap(h);
        return;
    }
    const UPDATE& a = ring()[before];
    const UPDATE& b = ring()[after];
    const float gap = b.timeStamp - a.timeStamp;
    // Two samples with one time stamp give no interval to blend in.
    if (!(gap > 0.0f)) {
        snap(h);
        return;
    }
    const float u = (t - a.timeStamp) / gap;
    const float u2 = u * u, u3 = u2 * u;
    // Weights of a cubic Hermite curve that runs from p1 at u = 0 to p2 at u = 1, with the slopes
    // p1 - p0 and p3 - p2. At u = 0.5 they are 0.5, 0.5, 0.125 and -0.125, so positions 0, 1, 2
    // and 3 give 1.5. The slopes are plain differences, without regard to the time between the
    // outer samples.
    const float h00 = 2 * u3 - 3 * u2 + 1, h01 = -2 * u3 + 3 * u2, h10 = u3 - 2 * u2 + u, h11 = u3 - u2;
    const Vec3& p0 = ring()[first].position;
    const Vec3& p1 = a.position;
    const Vec3& p2 = b.position;
    const Vec3& p3 = ring()[last].position;
    Vec3 position(h00 * p1.x + h01 * p2.x + h10 * (p1.x - p0.x) + h11 * (p3.x - p2.x),
                  h00 * p1.y + h01 * p2.y + h10 * (p1.y - p0.y) + h11 * (p3.y - p2.y),
                  h00 * p1.z + h01 * p2.z + h10 * (p1.z - p0.z) + h11 * (p3.z - p2.z));
    if (!isFiniteVector(position)) {
        snap(h);
        return;
    }
    Quat rotation;
    // Rotation and angles are blended between the two inner samples alone; the outer two shape
    // just the position.
    rotation.slerp(a.rotation, b.rotation, u);
    place(rotation, position);
    if (s != nullptr) {
        s->setPointUpDownAngle(a.pointUpDownAngle + (b.pointUpDownAngle - a.pointUpDownAngle) * u);
        s->setTurnLeftRightAngle(a.turnLeftRightAngle + (b.turnLeftRightAngle - a.turnLeftRightAngle) * u);
    }
}

void QVSoldierNetworkable::predictLinear(UPDATE& h, float t, float extrapolation) {
    SoldierFace* s = soldier();
    const bool parented = mObject->getParent() != nullptr;
    if (t <= h.timeStamp) {
        // Kept only when t is not past the newest sample, so it holds the segment start as the
        // last call left it, which may be -1.
        mPreviousSegmentStart = mSegmentStart;
        uint32_t before = 0, after = 0;
        if (findSamples(ring(), mSampleCount, mOldestIndex, t, before, after)) {
            mSegmentStart = static_cast<int>(before);
            const UPDATE& a = ring()[before];
            const UPDATE& b = ring()[after];
            float u = 0.0f;
            Vec3 position;
            if (interpolateSamples(a, b, t, u, position)) {
                // When the position is not finite, the gap is refused or no samples surround t,
                // control falls out of this branch to the snap at the end.
                if (isFiniteVector(position)) {
                    Quat rotation;
                    rotation.slerp(a.rotation, b.rotation, u);
                    if (!parented) {
                        place(rotation, position);
                        // mPredictionState records how the soldier was placed: 2 between samples,
                        // 1 carried on past the newest, 0 snapped to it. With a parent it keeps
                        // its old value, since nothing was placed.
                        mPredictionState = 2;
                    }
                    if (s != nullptr) {
                        s->setPointUpDownAngle(a.pointUpDownAngle + (b.pointUpDownAngle - a.pointUpDownAngle) * u);
                        s->setTurnLeftRightAngle(a.turnLeftRightAngle +
                                                 (b.turnLeftRightAngle - a.turnLeftRightAngle) * u);
                    }
                    return;
                }
            }
        }
    } else if (t - h.timeStamp <= extrapolation) {
        if (!parented) {
            const Vec3 position = extrapolateSample(h, t);
            place(h.rotation, isFiniteVector(position) ? position : h.position);
            mPredictionState = 1;
        }
        if (s != nullptr) {
            s->setPointUpDownAngle(h.pointUpDownAngle);
            s->setTurnLeftRightAngle(h.turnLeftRightAngle);
        }
        // No segment lies past the newest sample, so the index of an earlier one must not remain.
        mSegmentStart = -1;
        return;
    }
    snap(h);
    if (!parented) mPredictionState = 0;
    mSegmentStart = -1;
}

// Instantiates the base class here, where the inline putFields and the other members it may need
// are defined.
template class NetworkableComponent<QVSoldierNetworkable>;

}  // namespace vosk::zarn::world
