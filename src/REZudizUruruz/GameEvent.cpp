/*
 * Turns event type numbers into names and factories, supplies the storage of events, and holds the
 * code events share for logging and streaming. Start-up goes through initEvents, which registers
 * each catalogue entry and then makes the pool; until the pool exists, creating an event gives
 * null. A reader of the stream takes the type number first, asks getEventMaker for the factory and
 * lets the event read its own fields. The factory map, the look-up table beside it and the pool
 * are static state shared by all events, and nothing here locks them.
 */
#include "REZudizUruruz/GameEvent.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/GameEventMaker.h"
#include "REZudizUruruz/IGameNetworked.h"
#include "REZudizUruruz/LevelEvents.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/ObjectEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/ScoreEvents.h"
#include "REZudizUruruz/TeamEvents.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv {

// Null until initMemory has run, and operator new and operator delete both test for that. Nothing
// in this file sets it back to null.
zarn::IMemoryPool* GameEvent::mMemoryPool = nullptr;

namespace {

struct EventTypeName {
    GameEventType type;
    const char* name;
};

// Used in both directions, by number for printing and by word for parsing, so numbers and names
// must each be unique. A type can be in the catalogue without a row here, as GESessionId is; it
// then prints as "GENone".
const EventTypeName kEventTypeNames[] = {
    {GEAckEvent, "GEAckEvent"},
    {GEDebugEvent, "GEDebugEvent"},
    {GESimulation, "GESimulation"},
    {GECreateMultipleObjects, "GECreateMultipleObjects"},
    {GEDestroyObject, "GEDestroyObject"},
    {GECreateObject, "GECreateObject"},
    {GECreatePlayer, "GECreatePlayer"},
    {GESetDefaultVehicle, "GESetDefaultVehicle"},
    {GESetVehicle, "GESetVehicle"},
    {GEExitVehicle, "GEExitVehicle"},
    {GEDestroyPlayer, "GEDestroyPlayer"},
    {GESetPlayerName, "GESetPlayerName"},
    {GEConnectionType, "GEConnectionType"},
    {GEUpdateRate, "GEUpdateRate"},
    {GECreatePlayerAck, "GECreatePlayerAck"},
    {GEVote, "GEVote"},
    {GEMap, "GEMap"},
    {GEModEdition, "GEModEdition"},
    {GEClientCheckSums, "GEClientCheckSums"},
    {GECheckSumEvent, "GECheckSumEvent"},
    {GEServerInfoEvent, "GEServerInfoEvent"},
    {GEFlagHolder, "GEFlagHolder"},
    {GEHandlePickup, "GEHandlePickup"},
    {GEGameStatus, "GEGameStatus"},
    {GEControlPointCaptured, "GEControlPointCaptured"},
    {GEScoreMsg, "GEScoreMsg"},
    {GESpawnRequest, "GESpawnRequest"},
    {GEStatsKills, "GEStatsKills"},
    {GEStatsShots, "GEStatsShots"},
    {GEStatsHits, "GEStatsHits"},
    {GESuicide, "GESuicide"},
    {GEDatabaseComplete, "GEDatabaseComplete"},
    {GEDatabaseCompleteAck, "GEDatabaseCompleteAck"},
    {GESetLevel, "GESetLevel"},
    {GESetTeam, "GESetTeam"},
    {GERadioMessage, "GERadioMessage"},
    {GETriggerObjectSpawner, "GETriggerObjectSpawner"},
    {GEHitFromPos, "GEHitFromPos"},
    {GERemoteCommand, "GERemoteCommand"},
};

// The catalogue: the factory of every event class under its type.
struct CatalogueEntry {
    GameEventType type;
    // Points at a static object, so the catalogue and the maps filled from it own nothing and
    // never delete a maker.
    GameEventMaker* maker;
};

// A new event class needs a row here to be registered by initEvents. Each type may appear once:
// registerEventMaker keeps the first maker and reports the second.
const std::vector<CatalogueEntry>& catalogue() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<CatalogueEntry> entries = {
        {GESetLevel, &GameEventMakerMaker<SetLevelEvent>::m_registerThis},
        {GESessionId, &GameEventMakerMaker<SessionIdEvent>::m_registerThis},
        {GEDatabaseComplete, &GameEventMakerMaker<DataBaseCompleteEvent>::m_registerThis},
        {GERemoteCommand, &GameEventMakerMaker<RemoteCommandEvent>::m_registerThis},
        {GECheckSumEvent, &GameEventMakerMaker<CheckSumEvent>::m_registerThis},
        {GEServerInfoEvent, &GameEventMakerMaker<ServerInfoEvent>::m_registerThis},
        {GEModEdition, &GameEventMakerMaker<ModEditionEvent>::m_registerThis},
        {GEClientCheckSums, &GameEventMakerMaker<ClientCheckSumsEvent>::m_registerThis},
        {GEAckEvent, &GameEventMakerMaker<AckEvent>::m_registerThis},
        {GEWelcomeMsg, &GameEventMakerMaker<WelcomeMsgEvent>::m_registerThis},
        {GEGameRules, &GameEventMakerMaker<GameRulesEvent>::m_registerThis},
        {GEConnectionType, &GameEventMakerMaker<ConnectionTypeEvent>::m_registerThis},
        {GEUpdateRate, &GameEventMakerMaker<UpdateRateEvent>::m_registerThis},
        {GETimerSync, &GameEventMakerMaker<TimerSyncEvent>::m_registerThis},
        {GESetTeam, &GameEventMakerMaker<SetTeamEvent>::m_registerThis},
        {GEChangeKit, &GameEventMakerMaker<ChangeKitEvent>::m_registerThis},
        {GESetPlayerName, &GameEventMakerMaker<SetPlayerNameEvent>::m_registerThis},
        {GEVote, &GameEventMakerMaker<VoteEvent>::m_registerThis},
        {GEMap, &GameEventMakerMaker<MapEvent>::m_registerThis},
        {GECreatePlayer, &GameEventMakerMaker<CreatePlayerEvent>::m_registerThis},
        {GEDestroyPlayer, &GameEventMakerMaker<DestroyPlayerEvent>::m_registerThis},
        {GECreatePlayerAck, &GameEventMakerMaker<CreatePlayerAckEvent>::m_registerThis},
        {GESpawnRequest, &GameEventMakerMaker<SpawnRequestEvent>::m_registerThis},
        {GESetVehicle, &GameEventMakerMaker<SetVehicleEvent>::m_registerThis},
        {GESetDefaultVehicle, &GameEventMakerMaker<SetDefaultVehicleEvent>::m_registerThis},
        {GEExitVehicle, &GameEventMakerMaker<ExitVehicleEvent>::m_registerThis},
        {GEHandlePickup, &GameEventMakerMaker<HandlePickupEvent>::m_registerThis},
        {GERadioMessage, &GameEventMakerMaker<RadioMessageEvent>::m_registerThis},
        {GECreateObject, &GameEventMakerMaker<CreateObjectEvent>::m_registerThis},
        {GECreateMultipleObjects, &GameEventMakerMaker<CreateMultipleObjectsEvent>::m_registerThis},
        {GEDestroyObject, &GameEventMakerMaker<DestroyObjectEvent>::m_registerThis},
        {GEScoreMsg, &GameEventMakerMaker<ScoreMsgEvent>::m_registerThis},
        {GEGameStatus, &GameEventMakerMaker<GameStatusEvent>::m_registerThis},
        {GEControlPointCaptured, &GameEventMakerMaker<ControlPointCapturedEvent>::m_registerThis},
        {GEStatsKills, &GameEventMakerMaker<StatsKillsEvent>::m_registerThis},
        {GEStatsShots, &GameEventMakerMaker<StatsShotsEvent>::m_registerThis},
        {GEStatsHits, &GameEventMakerMaker<StatsHitsEvent>::m_registerThis},
        {GEFlagHolder, &GameEventMakerMaker<FlagHolderEvent>::m_registerThis},
        {GETriggerObjectSpawner, &GameEventMakerMaker<TriggerObjectSpawnerEvent>::m_registerThis},
        {GEHitFromPos, &GameEventMakerMaker<HitFromPosEvent>::m_registerThis},
        {GEResetMap, &GameEventMakerMaker<ResetMapEvent>::m_registerThis},
        {GEReqScoutCamera, &GameEventMakerMaker<ReqScoutCameraEvent>::m_registerThis},
        {GESpecialGame, &GameEventMakerMaker<SpecialGameEvent>::m_registerThis},
        {GESuicide, &GameEventMakerMaker<SuicideEvent>::m_registerThis},
        {GEDatabaseCompleteAck, &GameEventMakerMaker<DatabaseCompleteAckEvent>::m_registerThis},
        {GESimulation, &GameEventMakerMaker<SimulationEvent>::m_registerThis},
        {GEDebugEvent, &GameEventMakerMaker<DebugEvent>::m_registerThis},
    };
    return entries;
}

}  // namespace

