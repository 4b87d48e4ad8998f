/*
 * Replicates projectiles. On the sending side, sample compares the object with the previous record
 * and sets a mask bit for each changed field, getNetUpdate cuts the mask by the filter, and
 * writeFields sends what is left. On the receiving side, readFields fills a record, apply replays
 * activation, reset and detonation from it, and predict moves the object between updates. Both
 * directions depend on the same mask bits, field order and bit widths.
 */
#include "engine/world-networkable/ProjectileNetworkable.h"

#include <cstring>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/Projectile.h"
#include "engine/world-networkable/NetworkableMotion.h"

namespace vosk::zarn::world {

Projectile* ProjectileNetworkable::projectile() const { return mProjectile(mObject); }

bool ProjectileNetworkable::everyUpdateIsFirst() const {
    // predict moves nothing under PMUsePhysics, so an update has to count as a first one for apply
    // to place the object and clear its node's motion.
    return mNetworkableInfo != nullptr && mNetworkableInfo->getPredictionMode() == io::PMUsePhysics;
}

void ProjectileNetworkable::fillFirstRecord(UPDATE& record) {
    if (mObject == nullptr) return;
    sampleTransformation(mObject, record.rotation, record.position);
    // The start position and player id are only starting values; sample compares the real ones
    // with them and sets their bits when they differ.
    record.startPosition = record.position;
    record.playerId = -1;
    record.activationCount = 0;
    Projectile* p = projectile();
    if (p != nullptr) {
        // The record is taken while the projectile is being made, before its own init marks a
        // pooled one dead: one that was never launched is not in flight either.
        record.inactive = p->isDead() || !p->isActive();
        record.detonated = p->isDetonated();
    }
    // The filter is chosen here, from the damage type. 0x2F keeps bits 0x01, 0x02, 0x04, 0x08 and
    // 0x20 and drops 0x10, 0x40 and 0x80.
    mFilter = p != nullptr && p->getDamageType() == kScoutCameraDamageType ? 0xFFFFFFFFu : kPlainFilter;
}

// A destroyed or hidden projectile is sampled too: its flags are what the client must learn.
void ProjectileNetworkable::sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const {
    if (mObject == nullptr) return;
    sampleTransformation(mObject, record.rotation, record.position);
    // The rotation is compared byte by byte, so even a change from 0.0 to -0.0 counts.
    if (std::memcmp(&record.rotation, &previous.rotation, sizeof(Quat)) != 0) mask |= SMRotation;
    if (!sameVector(record.position, previous.position)) mask |= SMPosition;
    const Projectile* p = projectile();
    if (p == nullptr) return;
    // Unlike in the first record, only isDead decides here; a projectile that is merely not active
    // does not count as inactive.
    record.inactive = p->isDead();
    if (record.inactive != previous.inactive) mask |= SMInactive;
    record.detonated = p->isDetonated();
    if (record.detonated != previous.detonated) mask |= SMDetonated;
    // The remainder fits the 4 bits that writeFields sends: a counter of 17 becomes 1. The
    // unsigned cast keeps the result between 0 and 15 for a negative counter too.
    record.activationCount = static_cast<uint8_t>(unsigned(p->getActivationCounter()) % 16u);
    if (record.activationCount != previous.activationCount) mask |= SMActivationCount;
    record.startPosition = p->getStartPos();
    if (!sameVector(record.startPosition, previous.startPosition)) mask |= SMStartPosition;
    record.playerId = p->getPlayerId();
    if (record.playerId != previous.playerId) mask |= SMPlayerId;
    record.team = static_cast<uint8_t>(p->getTeam());
    if (record.team != previous.team) mask |= SMTeam;
}

bool ProjectileNetworkable::getNetUpdate(io::BitStream& stream, io::BaseLineData* baseline, unsigned int mask,
                                         int precision) {
    // The cut comes before anything is written: a full mask of 0xFF leaves as 0x2F for a plain
    // projectile.
    return NetworkableComponent::getNetUpdate(stream, baseline, mask & mFilter, precision);
}

void ProjectileNetworkable::writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int) const {
    // The order of these lines is the stream format, with position ahead of rotation although its
    // bit is higher. readFields must change along with it.
    if (mask & SMPosition) writeReferencedPosition(stream, record.position, kPositionPrecision);
    if (mask & SMRotation) writeRotation(stream, record.rotation, kRotationBits);
    if (mask & SMInactive) stream.writeBool(record.inactive);
    if (mask & SMDetonated) stream.writeBool(record.detonated);
    if (mask & SMStartPosition) writeReferencedPosition(stream, record.startPosition, kPositionPrecision);
    if (mask & SMActivationCount) stream.writeUInt(record.activationCount, 4);
    // Only the low 8 bits travel, so -1 is sent as 255.
    if (mask & SMPlayerId) stream.writeUInt(static_cast<uint32_t>(record.playerId) & 0xFFu, 8);
    if (mask & SMTeam) stream.writeUInt(record.team, 8);
}

