// Custom games: the installed mods and the current one.
#include <list>

#include "Engine/Core/StringUtils.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

namespace {
const char* const kUnknownGameIcon = "Menu/serverInfo/unknown_game.tga";
}

// Rebuilds the list from the folders under Mods. mCustomGame serves as the scratch record that
// each mod's init.con fills, so the current game is saved first and put back on both ways out. If
// the search fails the list stays empty, because it was cleared beforehand.
bool Setup::initCustomGames() {
    CustomGame saved = mCustomGame;
    mCollectingCustomGames = true;
    mCustomGames.clear();

    std::list<zarn::io::FileInfo> entries;
    zarn::io::IFileManager* fm = zarn::io::fileManager;
    if (fm == nullptr || !fm->findFiles("Mods", false, entries)) {
        mCustomGame = saved;
        mCollectingCustomGames = false;
        return false;
    }
    for (const zarn::io::FileInfo& entry : entries) {
        // Emptied for each mod; otherwise a value that one script leaves out would carry over from
        // the mod before it.
        mCustomGame.modPaths.clear();
        mCustomGame.name.clear();
        mCustomGame.serverInfoIcon.clear();
        mCustomGame.version.clear();
        mCustomGame.url.clear();
        mCustomGame.info.clear();
        std::string script = "Mods/" + entry.name + "/init.con";
        if (!fm->fileExists(script)) continue;
        runScript(script);
        // Set after the script has run, so the folder name is the id whatever the script did.
        mCustomGame.id = entry.name;
        mCustomGame.serverInfoIcon = getServerInfoIcon(entry.name);
        // This mod is not in the list yet, so the lookup can answer with the unknown-game icon; an
        // installed mod stores an empty path instead.
        if (mCustomGame.serverInfoIcon == kUnknownGameIcon) mCustomGame.serverInfoIcon.clear();
        mCustomGames.push_back(mCustomGame);
    }
    mCustomGame = saved;
    mCollectingCustomGames = false;
    return true;
}

// An unknown id yields the current game, so use isInstalledMod() to tell the cases apart. A
// reference into the list is good only until initCustomGames() clears it.
CustomGame& Setup::getCustomGame(const std::string& id) {
    for (CustomGame& game : mCustomGames)
        if (zarn::equalsIgnoreCase(game.id, id)) return game;
    return mCustomGame;
}

bool Setup::isInstalledMod(const std::string& id) {
    for (const CustomGame& game : mCustomGames)
        if (zarn::equalsIgnoreCase(game.id, id)) return true;
    return false;
}

void Setup::addModServerInfoIcon(const std::string& id, const std::string& iconPath) {
    mServerInfoIcons.emplace(id, iconPath);
}

// Files in the mod's folder win, dds before tga, then the registered icons. With only a tga, id
// "Abc" gives "../../Mods/Abc/serverInfo.tga". The unknown icon is left for ids that are neither
// empty, "(NONE)", "KORRIN" nor installed.
std::string Setup::getServerInfoIcon(const std::string& id) {
    if (zarn::io::IFileManager* fm = zarn::io::fileManager) {
        for (const char* ext : {"dds", "tga"}) {
            std::string path = "Mods/" + id + "/serverInfo." + ext;
            if (fm->fileExists(path)) return "../../" + path;
        }
    }
    for (const auto& [key, icon] : mServerInfoIcons)
        if (zarn::equalsIgnoreCase(key, id)) return icon;
    if (!id.empty() && !zarn::equalsIgnoreCase(id, "(NONE)") && !zarn::equalsIgnoreCase(id, "KORRIN") &&
        !isInstalledMod(id))
        return kUnknownGameIcon;
    return std::string();
}

bool Setup::isCompatibleServer(const std::string& gameId, const std::string& mapId) {
    if (gameId == mCustomGame.id || mapId == mCustomGame.id) return true;
    if (gameId.empty() || gameId == "(NONE)") return true;
    if (mapId.empty() || mapId == "(NONE)") return true;
    return isInstalledMod(gameId);
}

// The map id of the catalogue's current level (the hosted level once the host game started).
std::string Setup::getMapId() { return mMenu ? mMenu->getCurrentMapId() : std::string(); }

// A base game of Elmor1 decides alone. With KORRIN as base, the mod counts as Elmor1 if its paths
// include "mods/Elmor1/"; for an unknown id the current game's paths are searched.
std::string Setup::getGameIdFromModId(const std::string& id) {
    std::string result = "KORRIN";
    if (zarn::equalsIgnoreCase(mBaseGameId, "KORRIN")) {
        for (const std::string& path : getCustomGame(id).modPaths)
            if (zarn::equalsIgnoreCase(path, "mods/Elmor1/")) result = "Elmor1";
    }
    if (zarn::equalsIgnoreCase(mBaseGameId, "Elmor1")) result = "Elmor1";
    return result;
}

int Setup::getArchiveId(int index) const {
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // two ids, index 2 gives -1.
    if (index < 0 || static_cast<size_t>(index) >= mArchiveIds.size()) return -1;
    return mArchiveIds[static_cast<size_t>(index)];
}

void Setup::setArchiveIdInReg(const std::string&) {
    zarn::printStub("registry thing", "RERiruVodOrez/Setup", __LINE__);
}

void Setup::setSettingsPath(const std::string& path) {
    // Keeps a mod's init.con, run only to collect its data, from redirecting the settings path.
    if (mCollectingCustomGames) return;
    mSettingsPath = path;
}

}  // namespace vosk::qv
