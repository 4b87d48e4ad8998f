/*
 * Runs console lines for a game client once its password has been checked. One process-wide object
 * holds the active flag and the password; enabling and disabling change that state and pass the
 * setting on to Setup. A command is tested for activity, a password of the server's own, a
 * matching password and its length, in that order, and reaches the console only after the last
 * test.
 */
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
    // Setup is asked before the members change, so its refusal leaves the old password and state
    // in force; without a Setup only the members are set.
    if (setup && !setup->setRemoteAdmin(true, password)) return false;
    mPassword = password;
    mActive = true;
    return true;
}

void RemoteAdmin::disable() {
    // Setup is given an empty password here, while mPassword keeps its value.
    if (setup) setup->setRemoteAdmin(false, std::string());
    mActive = false;
}

namespace {

// Equal length and bytes, in a time that depends on neither password (both are at most 8 bytes).
bool samePassword(const std::string& given, const std::string& own) {
    // Short passwords are padded with 0 below, so "a" and "a" plus a zero byte would look alike if
    // the lengths did not count as a difference.
    unsigned difference = given.size() == own.size() ? 0u : 1u;
    for (size_t i = 0; i < RemoteAdmin::kMaxPassword; ++i) {
        unsigned char a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        unsigned char b = i < own.size() ? static_cast<unsigned char>(own[i]) : 0;
        difference |= static_cast<unsigned>(a ^ b);
    }
    return difference == 0;
}

}  // namespace

RemoteCommandResult RemoteAdmin::execute(const std::string& password, const std::string& commandLine) {
    if (!mActive) {
        zarn::streamWarning() << "remoteconsole is not active";
        return RemoteCommandResult::Refused;
    }
    if (mPassword.empty()) {  // an empty password would let anyone in
        zarn::streamWarning() << "remote command refused: remote admin has no password";
        return RemoteCommandResult::Refused;
    }
    if (password.size() > kMaxPassword || !samePassword(password, mPassword)) {
        zarn::streamWarning() << "remote command refused: the password did not match";
        return RemoteCommandResult::WrongPassword;
    }
    if (commandLine.size() > kMaxCommandLine) {
        zarn::streamWarning() << "remote command refused: longer than " << kMaxCommandLine << " characters";
        return RemoteCommandResult::Refused;
    }
    std::string line = commandLine;
    // Underscores inside names are replaced too: "game.setNextLevel_a_b" runs as
    // "game.setNextLevel a b".
    std::replace(line.begin(), line.end(), '_', ' ');
    zarn::streamWarning() << "Executing remote command: " << zarn::io::lineWithoutSecrets(line);
    std::string output;
    // Lives until the return and so spans the console call. The output is dropped: Ran says that
    // the line was handed over, not that it succeeded.
    zarn::io::RemoteRequestScope remote;  // the line comes from a game client
    executeConsoleLine(line + "\n", output);
    return RemoteCommandResult::Ran;
}

}  // namespace vosk::qv
