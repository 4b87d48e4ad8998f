#pragma once
// The program's one start-up object: command-line options, engine start-up and shutdown, the
// main loop, the file system over the mod folders, custom games and the server's log files.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/Program/Nametags.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/Program/AdminSettings.h"
#include "RERiruVodOrez/CustomGame.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "RERiruVodOrez/Program/RuntimeSettings.h"
#include "RERiruVodOrez/ServerSettings.h"

namespace vosk::zarn {
class IModule;
}

namespace vosk::zarn::world {
class SoldierFace;
}

namespace vosk::zarn::io {
class File;
class Server;
class ConsoleRunServer;
class ConsoleMessageServer;
class ConsoleInfoServer;
}  // namespace vosk::zarn::io

namespace vosk::qv {

class IGameServerHost;

struct Vec3f {
    float x = 0, y = 0, z = 0;
};

// The option ids of the command line, in the order the parser registers them.
enum CommandLineOption {
    OptRestart = 0,
    OptDedicated,
    OptMakeArchive,
    OptRestoreFolder,
    OptExeInfo,
    OptJoinServer,
    OptIsInternet,
    OptPlayerName,
    OptPassword,
    OptCheckForAvailablePatch,
    OptCheckForPatch,
    OptHostServer,
    OptContinueSkirmish,
    OptGoToInterface,
    OptContinueCampaign,
    OptCampaignProfile,
    OptCampaignId,
    OptNewCampaign,
    OptConfig,
    OptGame,
    OptReconnectPassword,
    OptReconnectSlots,
    OptNoDll,
    OptCount
};

extern const char* const commandLineKeys[OptCount];

// The program's exit statuses, by which a service manager tells a stop from a failure.
enum ExitStatus : int {
    kExitStopped = 0,     // quit, exit or a stop signal, the admin settings saved; an option's work done
    kExitNotServing = 1,  // a start that does not serve: no mod, no settings, no playable level, no game port
    kExitAborted = 2,     // debugabort or debugabortnow: ended at once, nothing saved
    kExitNotSaved = 3,    // a stop whose save of the admin settings, or of a change of the ban list, failed
    kExitFatal = 42,      // the error window; a restart that could not run the program again
};

class Setup final : public RuntimeSettings, public ISettingsFolders {
public:
    // The program's module table (ended by a null entry), registered and initialised in its order
    // at start-up and closed in reverse order; without one, no module is registered.
    explicit Setup(zarn::IModule* const* moduleTable = nullptr);
    ~Setup();
    Setup(const Setup&) = delete;
    Setup& operator=(const Setup&) = delete;

    // ---- Program entry and command line ----
    // The whole run; its exit status.
    int start(const std::string& commandLine);
    // The option phase of start: true when start must return at once.
    bool handleCommandLine(const std::string& commandLine);
    bool loadCommandLine();

    // ---- Engine start-up and shutdown ----
    bool initEngine();
    bool initDebugCallBack();
    bool initModules();
    bool initMultiPlayer();
    bool initLocal();
    bool initModDll();
    bool initConsole();
    bool initTools();
    // The clock start-up hands down: io::System's time base (and so the frames' pacing), the
    // remote console's deadlines and the game server with its transport. The production clock
    // unless a test or the soak program sets its own, before the start; the Setup hands the
    // production clock back to io::System when it goes.
    void setClock(const zarn::Clock& clock);
    const zarn::Clock& clock() const { return *mClock; }
    bool initTime();
    bool initServices(const std::string& userName, const std::string& password, int port);
    bool endServices();
    // False when the admin settings could not be saved.
    bool closeEngine(bool);
    [[noreturn]] void displayErrorWindow(const std::string& text);
    bool initInputDevices() { return true; }
    bool shutdownInputDevices() { return true; }

    // ---- World, hosting and levels (SetupWorld.cpp) ----
    bool initWorld();
    bool serverSettingsFileOpens() const;
    bool loadPreStartUp();
    bool loadWorld(const std::string& levelName);
    bool unloadWorld();
    bool loadStartup(const std::string& fileName);
    bool initGame();
    bool closeWorld() { return true; }
    // The menu's first-time work, in the language the start-up scripts chose.
    bool initMenu() {
        if (mMenu) mMenu->init();
        return true;
    }
    // The team ratios, the co-operative bots' skill and processor share and the server name come
    // from the menu controller's host page when there is one, else from the settings.
    void startHostGame(const std::string& serverName, int maxPlayers, int scoreLimit, int gameTimeMinutes,
                       float gameStartDelay, float unused, float soldierFriendlyFire, float vehicleFriendlyFire,
                       float ticketRatio, int numberOfRounds, int spawnTime, std::string password, bool freeCamera);
    bool startJoinGame(const std::string&, const std::string&, int, const std::string&) { return false; }
    bool reconnect(const std::string&) { return false; }
    bool connectToServer(const std::string&, const std::string&, int, const std::string&) { return false; }
    bool createLocalPlayer(const std::string& name, int team, const std::string& kit);
    const Vec3f& getBeforeSpawnCameraPosition(int team) const;
    void setBeforeSpawnCameraPosition(int team, const Vec3f& position);

