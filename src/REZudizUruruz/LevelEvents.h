#pragma once
// The events that frame a client's session: the level and match settings sent to an accepted
// client, the session id that follows them, the end of the object database, a console command a
// client asks the server to run, and a file checksum.
#include <cstdint>
#include <string>
#include <string_view>

#include "RERiruVodOrez/GameEnums.h"
#include "REZudizUruruz/GameEvent.h"

namespace vosk::qv {

inline constexpr auto GESessionId = static_cast<GameEventType>(55);

// The text fields below are filled by their senders with eventfields::setText (at most size - 1
// characters, zeros behind) and travel whole.

class SetLevelEvent : public StreamableEvent {
public:
    static constexpr size_t kTextSize = 64;

    GameEventType getType() const override { return GESetLevel; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    std::string_view getLevelPath() const;
    std::string_view getStartup() const;

    char levelPath[kTextSize] = {};
    char Startup[kTextSize] = {};
    qv::GamePlayMode GamePlayMode = GPM_CQ;  // third in memory, last on the wire
    uint8_t timeAllowedOutSideWorld = 0;
    uint8_t maxNameTagDistance = 0;
    uint16_t maxNameTagDistanceScoop = 0;
    uint8_t templateCheckSum = 0;
    uint16_t ticketsTeam1 = 0;
    uint16_t ticketsTeam2 = 0;
    uint8_t minNrOfPlayers = 0;
    uint32_t timeLimit = 0;
};

class SessionIdEvent : public StreamableEvent {
public:
    static constexpr size_t kTextSize = 64;

    GameEventType getType() const override { return GESessionId; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    std::string_view getSessionId() const;

    char sessionId[kTextSize] = {};
};

class DataBaseCompleteEvent : public StreamableEvent {
public:
    GameEventType getType() const override { return GEDatabaseComplete; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    uint16_t SpawnPointMngrId = 0;
    uint16_t ScoreMngrID = 0;
};

class RemoteCommandEvent : public StreamableEvent {
public:
    static constexpr size_t kPasswordSize = 9;  // 8 characters and a zero
    static constexpr size_t kMaxPassword = 8;
    static constexpr size_t kCommandSize = 64;

    GameEventType getType() const override { return GERemoteCommand; }
    // The command only; the password never reaches the log.
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    // The field's first eight bytes up to a zero; the ninth is not part of the password.
    std::string_view getPassword() const;
    std::string_view getCommand() const;
    // The command as the console runs it: the client writes its spaces as '_'.
    std::string getCommandLine() const;

    char password[kPasswordSize] = {};
    char Command[kCommandSize] = {};
};

class CheckSumEvent : public StreamableEvent {
public:
    static constexpr size_t kPathSize = 64;
    static constexpr size_t kNameSize = 32;

    CheckSumEvent() = default;
    // Keeps at most 63 characters of the path and 31 of the name (each up to its first zero),
    // warning about a longer one.
    CheckSumEvent(const std::string& path, const std::string& name, uint32_t checksum);

    GameEventType getType() const override { return GECheckSumEvent; }
    void logInfo(bool sent, int connectionId) override;
    bool serialize(zarn::io::BitStream* stream) override;
    bool deSerialize(zarn::io::BitStream* stream) override;

    std::string_view getFilePath() const;
    std::string_view getFileName() const;

    char filePath[kPathSize] = {};
    uint8_t pathLength = 0;
    char fileName[kNameSize] = {};
    uint8_t nameLength = 0;
    uint32_t checkSum = 0;
};

}  // namespace vosk::qv
