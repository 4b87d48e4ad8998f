/*
 * Replicates a simple object's transformation, physics motion, sleep state, hit points and menu
 * visibility, and moves the client's copy between updates. A server pass goes through sample,
 * which marks changes in the mask, and then putFields, with writeFields as the checked path that
 * reports failures. A client pass goes through readFields and apply, after which predict places
 * the object from the sample ring. The two write paths and readFields must keep one field order,
 * and each moves the shared baseline cursor on by one record. Physics node and armour maximum
 * decide which bits exist, so both ends must agree on them.
 */
#include "engine/world-networkable/SimpleObjectNetworkable.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Engine/Core/Debug.h"
#include "Engine/Io/System.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "QVMaterialSystem/IArmor.h"
#include "engine/world-networkable/NetworkableMotion.h"

namespace vosk::zarn::world {

namespace {

// Reference for the vectors that have no baseline counterpart: the accelerations and the
// frictions.
const Vec3 kZeroVec(0.0f, 0.0f, 0.0f);

// The three baseline vectors that updates are written against: position, positional speed and
// rotational speed, floats 0, 3 and 9 of the record at the cursor.
struct BaseLineVectors {
    Vec3 position, positionalSpeed, rotationalSpeed;
};

// Whether the baseline's record at its cursor lies within the area.
bool baseLineFits(const io::BaseLineData& baseline) {
    // The cursor counts units of two bytes, hence the doubling: a cursor of 100 means byte 200.
    // Widening to size_t first keeps the sum from overflowing.
    return size_t(baseline.fill) * 2 + SimpleObjectNetworkable::kBaseLineDataSize <= sizeof(baseline.data);
}

// The vectors of a baseline whose record fits, zero vectors without a baseline.
BaseLineVectors baseLineVectors(const io::BaseLineData* baseline) {
    const Vec3 zero(0.0f, 0.0f, 0.0f);
    BaseLineVectors out{zero, zero, zero};
    if (baseline == nullptr) return out;
    // The caller must have checked the cursor with baseLineFits, since the three reads below do
    // not check it again.
    const unsigned char* base = baseline->data + size_t(baseline->fill) * 2;
    out.position = getBaseLineVector(base, 0);
    out.positionalSpeed = getBaseLineVector(base, 3);
    out.rotationalSpeed = getBaseLineVector(base, 9);
    return out;
}

// Zero vectors without a baseline; a cursor whose record would not fit the area fails the update.
BaseLineVectors readBaseLine(io::BitStream& stream, const io::BaseLineData* baseline) {
    if (baseline != nullptr && !baseLineFits(*baseline)) {
        streamDebug() << "baseLine offset out of bounds " << baseline->fill << " baseLinedatasize "
                      << SimpleObjectNetworkable::kBaseLineDataSize;
        // writeFields and readFields test for this error straight after the call and return before
        // the first field, so the zero vectors returned here are not used for coding.
        stream.setError(io::BitStream::ErrOutOfRange);
        return baseLineVectors(nullptr);
    }
    return baseLineVectors(baseline);
}

// The rounded-up hit points, 0 for none or fewer (compared unsigned, a negative count would exceed
// every maximum and stop the object's updates for good).
uint32_t roundedHitPoints(float hitPoints) {
    // The negated test also sends NaN to 0.
    if (!(hitPoints > 0.0f)) return 0;
    // Rounding up keeps an object with 0.2 hit points left from arriving with 0; it is sent as 1.
    // Double holds every 32-bit count exactly, so the limit below compares without rounding.
    const double up = std::ceil(double(hitPoints));
    return up >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(up);
}

// The armour maximum truncated to a whole number, as the 32 bits the hit-point width is taken from.
int64_t truncatedMaximum(float maxHitPoints) {
    // Keeps the cast below within the int32 range. Too large a maximum, infinity included, becomes
    // 2147483647; NaN and values too far below zero become 0.
    if (!(maxHitPoints > -2147483648.0f && maxHitPoints < 2147483648.0f)) return maxHitPoints > 0.0f ? 2147483647 : 0;
    // Truncates toward zero, so 99.9 gives 99.
    return static_cast<int64_t>(static_cast<int32_t>(maxHitPoints));
}

}  // namespace

uint32_t SimpleObjectNetworkable::hitPointBits(float maxHitPoints) {
    // One more than the maximum, so a maximum of 100 needs room for 101 and gets 7 bits (up to
    // 127), while 127 needs 128 and gets 8. Changing this changes the wire format on both ends.
    const uint32_t needed = static_cast<uint32_t>(truncatedMaximum(maxHitPoints) + 1);
    // Reached when the truncated maximum is -1. A width of 0 means that no hit points are written
    // or read at all.
    if (needed == 0) return 0;
    // Starts at 1, so a maximum of 0 still takes one bit. The 64-bit shift lets the width reach 32
    // for the largest maximum.
    uint32_t bits = 1;
    while (bits < 32 && ((uint64_t(1) << bits) - 1) < needed) ++bits;
    return bits;
}

// A null result means that the object has no physics motion to send, read or set. It is asked for
// again at each use, so writer and reader each go by the node their object has at that moment.
IPhysicsNode* SimpleObjectNetworkable::mobileNode() const { return mobilePhysicsNode(mObject); }

IArmor* SimpleObjectNetworkable::armor() const {
    return mObject != nullptr ? static_cast<IArmor*>(mObject->queryComponent(IID_IArmor, IID_IArmor)) : nullptr;
}

bool SimpleObjectNetworkable::skipsSampling() const {
    // sample uses mObject without a null check and depends on this test having been made first.
    return mObject == nullptr || (mObject->getFlags() & OFIsDisabled) != 0;
}

bool SimpleObjectNetworkable::everyUpdateIsFirst() const {
    // With PMUsePhysics predict returns without placing the object, so apply has to put each
    // update in place itself.
    return mNetworkableInfo != nullptr && mNetworkableInfo->getPredictionMode() == io::PMUsePhysics;
}

void SimpleObjectNetworkable::fillFirstRecord(UPDATE& record) const {
    // Without an object the record keeps its defaults.
    if (mObject == nullptr) return;
    sampleTransformation(mObject, record.rotation, record.position);
    if (IPhysicsNode* node = mobileNode()) {
        record.positionalSpeed = node->getPositionalSpeed();
        record.positionalAcceleration = node->getPositionalAcceleration();
        record.rotationalSpeed = node->getRotationalSpeed();
        record.rotationalAcceleration = node->getRotationalAcceleration();
        record.positionalFriction = node->getPositionalFriction();
        record.rotationalFriction = node->getRotationalFriction();
        record.sleeping = node->isSleeping();
    }
    if (IArmor* a = armor()) record.hitPoints = roundedHitPoints(a->getHitPoints());
    // Starts at 0 whatever the object says, so a sample compared with this record marks the menu
    // visibility if the object has another value.
    record.menuVisibleForTeam = 0;
}

void SimpleObjectNetworkable::sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) {
    sampleTransformation(mObject, mRotation, record.rotation, record.position);
    // Compares the bytes, so 0 and -0 count as a change, while a NaN with the same bits does not.
    if (std::memcmp(&record.rotation, &previous.rotation, sizeof(Quat)) != 0) mask |= SMRotation;
    // The object keeps exactly the transformation that was sampled.
    placeObject(mObject, record.rotation, record.position);
    if (!sameVector(record.position, previous.position)) mask |= SMPosition;
    if (IPhysicsNode* node = mobileNode()) {
        // Stores the node's value and marks its bit if it differs from the previous record, so the
        // record is filled in whether or not the field will be sent.
        const auto take = [&mask](Vec3& field, const Vec3& value, const Vec3& before, uint32_t bit) {
            field = value;
            if (!sameVector(field, before)) mask |= bit;
        };
        take(record.positionalSpeed, node->getPositionalSpeed(), previous.positionalSpeed, SMPositionalSpeed);
        take(record.positionalAcceleration, node->getPositionalAcceleration(), previous.positionalAcceleration,
             SMPositionalAcceleration);
        take(record.rotationalSpeed, node->getRotationalSpeed(), previous.rotationalSpeed, SMRotationalSpeed);
        take(record.rotationalAcceleration, node->getRotationalAcceleration(), previous.rotationalAcceleration,
             SMRotationalAcceleration);
        take(record.positionalFriction, node->getPositionalFriction(), previous.positionalFriction,
             SMPositionalFriction);
        take(record.rotationalFriction, node->getRotationalFriction(), previous.rotationalFriction,
             SMRotationalFriction);
        record.sleeping = node->isSleeping();
        if (record.sleeping != previous.sleeping) mask |= SMSleeping;
    }
    if (IArmor* a = armor()) {
        record.hitPoints = roundedHitPoints(a->getHitPoints());
        // Compares the rounded counts: a drop from 57.9 to 57.2 is 58 both times and sends
        // nothing.
        if (record.hitPoints != previous.hitPoints) mask |= SMHitPoints;
    }
    // For an object of another kind the record keeps the value it came with.
    if (auto* simple = dynamic_cast<SimpleObject*>(mObject))
        record.menuVisibleForTeam = simple->getMenuVisibleForTeam();
    if (record.menuVisibleForTeam != previous.menuVisibleForTeam) mask |= SMMenuVisibility;
}