    // ---- Level cycle and map list (SetupLevels.cpp) ----
    void addLevel(const std::string& name);
    void setCurrentLevel(const std::string& name);
    std::string getCurrentLevel() const { return mCurrentLevel; }
    static std::string levelToPath(const std::string& name);
    // For a level name a command was given: outside a remote request, or when both the level's
    // folder and its archive in every mod path stay inside the game folder, true; otherwise the
    // refusal names the command and nothing may be probed, stored or written.
    bool levelNameAllowed(const char* command, const std::string& name) const;
    std::string nextLevelInMaplist(bool wrap) const;
    std::string getLevelNameFromId(int index) const;
    bool setNextLevel(const std::string& name);
    // Why the level cannot be played (no archive in a mod path, no Init.con), empty when it can.
    std::string levelUnplayable(const std::string& name) const;
    // Why the level is not played in the game play mode, empty when it is: the level catalogue
    // must know it to offer the mode (none does without a catalogue) and the level must have the
    // mode's script. The start's map list check and the map change both ask it.
    std::string levelLacksMode(const std::string& name, int mode) const;
    // At the start: warns once for each level of the map list that cannot be played, or not in
    // the mode about to be played, and makes the next level that can current when the current one
    // cannot; false when no level is left.
    bool checkMapList();
    // Only a level played in the game's mode: then the next level is set and the server restarts
    // onto it. A refusal writes nothing and leaves the round as it is. With `refusal`, a level
    // played in the mode that still cannot be run prints nothing; the line that says why is put
    // there instead (a refusal for the mode leaves it empty).
    bool runLevel(const std::string& name, std::string* refusal = nullptr);
    bool runLevel(int index);
    void runNextLevel();
    void restartServer();
    void storeMaplist(const std::string& currentLevel);
    // Writes the ban list's script; while the host start runs that script it only notes that the
    // list changed, and the start writes it once at the end.
    void storeBanList();
    // Runs the ban list's script at the host start, then writes the list once when a line changed it.
    // A file that cannot be read whole is not run as a script: its readable bans are loaded, the old
    // file is kept beside it (or, when it cannot be, not rewritten in this run) and one warning says so.
    // So is a file with a line the rewrite would not write back (one the console refused). While the
    // file is not rewritten, the bans added go to a file beside it, read after it at every start.
    void loadBanList();
    void loadDamagedBanList(const std::string& bytes);
    // Keeps the file as it was beside the list (the problem names the line), or, when no copy can
    // be kept, leaves the file as it is for the run; one warning says which.
    void keepDamagedBanList(const std::string& bytes, bool readWhole, const std::string& problem);
    // Adds the bans of the file beside the list that holds those added while the list could not be
    // rewritten; returns the file's bytes (empty when there is none).
    std::string loadAddedBans();
    // Writes the list or, while it is not rewritten, the bans in force that it does not hold beside
    // it. False when the file could not be written: the ban list is unsaved until a write succeeds.
    bool writeBanList();
    // At a stop or a restart: a change whose save failed is written again. False when it still is
    // not saved.
    bool saveBanListAgain();
    // At a restart: the changes the files still lack after saveBanListAgain, which the new run takes
    // over (kUnsavedBansVariable's form); empty when there are none or the restart ends the process.
    std::string banChangesForRestart();
    // The bans in force against those the files hold (mSavedBans), in kUnsavedBansVariable's form; a
    // removal of a ban of the list left as it is is not among them (it returns at the next start).
    // `left` counts the changes beyond kUnsavedBansLimit.
    std::string unsavedBanChanges(size_t& left) const;
    // Applies the changes a restart handed on (mHandedBans, then emptied); false when there were none.
    bool takeOverHandedBans();

