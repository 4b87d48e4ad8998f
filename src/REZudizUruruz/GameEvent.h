#pragma once
// Game events: the typed messages of the reliable game-event stream. Every event has a 7-bit type
// number with a text name, comes from the event pool (blocks of 256 bytes) and is made from its
// type number by the factory registered for it.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>

namespace vosk::zarn {
class IMemoryPool;
}
namespace vosk::zarn::io {
class BitStream;
}

namespace vosk::qv {

// Type numbers 0 to 63; 63 is "no type". The enumerators are the types with a text name.
enum GameEventType : int32_t {
    GEAckEvent = 2,
    GEDebugEvent = 3,
    GESimulation = 4,
    GECreateMultipleObjects = 5,
    GEDestroyObject = 6,
    GECreateObject = 7,
    GECreatePlayer = 8,
    GESetDefaultVehicle = 9,
    GESetVehicle = 10,
    GEExitVehicle = 11,
    GEDestroyPlayer = 12,
    GESetPlayerName = 13,
    GEConnectionType = 15,
    GEUpdateRate = 16,
    GECreatePlayerAck = 17,
    GEVote = 18,
    GEMap = 19,
    GEModEdition = 20,
    GEClientCheckSums = 21,
    GECheckSumEvent = 25,
    GEServerInfoEvent = 26,
    GEFlagHolder = 30,
    GEHandlePickup = 35,
    GEGameStatus = 36,
    GEControlPointCaptured = 37,
    GEScoreMsg = 42,
    GESpawnRequest = 47,
    GEStatsKills = 48,
    GEStatsShots = 49,
    GEStatsHits = 50,
    GESuicide = 51,
    GEDatabaseComplete = 52,
    GEDatabaseCompleteAck = 53,
    GESetLevel = 54,
    GESetTeam = 57,
    GERadioMessage = 58,
    GETriggerObjectSpawner = 59,
    GEHitFromPos = 60,
    GERemoteCommand = 61,
    GENone = 63,
};
inline constexpr uint32_t kGameEventTypeBits = 7;

// The text name of a type, or "GENone" for a type without one.
const char* gameEventTypeName(int type);
std::ostream& operator<<(std::ostream& out, GameEventType type);
// Reads one word; the type whose text name equals it exactly, else 63.
std::istream& operator>>(std::istream& in, GameEventType& type);

class GameEventMaker;

class GameEvent {
public:
    static constexpr size_t kBlockSize = 256;
    static constexpr int kChunkBytes = 262144;  // 1,024 blocks

    GameEvent() = default;
    GameEvent(const GameEvent&) = default;
    GameEvent& operator=(const GameEvent&) = default;
    virtual GameEventType getType() const = 0;
    virtual ~GameEvent() = default;
    // "\nSTREAM_LOG: conn:<id> S_GE:<serial> <type name>" (R_GE: for a received event).
    virtual void logInfo(bool sent, int connectionId);
    // Called on the sending side once the block holding the event is confirmed; `context` points
    // at the connection id.
    virtual void eventReceivedByRemote(void* context);

    int32_t getSerial() const { return mSerial; }
    void setSerial(int32_t serial) { mSerial = serial; }
    GameEvent* getNext() const { return mNext; }
    void setNext(GameEvent* next) { mNext = next; }

    // Events live in blocks of the event pool. Without the pool an event is refused ("mem err"):
    // new gives null.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Registers the factory of every event class of the catalogue under its type, then makes the
    // event pool.
    static void initEvents();
    // Makes the event pool; a pool that exists already is kept.
    static void initMemory();
    static bool hasMemory() { return mMemoryPool != nullptr; }
    // Enters the factory under the type; a type already registered keeps its first factory
    // (reported). Always true.
    static bool registerEventMaker(GameEventType type, GameEventMaker* maker);
    static GameEventMaker* getEventMaker(GameEventType type);

protected:
    // Writes the common log line and returns the stream, for an event to append its fields.
    std::ostream& logLine(bool sent, int connectionId);

private:
    int32_t mSerial = 0;
    GameEvent* mNext = nullptr;

    static zarn::IMemoryPool* mMemoryPool;
    static std::map<GameEventType, GameEventMaker*>& eventMakerMap();
};

// An event that travels in a packet: its type in 7 bits first, then its fields. Both operations
// return false exactly when the stream's error flag is set at their end, and then clear it.
class StreamableEvent : public GameEvent {
public:
    virtual bool deSerialize(zarn::io::BitStream* stream) = 0;
    virtual bool serialize(zarn::io::BitStream* stream) = 0;

protected:
    // The end of serialize or deSerialize: true without an error, else false with the error cleared.
    static bool endStreaming(zarn::io::BitStream* stream);
};

// A generic event outside the registry: a type and up to 64 bytes of payload. On the wire: type
// (7 bits), payload size (7 bits), the payload bytes.
class GameEventManagerEvent : public StreamableEvent {
public:
    static constexpr uint32_t kMaxPayload = 64;

    GameEventType getType() const override { return mType; }
    // Stores the type and copies the payload; false ("Game event to big") above 64 bytes.
    bool set(GameEventType type, const void* source, uint16_t size);
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    const unsigned char* getPayload() const { return mPayload; }
    uint8_t getPayloadSize() const { return mPayloadSize; }

private:
    GameEventType mType = GENone;
    unsigned char mPayload[kMaxPayload] = {};
    uint8_t mPayloadSize = 0;
};

static_assert(sizeof(GameEventManagerEvent) <= GameEvent::kBlockSize, "an event must fit its pool block");

}  // namespace vosk::qv
