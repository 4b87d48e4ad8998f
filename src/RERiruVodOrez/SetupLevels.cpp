// The level cycle: the map list, the current level and the map list and ban list files.
#include <iterator>

#include "Engine/Core/Debug.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileReplace.h"
#include "Engine/Io/PathCheck.h"
#include "QvMenu/LevelManager.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/QVPlayer.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

void Setup::addLevel(const std::string& name) {
    if (!acceptScriptValue("level name", name, false)) return;
    mMapList.push_back(name);
}

void Setup::setCurrentLevel(const std::string& name) {
    if (!acceptScriptValue("level name", name, false)) return;
    mCurrentLevel = name;
    mLevelPath = levelToPath(name);
}

std::string Setup::levelToPath(const std::string& name) { return "korrin/levels/" + name + "/"; }

namespace {

std::string levelArchive(const std::string& modPath, const std::string& name) {
    return modPath + "/Archives/Korrin/Levels/" + name + ".zpk";
}

}  // namespace

bool Setup::levelNameAllowed(const char* command, const std::string& name) const {
    if (!zarn::io::checkRemotePath(command, levelToPath(name))) return false;
    for (const std::string& path : mModPaths)
        if (!zarn::io::checkRemotePath(command, levelArchive(path, name))) return false;
    return true;
}

std::string Setup::nextLevelInMaplist(bool wrap) const {
    for (auto it = mMapList.begin(); it != mMapList.end(); ++it) {
        if (*it != mCurrentLevel) continue;
        auto next = std::next(it);
        if (next != mMapList.end()) return *next;
        break;
    }
    if (wrap && !mMapList.empty()) return mMapList.front();
    return std::string();
}

std::string Setup::getLevelNameFromId(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= mMapList.size()) return std::string();
    return *std::next(mMapList.begin(), index);
}

bool Setup::setNextLevel(const std::string& name) {
    bool valid = false;
    // Every mod path is tried, also after one has the level.
    for (const std::string& path : mModPaths) {
        zarn::io::File probe;
        if (probe.open(levelArchive(path, name), zarn::io::Open, zarn::io::Read, 0))
            valid = true;
    }
    if (!valid || !isScriptSafeValue(name, false)) {
        zarn::streamWarning() << "Invalid Mapname";
        return false;
    }
    storeMaplist(name);
    return true;
}

bool Setup::runLevel(const std::string& name) {
    if (name.empty() || game == nullptr) return false;
    // Only a level whose game types offer the running mode; a refusal stores nothing. Without a
    // catalogue (no menu has been initialised) no level is known.
    if (menu::levelManager == nullptr || !menu::levelManager->hasGamePlayMode(game->getGamePlayMode(), name))
        return false;
    if (!setNextLevel(name)) return false;
    if (IGameServer* server = runningGameServer()) server->restartServer();
    return true;
}

bool Setup::runLevel(int index) { return runLevel(getLevelNameFromId(index)); }

void Setup::runNextLevel() {
    if (IGameServer* server = runningGameServer()) server->restartServer();
}

void Setup::restartServer() {
    setNextLevel(mCurrentLevel);
    runNextLevel();
}

void Setup::storeMaplist(const std::string& currentLevel) {
    std::string text;
    for (const std::string& name : mMapList) text += "game.addLevel " + name + "\n";
    text += "game.setCurrentLevel " + (currentLevel.empty() ? nextLevelInMaplist(true) : currentLevel) + "\n";
    zarn::io::replaceFileContents(getValidSaveSettingsDir("Settings/maplist.con"), text);
}

void Setup::loadBanList() {
    // Every line of the script adds one address: writing the whole file after each of them took
    // time and disk writes growing with the square of the list, and a start stopped half way left
    // the file cut short. It is written once, when the script has run.
    mLoadingBanList = true;
    mBanListChanged = false;
    runScript(getValidLoadSettingsDir("Settings/banlist.con"));
    mLoadingBanList = false;
    if (mBanListChanged) storeBanList();
}

void Setup::storeBanList() {
    if (mLoadingBanList) {
        mBanListChanged = true;
        return;
    }
    IGameServer* server = runningGameServer();
    if (server == nullptr) return;
    std::list<std::string> addresses;
    if (!server->getBanList(addresses)) return;
    std::string text;
    for (std::string address : addresses) {
        // A ban holds for the whole address: the port the list shows is left out, so the file
        // reads back as it was written.
        size_t colon = address.rfind(':');
        if (colon != std::string::npos && colon + 1 < address.size() &&
            address.find_first_not_of("0123456789", colon + 1) == std::string::npos)
            address.resize(colon);
        // An address that would not read back as one argument is left out of the file.
        if (!acceptScriptValue("banned address", address, false)) continue;
        text += "admin.addAddressToBanList " + address + "\n";
    }
    zarn::io::replaceFileContents(getValidSaveSettingsDir("Settings/banlist.con"), text);
}

}  // namespace vosk::qv
