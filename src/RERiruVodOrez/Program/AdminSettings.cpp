// The admin settings script and the remote-console switch.
#include "RERiruVodOrez/Program/AdminSettings.h"

#include <utility>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileReplace.h"
#include "engine/console/RemoteConsole.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/ServerSettings.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

std::string adminSettingsScript(const AdminSettings& s) {
    std::string text;
    if (s.remoteAdminEnabled) text += "admin.enableRemoteAdmin " + s.remoteAdminPassword + "\n";
    if (s.remoteConsoleEnabled)
        text += "admin.enableRemoteConsole " + s.remoteConsoleUserName + " " + s.remoteConsolePassword + " " +
                std::to_string(s.remoteConsolePort) + "\n";
    return text;
}

void Setup::initAdminSettings() {
    mAdminSettings.remoteConsoleEnabled = false;
    mAdminSettings.remoteAdminEnabled = false;
}

void Setup::loadAdminSettings() {
    zarn::streamDebug() << "Setup::loadAdminSettings";
    initAdminSettings();
    runScript(getValidLoadSettingsDir(kAdminSettingsScript));
}

bool Setup::saveAdminSettings() {
    zarn::streamDebug() << "Setup::saveAdminSettings";
    // Values that could not be read back as written never reach the record (enableRemoteConsole,
    // setRemoteAdmin), so the script always runs as it was saved.
    // Both passwords are in it: only the owner may read it. A failed write keeps the old file.
    return zarn::io::replaceFileContents(getValidSaveSettingsDir(kAdminSettingsScript),
                                         adminSettingsScript(mAdminSettings), zarn::io::FileAccessMode::Private);
}

bool Setup::enableRemoteConsole(const std::string& userName, const std::string& password, int port) {
    // Each value is one word of a script line: no blank, quote, line feed or control character.
    if (!acceptScriptValue("remote console user name", userName, false) ||
        !acceptScriptValue("remote console password", password, false))
        return false;
    if (port < 0 || port > 65535) {
        zarn::streamWarning() << "Refused remote console port " << port;
        return false;
    }
    // A login carries at most so many bytes of each: a longer one could never log in. Neither
    // text is written to the log.
    constexpr size_t longest = zarn::io::ServerConnection::MaxLoginFieldLength;
    for (const auto& [text, what] : {std::pair{&userName, "user name"}, std::pair{&password, "password"}})
        if (text->size() > longest) {
            zarn::streamWarning() << "admin.enableRemoteConsole: refused: the " << what << " has " << text->size()
                                  << " bytes, and a login carries at most " << longest
                                  << "; the remote console is not started";
            return false;
        }
    // Without a word the saved line would read back with the next word in its place (the port as the
    // password): an empty user name or password switches nothing on and is not saved.
    if (userName.empty()) {
        zarn::streamWarning() << "Remote console not started: its user name is empty.";
        return false;
    }
    if (password.empty()) {
        zarn::streamWarning() << "Remote console not started: its password is empty, and without a password anyone "
                                 "who reaches the port could run commands. Set a password to use it.";
        return false;
    }
    AdminSettings& a = mAdminSettings;
    a.remoteConsoleEnabled = true;
    a.remoteConsoleUserName = userName;
    a.remoteConsolePassword = password;
    a.remoteConsolePort = port;
    return initServices(userName, password, port);
}

bool Setup::disableRemoteConsole() {
    mAdminSettings.remoteConsoleEnabled = false;
    return endServices();
}

bool Setup::setRemoteAdmin(bool enabled, const std::string& password) {
    if (enabled) {
        if (password.size() > kMaxRemoteAdminPassword) return false;
        if (!acceptScriptValue("remote admin password", password, false)) return false;
        mAdminSettings.remoteAdminPassword = password;
    }
    mAdminSettings.remoteAdminEnabled = enabled;
    return true;
}

}  // namespace vosk::qv
