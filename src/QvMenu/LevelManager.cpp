/*
 * Builds the list of levels from the folders under a path and answers questions about them by name
 * and game mode. initLevels sorts the folders by localized name and passes each distinct one to
 * addNewLevel, which creates the Level, makes it current and runs its menu script. The script's
 * commands arrive at the text setters at the end, which write to mCurrentLevel, so that pointer
 * must be set before the script runs. The manager owns its Level objects and is reached through
 * the global levelManager.
 */
#include "QvMenu/LevelManager.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <strings.h>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "RERiruVodOrez/GameEnums.h"
#include "engine/console/Console.h"

namespace vosk::qv::menu {

namespace {

// The 16-bit units compared one by one as signed values; a prefix comes first.
bool localizedBefore(const std::u16string& a, const std::u16string& b) {
    // Signed comparison puts units from 0x8000 up before plain letters: 0xFF21 counts as -223 and
    // sorts ahead of "A" at 65. Two names are equivalent here only if they are identical, so equal
    // names end up next to each other, as initLevels needs.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        return static_cast<int16_t>(x) < static_cast<int16_t>(y);
    });
}

// "../../" + base + "/Menu/" + the first of the two pictures that exists; empty when neither does.
std::string menuPicture(const std::string& base, const char* dds, const char* tga) {
    // The .dds picture wins when both exist. The check uses the path without "../../", which is
    // put in front of the result only. fileManager is not tested here because addNewLevel has
    // already done so.
    for (const char* file : {dds, tga}) {
        const std::string path = base + "/Menu/" + file;
        if (zarn::io::fileManager->fileExists(path)) return "../../" + path;
    }
    return std::string();
}

