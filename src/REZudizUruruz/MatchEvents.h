#pragma once
// The small events of the running match: who holds a flag, an object spawner that fired, the
// direction and strength of a hit, the restart of the map, a client's scout-camera request,
// special notices and team-kill decisions, a suicide, the simulation switch with its clock and a
// numbered debug marker; and the client's answer to the end of the object database.
#include <cstdint>

#include "REZudizUruruz/GameEvent.h"

namespace vosk::qv {

inline constexpr auto GEResetMap = static_cast<GameEventType>(24);
inline constexpr auto GEReqScoutCamera = static_cast<GameEventType>(38);
inline constexpr auto GESpecialGame = static_cast<GameEventType>(39);

class FlagHolderEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GEFlagHolder; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    bool holdsFlag = false;  // false: the flag was dropped
    uint8_t playerId = 0;
};

class TriggerObjectSpawnerEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GETriggerObjectSpawner; }
    // Only the low 8 bits of the id travel.
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint32_t spawnerId = 0;
};

class HitFromPosEvent : public StreamableEvent {
public:
    HitFromPosEvent() = default;
    HitFromPosEvent(uint8_t hitSector, uint8_t hitIntensity) : sector(hitSector), intensity(hitIntensity) {}

    GameEventType getType() const override { return GEHitFromPos; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t sector = 0;     // 0 to 7, eighths of the circle from the front; 3 bits
    uint8_t intensity = 0;  // 0 to 191
};

// Confirmed by the client, it tells the game that the client has taken the map reset.
class ResetMapEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GEResetMap; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;
    void eventReceivedByRemote(void* connectionId) override;

    uint32_t networkId = 0;  // the highest networkable id still in use
};

class ReqScoutCameraEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GEReqScoutCamera; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t playerId = 0;
    uint16_t cameraId = 0;  // the scout camera's network id
};

enum SpecialGameEventType : uint8_t {
    SGEAmmoRefill = 0,
    SGEHitIndication = 1,
    SGETeamKillForgiven = 2,
    SGETeamKillPunished = 3,
};

class SpecialGameEvent : public StreamableEvent {
public:
    SpecialGameEvent() = default;
    explicit SpecialGameEvent(SpecialGameEventType eventType) : type(eventType) {}

    GameEventType getType() const override { return GESpecialGame; }
    // Only the low 2 bits of the type travel.
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    SpecialGameEventType type = SGEAmmoRefill;
};

// The event is its type alone.
class SuicideEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GESuicide; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;
};

// The client has received the object database; it travels as its type alone.
class DatabaseCompleteAckEvent : public SuicideEvent {
public:
    GameEventType getType() const override { return GEDatabaseCompleteAck; }
};

class SimulationEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GESimulation; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    bool simulate = false;
    float worldTime = 0.0f;  // travels as its 32 bits
};

class DebugEvent : public StreamableEvent {
public:
    DebugEvent() = default;
    explicit DebugEvent(int32_t value) : number(value) {}

    GameEventType getType() const override { return GEDebugEvent; }
    void logInfo(bool sent, int connectionId) override;
    // A sign bit and a 31-bit magnitude.
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    int32_t number = 0;
};

}  // namespace vosk::qv
