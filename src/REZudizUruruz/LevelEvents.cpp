/*
 * Writes the session events to a bit stream, reads them back and logs them. Each serialize puts
 * the event type first, then the fields in a fixed order and width; the matching deSerialize
 * starts at the first field, so its caller must have consumed the type already. A field added,
 * moved or resized on one side must change the same way on the other, because nothing in the
 * stream names the fields. Texts are kept in character arrays and read through getters that return
 * views of them.
 */
#include "REZudizUruruz/LevelEvents.h"

#include <algorithm>
#include <ostream>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/EventFields.h"
#include "engine/console/SecretLines.h"

namespace vosk::qv {

using namespace eventfields;

// ---- SetLevelEvent -----------------------------------------------------------------------------

std::string_view SetLevelEvent::getLevelPath() const { return fieldText(levelPath, kTextSize); }
// The view points into the event's own array, so it must not outlive the event or a later write to
// the field.
std::string_view SetLevelEvent::getStartup() const { return fieldText(Startup, kTextSize); }

void SetLevelEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << " levelPath:" << shown(getLevelPath()) << " Startup:" << shown(getStartup())
                                << " GamePlayMode " << static_cast<int>(GamePlayMode);
}

// The numeric widths equal those of the members, so no number is cut on the way: a ticket count of
// 300 needs its 16 bits, as 8 would leave 44.
bool SetLevelEvent::serialize(zarn::io::BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    writeTextField(stream, levelPath, kTextSize);
    writeTextField(stream, Startup, kTextSize);
    stream->writeUInt(timeAllowedOutSideWorld, 8);
    stream->writeUInt(maxNameTagDistance, 8);
    stream->writeUInt(maxNameTagDistanceScoop, 16);
    stream->writeUInt(templateCheckSum, 8);
    stream->writeUInt(ticketsTeam1, 16);
    stream->writeUInt(ticketsTeam2, 16);
    stream->writeUInt(minNrOfPlayers, 8);
    stream->writeUInt(timeLimit, 32);
    stream->writeUInt(static_cast<uint32_t>(GamePlayMode), 32);
    return endStreaming(stream);
}

// Fills the fields in the order serialize wrote them; one read too many or too few would shift
// each field behind it.
bool SetLevelEvent::deSerialize(zarn::io::BitStream* stream) {
    readTextField(stream, levelPath, kTextSize);
    readTextField(stream, Startup, kTextSize);
    timeAllowedOutSideWorld = static_cast<uint8_t>(stream->readUInt(8));
    maxNameTagDistance = static_cast<uint8_t>(stream->readUInt(8));
    maxNameTagDistanceScoop = static_cast<uint16_t>(stream->readUInt(16));
    templateCheckSum = static_cast<uint8_t>(stream->readUInt(8));
    ticketsTeam1 = static_cast<uint16_t>(stream->readUInt(16));
    ticketsTeam2 = static_cast<uint16_t>(stream->readUInt(16));
    minNrOfPlayers = static_cast<uint8_t>(stream->readUInt(8));
    timeLimit = stream->readUInt(32);
    GamePlayMode = static_cast<qv::GamePlayMode>(stream->readUInt(32));
    return endStreaming(stream);
}

// ---- SessionIdEvent ----------------------------------------------------------------------------

std::string_view SessionIdEvent::getSessionId() const { return fieldText(sessionId, kTextSize); }

void SessionIdEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << " sessionId:" << shown(getSessionId());
}

bool SessionIdEvent::serialize(zarn::io::BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    writeTextField(stream, sessionId, kTextSize);
    return endStreaming(stream);
}

bool SessionIdEvent::deSerialize(zarn::io::BitStream* stream) {
    readTextField(stream, sessionId, kTextSize);
    return endStreaming(stream);
}

// ---- DataBaseCompleteEvent ---------------------------------------------------------------------

void DataBaseCompleteEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << "ScoreMngrID:" << ScoreMngrID << " SpawnPointMngrId:" << SpawnPointMngrId;
}