bool SimpleObjectNetworkable::putFields(io::BitStream::FreeWrite& free, const UPDATE& record, unsigned int mask) const {
    // What fails the write (a baseline record past the area, hit points above the armour's
    // maximum) is left to writeFields, which reports it.
    if (mBaseline != nullptr && !baseLineFits(*mBaseline)) return false;
    // Stays 0 when hit points are not asked for, when there is no armour or when the width itself
    // is 0; the write below is then skipped.
    uint32_t hitPointWidth = 0;
    if (mask & SMHitPoints) {
        if (IArmor* a = armor()) {
            // Both refusals come before the first bit is put and before the cursor moves, so
            // writeFields can start the same record from the beginning. A new reason to return
            // false belongs up here too.
            if (record.hitPoints > static_cast<uint32_t>(truncatedMaximum(a->getMaxHitPoints()))) return false;
            hitPointWidth = hitPointBits(a->getMaxHitPoints());
        }
    }
    // Read before the cursor moves on, as the record at the present cursor is the one these fields
    // are coded against.
    const BaseLineVectors base = baseLineVectors(mBaseline);
    if (mask & SMPosition) {
        if (mBaseline != nullptr)
            putCompressedVector(free, record.position, base.position, kPositionPrecision);
        else
            putReferencedPosition(free, record.position, kPositionPrecision);
    }
    // The rotation is sent whole and takes nothing from the baseline, although getBaseLine stores
    // one.
    if (mask & SMRotation) {
        const Quat& q = record.rotation;
        free.putQuaternion(q.x, q.y, q.z, q.w, kRotationBits);
    }
    // No bit tells the reader that this block was left out; the reader decides from its own
    // object's node.
    if (mobileNode() != nullptr) {
        if (mask & SMPositionalSpeed)
            putCompressedVector(free, record.positionalSpeed, base.positionalSpeed, kSpeedPrecision);
        // Accelerations and frictions are coded against zero even with a baseline, at the fine
        // precision.
        if (mask & SMPositionalAcceleration)
            putCompressedVector(free, record.positionalAcceleration, kZeroVec, kFinePrecision);
        if (mask & SMRotationalSpeed)
            putCompressedVector(free, record.rotationalSpeed, base.rotationalSpeed, kSpeedPrecision);
        if (mask & SMRotationalAcceleration)
            putCompressedVector(free, record.rotationalAcceleration, kZeroVec, kFinePrecision);
        if (mask & SMPositionalFriction) putCompressedVector(free, record.positionalFriction, kZeroVec, kFinePrecision);
        if (mask & SMRotationalFriction) putCompressedVector(free, record.rotationalFriction, kZeroVec, kFinePrecision);
        if (mask & SMSleeping) free.put(record.sleeping ? 1 : 0, 1);
    }
    // Moves on whatever the mask holds, so the next component finds its own record even if this
    // one sent no vector.
    if (mBaseline != nullptr) mBaseline->fill = static_cast<uint16_t>(mBaseline->fill + kBaseLineDataSize);
    // Keeps the low bits that fit the width: for 7 bits the shift by 57 leaves 127. The test for 0
    // also prevents a shift by 64, which is undefined.
    if (hitPointWidth != 0) free.put(record.hitPoints & (uint64_t(-1) >> (64 - hitPointWidth)), hitPointWidth);
    // Two bits carry the values 0 to 3; higher bits are cut off.
    if (mask & SMMenuVisibility) free.put(record.menuVisibleForTeam & 3u, 2);
    return true;
}

