#pragma once
// The command line of the server's next run when it restarts itself.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vosk::qv {

// The program name the new run sees as its first argument.
inline constexpr const char* kRestartProgramName = "./korrinsrv";

// The arguments after the program name: "+game", the mod id, "+restart 1", "+dedicated 1", the
// extra options as one argument when not empty, "+config", the settings script name.
std::vector<std::string> restartArguments(const std::string& modId, const std::string& extraOptions,
                                          const std::string& configName);

// The extra options as they may be shown: the values of password options become "***".
std::string restartOptionsWithoutSecrets(const std::string& options);

// The environment variable that hands the reconnect password to the restarted run. A process's
// command line is open to every local user; its environment only to the same user.
inline constexpr const char* kReconnectPasswordVariable = "KORRIN_RECONNECT_PASSWORD";

// The extra options without "+reconnectPassword" and its value, which goes to `password` (empty
// when the options have none).
std::string restartOptionsWithoutReconnectPassword(const std::string& options, std::string& password);

// The reconnect password a restart handed on, taken out of the environment so that no program this
// run starts inherits it; empty when none was handed on.
std::string takeHandedReconnectPassword();

// The environment variable that hands the ban list's changes that could not be saved (a full disk)
// to the restarted run, which takes them over and writes them: "+<address>" for a ban the files
// lack, "-<address>" for one they hold that was removed, separated by blanks.
inline constexpr const char* kUnsavedBansVariable = "KORRIN_UNSAVED_BANS";
// The most bytes of changes handed on: one environment string holds at most 128 KiB.
inline constexpr size_t kUnsavedBansLimit = 65536;

// The ban list's changes a restart handed on, taken out of the environment; empty when none.
std::string takeHandedBanChanges();

// The file executed for the restart: this program's own file (/proc/self/exe, resolved to the
// file's path), so a server started from another folder or by another name restarts as itself.
inline constexpr const char* kRestartExecutable = "/proc/self/exe";

// The path /proc/self/exe leads to, or that link itself when the file is gone or was replaced.
std::string resolvedProgramPath();

// The absolute folder of this program's file, without a closing "/"; empty when /proc/self/exe
// cannot be resolved to a file that is still there.
std::string programFolder();

// Closes every descriptor above 2 but those in `keep` (the game port's sockets), so that the new
// run inherits only standard input, output and error, and those.
void closeInheritedDescriptors(const std::vector<int>& keep = {});

}  // namespace vosk::qv

namespace vosk::qv {

// The file executed for the restart (kRestartExecutable unless changed, for tests of a failing
// restart).
void setRestartExecutable(const std::string& path);
const std::string& getRestartExecutable();

}  // namespace vosk::qv

namespace vosk::qv {

// Takes the place of the new run once the engine has shut down for a restart, with the new run's
// arguments after the program name; it must not return (it throws, or ends the process). A test
// that runs the server in its own process sets it, where the new run would re-run the test's own
// program; the program sets none, and then the restart replaces the process. Empty: none.
using RestartInterception = std::function<void(const std::vector<std::string>& arguments)>;
void setRestartInterception(RestartInterception interception);

}  // namespace vosk::qv
