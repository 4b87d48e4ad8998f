/*
 * Writes session events to a bit stream and reads them back. Each serialize puts the event's type
 * number in front, but deSerialize does not read it, so the stream must already stand past that
 * number. Fields carry no tags: both methods of a pair must use the same order and bit widths, or
 * every later field is read from the wrong place. Texts travel with a length kept beside their
 * character array, which the constructors and deSerialize set together. Each of these methods
 * returns the result of endStreaming, so it has to come last.
 */
#include "REZudizUruruz/ConnectionEvents.h"

#include <ostream>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "RERiruVodOrez/GameEnums.h"
#include "REZudizUruruz/EventFields.h"

namespace vosk::qv {

using namespace eventfields;
using zarn::io::BitStream;

namespace {

// Stores a constructor's id text in a 16-byte field, reporting one that is cut.
uint8_t storeId(char* field, size_t size, const char* label, const std::string& text) {
    if (text.size() > size - 1) zarn::streamError() << label << " to long " << text;
    // The count leaves out the closing zero, so a 16-byte field gives at most 15 and the cast to
    // uint8_t loses nothing. A 20-character id is reported above, then stored as its first 15
    // characters with length 15.
    return static_cast<uint8_t>(setText(field, size, upToZero(text)));
}

}  // namespace

// ---- ServerInfoEvent ---------------------------------------------------------------------------

ServerInfoEvent::ServerInfoEvent(const std::string& gameIdText, const std::string& modIdText,
                                 const std::string& mapIdText) {
    gameIdLength = storeId(gameId, kIdSize, "gameId", gameIdText);
    modIdLength = storeId(modId, kIdSize, "modId", modIdText);
    mapIdLength = storeId(mapId, kIdSize, "mapId", mapIdText);
}

// The three getters work from the array and its size, not from the length member. A string_view
// owns no characters, so copy the text if it must outlive the event.
std::string_view ServerInfoEvent::getGameId() const { return fieldText(gameId, kIdSize); }
std::string_view ServerInfoEvent::getModId() const { return fieldText(modId, kIdSize); }
std::string_view ServerInfoEvent::getMapId() const { return fieldText(mapId, kIdSize); }

bool ServerInfoEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    writeCountedText(stream, gameId, kIdSize, gameIdLength);
    writeCountedText(stream, modId, kIdSize, modIdLength);
    writeCountedText(stream, mapId, kIdSize, mapIdLength);
    return endStreaming(stream);
}

bool ServerInfoEvent::deSerialize(BitStream* stream) {
    // The highest length passed is 15, not 16, because this count excludes the closing zero that
    // the array must also hold.
    gameIdLength = static_cast<uint8_t>(readCountedText(stream, gameId, kIdSize, kIdSize - 1));
    modIdLength = static_cast<uint8_t>(readCountedText(stream, modId, kIdSize, kIdSize - 1));
    mapIdLength = static_cast<uint8_t>(readCountedText(stream, mapId, kIdSize, kIdSize - 1));
    return endStreaming(stream);
}

// ---- ModEditionEvent ---------------------------------------------------------------------------

ModEditionEvent::ModEditionEvent(const std::string& name, int32_t modEdition) : edition(modEdition) {
    modNameLength = storeId(modName, kNameSize, "modName", name);
}

std::string_view ModEditionEvent::getModName() const { return fieldText(modName, kNameSize); }

bool ModEditionEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    // The edition goes ahead of the name, the reverse of the member order. It is signed with a
    // 31-bit magnitude, and deSerialize must pass the same 31.
    writeSigned(stream, edition, 31);
    writeCountedText(stream, modName, kNameSize, modNameLength);
    return endStreaming(stream);
}

bool ModEditionEvent::deSerialize(BitStream* stream) {
    edition = readSigned(stream, 31);
    modNameLength = static_cast<uint8_t>(readCountedText(stream, modName, kNameSize, kNameSize - 1));
    return endStreaming(stream);
}

// ---- ClientCheckSumsEvent ----------------------------------------------------------------------

bool ClientCheckSumsEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    // The three sums use their full 32 bits and come before the edition, although edition is
    // declared first in the class.
    stream->writeUInt(checkSum1, 32);
    stream->writeUInt(checkSum2, 32);
    stream->writeUInt(checkSum3, 32);
    writeSigned(stream, edition, 31);
    return endStreaming(stream);
}

