// The level cycle: the map list, the current level and the map list file.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/FileReplace.h"
#include "Engine/Io/PathCheck.h"
#include "QvMenu/LevelManager.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

// Keeps the level cycle, which lives in two places: the members filled when a script calls
// addLevel and setCurrentLevel, and maplist.con, which storeMaplist writes in that same script
// form. At a start the script is run, checkMapList moves the current level to one that can be
// played, and the file is then rewritten to name the level after it. A level change therefore
// writes the wanted name into the file first and restarts the server second. The playability
// checks return a reason as text, and an empty string means there is nothing against the level.
void Setup::addLevel(const std::string& name) {
    // storeMaplist writes the name without quotes, so the stricter unquoted rule applies.
    // Duplicates are kept, because a list may play a level twice.
    if (!acceptScriptValue("level name", name, false)) return;
    mMapList.push_back(name);
}

// The name and mLevelPath change together or, when the name is refused, not at all. The level need
// not be in the map list.
void Setup::setCurrentLevel(const std::string& name) {
    if (!acceptScriptValue("level name", name, false)) return;
    mCurrentLevel = name;
    mLevelPath = levelToPath(name);
}

std::string Setup::levelToPath(const std::string& name) { return "korrin/levels/" + name + "/"; }

namespace {

// Mod paths come with or without a closing slash: "mods/a" and "mods/a/" both give
// "mods/a/Archives/Korrin/Levels/x.zpk" for level x.
std::string levelArchive(const std::string& modPath, const std::string& name) {
    const bool slash = !modPath.empty() && modPath.back() == '/';
    return modPath + (slash ? "" : "/") + "Archives/Korrin/Levels/" + name + ".zpk";
}

}  // namespace

// A name becomes part of several paths, so its level folder and its archive under every mod path
// must pass; the first refusal decides.
bool Setup::levelNameAllowed(const char* command, const std::string& name) const {
    if (!zarn::io::checkRemotePath(command, levelToPath(name))) return false;
    for (const std::string& path : mModPaths)
        if (!zarn::io::checkRemotePath(command, levelArchive(path, name))) return false;
    return true;
}

// The first entry equal to the current level decides: in the list A B C, B gives C. After C, or
// when the current level is not listed, the result is A with wrap and an empty string without it.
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
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= mMapList.size()) return std::string();
    return *std::next(mMapList.begin(), index);
}

std::string Setup::levelUnplayable(const std::string& name) const {
    bool archive = false;
    // Every mod path is tried, also after one has the level.
    for (const std::string& path : mModPaths) {
        zarn::io::File probe;
        if (probe.open(levelArchive(path, name), zarn::io::Open, zarn::io::Read, 0)) archive = true;
    }
    // The reason names one archive only, that of the last mod path, or a placeholder path when
    // there are no mod paths.
    if (!archive)
        return "it has no archive " +
               levelArchive(mModPaths.empty() ? std::string("mods/<mod>") : mModPaths.back(), name);
    const std::string init = levelToPath(name) + "Init.con";
    if (zarn::io::fileManager == nullptr || !zarn::io::fileManager->fileExists(init)) return "it has no " + init;
    return std::string();
}

// Goes from the cheapest question to the most specific: is the mode known, does the level offer
// it, and is its start script there. A missing level manager or file manager counts as a no.
std::string Setup::levelLacksMode(const std::string& name, int mode) const {
    const auto playMode = static_cast<GamePlayMode>(mode);
    const std::string type = menu::LevelManager::getStringFromGamePlayMode(playMode);
    if (type.empty()) return "no level offers the game play mode " + std::to_string(mode);
    const std::string path = levelToPath(name);
    if (menu::levelManager == nullptr || !menu::levelManager->hasGamePlayMode(playMode, name))
        return "its game types (" + path + "GameTypes/) do not offer " + type;
    // The game server runs this script when it starts the level in the mode.
    const std::string script = path + type + ".con";
    if (zarn::io::fileManager == nullptr || !zarn::io::fileManager->fileExists(script))
        return "it has no " + script + " for " + type;
    return std::string();
}