// Takes a plain int, so a number outside the enumeration is allowed and falls through to "GENone".
// The search is linear over the table.
const char* gameEventTypeName(int type) {
    for (const EventTypeName& e : kEventTypeNames)
        if (e.type == type) return e.name;
    return "GENone";
}

std::ostream& operator<<(std::ostream& out, GameEventType type) { return out << gameEventTypeName(type); }

// The comparison is exact and case-sensitive: "GESuicide" gives 51, "gesuicide" gives 63. A type
// printed as "GENone" for want of a name therefore reads back as 63, not as its own number.
std::istream& operator>>(std::istream& in, GameEventType& type) {
    std::string word;
    in >> word;
    // Set before the search, so an unknown word, or a failed read that leaves the word empty, ends
    // as GENone instead of keeping the caller's old value.
    type = GENone;
    for (const EventTypeName& e : kEventTypeNames)
        if (word == e.name) type = e.type;
    return in;
}

// ---- GameEvent ---------------------------------------------------------------------------------

void GameEvent::logInfo(bool sent, int connectionId) { logLine(sent, connectionId); }

std::ostream& GameEvent::logLine(bool sent, int connectionId) {
    // getType is virtual and its result goes through the operator<< above, so the name is printed,
    // not the number. For example, a suicide event with serial 12 sent on connection 3 gives
    // "conn:3 S_GE:12 GESuicide". No line end is written, which lets an event append its fields.
    return zarn::streamLog() << "conn:" << connectionId << (sent ? " S_GE:" : " R_GE:") << mSerial << ' ' << getType();
}