bool ClientCheckSumsEvent::deSerialize(BitStream* stream) {
    checkSum1 = stream->readUInt(32);
    checkSum2 = stream->readUInt(32);
    checkSum3 = stream->readUInt(32);
    edition = readSigned(stream, 31);
    return endStreaming(stream);
}

// ---- AckEvent ----------------------------------------------------------------------------------

bool AckEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(value, 32);
    return endStreaming(stream);
}

bool AckEvent::deSerialize(BitStream* stream) {
    // Any 32-bit value is accepted here; judging it is left to whoever handles the event.
    value = stream->readUInt(32);
    return endStreaming(stream);
}

// ---- WelcomeMsgEvent ---------------------------------------------------------------------------

// A longer line is cut without a message.
WelcomeMsgEvent::WelcomeMsgEvent(int32_t lineIndex, const std::string& lineText) : line(lineIndex) {
    // The 1 added is for the closing zero: "hello" gives 6, an empty line gives 1, and a line of
    // 63 or more characters gives 64. The id and name lengths of the other events do not count the
    // zero.
    length = static_cast<int32_t>(setText(text, kTextSize, lineText)) + 1;
}

std::string_view WelcomeMsgEvent::getText() const { return fieldText(text, kTextSize); }

bool WelcomeMsgEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    writeCountedText(stream, text, kTextSize, static_cast<uint32_t>(length));
    // Seven bits of magnitude limit the line index to 127.
    writeSigned(stream, line, 7);
    return endStreaming(stream);
}

bool WelcomeMsgEvent::deSerialize(BitStream* stream) {
    // The limit is the whole array size, 64, since the length sent already includes the closing
    // zero. A limit of 63 would leave out the longest line the constructor can build.
    length = static_cast<int32_t>(readCountedText(stream, text, kTextSize, kTextSize));
    line = readSigned(stream, 7);
    return endStreaming(stream);
}

// ---- GameRulesEvent ----------------------------------------------------------------------------

bool GameRulesEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    // The wire order is not the member order: the soldier ratio leads and the two flags stand
    // between the floats. Keep it in step with deSerialize rather than with the class.
    stream->writeFloat(soldierFFRatio);
    stream->writeBool(externalViews);
    stream->writeBool(allowNoseCam);
    stream->writeFloat(ticketRatio);
    stream->writeUInt(timeLimit, 32);
    stream->writeUInt(worldTime, 32);
    return endStreaming(stream);
}

bool GameRulesEvent::deSerialize(BitStream* stream) {
    soldierFFRatio = stream->readFloat();
    externalViews = stream->readBool();
    allowNoseCam = stream->readBool();
    ticketRatio = stream->readFloat();
    timeLimit = stream->readUInt(32);
    worldTime = stream->readUInt(32);
    return endStreaming(stream);
}

// ---- ConnectionTypeEvent -----------------------------------------------------------------------

void ConnectionTypeEvent::logInfo(bool sent, int connectionId) {
    // The log shows the type as text from connectionTypeText instead of the bare number.
    logLine(sent, connectionId) << " ConnectionType:" << connectionTypeText(type);
}

bool ConnectionTypeEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeRanged(type, 0, kHighestType);
    return endStreaming(stream);
}

bool ConnectionTypeEvent::deSerialize(BitStream* stream) {
    // The cast cannot lose bits, as three bits hold at most 7.
    type = static_cast<uint8_t>(stream->readRanged(0, kHighestType));
    return endStreaming(stream);
}

// ---- UpdateRateEvent ---------------------------------------------------------------------------

void UpdateRateEvent::logInfo(bool sent, int connectionId) {
    // Without the cast the stream would print the uint8_t as a character: a rate of 65 would
    // appear as "A".
    logLine(sent, connectionId) << " Rate:" << static_cast<unsigned>(rate);
}

bool UpdateRateEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    // Eight bits cover the whole range of rate, 0 to 255, so no value is refused or cut here.
    stream->writeUInt(rate, 8);
    return endStreaming(stream);
}

bool UpdateRateEvent::deSerialize(BitStream* stream) {
    rate = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

// ---- TimerSyncEvent ----------------------------------------------------------------------------

bool TimerSyncEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    // The limit goes before the world time, as at the end of GameRulesEvent.
    stream->writeUInt(timeLimit, 32);
    stream->writeUInt(worldTime, 32);
    return endStreaming(stream);
}

bool TimerSyncEvent::deSerialize(BitStream* stream) {
    timeLimit = stream->readUInt(32);
    worldTime = stream->readUInt(32);
    return endStreaming(stream);
}

}  // namespace vosk::qv