// The spawn point id goes before the score id, the reverse of the log line.
bool DataBaseCompleteEvent::serialize(zarn::io::BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(SpawnPointMngrId, 16);
    stream->writeUInt(ScoreMngrID, 16);
    return endStreaming(stream);
}

bool DataBaseCompleteEvent::deSerialize(zarn::io::BitStream* stream) {
    SpawnPointMngrId = static_cast<uint16_t>(stream->readUInt(16));
    ScoreMngrID = static_cast<uint16_t>(stream->readUInt(16));
    return endStreaming(stream);
}

// ---- RemoteCommandEvent ------------------------------------------------------------------------

std::string_view RemoteCommandEvent::getPassword() const { return fieldText(password, kMaxPassword); }
std::string_view RemoteCommandEvent::getCommand() const { return fieldText(Command, kCommandSize); }

// Works on a copy, so the received field keeps its underscores. Each '_' becomes a space, also one
// meant literally: say_hi_all gives "say hi all".
std::string RemoteCommandEvent::getCommandLine() const {
    std::string line(getCommand());
    std::replace(line.begin(), line.end(), '_', ' ');
    return line;
}

// A command may itself set a password (the server's, the remote console's): such arguments are
// masked as everywhere else that console lines are logged, in the line as it would run.
void RemoteCommandEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << " Command:" << shown(zarn::io::linesWithoutSecrets(getCommandLine()));
}

bool RemoteCommandEvent::serialize(zarn::io::BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    writeTextField(stream, password, kPasswordSize);
    writeTextField(stream, Command, kCommandSize);
    return endStreaming(stream);
}

bool RemoteCommandEvent::deSerialize(zarn::io::BitStream* stream) {
    readTextField(stream, password, kPasswordSize);
    readTextField(stream, Command, kCommandSize);
    return endStreaming(stream);
}

// ---- CheckSumEvent -----------------------------------------------------------------------------

CheckSumEvent::CheckSumEvent(const std::string& path, const std::string& name, uint32_t checksum) : checkSum(checksum) {
    // The whole string is measured before upToZero cuts it: 64 characters or more bring the
    // warning, 63 still fit beside the closing zero.
    if (path.size() > kPathSize - 1) zarn::streamWarning() << "path to long " << path;
    if (name.size() > kNameSize - 1) zarn::streamWarning() << " to long " << name;
    // The length kept is the one setText returns after cutting, not the size of the argument. At
    // most 63 and 31, the two lengths fit eight bits.
    pathLength = static_cast<uint8_t>(setText(filePath, kPathSize, upToZero(path)));
    nameLength = static_cast<uint8_t>(setText(fileName, kNameSize, upToZero(name)));
}

// The text is taken from the array and its size; pathLength is not consulted here.
std::string_view CheckSumEvent::getFilePath() const { return fieldText(filePath, kPathSize); }
std::string_view CheckSumEvent::getFileName() const { return fieldText(fileName, kNameSize); }

void CheckSumEvent::logInfo(bool sent, int connectionId) {
    logLine(sent, connectionId) << " filePath:" << shown(getFilePath()) << " fileName:" << shown(getFileName());
}

// Each text is written together with its length member, so code that fills filePath or fileName by
// hand must set pathLength or nameLength too.
bool CheckSumEvent::serialize(zarn::io::BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    writeCountedText(stream, filePath, kPathSize, pathLength);
    writeCountedText(stream, fileName, kNameSize, nameLength);
    stream->writeUInt(checkSum, 32);
    return endStreaming(stream);
}

// The limit passed is one less than the array, 63 for the path and 31 for the name, which leaves
// room for the closing zero. The lengths are stored from the result, so a received event can be
// serialized again.
bool CheckSumEvent::deSerialize(zarn::io::BitStream* stream) {
    pathLength = static_cast<uint8_t>(readCountedText(stream, filePath, kPathSize, kPathSize - 1));
    nameLength = static_cast<uint8_t>(readCountedText(stream, fileName, kNameSize, kNameSize - 1));
    checkSum = stream->readUInt(32);
    return endStreaming(stream);
}

}  // namespace vosk::qv