void SimpleObjectNetworkable::writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int) const {
    const BaseLineVectors base = readBaseLine(stream, mBaseline);
    // Leaves before any field is written and before the cursor moves.
    if (stream.hasError()) return;
    // The order from here on has to match putFields and readFields bit for bit: position,
    // rotation, motion, sleep, hit points, menu visibility.
    if (mask & SMPosition) {
        if (mBaseline != nullptr) {
            stream.writeCompressedVector(record.position, base.position, kPositionPrecision);
        } else {
            writeReferencedPosition(stream, record.position, kPositionPrecision);
        }
    }
    if (mask & SMRotation) writeRotation(stream, record.rotation, kRotationBits);
    if (mobileNode() != nullptr) {
        if (mask & SMPositionalSpeed)
            stream.writeCompressedVector(record.positionalSpeed, base.positionalSpeed, kSpeedPrecision);
        if (mask & SMPositionalAcceleration)
            stream.writeCompressedVector(record.positionalAcceleration, kZeroVec, kFinePrecision);
        if (mask & SMRotationalSpeed)
            stream.writeCompressedVector(record.rotationalSpeed, base.rotationalSpeed, kSpeedPrecision);
        if (mask & SMRotationalAcceleration)
            stream.writeCompressedVector(record.rotationalAcceleration, kZeroVec, kFinePrecision);
        if (mask & SMPositionalFriction)
            stream.writeCompressedVector(record.positionalFriction, kZeroVec, kFinePrecision);
        if (mask & SMRotationalFriction)
            stream.writeCompressedVector(record.rotationalFriction, kZeroVec, kFinePrecision);
        if (mask & SMSleeping) stream.writeBool(record.sleeping);
    }
    // The same step as in putFields, so the cursor ends in the same place whichever of the two
    // wrote the record.
    if (mBaseline != nullptr) mBaseline->fill = static_cast<uint16_t>(mBaseline->fill + kBaseLineDataSize);
    if (mask & SMHitPoints) {
        if (IArmor* a = armor()) {
            const int64_t maximum = truncatedMaximum(a->getMaxHitPoints());
            if (record.hitPoints > static_cast<uint32_t>(maximum)) {
                streamWarning() << "Value out of bounds val: " << record.hitPoints << " lower " << 0
                                << " upper: " << maximum;
                // A count above the maximum might not fit the width, so the stream is failed and
                // the count is not written.
                stream.setError(io::BitStream::ErrOutOfRange);
            } else if (const uint32_t bits = hitPointBits(a->getMaxHitPoints()); bits != 0) {
                stream.writeUInt(record.hitPoints, bits);
            }
        }
    }
    if (mask & SMMenuVisibility) stream.writeUInt(record.menuVisibleForTeam, 2);
}

