/*
 * Turns the player events into bit streams and back, and writes their log lines. Each serialize
 * writes the event type first, then the fields at fixed widths, and returns what endStreaming
 * gives. The matching deSerialize reads the same fields in the same order but not the type, so the
 * stream must already stand past the type when it is called. Nothing on the wire names a field or
 * gives its width, so a change to one half of a pair needs the same change in the other.
 */
#include "REZudizUruruz/PlayerEvents.h"

#include <ostream>

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/EventFields.h"

namespace vosk::qv {

using namespace eventfields;
using zarn::io::BitStream;

namespace {
// A uint8_t goes to an ostream as a character: an id of 65 would print as "A". Widened to unsigned
// it prints as 65.
unsigned num(uint32_t v) { return v; }
}  // namespace

// ---- CreatePlayerEvent -------------------------------------------------------------------------

std::string_view CreatePlayerEvent::getName() const { return fieldText(Name, kNameSize); }

// The 16-bit ids print as numbers without num(), which only the 8-bit fields need. The team and
// isAIPlayer are sent but do not appear in this line.
void CreatePlayerEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << " Name:" << shown(getName()) << " pId:" << num(pId) << " netId:" << netId
                                << " mCId:" << mCId << " mDVId:" << mDVId << " KitId:" << KitId << " sg:" << num(sg)
                                << " remote:" << (remote ? 1 : 0);
}

// Between the type and the name lie 81 bits: 3 + 4 + 1 for team, sg and remote, 8 for pId, four
// ids of 16, and 1 for isAIPlayer.
bool CreatePlayerEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    // Three bits hold 0 to 7 and the four of sg hold 0 to 15, though both members are whole bytes.
    // A larger value does not fit its field, so new teams or groups beyond these need wider fields
    // here and in deSerialize.
    stream->writeUInt(team, 3);
    stream->writeUInt(sg, 4);
    stream->writeBool(remote);
    stream->writeUInt(pId, 8);
    stream->writeUInt(netId, 16);
    stream->writeUInt(mDVId, 16);
    stream->writeUInt(mCId, 16);
    stream->writeUInt(KitId, 16);
    stream->writeBool(isAIPlayer);
    writeTextField(stream, Name, kNameSize);
    return endStreaming(stream);
}

// Each cast narrows to the member's type without loss, because no field is read with more bits
// than its member has.
bool CreatePlayerEvent::deSerialize(BitStream* stream) {
    team = static_cast<uint8_t>(stream->readUInt(3));
    sg = static_cast<uint8_t>(stream->readUInt(4));
    remote = stream->readBool();
    pId = static_cast<uint8_t>(stream->readUInt(8));
    netId = static_cast<uint16_t>(stream->readUInt(16));
    mDVId = static_cast<uint16_t>(stream->readUInt(16));
    mCId = static_cast<uint16_t>(stream->readUInt(16));
    KitId = static_cast<uint16_t>(stream->readUInt(16));
    isAIPlayer = stream->readBool();
    // The size must be the one serialize passes, since both ends take the field's length from
    // kNameSize.
    readTextField(stream, Name, kNameSize);
    return endStreaming(stream);
}

// ---- DestroyPlayerEvent ------------------------------------------------------------------------

void DestroyPlayerEvent::logInfo(bool sent, int connectionId) { logLine(sent, connectionId) << "pId:" << num(pId); }

// The player id is the whole payload, 8 bits after the type.
bool DestroyPlayerEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(pId, 8);
    return endStreaming(stream);
}

bool DestroyPlayerEvent::deSerialize(BitStream* stream) {
    pId = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

// ---- CreatePlayerAckEvent ----------------------------------------------------------------------

bool CreatePlayerAckEvent::serialize(BitStream* stream) {
    // Same layout as the destroy event, so only the type written here tells the two apart on the
    // wire.
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(playerId, 8);
    return endStreaming(stream);
}

bool CreatePlayerAckEvent::deSerialize(BitStream* stream) {
    playerId = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

// ---- SpawnRequestEvent -------------------------------------------------------------------------

void SpawnRequestEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << " spawngroup:" << num(spawngroup) << " kit " << num(kit);
}

// Both choices use the full 8 bits, so every value of the members fits. They have equal widths, so
// swapping the two reads would go unnoticed by the stream and exchange group and kit.
bool SpawnRequestEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(spawngroup, 8);
    stream->writeUInt(kit, 8);
    return endStreaming(stream);
}

bool SpawnRequestEvent::deSerialize(BitStream* stream) {
    spawngroup = static_cast<uint8_t>(stream->readUInt(8));
    kit = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

// ---- SetVehicleEvent, SetDefaultVehicleEvent ---------------------------------------------------

void PlayerVehicleEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << " pId:" << num(pId) << " mVehicleId:" << mVehicleId;
}

// Serves both the current and the default vehicle event. getType() is virtual and supplies the
// derived class's type, which is the one difference between their streams.
bool PlayerVehicleEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(pId, 8);
    stream->writeUInt(mVehicleId, 16);
    return endStreaming(stream);
}

bool PlayerVehicleEvent::deSerialize(BitStream* stream) {
    pId = static_cast<uint8_t>(stream->readUInt(8));
    mVehicleId = static_cast<uint16_t>(stream->readUInt(16));
    return endStreaming(stream);
}

// ---- ExitVehicleEvent --------------------------------------------------------------------------

void ExitVehicleEvent::logInfo(bool sent, int connectionId) {
    // The stream that logLine returns is kept by reference, so that the optional word can be added
    // to the same line.
    std::ostream& line = logLine(sent, connectionId) << " pId:" << num(pId);
    if (ExitPlayer) line << " ExitPlayer ";
}

bool ExitVehicleEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeBool(ExitPlayer);
    stream->writeUInt(pId, 8);
    return endStreaming(stream);
}

// The flag must be read first: taking pId before it would shift the id by one bit.
bool ExitVehicleEvent::deSerialize(BitStream* stream) {
    ExitPlayer = stream->readBool();
    pId = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

// ---- HandlePickupEvent -------------------------------------------------------------------------

void HandlePickupEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << " pId:" << num(pId) << " netId:" << netId;
}

// 24 bits follow the type, the player id before the kit's network id.
bool HandlePickupEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(pId, 8);
    stream->writeUInt(netId, 16);
    return endStreaming(stream);
}

bool HandlePickupEvent::deSerialize(BitStream* stream) {
    pId = static_cast<uint8_t>(stream->readUInt(8));
    netId = static_cast<uint16_t>(stream->readUInt(16));
    return endStreaming(stream);
}

// ---- RadioMessageEvent -------------------------------------------------------------------------

void RadioMessageEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << "PlayerID:" << num(PlayerID) << " MessageType:" << MessageType
                                << " broadcast: " << (broadcast ? 1 : 0);
}

bool RadioMessageEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(MessageType, 16);
    stream->writeBool(broadcast);
    stream->writeUInt(PlayerID, 8);
    return endStreaming(stream);
}

// The order is that of the wire, not of the log line, which prints PlayerID first. The one-bit
// flag lies between the two numbers, so moving it misaligns whatever is read after it.
bool RadioMessageEvent::deSerialize(BitStream* stream) {
    MessageType = static_cast<uint16_t>(stream->readUInt(16));
    broadcast = stream->readBool();
    PlayerID = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

}  // namespace vosk::qv
