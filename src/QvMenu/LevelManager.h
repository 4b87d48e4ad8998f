#pragma once
// The level catalogue: one record per level folder under the levels folder, in the order of the
// levels' localized names, with the game types each level offers and the texts its menu script
// sets. The menu makes it once at world initialisation; the server asks it whether a level offers
// the running game play mode before it changes to that level.
#include <list>
#include <string>
#include <utility>

namespace vosk::qv {
// The game play modes (RERiruVodOrez/GameEnums.h): 1 capture the flag, 2 conquest, 3 team
// deathmatch, 4 co-operative.
enum GamePlayMode : int;
}  // namespace vosk::qv

namespace vosk::qv::menu {

// One side's briefing texts.
struct Briefing {
    std::string mCampaign;
    std::string mSkirmish;
    std::string mObjectives;
    std::string mHints;
};

// One side's debriefing texts.
struct Debriefing {
    std::string mMajorVictory;
    std::string mMinorVictory;
    std::string mMajorDefeat;
    std::string mMinorDefeat;
};

struct MultiplayerBriefing {
    std::string mObjectives;
    std::string mMapType;
};

// One level as the menus know it. Every text a script sets holds what the script passed (as a
// rule a lexicon key); the picture paths begin with "../../".
struct Level {
    Level(std::string name, std::string directory, std::string levelsPath, std::string thumbnail)
        : mName(std::move(name)), mDirectory(std::move(directory)), mLevelsPath(std::move(levelsPath)),
          mThumbnail(std::move(thumbnail)) {}

    // Whether one of the game types names the mode's game type, compared without regard to case.
    bool offers(GamePlayMode mode) const;

    std::string mName;        // the folder name, "_" as a blank, upper-cased
    std::string mDirectory;   // the folder name as listed
    std::string mLevelsPath;  // the levels folder scanned, with its trailing "/"
    std::string mThumbnail;
    bool mSinglePlayerAllied = false;
    bool mSinglePlayerAxis = false;
    std::list<std::string> mGameTypes;  // in the order found; a name may come twice
    std::string mLoadPicture;
    std::string mMapId;
    std::string mServerInfoIcon;
    std::string mBackgroundMusic;
    bool mLocalized = false;
    Briefing mAlliedBriefing;
    Briefing mAxisBriefing;
    MultiplayerBriefing mMultiplayerBriefing;
    std::string mBriefingPicture;
    Debriefing mAlliedDebriefing;
    Debriefing mAxisDebriefing;
};

class LevelManager {
public:
    // Makes itself the global catalogue.
    LevelManager();
    // Deletes its levels; the global catalogue is none again.
    ~LevelManager();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // Scans the levels folder, which ends in "/": one level per distinct localized folder name,
    // read in the order of those names, each read with its menu script run.
    void initLevels(std::string levelsPath);
    // Reads one level folder and appends its record.
    void addNewLevel(const std::string& levelsPath, const std::string& directory);
    // The type goes onto the level (duplicates kept) and, when the catalogue has no byte-equal
    // name yet, to the front of the catalogue's list.
    void insertGameType(Level* level, std::string type);
    // The first level whose folder name, or else whose display name, equals the name without
    // regard to case; null when none does.
    Level* getLevel(const std::string& name) const;
    // "ctf", "conquest", "tdm", "coop" for modes 1 to 4; empty for any other value.
    static std::string getStringFromGamePlayMode(GamePlayMode mode);
    // Whether the level of the name offers the mode; false for a name no level has.
    bool hasGamePlayMode(GamePlayMode mode, const std::string& levelName) const;

    // The level scripts' texts: each replaces one field of the current level. Without a current
    // level (an empty levels folder) nothing changes, and a warning names the command.
    void setLocalized(bool on);
    void setAlliedCampaign(std::string text);
    void setAlliedHints(std::string text);
    void setAlliedObjectives(std::string text);
    void setAlliedSkirmish(std::string text);
    void setAxisCampaign(std::string text);
    void setAxisHints(std::string text);
    void setAxisObjectives(std::string text);
    void setAxisSkirmish(std::string text);
    void setAlliedDebriefingMajorVictory(std::string text);
    void setAlliedDebriefingMinorVictory(std::string text);
    void setAlliedDebriefingMajorDefeat(std::string text);
    void setAlliedDebriefingMinorDefeat(std::string text);
    void setAxisDebriefingMajorVictory(std::string text);
    void setAxisDebriefingMinorVictory(std::string text);
    void setAxisDebriefingMajorDefeat(std::string text);
    void setAxisDebriefingMinorDefeat(std::string text);
    void setMultiplayerBriefingObjectives(std::string text);
    void setMultiplayerBriefingMapType(std::string text);
    void setLoadPicture(std::string text);
    void setServerInfoIcon(std::string text);
    void setMapId(std::string text);
    void setBackgroundMusic(std::string text);

    // The level the texts go to: the level being read, the last one read, then the one a page
    // picked. Null before the first level.
    Level* mCurrentLevel = nullptr;
    // The level chosen on the skirmish page.
    Level* mSkirmishLevel = nullptr;
    // Owned, in catalogue order.
    std::list<Level*> mLevels;
    // Every distinct game type found (byte for byte), the newest new name first.
    std::list<std::string> mGameTypes;

private:
    // The current level for the command, or null after a warning naming it.
    Level* textLevel(const char* command) const;
};

// The one catalogue, or null while there is none.
inline LevelManager* levelManager = nullptr;

}  // namespace vosk::qv::menu
