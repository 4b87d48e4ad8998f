#pragma once
// The events with which the server makes networked objects appear on a client and disappear from
// it. The two creating events, once the client has confirmed them, let the server replicate the
// new objects to that client.
#include <cstdint>

#include "Engine/Math/Vector.h"
#include "REZudizUruruz/GameEvent.h"

namespace vosk::qv {

// One object of a template, with or without its placement.
class CreateObjectEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GECreateObject; }
    // Names the template (reporting one that is not known).
    void logInfo(bool sent, int connectionId) override;
    // Position and rotation travel only with hasTransform; read without it they are zero.
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;
    void eventReceivedByRemote(void* connectionId) override;

    uint32_t tId = 0;       // the object template's id
    uint16_t objectId = 0;  // the object's network id, the same on server and client
    bool hasTransform = false;
    zarn::Vec3 position{0.0f, 0.0f, 0.0f};
    zarn::Vec3 rotation{0.0f, 0.0f, 0.0f};  // three angles in degrees
};

// A run of objects of one template with the network ids objectId to objectId + numObjects - 1.
class CreateMultipleObjectsEvent : public StreamableEvent {
public:
    static constexpr int32_t kMaxObjects = 15;  // the count travels in 4 bits

    GameEventType getType() const override { return GECreateMultipleObjects; }
    void logInfo(bool sent, int connectionId) override;
    // A run longer than 15 cannot be written: reported, and false.
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;
    void eventReceivedByRemote(void* connectionId) override;

    uint32_t tId = 0;
    uint16_t objectId = 0;  // the first object's network id
    int32_t numObjects = 0;
};

class DestroyObjectEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GEDestroyObject; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint16_t objectId = 0;
};

}  // namespace vosk::qv
