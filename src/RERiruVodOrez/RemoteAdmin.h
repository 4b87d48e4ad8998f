#pragma once
// The game's remote admin: with its password a game client may have the server run console lines.
#include <string>

#include "REZudizUruruz/IGameServerHost.h"

namespace vosk::qv {

class RemoteAdmin {
public:
    static constexpr size_t kMaxPassword = 8;      // the event's password field holds 9 bytes
    static constexpr size_t kMaxCommandLine = 63;  // its command field holds 64 bytes

    // Refuses a password longer than 8 characters (or one the admin settings script could not
    // keep) and changes nothing; otherwise keeps it, becomes active and records both in Setup's
    // admin settings.
    bool enable(const std::string& password);
    // Inactive; the password stays.
    void disable();
    bool isActive() const { return mActive; }
    const std::string& getPassword() const { return mPassword; }

    // A client's remote command: runs the line on the main console when remote admin is active with
    // a password and the given one matches it exactly (compared in constant time); "_" in the line
    // stands for a blank. Neither password reaches a log.
    RemoteCommandResult execute(const std::string& password, const std::string& commandLine);

    // Back to the state of a new game.
    void reset() {
        mActive = false;
        mPassword.clear();
    }

private:
    bool mActive = false;
    std::string mPassword;
};

// The remote admin of the running game.
RemoteAdmin& gameRemoteAdmin();

}  // namespace vosk::qv
