/*
 * Samples a free camera on the sending side and replays it on the receiving one through the
 * component's ring of 16 records. Sampling compares the new record with the one before it and
 * raises mask bits; the writer skeleton then sends the flagged fields of the newest record. On
 * arrival, readFields fills a record that began as a copy of its predecessor, apply takes over
 * what should take effect at once, and predict moves the camera from the stored records.
 */
#include "engine/world-networkable/FreeCameraNetworkable.h"

#include <cmath>
#include <cstring>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "engine/world-networkable/NetworkableMotion.h"

namespace vosk::zarn::world {

inline FreeCamera* FreeCameraNetworkable::camera() const { return mCamera(mObject); }

bool FreeCameraNetworkable::skipsSampling() const {
    // A skipped frame leaves the newest index where it is, so a write made meanwhile still sends
    // the last record sampled.
    return mObject == nullptr || (mObject->getFlags() & OFIsDisabled) != 0;
}

void FreeCameraNetworkable::fillFirstRecord(UPDATE& record) const {
    if (mObject == nullptr) return;
    // Record 0 is what the first sample is compared with; filling it from the live camera keeps
    // unchanged fields out of the first mask.
    sampleTransformation(mObject, record.rotation, record.position);
    if (FreeCamera* freeCamera = camera()) record.followPlayerId = freeCamera->getFollowPlayerId();
}

void FreeCameraNetworkable::sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) {
    sampleTransformation(mObject, mRotation, record.rotation, record.position);
    // Comparing bits works because mRotation returns the same quaternion while the matrix rows it
    // read stay identical.
    if (std::memcmp(&record.rotation, &previous.rotation, sizeof(Quat)) != 0) mask |= SMRotation;
    if (!sameVector(record.position, previous.position)) mask |= SMPosition;
    if (FreeCamera* freeCamera = camera()) record.followPlayerId = freeCamera->getFollowPlayerId();
    if (record.followPlayerId != previous.followPlayerId) mask |= SMFollowPlayer;
}

void FreeCameraNetworkable::writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int) const {
    // The order position, rotation, player must match readFields and putFields, since the stream
    // holds no field tags beyond the mask.
    if (mask & SMPosition) writeReferencedPosition(stream, record.position, kPositionPrecision);
    if (mask & SMRotation) writeRotation(stream, record.rotation, kRotationBits);
    if (mask & SMFollowPlayer) stream.writeSInt(record.followPlayerId, 8);
}

void FreeCameraNetworkable::readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const {
    if (mask & SMPosition) readReferencedPosition(stream, record.position, kPositionPrecision);
    if (mask & SMRotation) readRotation(stream, record.rotation, kRotationBits);
    if (mask & SMFollowPlayer) record.followPlayerId = stream.readSInt(8);
}

void FreeCameraNetworkable::apply(const UPDATE& record, unsigned int mask, bool first) {
    // Later movement is left to predict; the first record has no predecessor to move from, so the
    // camera is placed directly.
    if (first) placeObject(mObject, record.rotation, record.position);
    FreeCamera* freeCamera = camera();
    if ((mask & SMFollowPlayer) && freeCamera != nullptr) freeCamera->setFollowPlayerId(record.followPlayerId);
}

void FreeCameraNetworkable::predict(float now) {
    if (mFirstUpdatePending || ring() == nullptr || mObject == nullptr) return;
    // The info's prediction mode does not matter: the camera always moves linearly.
    const float interpolation = io::networkManager ? float(io::networkManager->getInterpolationTime()) : 100.0f;
    const float extrapolation = io::networkManager ? float(io::networkManager->getExtrapolationTime()) : 1200.0f;
    // Showing the past leaves room for a later record to interpolate towards: at now = 1000 with a
    // delay of 100, t is 900.
    const float t = now - interpolation;
    UPDATE* records = ring();
    UPDATE& newest = records[mNewestIndex];
    // Adding 15 before the modulo steps back without going below zero: index 0 gives 15.
    const UPDATE& previous = records[(mNewestIndex + kSampleRingSize - 1) % kSampleRingSize];
    newest.velocity = Vec3(0.0f, 0.0f, 0.0f);
    // Requiring a later time rules out division by zero. Two units moved in 50 ms give 2 / 0.05 =
    // 40 units per second.
    if (mSampleCount >= 2 && newest.time > previous.time) {
        Vec3 moved = newest.position - previous.position;
        moved /= (newest.time - previous.time) / 1000.0f;
        // Positions far apart in a short time: no speed rather than an infinite one.
        if (isFiniteVector(moved)) newest.velocity = moved;
    }

    if (t > newest.time) {
        // With the newest record at 850 and t at 900, the camera runs 0.05 s ahead of it. Past the
        // extrapolation limit it goes back to the newest received position.
        if (t - newest.time <= extrapolation) {
            Vec3 ahead = newest.velocity;
            ahead *= (t - newest.time) / 1000.0f;
            const Vec3 place = newest.position + ahead;
            placeObject(mObject, newest.rotation, isFiniteVector(place) ? place : newest.position);
        } else {
            placeObject(mObject, newest.rotation, newest.position);
        }
        return;
    }
    Quat rotation;
    Vec3 place;
    if (interpolateSamples(records, mSampleCount, mOldestIndex, t, rotation, place)) {
        placeObject(mObject, rotation, place);
        return;
    }
    // Without a usable pair of records around t, the newest record is the fallback.
    placeObject(mObject, newest.rotation, newest.position);
}

template class NetworkableComponent<FreeCameraNetworkable>;

}  // namespace vosk::zarn::world
