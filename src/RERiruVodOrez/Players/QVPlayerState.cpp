// The player's replicated state: the snapshot ring, the changed-field mask and the wire layout of
// one player update.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv {

using zarn::io::BitStream;

namespace {

// State mask bits.
enum : uint32_t {
    SpawnGroupBit = 1u << 1,
    FlagHolderBit = 1u << 2,
    DeathsBit = 1u << 3,
    KillsBit = 1u << 4,
    CapturesBit = 1u << 5,
    DefencesBit = 1u << 6,
    AttacksBit = 1u << 7,
    TKsBit = 1u << 8,
    ScoreBit = 1u << 9,
    CallForMedicBit = 1u << 10,
    TimeToSpawnBit = 1u << 11,
    FiringStateBit = 1u << 12,
    AltFiringStateBit = 1u << 13,
    PingBit = 1u << 14,
    ViewModeBit = 1u << 16,
    TimeOutSideWorldBit = 1u << 17,
    FirstPlaceBit = 1u << 18,
    SecondPlaceBit = 1u << 19,
    ThirdPlaceBit = 1u << 20,
    KitBit = 1u << 21,
};

// The fields a sample compares lie in two runs of the record, each without padding: the counters
// from the deaths to the score, and the places through to the kit. A record whose two runs equal
// the previous record's byte for byte raises no bit (the spawn group aside, see sampleState).
using Record = QVPlayer::UPDATE;
constexpr size_t kCountersStart = offsetof(Record, deaths), kCountersEnd = offsetof(Record, score) + sizeof(int32_t);
constexpr size_t kPlacesStart = offsetof(Record, firstPlace), kPlacesEnd = offsetof(Record, kit) + sizeof(uint8_t);
static_assert(kCountersEnd - kCountersStart == 7 * sizeof(int32_t));
static_assert(kPlacesEnd - kPlacesStart ==
              5 * sizeof(int32_t) + 4 * sizeof(bool) + sizeof(int32_t) + sizeof(uint16_t) + 2 * sizeof(uint8_t));

bool sameComparedFields(const Record& a, const Record& b) {
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    return std::memcmp(x + kCountersStart, y + kCountersStart, kCountersEnd - kCountersStart) == 0 &&
           std::memcmp(x + kPlacesStart, y + kPlacesStart, kPlacesEnd - kPlacesStart) == 0;
}

constexpr uint32_t kCounterMax = 255, kSpawnGroupMax = 127, kTimeToSpawnMax = 127, kPingMax = 1023, kViewModeMax = 18;

// The bounded write of a value clamped into 0..upper: a counter out of range must not stop the
// player's updates, so it travels as the nearest value that fits.
void writeClamped(BitStream& s, int32_t value, uint32_t upper) {
    const uint32_t v = value < 0 ? 0u : std::min(static_cast<uint32_t>(value), upper);
    s.writeRanged(v, 0, upper);
}

int32_t readBounded(BitStream& s, uint32_t upper) { return static_cast<int32_t>(s.readRanged(0, upper)); }

}  // namespace

void QVPlayer::takeSnapshot(UPDATE& s) const {
    s.deaths = m_deaths, s.kills = m_kills, s.captures = m_captures, s.defences = m_defences;
    s.attacks = m_attacks, s.TKs = m_TKs, s.score = m_score;
    s.team = m_team;
    s.firstPlace = m_firstPlace, s.secondPlace = m_secondPlace, s.thirdPlace = m_thirdPlace;
    s.viewMode = m_camera ? m_camera->getViewMode() : 0;
    s.useOutsideHudOffset = m_camera ? m_camera->getUseOutsideHudOffset() : false;
    s.spawnGroup = m_spawnGroup >= 0 && m_spawnGroup <= int(kSpawnGroupMax) ? m_spawnGroup : 0;
    s.flagHolder = m_flagHolder, s.callForMedic = m_callForMedic;
    s.firingState = m_firingState, s.altFiringState = m_altFiringState;
    s.timeToSpawn = m_timeToSpawn > 0.0f ? static_cast<int32_t>(std::min(m_timeToSpawn, 2147483520.0f)) : 0;
    s.ping = static_cast<uint16_t>(m_ping);
    const float outside = std::floor(m_timeOutSideWorld);
    s.timeOutSideWorld = outside >= 0.0f && outside < 4294967296.0f ? static_cast<uint8_t>(uint32_t(outside)) : 0;
    s.kit = static_cast<uint8_t>(m_kit);
}

bool QVPlayer::makeHistory() {
    m_stateHistory.reset(new (std::nothrow) UPDATE[kHistorySize]);
    if (!m_stateHistory) return false;
    takeSnapshot(m_stateHistory[mNewestIndex]);
    return true;
}