// The folder name with every "_" a blank, every byte upper-cased.
std::string displayName(const std::string& directory) {
    // "iron_ridge" becomes "IRON RIDGE". The cast to unsigned char matters because toupper is
    // undefined for negative values, which a plain char above 0x7F can have.
    std::string name = directory;
    for (char& c : name) {
        if (c == '_') c = ' ';
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

}  // namespace

// Compares without regard to case, so a game type file may be written in capitals and still match
// the lower-case mode name.
bool Level::offers(GamePlayMode mode) const {
    const std::string wanted = LevelManager::getStringFromGamePlayMode(mode);
    return std::any_of(mGameTypes.begin(), mGameTypes.end(),
                       [&](const std::string& type) { return strcasecmp(type.c_str(), wanted.c_str()) == 0; });
}

// The newest manager takes over the global pointer.
LevelManager::LevelManager() { levelManager = this; }

// Deletes the levels it owns, so a Level pointer from getLevel must not outlive the manager. The
// global is cleared only if it still points here, which leaves a newer manager registered.
LevelManager::~LevelManager() {
    for (Level* level : mLevels) delete level;
    mLevels.clear();
    mGameTypes.clear();
    mCurrentLevel = mSkirmishLevel = nullptr;
    if (levelManager == this) levelManager = nullptr;
}

// The path must end with a slash, since addNewLevel joins the folder name straight onto it. A
// missing file manager leaves the listing empty and ends in the same error as a path without
// entries.
void LevelManager::initLevels(std::string levelsPath) {
    std::list<zarn::io::FileInfo> listing;
    if (zarn::io::fileManager != nullptr) zarn::io::fileManager->findFiles(levelsPath, false, listing);
    if (listing.empty()) {
        zarn::streamError() << "No directories found!";
        return;
    }
    // Keeps the localized name beside the folder name, so the lexicon is asked once per folder and
    // not at each comparison of the sort.
    struct Folder {
        std::string name;
        std::u16string localized;
    };
    std::vector<Folder> folders;
    for (const zarn::io::FileInfo& entry : listing) {
        if (!entry.isDirectory) continue;
        zarn::streamDebug() << "Parsing directory, looking for levels: " << levelsPath << "/" << entry.name;
        folders.push_back({entry.name, zarn::locale.getWideLocale(entry.name)});
    }
    // Folders that localize alike stay in listing order, and only the first of them is read.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const Folder& a, const Folder& b) { return localizedBefore(a.localized, b.localized); });
    for (size_t i = 0; i < folders.size(); ++i)
        if (i == 0 || folders[i].localized != folders[i - 1].localized) addNewLevel(levelsPath, folders[i].name);
}

void LevelManager::addNewLevel(const std::string& levelsPath, const std::string& directory) {
    zarn::io::IFileManager* files = zarn::io::fileManager;
    if (files == nullptr) return;
    const std::string base = levelsPath + directory;
    const std::string name = displayName(directory);
    // The manager takes ownership when the level is added to mLevels at the end of this method.
    auto* level = new Level(name, directory, levelsPath, menuPicture(base, "thumbnail.dds", "thumbnail.tga"));
    mCurrentLevel = level;
    level->mSinglePlayerAllied = files->fileExists(base + "/SinglePlayerAllied.con");
    level->mSinglePlayerAxis = files->fileExists(base + "/SinglePlayerAxis.con");

    std::list<zarn::io::FileInfo> types;
    files->findFiles(base + "/GameTypes" + "/", false, types);
    for (const zarn::io::FileInfo& entry : types) {
        zarn::streamDebug() << "found gametype:" << entry.name;
        const size_t size = entry.name.size();
        // Cuts the last four characters, the length of an ending such as ".con": "conquest.con"
        // has 12, so the first 8 remain, "conquest". That is the form getStringFromGamePlayMode
        // returns. Shorter names are kept whole.
        insertGameType(level, size < 4 ? entry.name : entry.name.substr(0, size - 4));
    }
    level->mBriefingPicture = menuPicture(base, "briefing.dds", "briefing.tga");

    // The script's Game commands fill the new level, which is the current one.
    const std::string script = base + "/Menu/init.con";
    // The file is opened only to learn whether the script exists. A level without one is still
    // added, with its script texts left unset.
    zarn::io::File probe;
    if (probe.open(script, zarn::io::Open, zarn::io::Read, 0) && zarn::io::mainConsole != nullptr) {
        const std::string none;
        std::string result;
        zarn::io::mainConsole->run(script, none, none, none, none, none, none, none, none, result);
    }
    zarn::streamDebug() << "Adding level: " << name << " in directory: " << base;
    // The level joins the list only after its script has run, so during the script getLevel does
    // not find it; the setters reach it through mCurrentLevel.
    mLevels.push_back(level);
}

// The level's own list keeps each entry in listing order. The manager's list holds a type once, by
// exact spelling, newest first: "ctf" and then "conquest" gives "conquest", "ctf".
void LevelManager::insertGameType(Level* level, std::string type) {
    level->mGameTypes.push_back(type);
    if (std::find(mGameTypes.begin(), mGameTypes.end(), type) == mGameTypes.end()) mGameTypes.push_front(type);
}

// Accepts the folder name or the display name in any case and returns the first match in list
// order, or null. The manager keeps ownership of the result.
Level* LevelManager::getLevel(const std::string& name) const {
    for (Level* level : mLevels)
        if (strcasecmp(level->mDirectory.c_str(), name.c_str()) == 0 ||
            strcasecmp(level->mName.c_str(), name.c_str()) == 0)
            return level;
    return nullptr;
}

// These names must match the files in a level's GameTypes folder without their ending, because
// offers compares the two.
std::string LevelManager::getStringFromGamePlayMode(GamePlayMode mode) {
    switch (mode) {
        case GPM_CTF: return "ctf";
        case GPM_CQ: return "conquest";
        case GPM_TDM: return "tdm";
        case GPM_COOP: return "coop";
        default: return std::string();
    }
}

// An unknown level name gives false, the same answer as a level without the mode.
bool LevelManager::hasGamePlayMode(GamePlayMode mode, const std::string& levelName) const {
    const Level* level = getLevel(levelName);
    return level != nullptr && level->offers(mode);
}

// ---- The level scripts' texts ----

Level* LevelManager::textLevel(const char* command) const {
    // Returns null after the warning, and the setters test for it, so a command without a current
    // level changes nothing.
    if (mCurrentLevel == nullptr) zarn::streamWarning() << "game." << command << ": no current level, ignored";
    return mCurrentLevel;
}

void LevelManager::setLocalized(bool on) {
    if (Level* level = textLevel("setLocalized")) level->mLocalized = on;
}

// One text operation: the field of the current level that it replaces.
#define KORRIN_LEVEL_TEXT(operation, field)                                       \
    void LevelManager::operation(std::string text) {                              \
        if (Level* level = textLevel(#operation)) level->field = std::move(text); \
    }
// This line defines setAlliedCampaign, which moves its text into mAlliedBriefing.mCampaign of the
// current level. The operation's name doubles as the command name in the warning. The text arrives
// by value, so moving it leaves the caller's string alone, and a repeated command replaces the
// earlier text.
KORRIN_LEVEL_TEXT(setAlliedCampaign, mAlliedBriefing.mCampaign)
KORRIN_LEVEL_TEXT(setAlliedHints, mAlliedBriefing.mHints)
KORRIN_LEVEL_TEXT(setAlliedObjectives, mAlliedBriefing.mObjectives)
KORRIN_LEVEL_TEXT(setAlliedSkirmish, mAlliedBriefing.mSkirmish)
KORRIN_LEVEL_TEXT(setAxisCampaign, mAxisBriefing.mCampaign)
KORRIN_LEVEL_TEXT(setAxisHints, mAxisBriefing.mHints)
KORRIN_LEVEL_TEXT(setAxisObjectives, mAxisBriefing.mObjectives)
KORRIN_LEVEL_TEXT(setAxisSkirmish, mAxisBriefing.mSkirmish)
KORRIN_LEVEL_TEXT(setAlliedDebriefingMajorVictory, mAlliedDebriefing.mMajorVictory)
KORRIN_LEVEL_TEXT(setAlliedDebriefingMinorVictory, mAlliedDebriefing.mMinorVictory)
KORRIN_LEVEL_TEXT(setAlliedDebriefingMajorDefeat, mAlliedDebriefing.mMajorDefeat)
KORRIN_LEVEL_TEXT(setAlliedDebriefingMinorDefeat, mAlliedDebriefing.mMinorDefeat)
KORRIN_LEVEL_TEXT(setAxisDebriefingMajorVictory, mAxisDebriefing.mMajorVictory)
KORRIN_LEVEL_TEXT(setAxisDebriefingMinorVictory, mAxisDebriefing.mMinorVictory)
KORRIN_LEVEL_TEXT(setAxisDebriefingMajorDefeat, mAxisDebriefing.mMajorDefeat)
KORRIN_LEVEL_TEXT(setAxisDebriefingMinorDefeat, mAxisDebriefing.mMinorDefeat)
KORRIN_LEVEL_TEXT(setMultiplayerBriefingObjectives, mMultiplayerBriefing.mObjectives)
KORRIN_LEVEL_TEXT(setMultiplayerBriefingMapType, mMultiplayerBriefing.mMapType)
KORRIN_LEVEL_TEXT(setLoadPicture, mLoadPicture)
KORRIN_LEVEL_TEXT(setServerInfoIcon, mServerInfoIcon)
KORRIN_LEVEL_TEXT(setMapId, mMapId)
KORRIN_LEVEL_TEXT(setBackgroundMusic, mBackgroundMusic)
#undef KORRIN_LEVEL_TEXT

}  // namespace vosk::qv::menu
