#pragma once
// The events about a player's identity and choices and about the server's map list: a player's
// team, a client's kit choice, a player's name, a client's vote and one map-list entry.
#include <cstdint>
#include <string>
#include <string_view>

#include "REZudizUruruz/GameEvent.h"

namespace vosk::qv {

inline constexpr auto GEChangeKit = static_cast<GameEventType>(62);

class SetTeamEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GESetTeam; }
    void logInfo(bool sent, int connectionId) override;
    // The team travels before the player id.
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t playerId = 0;
    uint8_t team = 0;
};

class ChangeKitEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GEChangeKit; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t kit = 0;  // the index of the kit asked for
};

class SetPlayerNameEvent : public StreamableEvent {
public:
    static constexpr size_t kNameSize = 33;  // 32 characters and a zero

    SetPlayerNameEvent() = default;
    // Keeps the first min(32, size) characters and a zero (a longer name is cut without a
    // message); the length counts the zero.
    SetPlayerNameEvent(uint8_t player, const std::string& playerName);

    GameEventType getType() const override { return GESetPlayerName; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    std::string_view getName() const;

    char name[kNameSize] = {};
    int32_t length = 0;  // the characters and the zero, 1 to 33
    uint8_t playerId = 0;
};

class VoteEvent : public StreamableEvent {
public:
    // 3 is carried and acted on by no one.
    enum VoteType : int32_t { VoteMap = 0, VoteKickPlayer = 1, VoteKickTeamPlayer = 2, VoteNone = 3 };
    // The member below of the same name hides the type's name; this one names it.
    using VoteKind = VoteType;
    static constexpr uint32_t kHighestVoteType = 3;

    VoteEvent() = default;
    VoteEvent(VoteKind type, uint8_t item) : voteItem(item), VoteType(type) {}

    GameEventType getType() const override { return GEVote; }
    void logInfo(bool sent, int connectionId) override;
    // The vote type is a ranged field 0 to 3 (3 bits): a larger one is refused.
    bool serialize(zarn::io::BitStream* stream) override;
    // The 3 bits may carry up to 7; the receiver judges them.
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t voteItem = 0;  // a map-list index or a player id
    VoteKind VoteType = VoteMap;
};

class MapEvent : public StreamableEvent {
public:
    static constexpr size_t kNameSize = 64;  // 63 characters and a zero

    MapEvent() = default;
    // Keeps at most 63 characters (up to the first zero), warning about a longer name.
    MapEvent(bool add, const std::string& name);

    GameEventType getType() const override { return GEMap; }
    void logInfo(bool sent, int connectionId) override;
    // The name travels without its zero.
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    std::string_view getMapName() const;

    bool addMap = false;
    uint8_t length = 0;
    char mapName[kNameSize] = {};
};

}  // namespace vosk::qv