void QVPlayer::sampleState(unsigned int* mask) {
    if (!m_stateHistory || mask == nullptr) return;
    const UPDATE& prev = m_stateHistory[mNewestIndex];
    mNewestIndex = (mNewestIndex + 1) % kHistorySize;
    // The snapshot goes straight into the next record, whose time stays.
    UPDATE& taken = m_stateHistory[mNewestIndex];
    const float time = taken.time;
    takeSnapshot(taken);
    taken.time = time;
    // A spawn group within its range is stored as it is, so that its bit is the runs' compare.
    if (m_spawnGroup == taken.spawnGroup && sameComparedFields(taken, prev)) return;
    uint32_t changed = 0;
    // The raw spawn group is compared: one outside 0..127 is stored as 0 and so differs every frame.
    if (m_spawnGroup != prev.spawnGroup) changed |= SpawnGroupBit;
    if (taken.flagHolder != prev.flagHolder) changed |= FlagHolderBit;
    if (taken.deaths != prev.deaths) changed |= DeathsBit;
    if (taken.kills != prev.kills) changed |= KillsBit;
    if (taken.captures != prev.captures) changed |= CapturesBit;
    if (taken.defences != prev.defences) changed |= DefencesBit;
    if (taken.attacks != prev.attacks) changed |= AttacksBit;
    if (taken.TKs != prev.TKs) changed |= TKsBit;
    if (taken.score != prev.score) changed |= ScoreBit;
    if (taken.callForMedic != prev.callForMedic) changed |= CallForMedicBit;
    if (taken.firingState != prev.firingState) changed |= FiringStateBit;
    if (taken.altFiringState != prev.altFiringState) changed |= AltFiringStateBit;
    if (taken.ping != prev.ping) changed |= PingBit;
    if (taken.timeToSpawn != prev.timeToSpawn) changed |= TimeToSpawnBit;
    if (taken.viewMode != prev.viewMode) changed |= ViewModeBit;
    if (taken.timeOutSideWorld != prev.timeOutSideWorld) changed |= TimeOutSideWorldBit;
    if (taken.firstPlace != prev.firstPlace) changed |= FirstPlaceBit;
    if (taken.secondPlace != prev.secondPlace) changed |= SecondPlaceBit;
    if (taken.thirdPlace != prev.thirdPlace) changed |= ThirdPlaceBit;
    if (taken.kit != prev.kit) changed |= KitBit;
    *mask |= changed;
}

bool QVPlayer::writeState(BitStream& stream, unsigned int mask) {
    mStartPosition = zarn::world::streamPosition(stream);
    if (!m_stateHistory) return false;
    const UPDATE& s = m_stateHistory[mNewestIndex];
    zarn::world::reportWriteInReadMode(stream);
    stream.writeUInt(mask, kMaskBits);
    if (mask & SpawnGroupBit) writeClamped(stream, s.spawnGroup, kSpawnGroupMax);
    if (mask & FlagHolderBit) stream.writeBool(s.flagHolder);
    for (auto [bit, value] : {std::pair{DeathsBit, s.deaths},
                              {KillsBit, s.kills},
                              {CapturesBit, s.captures},
                              {DefencesBit, s.defences},
                              {AttacksBit, s.attacks},
                              {TKsBit, s.TKs}})
        if (mask & bit) writeClamped(stream, value, kCounterMax);
    if (mask & ScoreBit) stream.writeSInt(s.score, 16);
    if (mask & CallForMedicBit) stream.writeBool(s.callForMedic);
    if (mask & FiringStateBit) stream.writeBool(s.firingState);
    if (mask & AltFiringStateBit) stream.writeBool(s.altFiringState);
    if (mask & PingBit) writeClamped(stream, s.ping, kPingMax);
    if (mask & TimeToSpawnBit) writeClamped(stream, s.timeToSpawn, kTimeToSpawnMax);
    if (mask & ViewModeBit) {
        // The camera's own modes all fit; one outside the range is a camera fault, not clamped.
        stream.writeRanged(static_cast<uint32_t>(s.viewMode), 0, kViewModeMax);
        stream.writeBool(s.useOutsideHudOffset);
    }
    if (mask & TimeOutSideWorldBit) writeClamped(stream, s.timeOutSideWorld, kCounterMax);
    for (auto [bit, value] :
         {std::pair{FirstPlaceBit, s.firstPlace}, {SecondPlaceBit, s.secondPlace}, {ThirdPlaceBit, s.thirdPlace}})
        if (mask & bit) writeClamped(stream, value, kCounterMax);
    if (mask & KitBit) writeClamped(stream, s.kit, kCounterMax);
    stream.writeBool(m_isConnected);
    if (stream.hasError()) {
        stream.clearError();
        return false;
    }
    m_bitsWrittenThisFrame += stream.getWritePos() - mStartPosition;
    return true;
}

