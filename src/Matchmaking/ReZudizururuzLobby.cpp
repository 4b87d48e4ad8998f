/*
 * Owns the join and host front ends and drives both from one update. Hosting builds the host front
 * end with the five query callbacks, checks the plug-in folder and then loads three reporting
 * services from two files, each with its own port. The chat calls go to a chat object that may be
 * absent; connectToChat stores the channel that enterChannel later uses. Nicknames already in use
 * can be replaced by numbered ones.
 */
#include "Matchmaking/ReZudizururuzLobby.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Matchmaking/Chat.h"
#include "Matchmaking/ChatKit.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/IHostedGame.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/MasterSetting.h"

namespace vosk::qv {

namespace {

// The query base ports used when the settings name none.
constexpr int kGamespyPort = 23000, kGamespyLanPort = 22000, kAsePort = 23001;
// The chat server's port when its setting names none.
constexpr int kChatPort = 6667;

// The path with every symbolic link resolved; empty when it does not exist.
std::string realPath(const std::string& path) {
    // With a null buffer realpath allocates the result itself, so it is copied and then freed
    // here.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::string();
    std::string text(resolved);
    std::free(resolved);
    return text;
}

// True when `inner` is `outer` or lies below it (both resolved, without a closing "/").
bool isInside(const std::string& inner, const std::string& outer) {
    // The root has to be handled apart: the test below expects a "/" right after the outer path,
    // and in "/home" the character after "/" is "h".
    if (outer == "/") return true;
    // The character after the common part must be a "/", so "/srv/game2" does not count as inside
    // "/srv/game", while "/srv/game/mods" does.
    return inner.compare(0, outer.size(), outer) == 0 && (inner.size() == outer.size() || inner[outer.size()] == '/');
}

}  // namespace

ReZudizururuzLobby::ReZudizururuzLobby(QvMenu* menu) : mMenu(menu) { multiplayerLobby = this; }

ReZudizururuzLobby::~ReZudizururuzLobby() {
    delete mJoinMatchmaking;
    delete mHostMatchmaking;
    // Cleared only when it still points here, so a lobby made later stays registered when an
    // earlier one is destroyed.
    if (multiplayerLobby == this) multiplayerLobby = nullptr;
}

void ReZudizururuzLobby::update() {
    // The join front end exists only once the client browsed.
    if (mJoinMatchmaking != nullptr) mJoinMatchmaking->update();
    if (mHostMatchmaking != nullptr) mHostMatchmaking->update();
}

// Gives the folder with its closing "/", ready for a file name to be appended, or an empty text
// when no plug-in may be loaded from it. Each refusal is reported here, so the caller can simply
// stop.
std::string ReZudizururuzLobby::pluginFolder() {
    const std::string program = hostedGame != nullptr ? hostedGame->getProgramFolder() : std::string();
    if (program.empty()) {
        zarn::formatError("The program's own folder is unknown: no server-browser service is loaded");
        return std::string();
    }
    // Joined, not formatted: a long program path is not cut.
    std::string folder = program + "/MultiplayerServers/";
    // Both folders are compared in resolved form, so a symbolic link that leads into the game
    // folder is recognised.
    const std::string resolved = realPath(folder);
    if (resolved.empty()) return folder;  // nothing there: each load says so
    char* workingDirectory = ::getcwd(nullptr, 0);
    const std::string gameFolder = workingDirectory != nullptr ? realPath(workingDirectory) : std::string();
    // getcwd allocated this text; when it failed the pointer is null, which free accepts.
    std::free(workingDirectory);
    if (!gameFolder.empty() && isInside(resolved, gameFolder)) {
        zarn::formatError(
            "The plug-in folder %s lies inside the game folder %s, which remote administrators can "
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

// Only the first call has an effect. The front end is made before the folder is checked, so after
// a refused folder it exists without services and a further call does not try again.
void ReZudizururuzLobby::host(std::string address) {
    if (mHostMatchmaking != nullptr) return;
    // The lobby passes itself as user data, and the callbacks cast that pointer back to this
    // class.
    mHostMatchmaking = new matchmaking::HostMatchmaking(qvBasicCallback, qvInfoCallback, qvPlayersCallback,
                                                        qvTeamsCallback, qvRulesCallback, this, "tessiq", "tessiq");
    const std::string folder = pluginFolder();
    if (folder.empty()) return;
    const std::string quellar = folder + "Quellar.so", ostrel = folder + "Ostrel.so";

    HostedSettings settings;
    if (hostedGame != nullptr) settings = hostedGame->getSettings();
    // A port of 0 in the settings selects the fallback. Without a hosted game the default settings
    // go through the same choice.
    auto port = [](int value, int fallback) { return static_cast<unsigned int>(value == 0 ? fallback : value); };
    struct Service {
        const char* name;
        const std::string& path;
        unsigned int port;
    };
    // The entries refer to the two path strings above instead of copying them, so those must
    // outlive this array. "gamespy" and "lan" share one file and differ in name and port.
    const Service services[] = {
        {"gamespy", quellar, port(settings.gamespyPort, kGamespyPort)},
        {"lan", quellar, port(settings.gamespyLanPort, kGamespyLanPort)},
        {"ase", ostrel, port(settings.asePort, kAsePort)},
    };
    for (const Service& service : services) {
        zarn::streamDebug() << "Adding backend service: " << service.path;
        // A service that fails to load is reported and the loop goes on, so the others are still
        // added.
        if (!mHostMatchmaking->addBackendService(service.name, service.path, address, service.port))
            zarn::formatError("Failed to load %s", service.path.c_str());
    }
}

void ReZudizururuzLobby::connectToChat(std::string nick, std::string userName, std::string fullName,
                                       std::string channel) {
    // Stored before the test for a chat object, so the nickname and channel are remembered even
    // when there is none.
    mNickname = std::move(nick);
    mChannel = std::move(channel);
    if (mChat == nullptr) return;
    std::string server;  // none named: the chat layer opens no connection
    int port = kChatPort;
    if (!matchmaking::hostAndPortFromEnvironment("KORRIN_CHAT_SERVER", "Chat", kChatPort, server, port,
                                                 "no chat connection is opened"))
        server.clear();
    mChat->connectToChat(server, port, mNickname, userName, fullName);
}

void ReZudizururuzLobby::enterChannel() {
    zarn::streamDebug() << "enterChannel: " << mChannel;
    if (mChat != nullptr) mChat->enterChannel(mChannel, "");
}

// Tells whether another line about the chat server may be logged now. Once a window is over, the
// number of lines held back is logged first; the same clock reading then serves to decide about
// the new line.
bool ReZudizururuzLobby::allowChatLine() {
    const double now = matchmaking::chat::chatGetClock().seconds();
    if (mChatLines.windowOver(now))
        if (const int held = mChatLines.takeHeldBack(); held > 0)
            zarn::streamLog() << "Chat: " << held << " more lines about the chat server not logged";
    return mChatLines.allow(now, kChatLinesPerSecond);
}

// Makes the next name to try: "Max Power" becomes "Max_Power_1", and "Max_3" becomes "Max_4".
std::string ReZudizururuzLobby::getNewNickname(std::string name) {
    zarn::streamDebug() << "Getting newName: " << name;
    std::string newName = name;
    for (char& c : newName)
        if (c == ' ') c = '_';
    // The counter follows the last underscore the name itself has: one made from a blank is none.
    const size_t underscore = name.rfind('_');
    // Blanks are replaced one for one, so a position found in the given name is also right in the
    // new one.
    if (underscore == std::string::npos) {
        newName += "_1";
    } else {
        const std::string suffix = name.substr(underscore + 1);
        zarn::streamDebug() << "id: " << suffix;
        // A suffix without leading digits reads as 0, so "Max_x" becomes "Max_1": the suffix is
        // replaced, not kept.
        const long value = std::strtol(suffix.c_str(), nullptr, 10);
        // A counter that would leave the range of int starts again at 1.
        const int id = value >= INT_MAX || value < INT_MIN ? 1 : static_cast<int>(value + 1);
        zarn::streamDebug() << "iId: " << id;
        newName.replace(underscore, std::string::npos, zarn::formatString("_%d", id));
    }
    zarn::streamDebug() << "Returning newName: " << newName;
    return newName;
}

}  // namespace vosk::qv