// Does nothing by default; an event that must react to its confirmation overrides it.
void GameEvent::eventReceivedByRemote(void*) {}

// Null without a game, and also when the game answers null for the interface. The cast is
// unchecked, so it relies on queryInterface returning the IBase that belongs to the
// IGameNetworked.
IGameNetworked* getGameNetworked() {
    return game != nullptr ? static_cast<IGameNetworked*>(game->queryInterface(IID_IGameNetworked)) : nullptr;
}

// Being noexcept, a null result makes the new expression skip the constructor and yield null, so
// whoever creates an event must test the pointer.
void* GameEvent::operator new(size_t size) noexcept {
    if (mMemoryPool == nullptr) {
        zarn::streamError() << "mem err";
        return nullptr;
    }
    return mMemoryPool->alloc(size);
}

// Derived events inherit this operator, and the virtual destructor of GameEvent lets them be
// deleted through a base pointer. A block must go back to the same pool it came from, which is why
// that pool is never replaced.
void GameEvent::operator delete(void* block) noexcept {
    if (block == nullptr) return;
    if (mMemoryPool == nullptr) {
        zarn::streamError() << "mem err";
        return;
    }
    mMemoryPool->free(block);
}

// Calling it again is harmless to the state but noisy: each entry is reported as already
// registered, the first makers stay, and the pool is kept.
void GameEvent::initEvents() {
    for (const CatalogueEntry& e : catalogue()) registerEventMaker(e.type, e.maker);
    initMemory();
}

// A second call keeps the pool: events still alive hold blocks of it, and a new pool would hand
// them to the heap when they are destroyed.
void GameEvent::initMemory() {
    if (mMemoryPool != nullptr) return;
    mMemoryPool = zarn::createMemoryPoolOrStandard(static_cast<int>(kBlockSize), kChunkBytes, false);
}