void SimpleObjectNetworkable::received(UPDATE& record) const {
    // With the statistics off nothing is logged and localReceiveTime is left alone.
    if (io::networkManager == nullptr || !io::networkManager->getDumpNetworkDebugStats()) return;
    // In seconds, unlike record.time, which is in milliseconds and is divided by 1000 for the log.
    record.localReceiveTime = static_cast<float>(io::System::getExactTime());
    std::ostream& line = streamLog();
    const IObjectTemplate* t = mObject != nullptr ? mObject->getTemplate() : nullptr;
    line << "SNU " << (t != nullptr ? t->getName() : std::string()) << " id: " << mNetworkId << " timeStamp "
         << record.time / 1000.0f;
    // A time difference needs an earlier sample to compare with.
    if (mSampleCount >= 2) {
        const UPDATE& previous = ring()[(mNewestIndex + kSampleRingSize - 1) % kSampleRingSize];
        // Arrivals at 12.25 and 12.5 seconds give 250 milliseconds.
        const double delta = (double(record.localReceiveTime) - double(previous.localReceiveTime)) * 1000.0;
        // A non-finite difference is logged as 0, because converting it to an integer is
        // undefined.
        line << " deltaTime " << static_cast<long long>(std::isfinite(delta) ? delta : 0.0);
    }
}

