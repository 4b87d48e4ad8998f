// The admin settings script and the remote-console switch.
#include "RERiruVodOrez/AdminSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/ConsoleAccess.h"
#include "RERiruVodOrez/ServerSettings.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

// Each switch that is on gives one line ending in a line feed: user "bob", password "pw" and port
// 4711 become "admin.enableRemoteConsole bob pw 4711". Values are joined without quotes, so a
// blank inside one would shift the arguments after it.
std::string adminSettingsScript(const AdminSettings& s) {
    std::string text;
    if (s.remoteAdminEnabled) text += "admin.enableRemoteAdmin " + s.remoteAdminPassword + "\n";
    if (s.remoteConsoleEnabled)
        text += "admin.enableRemoteConsole " + s.remoteConsoleUserName + " " + s.remoteConsolePassword + " " +
                std::to_string(s.remoteConsolePort) + "\n";
    return text;
}

bool writePrivateFile(const std::string& path, const std::string& text) {
    // With O_NOFOLLOW the open fails when the last part of the path is a symbolic link, so the
    // passwords are not written through it to another place.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The mode passed to open counts just for a file it creates, so an existing one gets its mode
    // here, while it is still empty.
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    // A write may take fewer bytes than asked, so each round goes on from done. An interrupted
    // call is repeated; any other error, or zero bytes, ends the loop as a failure.
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // The close comes first in the expression so that the descriptor is released even after a
    // failed write.
    return ::close(fd) == 0 && ok;
}

// Clears the two switches and leaves names, passwords and port in the record; adminSettingsScript
// skips them while their switch is off.
void Setup::initAdminSettings() {
    mAdminSettings.remoteConsoleEnabled = false;
    mAdminSettings.remoteAdminEnabled = false;
}

void Setup::loadAdminSettings() {
    zarn::streamDebug() << "Setup::loadAdminSettings";
    initAdminSettings();
    runScript(getValidLoadSettingsDir(kAdminSettingsScript));
}

void Setup::saveAdminSettings() {
    zarn::streamDebug() << "Setup::saveAdminSettings";
    // Values that could not be read back as written never reach the record (enableRemoteConsole,
    // setRemoteAdmin), so the script always runs as it was saved.
    writePrivateFile(getValidSaveSettingsDir(kAdminSettingsScript), adminSettingsScript(mAdminSettings));
}

bool Setup::enableRemoteConsole(const std::string& userName, const std::string& password, int port) {
    // Each value is one word of a script line: no blank, quote, line feed or control character.
    if (!acceptScriptValue("remote console user name", userName, false) ||
        !acceptScriptValue("remote console password", password, false))
        return false;
    // Port 0 passes this check too.
    if (port < 0 || port > 65535) {
        zarn::streamWarning() << "Refused remote console port " << port;
        return false;
    }
    AdminSettings& a = mAdminSettings;
    a.remoteConsoleEnabled = true;
    a.remoteConsoleUserName = userName;
    a.remoteConsolePassword = password;
    a.remoteConsolePort = port;
    // The record is filled before the services start and keeps the values even if the start
    // reports false.
    return initServices(userName, password, port);
}

bool Setup::disableRemoteConsole() {
    mAdminSettings.remoteConsoleEnabled = false;
    return endServices();
}

// When enabling, both checks precede the first assignment, so a refused password leaves the record
// untouched. When disabling, the password argument is ignored and the stored one stays.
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

namespace vosk::qv {

std::string consoleLineWithoutSecrets(const std::string& line) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return line;
    size_t end = line.find_first_of(" \t\r\n", start);
    std::string command = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string lower;
    for (char c : command) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    static const char* const secretCommands[] = {"enableremoteconsole", "enableremoteadmin", "serverpassword",
                                                 "setserverpassword"};
    for (const char* secret : secretCommands) {
        std::string s(secret);
        // Matches the whole word or the part after a dot: "admin.enableRemoteAdmin" matches,
        // "myserverpassword" does not.
        if (lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0 &&
            (lower.size() == s.size() || lower[lower.size() - s.size() - 1] == '.')) {
            bool hasArgs = end != std::string::npos && line.find_first_not_of(" \t\r\n", end) != std::string::npos;
            // Everything after the command collapses into one mark, so "serverPassword abc def"
            // becomes "serverPassword ***", which hides the number of arguments as well. Leading
            // blanks are kept.
            return line.substr(0, end == std::string::npos ? line.size() : end) + (hasArgs ? " ***" : "");
        }
    }
    return line;
}

}  // namespace vosk::qv
