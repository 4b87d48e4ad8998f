// The server settings record and its script (read by running it, written line by line).
#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileReplace.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::qv {

namespace {

// The longest server name and join password the settings keep (the browsers' and the wire's fields).
constexpr size_t kLongestServerName = 31;
constexpr size_t kLongestServerPassword = 30;

// Takes its own copy, so the caller's text is unchanged. Names and welcome lines go to the script
// with blanks as underscores and are turned back on reading.
std::string blanksTo(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// Flags pass through here too: a bool converts to int and is written as 0 or 1.
std::string number(int value) { return std::to_string(value); }

// Writes six decimals, so 0.5 becomes "0.500000". The largest float needs 39 digits before the
// point, which fits the buffer with room to spare.
std::string fraction(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return buffer;
}

}  // namespace

// Asks for the machine's own name and then for the official name the resolver has for it. If
// either lookup fails, the argument keeps its value.
bool officialHostName(std::string& name) {
    char host[4096] = {};
    if (gethostname(host, 4095) != 0) return false;
    // POSIX leaves open whether a name that had to be cut gets a terminator, so the last byte is
    // set by hand.
    host[4095] = '\0';
    struct hostent* entry = gethostbyname(host);
    if (entry == nullptr || entry->h_name == nullptr) return false;
    // gethostbyname returns storage that a later call may overwrite, so the name is copied at
    // once.
    name = std::string(entry->h_name).substr(0, 4095);
    return true;
}

// Compares field by field, so a field added to the record must be added here or a change to it
// goes unnoticed. Every welcome slot counts, also those past welcomeLineCount: two records with
// equal counts but different leftover text are unequal. Floats are compared exactly.
bool operator==(const ServerSettings& a, const ServerSettings& b) {
    for (int i = 0; i < ServerSettings::MaxWelcomeLines; ++i)
        if (a.welcomeLines[i] != b.welcomeLines[i]) return false;
    return a.serverName == b.serverName && a.serverDedicated == b.serverDedicated &&
           a.serverGamePlayMode == b.serverGamePlayMode && a.serverGameTime == b.serverGameTime &&
           a.serverMaxPlayers == b.serverMaxPlayers && a.serverScoreLimit == b.serverScoreLimit &&
           a.serverNumberOfRounds == b.serverNumberOfRounds && a.serverSpawnTime == b.serverSpawnTime &&
           a.serverSpawnDelay == b.serverSpawnDelay && a.serverGameStartDelay == b.serverGameStartDelay &&
           a.serverGameRoundStartDelay == b.serverGameRoundStartDelay &&
           a.serverSoldierFriendlyFire == b.serverSoldierFriendlyFire &&
           a.serverVehicleFriendlyFire == b.serverVehicleFriendlyFire && a.serverTicketRatio == b.serverTicketRatio &&
           a.serverInternet == b.serverInternet && a.serverAlliedTeamRatio == b.serverAlliedTeamRatio &&
           a.serverAxisTeamRatio == b.serverAxisTeamRatio && a.serverCoopAiSkill == b.serverCoopAiSkill &&
           a.serverCoopCpu == b.serverCoopCpu && a.serverPassword == b.serverPassword &&
           a.serverAutoBalanceTeams == b.serverAutoBalanceTeams && a.serverNameTagDistance == b.serverNameTagDistance &&
           a.serverNameTagDistanceScope == b.serverNameTagDistanceScope &&
           a.serverBandwidthChokeLimit == b.serverBandwidthChokeLimit &&
           a.serverMaxAllowedConnectionType == b.serverMaxAllowedConnectionType &&
           a.serverAllowNoseCam == b.serverAllowNoseCam && a.serverFreeCamera == b.serverFreeCamera &&
           a.serverExternalViews == b.serverExternalViews && a.serverKickBack == b.serverKickBack &&
           a.serverKickBackOnSplash == b.serverKickBackOnSplash &&
           a.serverSoldierFriendlyFireOnSplash == b.serverSoldierFriendlyFireOnSplash &&
           a.serverVehicleFriendlyFireOnSplash == b.serverVehicleFriendlyFireOnSplash &&
           a.welcomeLineCount == b.welcomeLineCount && a.serverIP == b.serverIP && a.serverPort == b.serverPort &&
           a.gamespyPort == b.gamespyPort && a.gamespyLanPort == b.gamespyLanPort && a.asePort == b.asePort &&
           a.useTosLowDelay == b.useTosLowDelay && a.serverHitIndication == b.serverHitIndication &&
           a.serverTKPunishMode == b.serverTKPunishMode;
}

// The flag says how the value will stand in the script: a blank is acceptable between quotes but
// would split an unquoted argument. The warning names the kind of value and not the value itself,
// which keeps a refused password out of the log.
bool acceptScriptValue(const char* what, const std::string& value, bool quoted) {
    if (isScriptSafeValue(value, quoted)) return true;
    zarn::streamWarning() << "Refused " << what << ": a value with a line feed, a control character or a double quote"
                          << (quoted ? "" : ", a blank, or a beginning of \"v_\" or \"c_\"")
                          << " cannot be kept in a settings script";
    return false;
}

// Resets the record except for its texts: name, password and welcome lines are carried over,
// everything else takes the default. The parameter is a copy, so moving out of it leaves the
// caller's record whole.
ServerSettings Setup::initServerSettings(ServerSettings settings) {
    ServerSettings defaults;
    defaults.serverName = std::move(settings.serverName);
    defaults.serverPassword = std::move(settings.serverPassword);
    for (int i = 0; i < ServerSettings::MaxWelcomeLines; ++i)
        defaults.welcomeLines[i] = std::move(settings.welcomeLines[i]);
    return defaults;
}

// Resets the live record, runs the script over it and then brings name and password into their
// limits. A numeric setting the script leaves out is back at its default, while a missing name or
// password keeps its earlier value.
ServerSettings Setup::loadServerSettings() {
    zarn::streamDebug() << "Setup::loadServerSettings";
    // The host page reads the script again at the same start: what it took is said once.
    const bool again = mServerSettingsRead;
    mServerSettingsRead = true;
    // This object lives until the function returns, so it spans both the script run and the cut of
    // the name below.
    const zarn::QuietTakenValues quiet(again);
    mServerSettings = initServerSettings(mServerSettings);
    mServerSettings.welcomeLineCount = 0;
    runScript(getValidLoadSettingsDir("Settings/" + mConfigName));

    ServerSettings& s = mServerSettings;
    s.serverName = blanksTo(s.serverName, '_', ' ');
    // A server without a name takes the host's; if that lookup fails too, the name stays empty and
    // loading goes on.
    if (s.serverName.empty()) {
        if (!officialHostName(s.serverName)) zarn::streamError() << "Unable to retrive computername";
    } else if (s.serverName.size() > kLongestServerName) {
        // The full name is kept for the warning, which shows it beside the cut one.
        const std::string typed = s.serverName;
        s.serverName.resize(kLongestServerName);
        zarn::warnValueTaken("game.serverName", typed, s.serverName);
    }
    if (s.serverPassword.size() > kLongestServerPassword) {
        // The password itself is never written to the log.
        s.serverPassword.resize(kLongestServerPassword);
        // This warning goes straight to the log stream, so it needs its own test against being
        // repeated on a second read.
        if (!again)
            zarn::streamWarning() << "game.serverPassword: the password is cut to its first " << kLongestServerPassword
                                  << " characters";
    }
    return s;
}

// Checks every text first and builds the script second: on a refusal it returns false and the
// caller's text is untouched. The address is held to the unquoted rule because its line has no
// quotes.
bool serverSettingsScript(const ServerSettings& settings, std::string& text) {
    // A value that would read back differently is never written.
    bool safe = acceptScriptValue("serverName", settings.serverName, true) &&
                acceptScriptValue("serverPassword", settings.serverPassword, true) &&
                acceptScriptValue("serverIP", settings.serverIP, false);
    // Both bounds are needed, as the count belongs to the passed record and could exceed the
    // slots. The loop ends at the first refused line, so one warning is given.
    for (int i = 0; safe && i < settings.welcomeLineCount && i < ServerSettings::MaxWelcomeLines; ++i)
        safe = acceptScriptValue("welcome message", settings.welcomeLines[i], true);
    if (!safe) return false;

    const ServerSettings& s = settings;
    text.clear();
    text.reserve(2048);  // a whole script with ten welcome lines: grown once, not line by line
    // Nothing is put between key and value, so each key must end in its own blank.
    auto line = [&text](const char* key, const std::string& value) {
        text += key;
        text += value;
        text += '\n';
    };
    // A name such as My Server is written as "My_Server"; loadServerSettings turns the underscore
    // back into a blank.
    line("game.serverName ", "\"" + blanksTo(s.serverName, ' ', '_') + "\"");
    line("game.serverDedicated ", number(s.serverDedicated));
    line("game.serverGamePlayMode ", gamePlayModeText(s.serverGamePlayMode));
    line("game.serverGameTime ", number(s.serverGameTime));
    line("game.serverMaxPlayers ", number(s.serverMaxPlayers));
    line("game.serverScoreLimit ", number(s.serverScoreLimit));
    line("game.serverInternet ", number(s.serverInternet));
    line("game.serverNumberOfRounds ", number(s.serverNumberOfRounds));
    line("game.serverSpawnTime ", number(s.serverSpawnTime));
    line("game.serverSpawnDelay ", number(s.serverSpawnDelay));
    line("game.serverGameStartDelay ", number(s.serverGameStartDelay));
    line("game.serverGameRoundStartDelay ", number(s.serverGameRoundStartDelay));
    line("game.serverSoldierFriendlyFire ", number(s.serverSoldierFriendlyFire));
    line("game.serverVehicleFriendlyFire ", number(s.serverVehicleFriendlyFire));
    line("game.serverTicketRatio ", number(s.serverTicketRatio));
    line("game.serverAlliedTeamRatio ", number(s.serverAlliedTeamRatio));
    line("game.serverAxisTeamRatio ", number(s.serverAxisTeamRatio));
    line("game.serverCoopAiSkill ", number(s.serverCoopAiSkill));
    line("game.serverCoopCpu ", number(s.serverCoopCpu));
    // Underscores are left alone here because loading does not convert the password: a changed
    // character would lock players out.
    line("game.serverPassword ", "\"" + s.serverPassword + "\"");
    // The lines go out in rising order from 0, the only order in which setServerWelcomeMessage
    // takes them back.
    for (int i = 0; i < s.welcomeLineCount && i < ServerSettings::MaxWelcomeLines; ++i) {
        zarn::streamDebug() << "Saving welcome message: " << s.welcomeLineCount;
        line("game.setServerWelcomeMessage ", number(i) + " \"" + blanksTo(s.welcomeLines[i], ' ', '_') + "\"");
    }
    line("game.ServerBandwidthChokeLimit ", number(s.serverBandwidthChokeLimit));
    // Built apart from the helper so that the very text written can also go to the debug log.
    std::string connectionLine = std::string("game.ServerMaxAllowedConnectionType ") +
                                 connectionTypeText(s.serverMaxAllowedConnectionType) + "\n";
    text += connectionLine;
    zarn::streamDebug() << connectionLine;
    line("game.ServerAllowNoseCam ", number(s.serverAllowNoseCam));
    line("game.ServerFreeCamera ", number(s.serverFreeCamera));
    line("game.ServerExternalViews ", number(s.serverExternalViews));
    line("game.ServerAutoBalanceTeams ", number(s.serverAutoBalanceTeams));
    line("game.ServerNameTagDistance ", number(s.serverNameTagDistance));
    line("game.ServerNameTagDistanceScope ", number(s.serverNameTagDistanceScope));
    // The two kick-back values are the only fractions in the script; writing them as integers
    // would turn 0.5 into 0.
    line("game.ServerKickBack ", fraction(s.serverKickBack));
    line("game.ServerKickBackOnSplash ", fraction(s.serverKickBackOnSplash));
    line("game.setServerSoldierFriendlyFireOnSplash ", number(s.serverSoldierFriendlyFireOnSplash));
    line("game.setServerVehicleFriendlyFireOnSplash ", number(s.serverVehicleFriendlyFireOnSplash));
    line("game.setServerIP ", s.serverIP);
    line("game.setServerPort ", number(s.serverPort));
    line("game.setGamespyPort ", number(s.gamespyPort));
    line("game.setASEPort ", number(s.asePort));
    line("game.useTosLowDelay ", number(s.useTosLowDelay));
    line("game.setServerHitIndication ", number(s.serverHitIndication));
    line("game.setServerTKPunishMode ", number(s.serverTKPunishMode));
    return true;
}

// Does not assign the given record to the live one: it writes the file and reads it back. The live
// settings are thus what the script yields, with the name and password limits applied.
void Setup::saveServerSettings(ServerSettings settings) {
    zarn::streamDebug() << "Setup::saveServerSettings";
    zarn::streamDebug() << "settings.servername: " << settings.serverName;

    // A record that could not be read back as written is not saved: the file keeps what it held.
    std::string text;
    if (!serverSettingsScript(settings, text)) return;
    // The file holds the join password: only the owner reads it. A failed write keeps the old file
    // and the live record.
    if (!zarn::io::replaceFileContents(getValidSaveSettingsDir("Settings/" + mConfigName), text,
                                       zarn::io::FileAccessMode::Private))
        return;
    loadServerSettings();
}

// Lines are only appended. With two lines held, index 2 is taken and the count becomes 3, while 1
// or 5 is ignored without a message; so is any index once all slots are full.
void Setup::setServerWelcomeMessage(int index, const std::string& text) {
    ServerSettings& s = mServerSettings;
    if (index != s.welcomeLineCount || index < 0 || index >= ServerSettings::MaxWelcomeLines) return;
    // Tested on entry, because one unsafe line would later make serverSettingsScript refuse the
    // whole record.
    if (!acceptScriptValue("welcome message", text, true)) return;
    s.welcomeLines[index] = blanksTo(text, '_', ' ');
    ++s.welcomeLineCount;
}

// Any of the ten slots, whatever the count says; no slot at all outside them.
std::string Setup::getServerWelcomeMessage(int index) const {
    if (index < 0 || index >= ServerSettings::MaxWelcomeLines) return std::string();
    return mServerSettings.welcomeLines[index];
}

void Setup::setServerMaxAllowedConnectionType(ConnectionType type) {
    zarn::streamDebug() << "setup.setMaxAllowedCT " << connectionTypeText(type);
    // CTNumTypes is the one value turned away, and the earlier limit then stays in force.
    if (type != CTNumTypes) mServerSettings.serverMaxAllowedConnectionType = type;
}

ConnectionType Setup::getServerMaxAllowedConnectionType() const {
    zarn::streamDebug() << "setup.getMaxAllowedCT "
                        << connectionTypeText(mServerSettings.serverMaxAllowedConnectionType);
    return mServerSettings.serverMaxAllowedConnectionType;
}

}  // namespace vosk::qv