void SimpleObjectNetworkable::readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const {
    // The cursor must stand where the writer's stood, or the compressed vectors are rebuilt from
    // the wrong references.
    const BaseLineVectors base = readBaseLine(stream, mBaseline);
    if (stream.hasError()) return;
    // Every compressed vector is checked for finite components as soon as it is read, before apply
    // or the prediction can use it.
    const auto readVector = [&stream](Vec3& field, const Vec3& against, float precision) {
        stream.readCompressedVector(field, against, precision);
        refuseUnlessFinite(stream, field);
    };
    if (mask & SMPosition) {
        if (mBaseline != nullptr) {
            readVector(record.position, base.position, kPositionPrecision);
        } else {
            readReferencedPosition(stream, record.position, kPositionPrecision);
        }
    }
    if (mask & SMRotation) readRotation(stream, record.rotation, kRotationBits);
    // Tests this side's object. If the writer's object had a node and this one had none, the
    // motion bits would be taken for the fields after them.
    if (mobileNode() != nullptr) {
        if (mask & SMPositionalSpeed) readVector(record.positionalSpeed, base.positionalSpeed, kSpeedPrecision);
        if (mask & SMPositionalAcceleration) readVector(record.positionalAcceleration, kZeroVec, kFinePrecision);
        if (mask & SMRotationalSpeed) readVector(record.rotationalSpeed, base.rotationalSpeed, kSpeedPrecision);
        if (mask & SMRotationalAcceleration) readVector(record.rotationalAcceleration, kZeroVec, kFinePrecision);
        if (mask & SMPositionalFriction) readVector(record.positionalFriction, kZeroVec, kFinePrecision);
        if (mask & SMRotationalFriction) readVector(record.rotationalFriction, kZeroVec, kFinePrecision);
        if (mask & SMSleeping) record.sleeping = stream.readBool();
    }
    // Done even when no vector was read, to stay level with the writer.
    if (mBaseline != nullptr) mBaseline->fill = static_cast<uint16_t>(mBaseline->fill + kBaseLineDataSize);
    if (mask & SMHitPoints) {
        if (IArmor* a = armor()) {
            // The width comes from this side's armour and must equal the writer's, or all later
            // bits shift.
            const uint32_t bits = hitPointBits(a->getMaxHitPoints());
            uint32_t hitPoints = bits != 0 ? stream.readUInt(bits) : 0;
            // More than this side's maximum is cut to it.
            const int64_t maximum = truncatedMaximum(a->getMaxHitPoints());
            // With a maximum of 100 the 7 bits can carry up to 127, and such a count becomes 100.
            // A negative maximum cuts nothing.
            if (maximum >= 0 && hitPoints > uint64_t(maximum)) hitPoints = static_cast<uint32_t>(maximum);
            record.hitPoints = hitPoints;
        }
    }
    if (mask & SMMenuVisibility) record.menuVisibleForTeam = static_cast<uint8_t>(stream.readUInt(2));
}

