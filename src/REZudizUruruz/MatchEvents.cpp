/*
 * Packs the small match events into fixed bit widths and unpacks them in the same order. serialize
 * writes the type and then the fields; deSerialize reads the fields alone, the type being already
 * consumed by whoever chose the event's class. A width changed on one side must change on the
 * other, or the fields behind it are misread. The map reset also acts on its delivery, by passing
 * the confirming connection on to the game.
 */
#include "REZudizUruruz/MatchEvents.h"

#include <bit>
#include <ostream>

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/EventFields.h"
#include "REZudizUruruz/IGameNetworked.h"

namespace vosk::qv {

using zarn::io::BitStream;

// ---- FlagHolderEvent ---------------------------------------------------------------------------

bool FlagHolderEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeBool(holdsFlag);
    stream->writeUInt(playerId, 8);
    return endStreaming(stream);
}

bool FlagHolderEvent::deSerialize(BitStream* stream) {
    holdsFlag = stream->readBool();
    playerId = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

// ---- TriggerObjectSpawnerEvent -----------------------------------------------------------------

bool TriggerObjectSpawnerEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    // An id of 300 would arrive as 44, so ids are told apart only up to 255.
    stream->writeUInt(spawnerId, 8);
    return endStreaming(stream);
}

bool TriggerObjectSpawnerEvent::deSerialize(BitStream* stream) {
    spawnerId = stream->readUInt(8);
    return endStreaming(stream);
}

// ---- HitFromPosEvent ---------------------------------------------------------------------------

bool HitFromPosEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    // Three bits end at sector 7; a sector of 8 would arrive as 0. The intensity needs its eight
    // bits, since seven would end at 127.
    stream->writeUInt(sector, 3);
    stream->writeUInt(intensity, 8);
    return endStreaming(stream);
}

bool HitFromPosEvent::deSerialize(BitStream* stream) {
    sector = static_cast<uint8_t>(stream->readUInt(3));
    intensity = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

// ---- ResetMapEvent -----------------------------------------------------------------------------

bool ResetMapEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(networkId, 32);
    return endStreaming(stream);
}

bool ResetMapEvent::deSerialize(BitStream* stream) {
    networkId = stream->readUInt(32);
    return endStreaming(stream);
}

// The untyped pointer must point to an int, the id of the connection that confirmed the event.
// Without a networked game or without the pointer the confirmation is dropped.
void ResetMapEvent::eventReceivedByRemote(void* connectionId) {
    IGameNetworked* networked = getGameNetworked();
    if (networked != nullptr && connectionId != nullptr)
        networked->confirmReset(*static_cast<const int*>(connectionId));
}

// ---- ReqScoutCameraEvent -----------------------------------------------------------------------

bool ReqScoutCameraEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(playerId, 8);
    stream->writeUInt(cameraId, 16);
    return endStreaming(stream);
}

bool ReqScoutCameraEvent::deSerialize(BitStream* stream) {
    playerId = static_cast<uint8_t>(stream->readUInt(8));
    cameraId = static_cast<uint16_t>(stream->readUInt(16));
    return endStreaming(stream);
}

// ---- SpecialGameEvent --------------------------------------------------------------------------

bool SpecialGameEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    // Two bits hold the four enumerators exactly. A fifth, numbered 4, would be sent as 0 and read
    // as SGEAmmoRefill, so a new type needs a wider field here and in deSerialize.
    stream->writeUInt(type, 2);
    return endStreaming(stream);
}

bool SpecialGameEvent::deSerialize(BitStream* stream) {
    type = static_cast<SpecialGameEventType>(stream->readUInt(2));
    return endStreaming(stream);
}

// ---- SuicideEvent, DatabaseCompleteAckEvent ----------------------------------------------------

bool SuicideEvent::serialize(BitStream* stream) {
    // getType is virtual, so DatabaseCompleteAckEvent, which inherits this method, writes its own
    // type here.
    stream->writeUInt(getType(), kGameEventTypeBits);
    return endStreaming(stream);
}

// No fields follow the type, so there is only the end of the event to handle.
bool SuicideEvent::deSerialize(BitStream* stream) { return endStreaming(stream); }

// ---- SimulationEvent ---------------------------------------------------------------------------

bool SimulationEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeBool(simulate);
    // The bit pattern is sent, not a rounded number, so the receiver gets the exact float.
    stream->writeUInt(std::bit_cast<uint32_t>(worldTime), 32);
    return endStreaming(stream);
}

bool SimulationEvent::deSerialize(BitStream* stream) {
    simulate = stream->readBool();
    worldTime = std::bit_cast<float>(stream->readUInt(32));
    return endStreaming(stream);
}

// ---- DebugEvent --------------------------------------------------------------------------------

void DebugEvent::logInfo(bool sent, int connectionId) { logLine(sent, connectionId) << " Number " << number; }

bool DebugEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    // -5 travels as a sign and the magnitude 5; the range is -2147483647 to 2147483647.
    eventfields::writeSigned(stream, number, 31);
    return endStreaming(stream);
}

bool DebugEvent::deSerialize(BitStream* stream) {
    number = eventfields::readSigned(stream, 31);
    return endStreaming(stream);
}

}  // namespace vosk::qv
