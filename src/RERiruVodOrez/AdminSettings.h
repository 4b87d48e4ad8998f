#pragma once
// The administration switches that persist between runs: the remote console with its login and
// port, and the game's remote admin with its password. Kept by Setup, saved as the script
// "Settings/AdminSettings.con" (only the owner may read it: it holds both passwords).
#include <string>

namespace vosk::qv {

struct AdminSettings {
    bool remoteConsoleEnabled = false;
    std::string remoteConsoleUserName;
    std::string remoteConsolePassword;
    int remoteConsolePort = 0;
    bool remoteAdminEnabled = false;
    std::string remoteAdminPassword;  // at most 8 characters
};

inline constexpr int kDefaultRemoteConsolePort = 4711;
inline constexpr size_t kMaxRemoteAdminPassword = 8;
inline constexpr const char* kAdminSettingsScript = "Settings/AdminSettings.con";

// The script text for the record: the remote admin line when that is on, then the remote
// console line when that is on; empty when both are off.
std::string adminSettingsScript(const AdminSettings& settings);

// Writes the text to the path, creating the file with mode 0600 or emptying it (and setting
// 0600 on an existing one) before anything is written. False when it cannot be written.
bool writePrivateFile(const std::string& path, const std::string& text);

}  // namespace vosk::qv

namespace vosk::qv {

// A console line as it may be shown or logged: the arguments of commands that carry a password
// (the remote console and remote admin logins, the server password) become "***".
std::string consoleLineWithoutSecrets(const std::string& line);

}  // namespace vosk::qv