    // ---- Server settings and settings folders (SetupSettings.cpp) ----
    static ServerSettings initServerSettings(ServerSettings settings);
    ServerSettings loadServerSettings();
    void saveServerSettings(ServerSettings settings);
    void setServerWelcomeMessage(int index, const std::string& text);
    std::string getServerWelcomeMessage(int index) const;
    void setServerMaxAllowedConnectionType(ConnectionType type);
    ConnectionType getServerMaxAllowedConnectionType() const;
    // Every settings file is read from and written to the path these give for its name relative
    // to the settings path. A name that could lead out of the settings folder gets a warning and
    // the empty path.
    std::string getValidLoadSettingsDir(const std::string& relativeName) const override;
    // The same path, after a write test on it: a missing file is created empty, with its folders.
    std::string getValidSaveSettingsDir(const std::string& relativeName) const override;
    // The folder of the user's own files: the game folder.
    std::string getMyDocumentsFolder() const override;
    // True when "Settings/TempFileName" cannot be written under the settings path.
    bool isRestrictedUser() const;
    // The settings path, or for a restricted user the folder of the user's own settings.
    std::string getRestrcitedUserPrefix() const override;
    // Makes every file directly in the folder (which ends in "/") readable and writable by its owner.
    void checkSettingsFiles(const std::string& folder);
    // Makes sure the profiles "Default" and "Custom" and the five per-user settings files exist,
    // copying the defaults of "Settings/Default" where they are missing; replaces no file.
    void checkDefaultProfile();
    // Fills a profile folder (with its "Controls" folder) from a defaults folder, replacing what
    // is there: the key bindings, the single-player settings and, for level 1, 2 or 3, the low,
    // medium or high video, sound and general-options presets. Both folders end in "/".
    void copyProfile(std::string source, std::string destination, int level);

    // ---- Main loop ----
    bool mainLoop();
    // SIGTERM and SIGINT end the run as quit does (a second one ends the process at once);
    // SIGPIPE is ignored, so writing to a reader that has gone never ends the server.
    static void installSignalHandlers();
    void handleInGameWinMessages();
    bool updateInputs();
    void updateStandard();
    void updateConsole() {}
    void handleWinMessages() {}
    void updateTerrainEditor() {}
    // Waits at most the given time for the game's sockets (letting reads gather when asked);
    // without a game, sleeps.
    void waitForSockets(double seconds, bool gather = false);

    // ---- Restart state ----
    void resetRestartState();
    void hostServer(bool enable) { mHostServer = enable; }
    bool getExeInfo();
    void checkForPatch();
    void checkForAvailablePatch();
    bool storePidToFile(bool) { return false; }

    // ---- File system and mod paths ----
    bool initFileSystem();
    std::string& getCurrentModPath() { return mCurrentModPath; }
    std::vector<std::string>& getModPaths() { return mModPaths; }
    void addModPath(const std::string& path);
    void loadArchives(const std::string& customGameId);
    void addLanguageRunTimeDirectory(const std::string&) {}
    bool makeArchive(const std::string&);
    bool restoreFolder(const std::string&);
    // The init script of the current mod, with every "//" collapsed.
    std::string getModInitScriptPath() const;

    // ---- Custom games ----
    bool initCustomGames();
    CustomGame& getCustomGame(const std::string& id);
    bool isInstalledMod(const std::string& id);
    void setCustomGameName(const std::string& v) { mCustomGame.name = v; }
    std::string& getCustomGameName() { return mCustomGame.name; }
    void setCustomGameVersion(const std::string& v) { mCustomGame.version = v; }
    std::string& getCustomGameVersion() { return mCustomGame.version; }
    void setCustomGameUrl(const std::string& v) { mCustomGame.url = v; }
    std::string& getCustomGameUrl() { return mCustomGame.url; }
    void setCustomGameInfo(const std::string& v) { mCustomGame.info = v; }
    std::string& getCustomGameInfo() { return mCustomGame.info; }
    void addModServerInfoIcon(const std::string& id, const std::string& iconPath);
    std::string getServerInfoIcon(const std::string& id);
    bool isCompatibleServer(const std::string& gameId, const std::string& mapId);
    std::string getMapId();
    std::string getGameIdFromModId(const std::string& id);
    int getArchiveId(int index) const;
    void setArchiveIdInReg(const std::string&);
    void setSettingsPath(const std::string& path);
    std::string getSettingsPath() const override { return mSettingsPath; }

    // ---- Log files ----
    void addLogEntry(const std::string& text);
    void addPureLogEntry(const std::string& text);
    void renameAndReOpenPureLog(const std::string& name);