void ProjectileNetworkable::readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const {
    // A field whose bit is clear takes nothing from the stream and keeps the value the record came
    // in with.
    if (mask & SMPosition) readReferencedPosition(stream, record.position, kPositionPrecision);
    if (mask & SMRotation) readRotation(stream, record.rotation, kRotationBits);
    if (mask & SMInactive) record.inactive = stream.readBool();
    if (mask & SMDetonated) record.detonated = stream.readBool();
    if (mask & SMStartPosition) readReferencedPosition(stream, record.startPosition, kPositionPrecision);
    if (mask & SMActivationCount) record.activationCount = static_cast<uint8_t>(stream.readUInt(4));
    if (mask & SMPlayerId) record.playerId = static_cast<int>(stream.readUInt(8));
    if (mask & SMTeam) record.team = static_cast<uint8_t>(stream.readUInt(8));
}

void ProjectileNetworkable::place(const UPDATE& record) { placeObject(mObject, record.rotation, record.position); }

void ProjectileNetworkable::apply(const UPDATE& record, unsigned int mask, bool first) {
    Projectile* p = projectile();
    if (p == nullptr) return;
    bool activated = false;
    if (first) {
        place(record);
        if (IPhysicsNode* node = p->getPhysicsNode()) clearMotion(node);
        if (record.inactive) {
            p->resetProjectile();
        } else {
            p->activate();
            activated = true;
        }
    } else {
        // The record being applied is the newest in the ring, so the one before it is the last
        // update. Adding kSampleRingSize - 1 steps back without going below zero: from index 0 it
        // reaches the last slot.
        const UPDATE& previous = ring()[(mNewestIndex + kSampleRingSize - 1) % kSampleRingSize];
        // Fired again since the last update: the old flight ends before the new one starts.
        if (record.activationCount != previous.activationCount) p->resetProjectile();
        // activate runs for every such record still in flight, so activated does not mean that a
        // new flight began.
        if (!record.inactive) {
            p->activate();
            activated = true;
        }
    }
    p->setStartPos(Pos3(record.startPosition));
    // Both tests are needed: the bit says that the update carries the flag, the value that it is
    // set. The projectile is placed first so that it detonates at the recorded position, not at a
    // predicted one.
    if ((mask & SMDetonated) && record.detonated) {
        place(record);
        p->detonate();
    }
    p->setPlayerId(record.playerId);
    p->setTeam(record.team);
    // This stays last because the camera is placed from a projectile whose start position, player
    // id and team are already set.
    if (activated && p->getDamageType() == kScoutCameraDamageType && vosk::qv::game != nullptr)
        vosk::qv::game->placeScoutCamera(p);
}

void ProjectileNetworkable::predict(float now) {
    // Until a first update has arrived there is no record to place the object by.
    if (mFirstUpdatePending || ring() == nullptr || mObject == nullptr) return;
    Projectile* p = projectile();
    if (p == nullptr || p->isDead()) return;
    predictHoldOrLinear(
        mNetworkableInfo, now,
        [&] {
            place(ring()[mNewestIndex]);
            if (IPhysicsNode* node = p->getPhysicsNode()) clearMotion(node);
        },
        [&](float t, float extrapolation) { predictLinear(t, extrapolation); });
}

void ProjectileNetworkable::predictLinear(float t, float extrapolation) {
    UPDATE* records = ring();
    UPDATE& newest = records[mNewestIndex];
    // d stays 0 unless a mobile node and two samples give a time step; the velocity is worked out
    // only for a mobile node.
    float d = 0.0f;
    // A projectile without a physics node counts as one whose node does not move.
    if (IPhysicsNode* node = mobilePhysicsNode(mObject)) {
        newest.velocity = Vec3(0.0f, 0.0f, 0.0f);
        if (mSampleCount >= 2) {
            const UPDATE& previous = records[(mNewestIndex + kSampleRingSize - 1) % kSampleRingSize];
            d = newest.time - previous.time;
            // Two samples with the same time stamp leave the velocity at zero and avoid a division
            // by zero. For 2 units moved in 50 ms the result is 2 / 0.05 = 40 units per second.
            if (d > 0.0f) {
                Vec3 moved = newest.position - previous.position;
                moved /= d / 1000.0f;
                if (isFiniteVector(moved)) newest.velocity = moved;
            }
        }
        node->setPositionalSpeed(newest.velocity);
        clearMotionButSpeed(node);
    }
    if (t <= newest.time) {
        Quat rotation;
        Vec3 position;
        // When the two newest samples lie 500 ms or more apart, the object goes straight to the
        // newest record instead of sliding across the gap.
        if (d < 500.0f && interpolateSamples(records, mSampleCount, mOldestIndex, t, rotation, position)) {
            placeObject(mObject, rotation, position);
            return;
        }
        place(newest);
        return;
    }
    // Without news for longer than the limit the object returns to its last known place. With the
    // newest sample at 5000 ms and a limit of 1200, t = 6200 is still extrapolated and 6201 is
    // not.
    if (t - newest.time > extrapolation) {
        place(newest);
        return;
    }
    Vec3 ahead = newest.velocity;
    // At 40 units per second and 100 ms past the newest sample, the object is put 4 units ahead.
    // The rotation is not extrapolated.
    ahead *= (t - newest.time) / 1000.0f;
    const Vec3 position = newest.position + ahead;
    placeObject(mObject, newest.rotation, isFiniteVector(position) ? position : newest.position);
}

// These match the extern template declarations in the header; without them, code that relies on
// those declarations would not link.
template class NetworkableComponent<ProjectileNetworkable>;
template class NetworkableComponent<PlayerControlObjectNetworkable>;

}  // namespace vosk::zarn::world
