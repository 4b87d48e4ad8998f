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

}  // namespace vosk::qv