void QVPlayer::readState(BitStream& stream, float time, bool reset) {
    mStartPosition = zarn::world::streamPosition(stream);
    if (!m_stateHistory) return;
    if (mFirstUpdatePending) {
        mFirstUpdatePending = false;
        reset = true;
    }
    if (reset) mSampleCount = 0;
    uint32_t previous;
    if (mSampleCount == 0) {
        mNewestIndex = mOldestIndex = previous = 0;
        mSampleCount = 1;
    } else {
        if (mSampleCount == zarn::world::kSampleRingSize) {
            mSampleCount = zarn::world::kSampleRingSize - 1;
            mOldestIndex = (mOldestIndex + 1) % zarn::world::kSampleRingSize;
        }
        previous = mNewestIndex;
        mNewestIndex = (previous + 1) % zarn::world::kSampleRingSize;
        ++mSampleCount;
    }
    UPDATE& s = m_stateHistory[mNewestIndex];
    if (previous != mNewestIndex) s = m_stateHistory[previous];
    s.time = time;
    zarn::world::reportReadInWriteMode(stream);

    uint32_t mask = 0;
    if (stream.getBitSize() - std::min(stream.getBitSize(), stream.getReadPos()) < kMaskBits)
        stream.setError(BitStream::ErrReadUnderrun);
    else
        mask = stream.readUInt(kMaskBits);
    if (mask & SpawnGroupBit) s.spawnGroup = readBounded(stream, kSpawnGroupMax);
    if (mask & FlagHolderBit) s.flagHolder = stream.readBool();
    for (auto [bit, field] : {std::pair{DeathsBit, &s.deaths},
                              {KillsBit, &s.kills},
                              {CapturesBit, &s.captures},
                              {DefencesBit, &s.defences},
                              {AttacksBit, &s.attacks},
                              {TKsBit, &s.TKs}})
        if (mask & bit) *field = readBounded(stream, kCounterMax);
    if (mask & ScoreBit) s.score = stream.readSInt(16);
    if (mask & CallForMedicBit) s.callForMedic = stream.readBool();
    if (mask & FiringStateBit) s.firingState = stream.readBool();
    if (mask & AltFiringStateBit) s.altFiringState = stream.readBool();
    if (mask & PingBit) s.ping = static_cast<uint16_t>(readBounded(stream, kPingMax));
    if (mask & TimeToSpawnBit) s.timeToSpawn = readBounded(stream, kTimeToSpawnMax);
    if (mask & ViewModeBit) {
        s.viewMode = readBounded(stream, kViewModeMax);
        s.useOutsideHudOffset = stream.readBool();
    }
    if (mask & TimeOutSideWorldBit) s.timeOutSideWorld = static_cast<uint8_t>(readBounded(stream, kCounterMax));
    for (auto [bit, field] :
         {std::pair{FirstPlaceBit, &s.firstPlace}, {SecondPlaceBit, &s.secondPlace}, {ThirdPlaceBit, &s.thirdPlace}})
        if (mask & bit) *field = readBounded(stream, kCounterMax);
    if (mask & KitBit) s.kit = static_cast<uint8_t>(readBounded(stream, kCounterMax));
    m_isConnected = stream.readBool();
    if (stream.hasError()) {
        zarn::formatError("read error");
        stream.clearError();
    }
    m_bitsReadThisFrame += stream.getReadPos() - mStartPosition;
    if (mask == 0) return;

    if (mask & SpawnGroupBit) m_spawnGroup = s.spawnGroup;
    if (mask & FlagHolderBit) m_flagHolder = s.flagHolder;
    if (mask & CallForMedicBit) setCallForMedic(s.callForMedic);
    if (mask & FiringStateBit) m_firingState = s.firingState;
    if (mask & AltFiringStateBit) m_altFiringState = s.altFiringState;
    if (mask & DeathsBit) m_deaths = s.deaths;
    if (mask & KillsBit) m_kills = s.kills;
    if (mask & CapturesBit) m_captures = s.captures;
    if (mask & DefencesBit) m_defences = s.defences;
    if (mask & ScoreBit) m_score = s.score;
    if (mask & AttacksBit) m_attacks = s.attacks;
    if (mask & TKsBit) m_TKs = s.TKs;
    if (mask & PingBit) setPing(s.ping);
    if (mask & TimeToSpawnBit) m_timeToSpawn = static_cast<float>(s.timeToSpawn);
    // A view mode the cameras do not have (the 5 bits reach 31) is not passed on.
    if ((mask & ViewModeBit) && m_camera && s.viewMode <= int(kViewModeMax))
        m_camera->setViewMode(s.viewMode, nullptr, s.useOutsideHudOffset);
    if (mask & TimeOutSideWorldBit) m_timeOutSideWorld = static_cast<float>(s.timeOutSideWorld);
    if (mask & FirstPlaceBit) m_firstPlace = s.firstPlace;
    if (mask & SecondPlaceBit) m_secondPlace = s.secondPlace;
    if (mask & ThirdPlaceBit) m_thirdPlace = s.thirdPlace;
    if (mask & KitBit) m_kit = s.kit;
}

uint32_t QVPlayer::getBitsWrittenThisFrame() {
    const uint32_t n = m_bitsWrittenThisFrame;
    m_bitsWrittenThisFrame = 0;
    return n;
}

uint32_t QVPlayer::getBitsReadThisFrame() {
    const uint32_t n = m_bitsReadThisFrame;
    m_bitsReadThisFrame = 0;
    return n;
}

}  // namespace vosk::qv