bool Setup::checkMapList() {
    // Each level of the list that cannot be played, or not in the mode, is named once; the
    // current one moves on to the first level after it in the list that can.
    std::vector<std::string> seen, playable;
    const auto holds = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const auto skip = [](const std::string& name, const std::string& reason) {
        zarn::streamWarning() << "maplist.con: the level " << name << " is skipped: " << reason;
    };
    // The mode is asked about only for a level that is otherwise playable, so a missing level is
    // reported as missing.
    const auto whyNot = [this](const std::string& name) {
        const std::string unplayable = levelUnplayable(name);
        return unplayable.empty() ? levelLacksMode(name, mGamePlayMode) : unplayable;
    };
    for (const std::string& name : mMapList) {
        if (holds(seen, name)) continue;
        seen.push_back(name);
        const std::string reason = whyNot(name);
        if (reason.empty())
            playable.push_back(name);
        else
            skip(name, reason);
    }
    // A current level outside the list is judged by itself and stays if it can be played.
    const auto current = std::find(mMapList.begin(), mMapList.end(), mCurrentLevel);
    if (current == mMapList.end()) {
        const std::string reason = whyNot(mCurrentLevel);
        if (reason.empty()) return true;
        skip(mCurrentLevel, reason);
    } else if (holds(playable, mCurrentLevel)) {
        return true;
    }
    if (playable.empty()) {
        zarn::streamError() << "maplist.con: no level of the map list can be played (each needs its archive, its "
                               "Init.con and the game type played, with its script): the server does not start";
        return false;
    }
    // The next playable level after the current one, round the list.
    std::string next = playable.front();
    // With the list A B C and an unplayable current B, C is taken if playable; otherwise the loop
    // finds nothing and the first playable entry, A, stands. For an unlisted current level the
    // loop does not run.
    for (auto it = current; it != mMapList.end(); ++it)
        if (holds(playable, *it)) {
            next = *it;
            break;
        }
    setCurrentLevel(next);
    return true;
}

// Changes only the file; mCurrentLevel stays, as the running game still plays it.
bool Setup::setNextLevel(const std::string& name) {
    if (!levelUnplayable(name).empty() || !isScriptSafeValue(name, false)) {
        zarn::streamWarning() << "Invalid Mapname";
        return false;
    }
    storeMaplist(name);
    return true;
}

bool Setup::runLevel(const std::string& name, std::string* refusal) {
    if (name.empty() || game == nullptr) return false;
    // Only a level played in the running mode, as the start's check of the map list asks; a
    // refusal stores nothing.
    if (!levelLacksMode(name, game->getGamePlayMode()).empty()) return false;
    // The same conditions setNextLevel tests are tried here first, so that the caller gets the
    // reason as text. For an empty name, no game or an unoffered mode, the refusal text stays
    // untouched.
    if (refusal != nullptr) {
        std::string reason = levelUnplayable(name);
        if (reason.empty() && !isScriptSafeValue(name, false)) reason = "its name cannot be written into maplist.con";
        if (!reason.empty()) {
            *refusal = "Error: Invalid Mapname: the level " + name + " cannot be played: " + reason;
            return false;
        }
    }
    if (!setNextLevel(name)) return false;
    if (IGameServer* server = runningGameServer()) server->restartServer();
    return true;
}

// An index outside the list yields an empty name, which the other runLevel refuses.
bool Setup::runLevel(int index) { return runLevel(getLevelNameFromId(index)); }

// Nothing is written here: the start has already stored the following level in maplist.con.
void Setup::runNextLevel() {
    if (IGameServer* server = runningGameServer()) server->restartServer();
}

void Setup::restartServer() {
    // The file names the following level by now, so the current one is put back before the restart
    // to be played again.
    setNextLevel(mCurrentLevel);
    runNextLevel();
}

void Setup::storeMaplist(const std::string& currentLevel) {
    std::string text;
    for (const std::string& name : mMapList) text += "game.addLevel " + name + "\n";
    // An empty argument means the level after the current one, wrapping to the front at the end of
    // the list.
    text += "game.setCurrentLevel " + (currentLevel.empty() ? nextLevelInMaplist(true) : currentLevel) + "\n";
    zarn::io::replaceFileContents(getValidSaveSettingsDir("Settings/maplist.con"), text);
}

}  // namespace vosk::qv