void SimpleObjectNetworkable::apply(const UPDATE& record, unsigned int mask, bool first) {
    if (mObject == nullptr) return;
    if (first) {
        // Placement uses the whole record whatever the mask holds, while the motion values below
        // are set only if this update carried them. Later updates leave the placing to predict.
        placeObject(mObject, record.rotation, record.position);
        if (IPhysicsNode* node = mobileNode()) {
            if (mask & SMPositionalSpeed) node->setPositionalSpeed(record.positionalSpeed);
            if (mask & SMPositionalAcceleration) node->setPositionalAcceleration(record.positionalAcceleration);
            if (mask & SMRotationalSpeed) node->setRotationalSpeed(record.rotationalSpeed);
            if (mask & SMRotationalAcceleration) node->setRotationalAcceleration(record.rotationalAcceleration);
            if (mask & SMPositionalFriction) node->setPositionalFriction(record.positionalFriction);
            if (mask & SMRotationalFriction) node->setRotationalFriction(record.rotationalFriction);
            // The side with authority keeps its own sleep state.
            if ((mask & SMSleeping) && !mAuthority) {
                if (record.sleeping)
                    node->setSleepiness(-1);
                else
                    node->setIsAwake();
            }
        }
        // No prediction has placed the object since this update; snap sets 0, extrapolation 1 and
        // interpolation 2.
        mPredictionState = -1;
    }
    // Taken from every update and not just the first, since no prediction covers hit points. The
    // side with authority keeps its own count.
    if (!mAuthority && (mask & SMHitPoints))
        if (IArmor* a = armor()) a->setHitPoints(static_cast<float>(record.hitPoints));
    if (mask & SMMenuVisibility)
        if (auto* simple = dynamic_cast<SimpleObject*>(mObject))
            simple->setMenuVisibleForTeam(record.menuVisibleForTeam);
}

bool SimpleObjectNetworkable::getBaseLine(io::BaseLineData& baseline) {
    // Measured in the cursor's two-byte units. On failure neither the area nor the cursor has been
    // changed.
    if (uint32_t(baseline.fill) + kBaseLineDataSize > 512) {
        streamDebug() << "baseLine offset out of bounds " << baseline.fill << " baseLinedatasize " << kBaseLineDataSize;
        return false;
    }
    // Supplies default values when there is no ring yet.
    UPDATE empty;
    const UPDATE& r = ring() != nullptr ? ring()[mNewestIndex] : empty;
    unsigned char* at = baseline.data + size_t(baseline.fill) * 2;
    // The order fixes the float offsets: position at 0, positional speed at 3 and rotational speed
    // at 9 are where baseLineVectors reads them. Rotational friction comes before positional
    // friction, the reverse of the stream's order.
    const Vec3 vectors[7] = {r.position,          r.positionalSpeed,        r.positionalAcceleration,
                             r.rotationalSpeed,   r.rotationalAcceleration, r.rotationalFriction,
                             r.positionalFriction};
    for (int i = 0; i < 7; ++i) putBaseLineVector(at, i * 3, vectors[i]);
    const float rotation[4] = {r.rotation.x, r.rotation.y, r.rotation.z, r.rotation.w};
    // The rotation follows the 21 vector floats and takes floats 21 to 24.
    for (int i = 0; i < 4; ++i) putBaseLineFloat(at, 21 + i, rotation[i]);
    baseline.fill = static_cast<uint16_t>(baseline.fill + kBaseLineDataSize);
    return true;
}

// ---- Prediction -------------------------------------------------------------------------------

void SimpleObjectNetworkable::snap() {
    // Needs a ring with a sample in it, which predict has checked before it calls the modes that
    // snap.
    const UPDATE& newest = ring()[mNewestIndex];
    placeObject(mObject, newest.rotation, newest.position);
    mPredictionState = 0;
}

