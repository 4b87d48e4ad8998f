/*
 * Writes five kinds of game event to a bit stream, reads them back and logs four of them. Each
 * serialize puts the event type first, while deSerialize starts at the first field after it, so
 * the type must already have been read from the stream. Past that point the two must agree on the
 * order and width of the fields, because nothing on the wire labels them. Both return what
 * endStreaming returns.
 */
#include "REZudizUruruz/TeamEvents.h"

#include <ostream>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/EventFields.h"

namespace vosk::qv {

using namespace eventfields;
using zarn::io::BitStream;

// ---- SetTeamEvent ------------------------------------------------------------------------------

void SetTeamEvent::logInfo(bool sent, int connectionId) {
    // The ids are cast because an output stream prints a uint8_t as a character: player 65 would
    // show as the letter A.
    logLine(sent, connectionId) << " Player " << static_cast<unsigned>(playerId)
                                << " Team:" << static_cast<unsigned>(team);
}

bool SetTeamEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(team, 8);
    stream->writeUInt(playerId, 8);
    return endStreaming(stream);
}

bool SetTeamEvent::deSerialize(BitStream* stream) {
    team = static_cast<uint8_t>(stream->readUInt(8));
    playerId = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

// ---- ChangeKitEvent ----------------------------------------------------------------------------

bool ChangeKitEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(kit, 8);
    return endStreaming(stream);
}

bool ChangeKitEvent::deSerialize(BitStream* stream) {
    kit = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

// ---- SetPlayerNameEvent ------------------------------------------------------------------------

SetPlayerNameEvent::SetPlayerNameEvent(uint8_t player, const std::string& playerName) : playerId(player) {
    // The zero is counted, so "Anna" gives 5, an empty name 1, and a name of 40 characters, cut to
    // 32, gives 33.
    length = static_cast<int32_t>(setText(name, kNameSize, playerName)) + 1;
}

std::string_view SetPlayerNameEvent::getName() const { return fieldText(name, kNameSize); }

void SetPlayerNameEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << " PlayerID " << static_cast<unsigned>(playerId) << " Name " << shown(getName());
}

bool SetPlayerNameEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    writeCountedText(stream, name, kNameSize, static_cast<uint32_t>(length));
    stream->writeUInt(playerId, 8);
    return endStreaming(stream);
}

bool SetPlayerNameEvent::deSerialize(BitStream* stream) {
    // The limit is the full 33 because the count on the wire includes the zero; MapEvent, whose
    // count leaves it out, passes one less than its buffer size.
    length = static_cast<int32_t>(readCountedText(stream, name, kNameSize, kNameSize));
    playerId = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

// ---- VoteEvent ---------------------------------------------------------------------------------

void VoteEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << " VoteType:" << static_cast<int>(VoteType) << " voteItem "
                                << static_cast<unsigned>(voteItem);
}

bool VoteEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(voteItem, 8);
    stream->writeRanged(static_cast<uint32_t>(VoteType), 0, kHighestVoteType);
    return endStreaming(stream);
}

bool VoteEvent::deSerialize(BitStream* stream) {
    voteItem = static_cast<uint8_t>(stream->readUInt(8));
    // The enum has int32_t as its underlying type, so a value from 4 to 7 survives the cast
    // unchanged, and code that switches on the vote type must expect it.
    VoteType = static_cast<VoteKind>(stream->readRanged(0, kHighestVoteType));
    return endStreaming(stream);
}

// ---- MapEvent ----------------------------------------------------------------------------------

MapEvent::MapEvent(bool add, const std::string& name) : addMap(add) {
    // The size is taken before the cut at the first zero: 63 characters pass silently, 64 give the
    // warning. The event is built either way.
    if (name.size() > kNameSize - 1) zarn::streamWarning() << "mapname to long " << name;
    length = static_cast<uint8_t>(setText(mapName, kNameSize, upToZero(name)));
}

std::string_view MapEvent::getMapName() const { return fieldText(mapName, kNameSize); }

void MapEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << (addMap ? " addMap " : " removeMap ") << getMapName();
}

bool MapEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeBool(addMap);
    writeCountedText(stream, mapName, kNameSize, length);
    return endStreaming(stream);
}

bool MapEvent::deSerialize(BitStream* stream) {
    addMap = stream->readBool();
    length = static_cast<uint8_t>(readCountedText(stream, mapName, kNameSize, kNameSize - 1));
    return endStreaming(stream);
}

}  // namespace vosk::qv
