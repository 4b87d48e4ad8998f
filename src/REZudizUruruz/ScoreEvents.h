#pragma once
// The events that carry the state of the round to the clients: score messages, the game status
// (with the reconnect password before a restart), the end-of-round statistics of each player and
// the control-point event.
#include <cstdint>
#include <string>
#include <string_view>

#include "REZudizUruruz/GameEvent.h"
#include "Engine/WorldObject/GameStatus.h"

namespace vosk::qv {

class ScoreMsgEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GEScoreMsg; }
    // The message is a ranged field 0 to 8 (4 bits): another value is refused (kind 4, false).
    // The victim, the template and the extra value travel only with SMKill and SMTeamKill.
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    // True for the messages that name a victim.
    bool hasVictim() const { return scoreMsg == zarn::world::SMKill || scoreMsg == zarn::world::SMTeamKill; }

    zarn::world::ScoreMsg scoreMsg = zarn::world::SMCapture;
    uint8_t playerId = 0;
    uint8_t otherPlayerId = 0;
    int32_t templateId = 0;  // what dealt the damage
    int32_t extra = 0;       // its low 8 bits travel
};

class GameStatusEvent : public StreamableEvent {
public:
    static constexpr size_t kReconnectSize = 5;  // four characters and a zero

    GameStatusEvent() = default;
    explicit GameStatusEvent(uint8_t status) : Status(status) {}
    // Keeps the first four characters of the text, zeros in place of missing ones.
    GameStatusEvent(uint8_t status, const std::string& text);

    GameEventType getType() const override { return GEGameStatus; }
    void logInfo(bool sent, int connectionId) override;
    // The reconnect text travels only with GSRestartServer; read, its fifth byte is a zero.
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    std::string_view getReconnectText() const;

    uint8_t Status = 0;  // a GameStatus
    char reconnectText[kReconnectSize] = {};
};

// The catalogue's control-point event: two bytes that no part of the server gives a meaning.
class ControlPointCapturedEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GEControlPointCaptured; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t firstValue = 0;
    uint8_t secondValue = 0;
};

// Up to ten entries of one of a player's statistics (template id and count). All ten entries
// always travel; those after lastIndex are meaningless.
class StatsEvent : public StreamableEvent {
public:
    static constexpr int kEntries = 10;

    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t lastIndex = 0;  // the valid entries minus one
    uint8_t playerId = 0;
    int32_t statIds[kEntries] = {};
    uint16_t statCounts[kEntries] = {};
};

// Vehicles destroyed.
class StatsKillsEvent : public StatsEvent {
public:
    GameEventType getType() const override { return GEStatsKills; }
};

// Bullets fired.
class StatsShotsEvent : public StatsEvent {
public:
    GameEventType getType() const override { return GEStatsShots; }
};

// Bullets that gave damage.
class StatsHitsEvent : public StatsEvent {
public:
    GameEventType getType() const override { return GEStatsHits; }
};

}  // namespace vosk::qv