void SimpleObjectNetworkable::predict(float now) {
    // Until a first update has arrived there is no newest sample to place the object by.
    if (mFirstUpdatePending || ring() == nullptr || mObject == nullptr) return;
    const UPDATE& newest = ring()[mNewestIndex];
    IPhysicsNode* node = mobileNode();
    if (node != nullptr) {
        // Set again on each call, so a node that woke or fell asleep by itself goes back to the
        // state that was sent. mSleep can force sleep on its own.
        if (newest.sleeping || mSleep)
            node->setSleepiness(-1);
        else
            node->setIsAwake();
    }
    const io::NetworkManager* manager = io::networkManager;
    // Milliseconds. Without a manager the defaults are 100 and 1200.
    const float interpolation = manager ? float(manager->getInterpolationTime()) : 100.0f;
    const float extrapolation = manager ? float(manager->getExtrapolationTime()) : 1200.0f;
    io::PredictionMode mode = mNetworkableInfo != nullptr ? mNetworkableInfo->getPredictionMode() : io::PMNone;
    // The global setting turns linear into cubic; the other modes are left as they are.
    if (mode == io::PMLinear && manager != nullptr && manager->getGlobalPredictionMode() == io::PMCubic)
        mode = io::PMCubic;
    switch (mode) {
        case io::PMNone:
            placeObject(mObject, newest.rotation, newest.position);
            if (node != nullptr) clearMotionButSpeed(node);
            return;
        // The object is shown slightly in the past so that samples usually lie on both sides: at
        // 5000 with an interpolation time of 100, it is placed for 4900.
        case io::PMLinear: predictLinear(now - interpolation, extrapolation); return;
        case io::PMCubic: predictCubic(now - interpolation, extrapolation); return;
        case io::PMUsePhysics: return;
        default: formatDebug("%s", "Invalid PredictionMode."); return;
    }
}

void SimpleObjectNetworkable::predictLinear(float t, float extrapolation) {
    UPDATE* records = ring();
    UPDATE& newest = records[mNewestIndex];
    IPhysicsNode* node = mobileNode();
    // Only an object that moves by itself is moved by this mode.
    if (node == nullptr) return;
    // Stays zero with a single sample, with equal or reversed stamps and with a non-finite result,
    // so the object then stands still when extrapolated.
    Vec3 speed = kZeroVec;
    if (mSampleCount >= 2) {
        const UPDATE& previous = records[(mNewestIndex + kSampleRingSize - 1) % kSampleRingSize];
        const float dt = newest.time - previous.time;
        if (dt > 0.0f) {
            Vec3 moved = newest.position - previous.position;
            // Stamps are in milliseconds and speed is per second: 0.5 moved in 50 ms is multiplied
            // by 20 and gives 10.
            moved *= 1000.0f / dt;
            if (isFiniteVector(moved)) speed = moved;
        }
    }
    // Replaces the received speed in the ring, so later readers of the newest record, getBaseLine
    // among them, get the derived one.
    newest.positionalSpeed = speed;
    node->setPositionalSpeed(speed);
    clearMotionButSpeed(node);

    if (newest.time < t) {
        // With no update for longer than the extrapolation time the object goes back to the newest
        // sample instead of drifting on.
        if (t - newest.time > extrapolation) return snap();
        Vec3 ahead = speed;
        // At a speed of 10, 60 ms past the newest sample moves the object 0.6 ahead; the rotation
        // stays at the newest.
        ahead *= (t - newest.time) / 1000.0f;
        const Vec3 place = newest.position + ahead;
        if (!isFiniteVector(place)) return snap();
        placeObject(mObject, newest.rotation, place);
        mPredictionState = 1;
        return;
    }
    Quat rotation;
    Vec3 place;
    // Fails when the samples give no usable pair around t; the newest sample is placed instead.
    if (!interpolateSamples(records, mSampleCount, mOldestIndex, t, rotation, place)) return snap();
    placeObject(mObject, rotation, place);
    mPredictionState = 2;
}