// The map lives inside the function so that it is constructed on first use, whatever the order in
// which static objects of other files are initialised.
std::map<GameEventType, GameEventMaker*>& GameEvent::eventMakerMap() {
    static std::map<GameEventType, GameEventMaker*> makers;
    return makers;
}

namespace {

// The makers of the types a record can name (its 7-bit type), for the look-up of every event read.
constexpr uint32_t kRecordTypes = 1u << kGameEventTypeBits;
// Indexed directly by type number, 0 to 127. Static storage starts as null, so an unregistered
// type reads as null without a separate mark.
GameEventMaker** makersByRecordType() {
    static GameEventMaker* makers[kRecordTypes] = {};
    return makers;
}

}  // namespace

// The map decides whether a type is new, and the table is written only after a successful
// insertion, so the two agree on the first maker. The unsigned cast turns a negative type into a
// huge number, which keeps it out of the table and in the map alone.
bool GameEvent::registerEventMaker(GameEventType type, GameEventMaker* maker) {
    if (!eventMakerMap().emplace(type, maker).second)
        zarn::streamError() << "attempting to register an already registred type";
    else if (static_cast<uint32_t>(type) < kRecordTypes)
        makersByRecordType()[static_cast<uint32_t>(type)] = maker;
    return true;
}

// Null for a type nobody registered, which a number read from a stream may well be, so callers
// must test it. Type 51 is answered from slot 51 of the table; 128 and above, or a negative value,
// goes to the map.
GameEventMaker* GameEvent::getEventMaker(GameEventType type) {
    if (static_cast<uint32_t>(type) < kRecordTypes) return makersByRecordType()[static_cast<uint32_t>(type)];
    auto it = eventMakerMap().find(type);
    return it == eventMakerMap().end() ? nullptr : it->second;
}

// ---- StreamableEvent ---------------------------------------------------------------------------

bool StreamableEvent::endStreaming(zarn::io::BitStream* stream) {
    // The error flag is examined once after all fields, not after each one. Clearing it keeps a
    // failed event from making the next one on the same stream look failed too.
    if (!stream->hasError()) return true;
    stream->clearError();
    return false;
}

// ---- GameEventManagerEvent ---------------------------------------------------------------------

bool GameEventManagerEvent::set(GameEventType type, const void* source, uint16_t size) {
    // Tested before anything is stored, so a refused call leaves the event as it was. It also
    // guarantees that the size fits the 8-bit member and the 7-bit field on the wire.
    if (size > kMaxPayload) {
        zarn::formatError("Game event to big");
        return false;
    }
    mType = type;
    mPayloadSize = static_cast<uint8_t>(size);
    // With a null source the size is still taken and the payload bytes stay as they were.
    if (size > 0 && source != nullptr) std::memcpy(mPayload, source, size);
    return true;
}

// Three payload bytes, for instance, take 7 + 7 + 24 = 38 bits. The order must match deSerialize,
// except that the type is consumed before that is called.
bool GameEventManagerEvent::serialize(zarn::io::BitStream* stream) {
    stream->writeUInt(static_cast<uint32_t>(mType), kGameEventTypeBits);
    stream->writeUInt(mPayloadSize, 7);
    for (uint32_t i = 0; i < mPayloadSize; ++i) stream->writeUInt(mPayload[i], 8);
    return endStreaming(stream);
}

// The type has been read by the caller. A size above 64 cannot be stored and fails the read.
bool GameEventManagerEvent::deSerialize(zarn::io::BitStream* stream) {
    // Seven bits can carry up to 127, more than the buffer holds, so the size must be checked
    // before the loop writes to mPayload.
    uint32_t size = stream->readUInt(7);
    if (size > kMaxPayload) {
        // This path bypasses endStreaming, so it clears the flag itself. The payload bits stay
        // unread and the event keeps its former size and bytes.
        stream->clearError();
        return false;
    }
    mPayloadSize = static_cast<uint8_t>(size);
    for (uint32_t i = 0; i < size; ++i) mPayload[i] = static_cast<unsigned char>(stream->readUInt(8));
    // A read error found here comes after the size and bytes were overwritten, so the contents
    // count only when the result is true. mType is never touched by reading.
    return endStreaming(stream);
}

}  // namespace vosk::qv
