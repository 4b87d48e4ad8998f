/*
 * Puts the round's events on a bit stream and takes them off again. The writing side starts with
 * the event type, while the reading side starts at the field after it, so the type must already
 * have been consumed when deSerialize() is called. Both sides must keep the same field order and
 * widths, since nothing in the stream marks where a field begins. Optional fields hang on a value
 * sent ahead of them, and the result is whatever endStreaming() reports at the end.
 */
#include "REZudizUruruz/ScoreEvents.h"

#include <ostream>

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/EventFields.h"

namespace vosk::qv {

using namespace eventfields;
using zarn::io::BitStream;

// ---- ScoreMsgEvent -----------------------------------------------------------------------------

bool ScoreMsgEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeRanged(static_cast<uint32_t>(scoreMsg), 0, zarn::world::kHighestScoreMsgOnWire);
    stream->writeUInt(playerId, 8);
    if (hasVictim()) {
        stream->writeUInt(otherPlayerId, 8);
        stream->writeUInt(static_cast<uint32_t>(templateId), 32);
        stream->writeUInt(static_cast<uint32_t>(extra), 8);
    }
    return endStreaming(stream);
}

bool ScoreMsgEvent::deSerialize(BitStream* stream) {
    scoreMsg = static_cast<zarn::world::ScoreMsg>(stream->readRanged(0, zarn::world::kHighestScoreMsgOnWire));
    playerId = static_cast<uint8_t>(stream->readUInt(8));
    // Tests the message read just above, so scoreMsg has to come first. For a message without a
    // victim the three fields keep their earlier values.
    if (hasVictim()) {
        otherPlayerId = static_cast<uint8_t>(stream->readUInt(8));
        templateId = static_cast<int32_t>(stream->readUInt(32));
        // Comes back as 0 to 255: an extra of -1 returns as 255, whereas templateId has all 32
        // bits and returns as -1.
        extra = static_cast<int32_t>(stream->readUInt(8));
    }
    return endStreaming(stream);
}

// ---- GameStatusEvent ---------------------------------------------------------------------------

GameStatusEvent::GameStatusEvent(uint8_t status, const std::string& text) : Status(status) {
    setText(reconnectText, kReconnectSize, text);
}

std::string_view GameStatusEvent::getReconnectText() const { return fieldText(reconnectText, kReconnectSize); }

void GameStatusEvent::logInfo(bool sent, int connectionId) {
    // Without the cast the stream would print the byte as a character, not as a number.
    logLine(sent, connectionId) << " Status " << static_cast<unsigned>(Status);
}

bool GameStatusEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(Status, 8);
    if (Status == GSRestartServer) writeTextField(stream, reconnectText, kReconnectSize);
    return endStreaming(stream);
}

bool GameStatusEvent::deSerialize(BitStream* stream) {
    Status = static_cast<uint8_t>(stream->readUInt(8));
    if (Status == GSRestartServer) {
        readTextField(stream, reconnectText, kReconnectSize);
        // Ends the text whatever bytes arrived, leaving at most four characters.
        reconnectText[kReconnectSize - 1] = '\0';
    }
    return endStreaming(stream);
}

// ---- ControlPointCapturedEvent -----------------------------------------------------------------

bool ControlPointCapturedEvent::serialize(BitStream* stream) {
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(firstValue, 8);
    stream->writeUInt(secondValue, 8);
    return endStreaming(stream);
}

bool ControlPointCapturedEvent::deSerialize(BitStream* stream) {
    firstValue = static_cast<uint8_t>(stream->readUInt(8));
    secondValue = static_cast<uint8_t>(stream->readUInt(8));
    return endStreaming(stream);
}

// ---- StatsKillsEvent, StatsShotsEvent, StatsHitsEvent ------------------------------------------

bool StatsEvent::serialize(BitStream* stream) {
    // StatsEvent has no type of its own; the derived class supplies it, and the three kinds share
    // this layout.
    stream->writeUInt(getType(), kGameEventTypeBits);
    stream->writeUInt(lastIndex, 8);
    stream->writeUInt(playerId, 8);
    // Runs to kEntries rather than lastIndex, so the entries take a fixed 10 * (32 + 16) = 480
    // bits.
    for (int i = 0; i < kEntries; ++i) {
        stream->writeUInt(static_cast<uint32_t>(statIds[i]), 32);
        stream->writeUInt(statCounts[i], 16);
    }
    return endStreaming(stream);
}

bool StatsEvent::deSerialize(BitStream* stream) {
    lastIndex = static_cast<uint8_t>(stream->readUInt(8));
    playerId = static_cast<uint8_t>(stream->readUInt(8));
    for (int i = 0; i < kEntries; ++i) {
        statIds[i] = static_cast<int32_t>(stream->readUInt(32));
        statCounts[i] = static_cast<uint16_t>(stream->readUInt(16));
    }
    return endStreaming(stream);
}

}  // namespace vosk::qv
