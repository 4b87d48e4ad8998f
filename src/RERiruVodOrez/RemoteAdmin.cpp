#include "RERiruVodOrez/RemoteAdmin.h"

#include <algorithm>

#include "Engine/Core/Debug.h"
#include "Engine/Io/PathCheck.h"
#include "RERiruVodOrez/AdminSettings.h"
#include "RERiruVodOrez/ConsoleAccess.h"
#include "RERiruVodOrez/Setup.h"
#include "engine/console/SecretLines.h"

namespace vosk::qv {

RemoteAdmin& gameRemoteAdmin() {
    static RemoteAdmin admin;
    return admin;
}

bool RemoteAdmin::enable(const std::string& password) {
    if (password.size() > kMaxPassword) return false;
    if (setup && !setup->setRemoteAdmin(true, password)) return false;
    mPassword = password;
    mActive = true;
    return true;
}

void RemoteAdmin::disable() {
    if (setup) setup->setRemoteAdmin(false, std::string());
    mActive = false;
}

bool RemoteAdmin::execute(const std::string& password, const std::string& commandLine) {
    if (!mActive) {
        zarn::streamWarning() << "remoteconsole is not active";
        return false;
    }
    if (password.size() > kMaxPassword || commandLine.size() > kMaxCommandLine || password != mPassword) {
        zarn::streamWarning() << "remote command refused: the password did not match";
        return false;
    }
    std::string line = commandLine;
    std::replace(line.begin(), line.end(), '_', ' ');
    zarn::streamWarning() << "Executing remote command: " << zarn::io::lineWithoutSecrets(line);
    std::string output;
    zarn::io::RemoteRequestScope remote;  // the line comes from a game client
    executeConsoleLine(line + "\n", output);
    return true;
}

}  // namespace vosk::qv
