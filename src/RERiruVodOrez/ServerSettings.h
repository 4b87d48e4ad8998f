#pragma once
// The record of everything a hosted server keeps between runs. Value semantics: it owns its
// strings and points at nothing else.
#include <string>

#include "Engine/Core/StringUtils.h"
#include "RERiruVodOrez/GameEnums.h"

namespace vosk::qv {

struct ServerSettings {
    static constexpr int MaxWelcomeLines = 10;

    std::string serverName;
    bool serverDedicated = false;
    GamePlayMode serverGamePlayMode = GPM_CQ;
    int serverGameTime = 0;
    int serverMaxPlayers = 32;
    int serverScoreLimit = 0;
    int serverNumberOfRounds = 5;
    int serverSpawnTime = 20;
    int serverSpawnDelay = 3;
    int serverGameStartDelay = 20;
    int serverGameRoundStartDelay = 10;
    int serverSoldierFriendlyFire = 100;
    int serverVehicleFriendlyFire = 100;
    int serverTicketRatio = 100;
    bool serverInternet = true;
    int serverAlliedTeamRatio = 1;
    int serverAxisTeamRatio = 1;
    int serverCoopAiSkill = 75;
    int serverCoopCpu = 20;
    std::string serverPassword;
    bool serverAutoBalanceTeams = false;
    int serverNameTagDistance = 50;
    int serverNameTagDistanceScope = 300;
    int serverBandwidthChokeLimit = 0;
    ConnectionType serverMaxAllowedConnectionType = CTLanT1;
    bool serverAllowNoseCam = true;
    bool serverFreeCamera = false;
    bool serverExternalViews = true;
    float serverKickBack = 0.0f;
    float serverKickBackOnSplash = 0.0f;
    int serverSoldierFriendlyFireOnSplash = 100;
    int serverVehicleFriendlyFireOnSplash = 100;
    std::string welcomeLines[MaxWelcomeLines];
    int welcomeLineCount = 0;
    std::string serverIP;
    int serverPort = 14567;
    int gamespyPort = 0;
    int gamespyLanPort = 0;
    int asePort = 0;
    int useTosLowDelay = 0;
    bool serverHitIndication = true;
    bool serverTKPunishMode = false;
};

bool operator==(const ServerSettings& a, const ServerSettings& b);

// Whether a value can be kept in a settings script (zarn::isScriptSafeValue). A refused value is
// reported on the warning channel with `what` naming the setting.
using zarn::isScriptSafeValue;
bool acceptScriptValue(const char* what, const std::string& value, bool quoted);

// The settings script that saving the record writes, line by line. False, with the refused value
// reported, when a value could not be read back as written: such a record is not saved.
bool serverSettingsScript(const ServerSettings& settings, std::string& text);

}  // namespace vosk::qv