    // ---- Admin settings and the remote-console switch (AdminSettings.cpp) ----
    void initAdminSettings();
    void loadAdminSettings();
    bool saveAdminSettings();
    // Records the login and starts the remote console server; refuses values that could not be
    // read back from the admin settings script.
    bool enableRemoteConsole(const std::string& userName, const std::string& password, int port);
    bool disableRemoteConsole();
    // The remote admin switch of the record; refuses a password the script could not keep.
    bool setRemoteAdmin(bool enabled, const std::string& password);

    // ---- Self-restart (SelfRestart.cpp) ----
    [[noreturn]] void restartZoviduzod(const std::string& extraOptions, const std::string& modId);

    // ---- Developers' aids for the local players' soldiers (SoldierAids.cpp) ----
    // Each local player's soldier shows its third-person parts (true) or its first-person ones.
    void debugShowFullSoldier(bool fullSoldier);
    // Each local player's soldier is given the weapon of the name.
    void debugAddWeaponToSoldier(const std::string& weaponName);
    // The name-tag object, once made, shows the tags of every vehicle.
    void debugShowAllVehicleNameTags(bool on);

    // ---- Run-time settings (RuntimeSettings.cpp) ----
    void setNameTagDistance(float nearDistance, float farDistance);
    void setNameTagDistance();
    void getNameTagDistance();
    void setLanguageId(int id);
    std::string getLanguageStr();
    float getEngineSpeed() const { return mEngineSpeed; }
    void setEngineSpeed(float speed) { mEngineSpeed = speed; }

    // ---- Run-time settings read by the main loop ----
    // An unresolved id (9) is resolved from the platform's language name, "English".
    int getLanguageId();
    void toggleGamePause(bool pause);

    // ---- Members ----
    // Command line and restart state
    std::string mCommandLine;
    bool mRestart = false;
    bool mContinueSkirmish = false;
    bool mContinueCampaign = false;
    int mCampaignId = -1;
    bool mNewCampaign = false;
    std::string mCampaignProfile;
    bool mJoinServer = false;
    bool mJoinIsInternet = false;
    std::string mJoinAddress;
    int mGoToInterface = -1;
    bool mHostServer = false;
    std::string mPlayerName;
    std::string mJoinPassword;
    std::string mReconnectPassword;
    int mReconnectSlots = 0;
    bool mNoDll = false;

    // Modes and main loop
    bool mDedicated = true;
    bool mInteractive = false;
    bool mRendererActive = false;
    float mFrameRateCap = 100.0f;
    float mFrameTime = 0.0f;
    float mSimulationStep = 0.0f;
    int mSimulationSteps = 0;
    int mPauseMs = 0;
    bool mExitRequested = false;
    bool mMainMenuActive = false;
    // No game runs (none was started from the menus yet); the menus' hosting clears it.
    bool mNoGameRunning = true;
    // The menus took over again; cleared when a game is started from them.
    bool mMenuReturn = false;
    bool mPauseRequested = false;
    bool mPauseValue = true;
    // A chat box is open.
    bool mChatActive = false;
    // The item last chosen in the HUD's item bar, and the HUD's weapon input; nothing reads them.
    int mSelectedItem = 0;
    int mWeaponInput = 0;
    float mEngineSpeed = 1.0f;
    std::vector<float> mFpsHistory;
    int mFpsHistoryIndex = 0;
    int mFpsHistorySize = 200;
    std::vector<int> mLocalPlayerIds;

    // Main loop state kept between frames
    double mFrameStartTime = 0.0;
    double mStepClock = 0.0;
    char mStdinBuffer[512] = {};
    int mStdinFill = 0;

    // Engine objects
    zarn::IModule* const* mModuleTable;
    // This object as the game server's host, published in gameServerHost while it lives.
    std::unique_ptr<IGameServerHost> mGameServerHost;
    // The name-tag distances as last set, within the game's maxima; the name-tag object, made when
    // the engine starts, follows them.
    float mNameTagDistance = 75.0f;
    float mNameTagDistanceScope = 300.0f;
    std::unique_ptr<Nametags> mNametags;
    bool mRemoteConsoleRunning = false;
    std::unique_ptr<zarn::io::ConsoleRunServer> mConsoleRunService;
    std::unique_ptr<zarn::io::ConsoleMessageServer> mConsoleMessageService;
    std::unique_ptr<zarn::io::ConsoleInfoServer> mConsoleInfoService;
    // Declared after its services, so that it goes first.
    const zarn::Clock* mClock = &zarn::monotonicClock();
    std::unique_ptr<zarn::io::Server> mRemoteConsoleServer;
    // A remote console switched off by a command it is running (admin.disableRemoteConsole sent over
    // it) ends once its run has returned, not under the command's feet.
    std::unique_ptr<zarn::io::Server> mEndedRemoteConsoleServer;
    bool mRemoteConsoleInRun = false;
    // The menu object, made once the console is ready (also on a dedicated server) and gone when
    // the engine closes.
    std::unique_ptr<QvMenu> mMenu;

