#pragma once
// The events that set up and tune a client's session: what the server runs and which content
// edition it serves, the client's content checksums and level-check answer, the welcome lines and
// match rules of an accepted client, the connection type, a lowered update rate and the clock
// synchronisation.
#include <cstdint>
#include <string>
#include <string_view>

#include "REZudizUruruz/GameEvent.h"

namespace vosk::qv {

inline constexpr auto GEGameRules = static_cast<GameEventType>(22);
inline constexpr auto GEWelcomeMsg = static_cast<GameEventType>(23);
inline constexpr auto GETimerSync = static_cast<GameEventType>(41);

class ServerInfoEvent : public StreamableEvent {
public:
    static constexpr size_t kIdSize = 16;  // 15 characters and a zero

    ServerInfoEvent() = default;
    // Keeps at most 15 characters of each id (up to its first zero), reporting a longer one.
    ServerInfoEvent(const std::string& gameIdText, const std::string& modIdText, const std::string& mapIdText);

    GameEventType getType() const override { return GEServerInfoEvent; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    std::string_view getGameId() const;
    std::string_view getModId() const;
    std::string_view getMapId() const;

    char gameId[kIdSize] = {};
    uint8_t gameIdLength = 0;
    char modId[kIdSize] = {};
    uint8_t modIdLength = 0;
    char mapId[kIdSize] = {};
    uint8_t mapIdLength = 0;
};

class ModEditionEvent : public StreamableEvent {
public:
    static constexpr size_t kNameSize = 16;

    ModEditionEvent() = default;
    ModEditionEvent(const std::string& name, int32_t modEdition);

    GameEventType getType() const override { return GEModEdition; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    std::string_view getModName() const;

    char modName[kNameSize] = {};
    uint8_t modNameLength = 0;
    int32_t edition = 0;  // first on the wire
};

class ClientCheckSumsEvent : public StreamableEvent {
public:
    ClientCheckSumsEvent() = default;
    ClientCheckSumsEvent(uint32_t sum1, uint32_t sum2, uint32_t sum3, int32_t modEdition)
        : edition(modEdition), checkSum1(sum1), checkSum2(sum2), checkSum3(sum3) {}

    GameEventType getType() const override { return GEClientCheckSums; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    int32_t edition = 0;  // last on the wire
    uint32_t checkSum1 = 0;
    uint32_t checkSum2 = 0;
    uint32_t checkSum3 = 0;
};

class AckEvent : public StreamableEvent {
public:
    AckEvent() = default;
    explicit AckEvent(uint32_t v) : value(v) {}

    GameEventType getType() const override { return GEAckEvent; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint32_t value = 0;
};

class WelcomeMsgEvent : public StreamableEvent {
public:
    static constexpr size_t kTextSize = 64;

    WelcomeMsgEvent() = default;
    // Keeps the first min(63, size) characters and a zero; the length counts the zero.
    WelcomeMsgEvent(int32_t lineIndex, const std::string& lineText);

    GameEventType getType() const override { return GEWelcomeMsg; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    std::string_view getText() const;

    int32_t line = 0;  // last on the wire, 7-bit magnitude
    char text[kTextSize] = {};
    int32_t length = 0;  // the characters and the zero, 1 to 64
};

class GameRulesEvent : public StreamableEvent {
public:
    GameRulesEvent() = default;
    GameRulesEvent(bool external, bool noseCam, float soldierFF, float tickets, uint32_t limit, uint32_t world)
        : externalViews(external), allowNoseCam(noseCam), soldierFFRatio(soldierFF), ticketRatio(tickets),
          timeLimit(limit), worldTime(world) {}

    GameEventType getType() const override { return GEGameRules; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    bool externalViews = false;
    bool allowNoseCam = false;
    float soldierFFRatio = 0;  // first on the wire
    float ticketRatio = 0;
    uint32_t timeLimit = 0;
    uint32_t worldTime = 0;
};

class ConnectionTypeEvent : public StreamableEvent {
public:
    static constexpr uint32_t kHighestType = 6;  // CTNumTypes

    ConnectionTypeEvent() = default;
    explicit ConnectionTypeEvent(uint8_t connectionType) : type(connectionType) {}

    GameEventType getType() const override { return GEConnectionType; }
    void logInfo(bool sent, int connectionId) override;
    // The type is a ranged field 0 to 6 (3 bits): a larger one is refused.
    bool serialize(zarn::io::BitStream* stream) override;
    // The 3 bits may carry 7; the receiver judges it.
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t type = 0;  // a ConnectionType
};

class UpdateRateEvent : public StreamableEvent {
public:
    UpdateRateEvent() = default;
    explicit UpdateRateEvent(uint8_t updates) : rate(updates) {}

    GameEventType getType() const override { return GEUpdateRate; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint8_t rate = 0;  // updates per second
};

class TimerSyncEvent : public StreamableEvent {
public:
    TimerSyncEvent() = default;
    TimerSyncEvent(uint32_t limit, uint32_t world) : timeLimit(limit), worldTime(world) {}

    GameEventType getType() const override { return GETimerSync; }
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint32_t timeLimit = 0;
    uint32_t worldTime = 0;
};

}  // namespace vosk::qv