void SimpleObjectNetworkable::predictCubic(float t, float extrapolation) {
    UPDATE* records = ring();
    const UPDATE& newest = records[mNewestIndex];
    // The time in whole milliseconds, as the unsigned 32 bits the stamps are compared with.
    const double whole = std::isfinite(t) ? std::trunc(double(t)) : 0.0;
    // The clamp keeps the cast to 64 bits in range. A negative time wraps: -100 becomes
    // 4294967196, which lies far past ordinary stamps and so ends in placing the newest sample.
    const auto n = static_cast<uint32_t>(
        static_cast<uint64_t>(static_cast<int64_t>(whole > 9.0e18 ? 9.0e18 : (whole < -9.0e18 ? -9.0e18 : whole))));
    const float time = static_cast<float>(n);
    IPhysicsNode* node = mobileNode();
    // Runs before every exit below, so the node's other motion does not work against the
    // placement.
    if (node != nullptr) clearMotionButSpeed(node);
    const auto placeNewest = [&] { placeObject(mObject, newest.rotation, newest.position); };

    if (newest.time < time) {
        if (time - newest.time > extrapolation) return placeNewest();
        Vec3 ahead = newest.positionalSpeed;
        ahead *= (time - newest.time) / extrapolation;
        const Vec3 place = newest.position + ahead;
        if (!isFiniteVector(place)) return placeNewest();
        placeObject(mObject, newest.rotation, place);
        return;
    }
    uint32_t c = 0, a = 0, b = 0, d = 0;
    // The time lies between a and b; c is the neighbour before a and d the one after b, and they
    // shape the curve at its two ends.
    if (!findFourSamples(records, mSampleCount, mOldestIndex, mNewestIndex, time, c, a, b, d)) return placeNewest();
    const float span = records[b].time - records[a].time;
    // Two samples with one time stamp give no curve: the newest sample stands.
    if (!(span > 0.0f)) return placeNewest();
    // 0 at sample a and 1 at sample b; the span check above keeps the division defined.
    const float s = (time - records[a].time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights: h00 and h01 for the two positions, h10 and h11 for the slopes there.
    // At s = 0 only h00 is 1 and at s = 1 only h01, so the curve passes through both samples. At
    // 0.5 they are 0.5, 0.5, 0.125 and -0.125.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h11 = s3 - s2;
    const Vec3& pa = records[a].position;
    const Vec3& pb = records[b].position;
    Vec3 place = pa;
    place *= h00;
    Vec3 term = pb;
    term *= h01;
    place += term;
    // The slope at a is the step from c, and the slope at b is the step to d. With c, a, b, d at
    // 0, 10, 20, 30 and s = 0.5, the sum is 5 + 10 + 1.25 - 1.25 = 15, the middle of an even
    // motion.
    term = pa - records[c].position;
    term *= h10;
    place += term;
    term = records[d].position - pb;
    term *= h11;
    place += term;
    if (!isFiniteVector(place)) return placeNewest();
    Quat rotation;
    // The rotation uses a and b alone, turned by the same fraction s.
    rotation.slerp(records[a].rotation, records[b].rotation, s);
    placeObject(mObject, rotation, place);
}

void SimpleObjectNetworkable::printInfo() const {
    // Without an object or template an empty name is printed, and without an object the matrix
    // rows are left out.
    const IObjectTemplate* t = mObject != nullptr ? mObject->getTemplate() : nullptr;
    streamDebug() << "Phystate for " << (t != nullptr ? t->getName() : std::string());
    std::ostream& out = streamDebug();
    out << "absTrans ";
    if (mObject != nullptr) {
        const Mat4& m = mObject->getAbsoluteTransformation();
        for (int row = 0; row < 4; ++row)
            out << "[" << m(row, 0) << "/" << m(row, 1) << "/" << m(row, 2) << "/" << m(row, 3) << "]";
    }
    streamDebug() << "\n";
}

// Compiles the base's members for this type here, where putFields, writeFields and the other parts
// it calls are defined.
template class NetworkableComponent<SimpleObjectNetworkable>;

}  // namespace vosk::zarn::world