    // World, levels and game
    bool mWorldLoaded = false;
    std::list<std::string> mMapList;
    std::string mCurrentLevel;
    std::string mLevelPath = "korrin/levels/ruriraRadar/";
    int mGameMode = 0;
    int mGamePlayMode = 1;
    bool mShowDebriefing = false;
    bool mHosting = false;
    bool mLoadingBanList = false;
    bool mBanListChanged = false;
    bool mBanListFrozen = false;           // the ban list file must not be rewritten in this run
    bool mAddedBansFrozen = false;         // the file of added bans could not be read: it is not rewritten
    bool mBanListUnsaved = false;          // the last write of a ban list change failed
    std::vector<std::string> mFrozenBans;  // the bans loaded from the list that is not rewritten, sorted
    std::vector<std::string> mSavedBans;   // the bans a start would load from the files, sorted
    std::string mHandedBans;               // the changes the last run could not save (kUnsavedBansVariable)
    bool mExitAtRestart = false;
    Vec3f mBeforeSpawnCameraPositions[2];
    int mMissionNumber = 0;

    // Settings records
    AdminSettings mAdminSettings;
    std::string mConfigName = "ServerSettings.con";
    // Named by "+config": a file that cannot be opened ends the start (a restart names the file again),
    // and so does a name that is not one plain file name of the settings folder (the last one given).
    bool mConfigNamed = false;
    bool mConfigRefused = false;
    std::string mRefusedConfigName;
    bool mServerSettingsRead = false;  // the settings script has been read once at this start
    ServerSettings mServerSettings;
    float mIntensityScale = 1.0f;
    bool mMouseLook = true;

    // Mods, paths and logs
    std::vector<std::string> mModPaths;
    std::string mCurrentModPath = "mods/KORRIN/";
    std::list<CustomGame> mCustomGames;
    CustomGame mCustomGame;
    std::map<std::string, std::string> mServerInfoIcons;
    bool mCollectingCustomGames = false;
    std::string mSettingsPath = "mods/KORRIN/";
    std::string mBaseGameId = "KORRIN";
    std::string mHostName;
    std::unique_ptr<zarn::io::File> mDebugLog;
    std::unique_ptr<zarn::io::File> mQvLog;
    std::string mDebugLogName;
    std::string mQvLogName;
    std::vector<int> mArchiveIds;
    int mLanguageId = 9;

    // Console and debug switches
    bool mDebugCallbackDisabled = false;
    bool mDebugOutputOnlyToFile = false;
    // Where the debug messages that are not only for the log file go: standard error when null (a
    // test that runs the server in its own process takes them).
    std::ostream* mErrorStream = nullptr;
    bool mShowAIStats = false;
    std::string mRemoteConsoleCurrentLine;
    bool mRemoteConsoleLineChanged = false;
    bool mDoNotDisplayErrorWindow = false;
    bool mShowNetworkInfo = true;
    bool mAiPathfindingDebuggingActive = false;
    bool mAiSensingDebuggingActive = false;

    // Values kept for the client program's menus and campaign; the server only stores them.
    bool mUseHud = false;
    bool mUseMenu = false;
    int mTeam = 0;
    std::string mMenuMain;
    std::string mMenuInGame;
    std::string mMenuMap;
    int mCampaignScores = 0;
    float mCampaignDifficulty = 0.0f;
};

// The one Setup object, published by its constructor.
extern Setup* setup;

// The computer's official host name (at most 4095 characters); false when it cannot be had.
bool officialHostName(std::string& name);

// The game server's host that forwards to the Setup object.
std::unique_ptr<IGameServerHost> makeGameServerHost(Setup& setup);

// The soldier the game's player of the id controls: the controlled object when it is a soldier,
// else its child object when that is one, else the first soldier below it; null for none.
zarn::world::SoldierFace* controlledSoldier(int playerId);

// The exit callback of the consoles: asks the main loop to end.
void exitCallback();

// Receives every debug message of the engine (all six types).
void debugCallback(zarn::DebugType type, const std::string& module, const std::string& file, int line,
                   const std::string& expression, const std::string& message, const std::string& path);

// Adds owner read and write to the mode of the file or folder; nothing when it cannot be reached.
void removeWriteProtection(std::string path);

}  // namespace vosk::qv
