#include "Matchmaking/ReZudizururuzLobby.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Engine/Core/Debug.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/IHostedGame.h"
#include "Matchmaking/JoinMatchmaking.h"

namespace vosk::qv {

namespace {

// The query base ports used when the settings name none.
constexpr int kGamespyPort = 23000, kGamespyLanPort = 22000, kAsePort = 23001;

// The path with every symbolic link resolved; empty when it does not exist.
std::string realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::string();
    std::string text(resolved);
    std::free(resolved);
    return text;
}

// True when `inner` is `outer` or lies below it (both resolved, without a closing "/").
bool isInside(const std::string& inner, const std::string& outer) {
    if (outer == "/") return true;
    return inner.compare(0, outer.size(), outer) == 0 && (inner.size() == outer.size() || inner[outer.size()] == '/');
}

}  // namespace

ReZudizururuzLobby::ReZudizururuzLobby(QvMenu* menu) : mMenu(menu) { multiplayerLobby = this; }

ReZudizururuzLobby::~ReZudizururuzLobby() {
    delete mJoinMatchmaking;
    delete mHostMatchmaking;
    if (multiplayerLobby == this) multiplayerLobby = nullptr;
}

void ReZudizururuzLobby::update() {
    // The join front end exists only once the client browsed.
    if (mJoinMatchmaking != nullptr) mJoinMatchmaking->update();
    if (mHostMatchmaking != nullptr) mHostMatchmaking->update();
}

std::string ReZudizururuzLobby::pluginFolder() {
    const std::string program = hostedGame != nullptr ? hostedGame->getProgramFolder() : std::string();
    if (program.empty()) {
        zarn::formatError("The program's own folder is unknown: no server-browser service is loaded");
        return std::string();
    }
    // Joined, not formatted: a long program path is not cut.
    std::string folder = program + "/MultiplayerServers/";
    const std::string resolved = realPath(folder);
    if (resolved.empty()) return folder;  // nothing there: each load says so
    char* workingDirectory = ::getcwd(nullptr, 0);
    const std::string gameFolder = workingDirectory != nullptr ? realPath(workingDirectory) : std::string();
    std::free(workingDirectory);
    if (!gameFolder.empty() && isInside(resolved, gameFolder)) {
        zarn::formatError("The plug-in folder %s lies inside the game folder %s, which remote administrators can "
                          "write into: no server-browser service is loaded",
                          folder.c_str(), gameFolder.c_str());
        return std::string();
    }
    struct stat status {};
    if (::stat(resolved.c_str(), &status) == 0 && (status.st_mode & S_IWOTH) != 0) {
        zarn::formatError("Every user may write into the plug-in folder %s: no server-browser service is loaded",
                          folder.c_str());
        return std::string();
    }
    return folder;
}

void ReZudizururuzLobby::host(std::string address) {
    if (mHostMatchmaking != nullptr) return;
    mHostMatchmaking = new matchmaking::HostMatchmaking(qvBasicCallback, qvInfoCallback, qvPlayersCallback,
                                                        qvTeamsCallback, qvRulesCallback, this, "tessiq", "tessiq");
    const std::string folder = pluginFolder();
    if (folder.empty()) return;
    const std::string quellar = folder + "Quellar.so", ostrel = folder + "Ostrel.so";

    HostedSettings settings;
    if (hostedGame != nullptr) settings = hostedGame->getSettings();
    auto port = [](int value, int fallback) { return static_cast<unsigned int>(value == 0 ? fallback : value); };
    struct Service {
        const char* name;
        const std::string& path;
        unsigned int port;
    };
    const Service services[] = {
        {"gamespy", quellar, port(settings.gamespyPort, kGamespyPort)},
        {"lan", quellar, port(settings.gamespyLanPort, kGamespyLanPort)},
        {"ase", ostrel, port(settings.asePort, kAsePort)},
    };
    for (const Service& service : services) {
        zarn::streamDebug() << "Adding backend service: " << service.path;
        if (!mHostMatchmaking->addBackendService(service.name, service.path, address, service.port))
            zarn::formatError("Failed to load %s", service.path.c_str());
    }
}

}  // namespace vosk::qv
