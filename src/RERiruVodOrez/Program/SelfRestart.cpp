// Restarting the program: the engine shuts down in order and the process image is replaced by a
// new run of the same program, which keeps the process id.
#include "RERiruVodOrez/Program/SelfRestart.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/GamePortHandover.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

std::vector<std::string> restartArguments(const std::string& modId, const std::string& extraOptions,
                                          const std::string& configName) {
    std::vector<std::string> args{"+game", modId, "+restart 1", "+dedicated 1"};
    if (!extraOptions.empty()) args.push_back(extraOptions);
    args.push_back("+config");
    args.push_back(configName);
    return args;
}

std::string restartOptionsWithoutSecrets(const std::string& options) {
    std::string out;
    size_t pos = 0;
    bool hideNext = false;
    while (pos < options.size()) {
        size_t wordEnd = options.find(' ', pos);
        if (wordEnd == std::string::npos) wordEnd = options.size();
        std::string word = options.substr(pos, wordEnd - pos);
        if (hideNext && !word.empty()) {
            out += "***";
            hideNext = false;
        } else {
            out += word;
            if (word == "+reconnectPassword" || word == "+password") hideNext = true;
        }
        if (wordEnd < options.size()) out += ' ';
        pos = wordEnd + 1;
    }
    return out;
}

std::string restartOptionsWithoutReconnectPassword(const std::string& options, std::string& password) {
    password.clear();
    std::string out;
    bool takeNext = false;
    size_t pos = 0;
    while (pos < options.size()) {
        size_t wordEnd = options.find(' ', pos);
        if (wordEnd == std::string::npos) wordEnd = options.size();
        const std::string word = options.substr(pos, wordEnd - pos);
        pos = wordEnd + 1;
        if (takeNext && !word.empty()) {
            password = word;
            takeNext = false;
        } else if (word == "+reconnectPassword") {
            takeNext = true;
        } else if (!word.empty()) {
            if (!out.empty()) out += ' ';
            out += word;
        }
    }
    return out;
}

namespace {
// The value of an environment variable a restart set, removed from the environment.
std::string takeHanded(const char* variable) {
    const char* handed = std::getenv(variable);
    if (handed == nullptr) return std::string();
    std::string value = handed;
    ::unsetenv(variable);
    return value;
}

// Sets the variable for the new run, or removes one this run inherited when there is nothing to hand on.
void handOn(const char* variable, const std::string& value) {
    if (value.empty())
        ::unsetenv(variable);
    else
        ::setenv(variable, value.c_str(), 1);
}
}  // namespace

std::string takeHandedReconnectPassword() { return takeHanded(kReconnectPasswordVariable); }
std::string takeHandedBanChanges() { return takeHanded(kUnsavedBansVariable); }

namespace {
std::string& restartExecutable() {
    static std::string path = kRestartExecutable;
    return path;
}

RestartInterception& restartInterception() {
    static RestartInterception interception;
    return interception;
}
}  // namespace

void setRestartInterception(RestartInterception interception) { restartInterception() = std::move(interception); }

void setRestartExecutable(const std::string& path) { restartExecutable() = path; }
const std::string& getRestartExecutable() { return restartExecutable(); }

std::string resolvedProgramPath() {
    char path[PATH_MAX + 1];
    ssize_t n = ::readlink(kRestartExecutable, path, PATH_MAX);
    if (n <= 0) return kRestartExecutable;
    std::string resolved(path, size_t(n));
    // A program file replaced or removed since the start: only the link still reaches it.
    if (::access(resolved.c_str(), X_OK) != 0) return kRestartExecutable;
    return resolved;
}

std::string programFolder() {
    const std::string program = resolvedProgramPath();
    if (program == kRestartExecutable) return std::string();
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : program.substr(0, slash);
}

void closeInheritedDescriptors(const std::vector<int>& keep) {
    std::vector<int> kept;
    for (int fd : keep)
        if (fd >= 3) kept.push_back(fd);
    std::sort(kept.begin(), kept.end());
    // The stretches between the descriptors kept, the last one open-ended.
    unsigned from = 3;
    bool closedByRange = true;
    for (size_t i = 0; i <= kept.size(); ++i) {
        const unsigned to = i < kept.size() ? static_cast<unsigned>(kept[i]) : ~0u;
        if (to > from && ::close_range(from, i < kept.size() ? to - 1 : to, 0) != 0) closedByRange = false;
        if (i < kept.size()) from = to + 1;
    }
    if (closedByRange) return;
    // A kernel without close_range: every descriptor the process may hold.
    long limit = ::sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (limit > 0 ? limit : 1024); ++fd)
        if (!std::binary_search(kept.begin(), kept.end(), static_cast<int>(fd))) ::close(static_cast<int>(fd));
}

void Setup::restartZoviduzod(const std::string& extraOptions, const std::string& modIdIn) {
    zarn::streamDebug() << "*** restartKorrin " << restartOptionsWithoutSecrets(extraOptions);
    std::string modId = modIdIn;
    if (modId.empty()) {
        zarn::streamWarning() << "modId.empty()";
        modId = mCustomGame.id;
    }
    storePidToFile(true);

    // The game port stays open across the restart: the transport's shut-down keeps its sockets for
    // the new run (not for a restart that ends the process or that a test takes the place of).
    network::setKeepGamePortAtShutDown(!mExitAtRestart && !restartInterception());
    const std::string banChanges = banChangesForRestart();
    unloadWorld();
    closeWorld();
    endServices();
    const bool saved = closeEngine(false);
    zarn::flushOutput();
    std::fflush(stderr);

    // A restart that ends the process is its stop: a save that failed is said by its status.
    if (mExitAtRestart) std::exit(saved ? kExitStopped : kExitNotSaved);

    std::string reconnectPassword;
    const std::string options = restartOptionsWithoutReconnectPassword(extraOptions, reconnectPassword);
    std::vector<std::string> args = restartArguments(modId, options, mConfigName);
    if (restartInterception()) {
        restartInterception()(args);
        std::fprintf(stderr, "the restart's interception returned\n");
        std::abort();
    }

    // The program file itself, not the /proc link to it: the new run keeps the program's name, so
    // tools that look the server up by name still find it.
    std::string program = getRestartExecutable();
    if (program == kRestartExecutable) program = resolvedProgramPath();
    network::handGamePortToNextRun();
    closeInheritedDescriptors(network::keptGamePort());
    // The reconnect password and the bans not saved go through the environment, which only this
    // user can read, never on the command line, which every local user can.
    handOn(kReconnectPasswordVariable, reconnectPassword);
    handOn(kUnsavedBansVariable, banChanges);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kRestartProgramName));
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());

    int error = errno;
    std::fprintf(stderr, "\n\n\nFAILED TO RESTART SERVER! Reason: %s\n\n\n", std::strerror(error));
    std::fflush(stderr);
    std::exit(42);
}

}  // namespace vosk::qv
