// The game's five answers to the reporting plug-ins' data requests: each refills one list of the
// lobby's host front end with the hosted game's current values, as texts.
#include <string>
#include <vector>

#include "Engine/Core/StringUtils.h"
#include "Matchmaking/DataStorage.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/IHostedGame.h"
#include "Matchmaking/ReZudizururuzLobby.h"

namespace vosk::qv {

namespace {

// The play modes and game states the lists tell apart.
constexpr int kModeCtf = 1, kModeConquest = 2, kModeTeamDeathmatch = 3, kModeCoop = 4;
constexpr int kStatusPlaying = 1, kStatusEnded = 2, kStatusPreGame = 3, kStatusPaused = 4;

// The host front end of the lobby given as user data, when the hosted game has a game (and, with
// `needsServer`, its game server); null when the callback has nothing to do.
matchmaking::HostMatchmaking* hostToFill(void* user, bool needsServer) {
    // The hosted game is tested before anything else, so a callback that gets a front end back may
    // use hostedGame without testing it again.
    if (hostedGame == nullptr || !hostedGame->hasGame()) return nullptr;
    if (needsServer && !hostedGame->hasGameServer()) return nullptr;
    // The user data is the lobby pointer that the lobby itself passed when it made its host front
    // end; the cast relies on that.
    auto* lobby = static_cast<ReZudizururuzLobby*>(user);
    return lobby != nullptr ? lobby->getHostMatchmaking() : nullptr;
}

std::string decimal(int value) { return zarn::formatString("%d", value); }
std::string seconds(int value) { return zarn::formatString("%ds", value); }
// The sign is passed as a character, so 50 becomes "50%".
std::string percent(int value) { return zarn::formatString("%d%c", value, '%'); }
// A limit whose `unlimited` value means none.
std::string limit(int value, int unlimited) { return value == unlimited ? std::string("unlimited") : decimal(value); }
const char* onOff(bool on) { return on ? "on" : "off"; }
// The time limit in force in minutes, as the settings give it: whole minutes as a whole number,
// others with up to two decimals; "unlimited" for none.
std::string minutesOfLimit(const HostedSettings& s) {
    // A negative limit in force means that none is given here, and the configured game time is
    // used instead, where 0 stands for unlimited.
    if (s.timeLimitInForce < 0) return limit(s.serverGameTime, 0);
    if (s.timeLimitInForce == 0) return "unlimited";
    // 1200 seconds give "20".
    if (s.timeLimitInForce % 60 == 0) return decimal(s.timeLimitInForce / 60);
    // 90 seconds give "1.50", trimmed to "1.5", and 100 seconds give "1.67". Whole minutes were
    // handled above and the nearest other values round to .02 or .98, so a digit other than 0
    // always follows the point and the trimming stops before it.
    std::string text = zarn::formatString("%.2f", s.timeLimitInForce / 60.0);
    while (text.back() == '0') text.pop_back();
    return text;
}

// Works on the list of players fetched at this call and drops those run by the computer, keeping
// the order of the rest. Both the player count and the player list are built from it, so they
// follow the same rule.
std::vector<HostedPlayer> humans() {
    std::vector<HostedPlayer> players = hostedGame->getPlayers();
    std::vector<HostedPlayer> kept;
    for (HostedPlayer& player : players)
        if (!player.ai) kept.push_back(std::move(player));
    return kept;
}

// An unknown mode gives an empty text, not null, so the result can be passed on as it is.
const char* gameTypeText(int mode) {
    switch (mode) {
        case kModeCtf: return "ctf";
        case kModeConquest: return "conquest";
        case kModeTeamDeathmatch: return "tdm";
        case kModeCoop: return "coop";
        default: return "";
    }
}

// The two counts are compared as texts. Both come from decimal(), so equal texts mean equal
// numbers: "16" of "16" gives "closedplaying", "15" of "16" gives "openplaying". The counts matter
// only while playing.
std::string gameModeText(int status, const std::string& numPlayers, const std::string& maxPlayers) {
    switch (status) {
        case kStatusPlaying: return numPlayers == maxPlayers ? "closedplaying" : "openplaying";
        case kStatusEnded: return "end";
        case kStatusPreGame: return "pre";
        case kStatusPaused: return "pause";
        default: return "";
    }
}

// The load the main loop's idle time of the last frame shows: 1 (idle) to 4 (busy).
const char* statusText(int idleTime) {
    // The limits are tested from the highest down, so each line needs only its lower bound: an
    // idle time of 20 fails the first test and gives "2", and 10 fails them all and gives "4".
    if (idleTime >= 27) return "1";
    if (idleTime >= 19) return "2";
    if (idleTime >= 11) return "3";
    return "4";
}

// Only whether a password is set is reported, never the password itself.
const char* passwordText() { return hostedGame->getServerPassword().empty() ? "0" : "1"; }

}  // namespace

// Needs a hosted game but no game server, since both values are there without one.
void qvBasicCallback(void* lobby, void*) {
    matchmaking::HostMatchmaking* host = hostToFill(lobby, false);
    if (host == nullptr) return;
    matchmaking::DataStorage* list = host->getBasicData();
    list->addData("gamename", "tessiq");
    list->addData("gamever", hostedGame->getVersionNumber().c_str());
}

// The values are gathered first and written afterwards, because the player counts are needed
// twice: as pairs of their own and for the game mode text.
void qvInfoCallback(void* lobby, void*) {
    matchmaking::HostMatchmaking* host = hostToFill(lobby, true);
    if (host == nullptr) return;
    // The cast pointer can be used at once, as hostToFill() returns null for a null lobby.
    const QvMenu* menu = static_cast<ReZudizururuzLobby*>(lobby)->getMenu();
    const HostedSettings settings = hostedGame->getSettings();
    // The map, the server name and the player limit are asked for through the menu. Without one
    // the two names are empty and the limit is 0.
    std::string mapName = menu != nullptr ? hostedGame->getCurrentMap(*menu) : std::string();
    for (char& c : mapName)
        if (c == '_') c = ' ';
    const std::string numPlayers = decimal(static_cast<int>(humans().size()));
    const std::string maxPlayers = decimal(menu != nullptr ? hostedGame->getMaxPlayers(*menu) : 0);
    const std::string version = hostedGame->getVersionNumber();

    matchmaking::DataStorage* list = host->getInfoData();
    list->addData("hostname", menu != nullptr ? hostedGame->getServerName(*menu).c_str() : "");
    list->addData("hostport", decimal(hostedGame->getGamePort()).c_str());
    list->addData("mapname", mapName.c_str());
    list->addData("gametype", gameTypeText(hostedGame->getGamePlayMode()));
    list->addData("numplayers", numPlayers.c_str());
    list->addData("maxplayers", maxPlayers.c_str());
    list->addData("gamemode", gameModeText(hostedGame->getGameStatus(), numPlayers, maxPlayers).c_str());
    list->addData("password", passwordText());
    // The dedicated flag is written as "2" or "0" here, but as "linux" or "no" in the rules list.
    list->addData("dedicated", settings.serverDedicated ? "2" : "0");
    list->addData("status", statusText(hostedGame->getIdleTime()));
    list->addData("version", version.c_str());
    list->addData("gameId", hostedGame->getModId().c_str());
    list->addData("mapId", hostedGame->getMapId().c_str());
}

void qvPlayersCallback(void* lobby, void*) {
    matchmaking::HostMatchmaking* host = hostToFill(lobby, false);
    if (host == nullptr) return;
    matchmaking::DataStorage* list = host->getPlayersData();
    // Emptied first, so that the pairs of players who left are not reported with those who play.
    list->clear();
    // Counts only the players listed, so the indexes run from 0 without gaps even when computer
    // players stand between them.
    unsigned int index = 0;
    // The loop keeps the returned list alive until it ends, so the references to its players stay
    // valid.
    for (const HostedPlayer& player : humans()) {
        list->addData(index, "playername", player.name.c_str());
        list->addData(index, "kills", decimal(player.kills).c_str());
        list->addData(index, "deaths", decimal(player.deaths).c_str());
        list->addData(index, "score", decimal(player.score).c_str());
        list->addData(index, "ping", decimal(player.ping).c_str());
        list->addData(index, "team", decimal(player.team).c_str());
        ++index;
    }
}

// The two teams are fixed: index 0 is the axis and index 1 the allied side.
void qvTeamsCallback(void* lobby, void*) {
    matchmaking::HostMatchmaking* host = hostToFill(lobby, false);
    if (host == nullptr) return;
    matchmaking::DataStorage* list = host->getTeamsData();
    list->addData(0u, "teamname", "axis");
    list->addData(1u, "teamname", "allied");
}

// Needs the game server as well as the game. The play mode in the settings decides which optional
// keys are listed; all others are written every time.
void qvRulesCallback(void* lobby, void*) {
    matchmaking::HostMatchmaking* host = hostToFill(lobby, true);
    if (host == nullptr) return;
    const HostedSettings s = hostedGame->getSettings();
    const int mode = s.serverGamePlayMode;
    const std::string version = hostedGame->getVersionNumber();
    const std::string modId = hostedGame->getModId();

    matchmaking::DataStorage* list = host->getRulesData();
    // Emptied first, so that the keys of an earlier play mode go.
    list->clear();
    // The texts made for a call live until that call returns, so addData gets a valid pointer
    // while it runs.
    auto add = [list](const char* key, const std::string& value) { list->addData(key, value.c_str()); };
    add("Version", version);
    add("Game Id", modId);
    add("Time Limit", minutesOfLimit(s));
    // For the score limit 0 means unlimited. The number of rounds further down uses -1 for that,
    // so 0 rounds would read "0".
    if (mode == kModeCtf || mode == kModeTeamDeathmatch) add("Score Limit", limit(s.serverScoreLimit, 0));
    add("password", passwordText());
    add("Dedicated", s.serverDedicated ? "linux" : "no");
    add("Number Of Rounds", limit(s.serverNumberOfRounds, -1));
    add("Spawn Wave Time", seconds(s.serverSpawnTime));
    add("Spawn Delay", seconds(static_cast<int>(hostedGame->getSpawnDelay())));
    add("Soldier Friendly Fire", percent(s.serverSoldierFriendlyFire));
    add("Vehicle Friendly Fire", percent(s.serverVehicleFriendlyFire));
    add("Game Start Delay", seconds(s.serverGameStartDelay));
    // Only conquest and coop list a ticket ratio, just as only the two modes above list a score
    // limit; a mode outside the four gets neither.
    if (mode == kModeConquest || mode == kModeCoop) add("Ticket Ratio", percent(s.serverTicketRatio));
    add("Allow Nose Cam", s.serverAllowNoseCam ? "yes" : "no");
    add("External View", onOff(s.serverExternalViews));
    add("Allied Team Ratio", decimal(s.serverAlliedTeamRatio));
    add("Axis Team Ratio", decimal(s.serverAxisTeamRatio));
    add("Bandwidth Choke Limit", decimal(s.serverBandwidthChokeLimit));
    add("Free Camera", onOff(s.serverFreeCamera));
    add("Auto Balance Teams", onOff(s.serverAutoBalanceTeams));
    add("Name Tag Distance", decimal(s.serverNameTagDistance));
    add("Name Tag Distance Scope", decimal(s.serverNameTagDistanceScope));
    // The setting is a fraction and the cast drops what is left after the point: 0.5 gives "50%"
    // and 0.125 gives "12%".
    add("Kickback", percent(static_cast<int>(s.serverKickBack * 100.0f)));
    add("Kickback On Splash", percent(static_cast<int>(s.serverKickBackOnSplash * 100.0f)));
    add("Soldier Friendly Fire On Splash", percent(s.serverSoldierFriendlyFireOnSplash));
    add("Vehicle Friendly Fire On Splash", percent(s.serverVehicleFriendlyFireOnSplash));
    add("CPU", decimal(hostedGame->getProcessorMhz()));
    // The computer players' skill and processor share are listed for coop alone; clearing the list
    // above removes them after a change of mode.
    if (mode == kModeCoop) {
        add("Bot Skill", percent(s.serverCoopAiSkill));
        add("CPU Given to AI", percent(s.serverCoopCpu));
    }
}

}  // namespace vosk::qv
