#pragma once
// The events that announce players and what they sit in: a player's creation and destruction with
// the client's acknowledgement, a client's spawn choice, a player's current and default vehicle
// and the leaving of a vehicle, the pick-up of a kit and radio messages.
#include <cstdint>
#include <string_view>

#include "REZudizUruruz/GameEvent.h"

namespace vosk::qv {

// A player's creation: from the server with every field, from a client as the request for its own
// player (name and team only). The name is written last, as its whole 32-byte field.
class CreatePlayerEvent : public StreamableEvent {
public:
    static constexpr size_t kNameSize = 32;  // 31 characters and a zero

    GameEventType getType() const override { return GECreatePlayer; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    // Up to the first zero, or all 32 bytes when there is none.
    std::string_view getName() const;

    uint8_t team = 0;  // 3 bits on the wire
    uint8_t sg = 0;    // spawn group, 4 bits on the wire
    bool remote = false;
    char Name[kNameSize] = {};
    uint8_t pId = 0;
    uint16_t netId = 0;  // the player's own network id
    uint16_t mDVId = 0;  // the default vehicle's network id
    uint16_t mCId = 0;   // the camera object's network id
    uint16_t KitId = 0;  // the soldier's kit object's network id
    bool isAIPlayer = false;
};

class DestroyPlayerEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GEDestroyPlayer; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t pId = 0;
};

// The client has created the player with this id.
class CreatePlayerAckEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GECreatePlayerAck; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t playerId = 0;
};

class SpawnRequestEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GESpawnRequest; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t spawngroup = 0;
    uint8_t kit = 0;
};

// A player and a vehicle's network id; the current and the default vehicle differ only in type.
class PlayerVehicleEvent : public StreamableEvent {
public:
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t pId = 0;
    uint16_t mVehicleId = 0;
};

class SetVehicleEvent : public PlayerVehicleEvent {
public:
    GameEventType getType() const override { return GESetVehicle; }
};

class SetDefaultVehicleEvent : public PlayerVehicleEvent {
public:
    GameEventType getType() const override { return GESetDefaultVehicle; }
};

// The flag travels before the player id.
class ExitVehicleEvent : public StreamableEvent {
public:
    ExitVehicleEvent() = default;
    ExitVehicleEvent(uint8_t player, bool exitPlayer) : pId(player), ExitPlayer(exitPlayer) {}

    GameEventType getType() const override { return GEExitVehicle; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t pId = 0;
    bool ExitPlayer = false;  // the player left dead
};

class HandlePickupEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GEHandlePickup; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t pId = 0;
    uint16_t netId = 0;  // the kit object's network id
};

class RadioMessageEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GERadioMessage; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint16_t MessageType = 0;
    bool broadcast = false;
    uint8_t PlayerID = 0;
};

}  // namespace vosk::qv
