#pragma once
// The game's menu object: its message lists (chat with radio, game info, kill) with their sizes
// and style, the notice texts and countdowns, chat with its boxes, the ignore list and the map
// node's buddy list, which the Chat and Game commands set and report, and which the game rules
// give their lines on the server. A dedicated server places no line. The menu makes the level
// catalogue at its first initialisation. It owns the multiplayer lobby and starts and stops the
// server-browser services through it, with its copy of the hosting settings.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Math/Vector.h"
#include "QvMenu/FilterExpression.h"
#include "QvMenu/IGameMenu.h"
#include "QvMenu/MapCoordinate.h"
#include "QvMenu/MenuMapNode.h"
#include "QvMenu/MenuSound.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "QvMenu/QvEditData.h"
#include "QvMenu/PlayerStats.h"
#include "QvMenu/QvListBoxData.h"
#include "QvMenu/MenuSoundRequests.h"
#include "QvMenu/QvMenuValues.h"
#include "QvMenu/SingleplayerMenu.h"
#include "RERiruVodOrez/CustomGame.h"

namespace vosk::zarn::world {
class IPlayer;
}

namespace vosk::qv {

class QVPlayer;
namespace menu {
struct StatisticsTally;
}

class QvMenu : public MenuSoundRequests, public IGameMenu {
public:
    // The most lines the three lists take together, and the most lines of the old style.
    static constexpr int kMaxMessageLines = 12;
    // The pixels of one row, and the Y of row 0.
    static constexpr int kRowHeight = 14;
    static constexpr int kFirstRowY = 17;
    // The rows every reset of the list box makes.
    static constexpr int kResetRows = 15;
    // A list loses its oldest line after this many seconds without a new one.
    static constexpr float kMessageTimeout = 10.0f;

    // Becomes qvMenu, then makes the menu system of 800 x 600, the HUD manager and the page manager
    // with their data registered, the lexicon of the language in use, the lobby, which lives as
    // long as the menu, and the version text. A menu system that cannot be made or started is
    // reported ("QvMenu init fails"); nothing that needs it is then registered.
    QvMenu();
    // Stops hosting, deletes the HUD manager, the page manager and the level catalogue, ends and
    // deletes the menu system, then deletes the lobby; each global is cleared with its object.
    virtual ~QvMenu();

    // The version text of a version number: above 999 the game's full version, above 100
    // "Beta v<n - 100>", else "Alpha v<n - 10>".
    static std::string versionText(unsigned int number);
    // "Version": the banner, a blank and the version text; the version text alone.
    const std::string& getVersion() const { return mVersion; }
    const std::string& getVersionText() const { return mVersionText; }

    // ---- Per frame ----
    // The lobby, the page manager's update, then at most one pending request: a skip, a campaign
    // start (before a reconnect, which then waits a frame) or a reconnect.
    void update();
    void setSkipNextUpdate(bool on) { mSkipNextUpdate = on; }
    void setStartCampaignPending(bool on) { mStartCampaignPending = on; }
    void setReconnectPending(bool on) { mReconnectPending = on; }
    bool getSkipNextUpdate() const { return mSkipNextUpdate; }
    bool getStartCampaignPending() const { return mStartCampaignPending; }
    bool getReconnectPending() const { return mReconnectPending; }
    void setNewPassword(const std::string& password) { mNewPassword = password; }
    const std::u16string& getLevelNameText() const { return mLevelName; }
    int getTransitionEffect() const { return mTransitionEffect; }
    int getLoadState() const { return mLoadState; }
    void setLoadState(int state) { mLoadState = state; }

    // ---- State queries and toggles ----
    int getStartingGame() const { return mStartingGame; }
    // The host page's ticket ratio, the menu data "Tickets".
    int getTicketRatio() const { return mTicketRatio; }
    void setStartingGame(int kind) { mStartingGame = kind; }
    bool hasFinishedLoading() const { return mLoadState == 3; }
    bool startingSkirmish() const { return mStartingGame == 0; }
    bool startingCampaign() const { return mStartingGame == 1 || mStartingGame == 4; }
    bool startingJoin() const { return mStartingGame == 2; }
    bool startingHost() const { return mStartingGame == 3; }
    bool gameStarted() const { return mStartingGame != -1; }
    bool isMultiplayerGame() const { return startingJoin() || startingHost(); }
    bool isSingleplayerGame() const { return startingSkirmish() || startingCampaign(); }
    bool isInGame() const { return mMenuState == 1 || mMenuState == 3; }
    int getMenuMode() const { return mMenuMode; }
    bool getUseHudMap() const { return mHudMap; }
    void setUseHudMap(bool on) { mHudMap = on; }
    int getMapZoomLevel() const { return mMapZoomLevel; }
    void toggleMapZoomLevel() { mMapZoomLevel = (mMapZoomLevel + 1) % 3; }
    void startInitEffect() { mInitEffect = 0; }
    int getInitEffect() const { return mInitEffect; }
    // The spawn menu is shown, or the debriefing.
    bool ignorePlayerInput() const;
    zarn::world::IPlayer* getLocalPlayer() const;
    // Does nothing: the menus take no game input on the server.
    void setGameInput(float, const void*) {}

    // ---- Menu functions, each true to the menu framework ----
    // The internet page keeps its server list (the browser's own file), then the program is asked
    // to quit.
    bool exit();
    bool exitWhenError();
    bool continueLoading() { return true; }
    // A debug line; outside the main menu a main-menu delay of exactly 0 becomes 2 seconds.
    bool postShowEvent();
    // The publisher's web page cannot be opened here: a STUB line, then exit.
    bool splashscreenURL();
    bool getIsMainMenu() const { return mIsMainMenu; }
    void setIsMainMenu(bool on) { mIsMainMenu = on; }
    float getMainMenuDelay() const { return mMainMenuDelay; }
    void setMainMenuDelay(float seconds) { mMainMenuDelay = seconds; }

    // ---- Hosting from the create-game page (QvMenuHosting.cpp) ----
    // "HostInternetGame", "HostLanGame": while a game is being started or played the page asks
    // for a confirmation first (its value 1, the cancel sound, no hosting); confirmed (2, reset to
    // 0) or not needed, the kind of game is chosen and hostGame runs. The LAN one answers it.
    bool hostInternetGame();
    bool hostLanGame();
    bool getHostInternet() const { return mHostInternet; }
    int getShowHostDisconnectConfirm(bool internet) const {
        return internet ? mShowInternetHostDisconnectConfirm : mShowLanHostDisconnectConfirm;
    }
    void setShowHostDisconnectConfirm(bool internet, int value) {
        (internet ? mShowInternetHostDisconnectConfirm : mShowLanHostDisconnectConfirm) = value;
    }
    // The first time: the game types listed (the focus on "Conquest"), the levels of the focused
    // one and the page values from the settings; every time the two remembered level keys.
    bool initCreateGame();
    // The levels of the focused game type listed, the game type set, the focused level shown.
    bool selectGameType();
    // The focused level of the level list (of the selected list) shows its thumbnail and takes
    // the focus off the other list; a repeated key does nothing; each drops one call after the
    // other handled one.
    bool selectLevel();
    bool selectSelectedLevel();
    bool arrowUpLevelsList() { return arrowLevelsList(); }
    bool arrowDownLevelsList() { return arrowLevelsList(); }
    // The focused level moves to the end of the other list.
    bool addLevel();
    bool removeLevel();
    // The focused selected level swaps places with the one above (below).
    bool moveUpLevelsList();
    bool moveDownLevelsList();
    bool scrollUpLevelsList();
    bool scrollDownLevelstList();
    bool scrollUpSelectedLevelsList();
    bool scrollDownSelectedLevelsList();
    // The page values from the settings script read again, and the settings written back with the
    // page's values (the settings the page does not show unchanged).
    void loadServerSettings();
    void saveServerSettings();
    // Checks the page (name, password without blanks, players, a selected level), makes the map
    // list and the game mode, saves the settings, then hosts in this process or restarts the
    // program as a dedicated server. False when the page is refused.
    bool hostGame();
    // The host road in this process: the settings, options and map list read back, the level fixed
    // and the loading screen set, then the game started through the start-up.
    void restartStartHost();
    void continueStartHost();
    int getGameType() const { return mGameType; }
    bool getDedicated() const { return mDedicated; }
    void setDedicated(bool on) { mDedicated = on; }
    // The number of welcome messages the page holds (their texts: getWelcomeMessage).
    int getWelcomeCount() const { return mWelcomeCount; }
    mosk::QvListBoxData& getLevelsList() { return mLevelsList; }
    mosk::QvListBoxData& getSelectedLevelsList() { return mSelectedLevelsList; }
    mosk::QvListBoxData& getGameTypeList() { return mGameTypeList; }
    const std::string& getLevelPicture() const { return mLevelPicture; }
    bool getLevelSelectGuard() const { return mLevelSelectGuard; }

    // ---- Map ids (QvMenuHosting.cpp) ----
    // The catalogue's current level becomes the first level whose folder name is the start-up's
    // current level (case aside); none when no level has it.
    void setCurrentLevel();
    // The current level's map id; empty without one.
    std::string getCurrentMapId() const;
    // The map id of the first level whose folder name is the name (case aside), else of the first
    // whose levels folder, folder name and "/" make the name (one debug line per level compared).
    std::string getMapId(const std::string& levelName) const;
    // A player left: out of the ignore list, then out of the map node's buddy list.
    void userDisconnected(int playerId) override;

    // ---- Dialogs and navigation (QvMenuHosting.cpp) ----
    // Each releases the edit fields' focus, sets its state and shows the lexicon's text of the key.
    void showErrorDialog(const std::string& key);
    void showErrorDialogWithExit(const std::string& key);
    void showInfoDialog(const std::string& key);
    void showInfoDialogNoOk(const std::string& key);
    void showInfoDialogYesNo(const std::string& key);
    void hideInfoDialogNoOk() { mShowInfoText = 0; }
    int getShowErrorText() const { return mShowErrorText; }
    // "ShowConfirmText" ("Options"): 3 options saved, 4 not saved, 0 nothing.
    int getShowConfirmText() const { return mShowConfirmText; }
    void setShowConfirmText(int value) { mShowConfirmText = value; }
    int getShowInfoText() const { return mShowInfoText; }
    const std::u16string& getErrorText() const { return mErrorText; }
    const std::u16string& getInfoText() const { return mInfoText; }
    void releaseEditBoxFocus();
    bool infoMessageYes() { return true; }
    bool infoMessageNo() { return true; }
    bool playIntro() { return true; }
    // A skirmish, campaign or hosted game restarts the program onto its interface page; any other
    // game is disconnected in place.
    bool disconnect();
    bool getDisconnectRequested() const { return mDisconnectRequested; }
    // Opens an interface page (0 skirmish, 1 campaign, 3 create game, 6 internet, 7 LAN) and shows
    // the main menu again after 2 seconds.
    void goToInterface(int page);
    int getNavigate() const { return mNavigate; }
    bool getShowBackground() const { return mShowBackground; }
    // One frame of the main menu's work.
    void updateMainMenu(float frameTime, float timeScale);
    bool getMuteMenuSounds() const { return mMuteMenuSounds; }
    void setMenuMode(int mode) { mMenuMode = mode; }
    void setLoadingInProgress(bool on) { mLoadingInProgress = on; }

    // ---- Join progress, loading screen and end-of-game messages (QvMenuJoin.cpp) ----
    // The password prompt: the entered text becomes the join password; the first two entries of a
    // join ask for a reconnect on the next frame, the third cancels the join.
    bool joinPassword();
    bool cancelPassword() { return cancelLoading(); }
    // The menus back to their idle state: the left-game flag, menu mode 0, the main menu after 2 s.
    bool cancelLoading();
    bool failedToJoin();
    void cancelLoadingEffect();
    // Joins the server at "host:port" by a restart with the join options (the join password only
    // when there is one, the game's reconnect password always); an address that could not stand
    // in the options is refused with "ERROR_DISCONNECT_FROM_SERVER".
    void joinServer(const std::string& address);
    // A multiplayer game ended: its message, unless the player chose to disconnect.
    void cancelMultiplayer(CancelMultiplayerType reason);
    // The message of the reason, at most once per run of the program.
    void disconnectFromServerMessage(CancelMultiplayerType reason);
    // One step of the loading screen; Escape restarts the program into the page the game was
    // started from.
    void updateLoadBar(float progress, float timeStep);
    int getPasswordAttempts() const { return mPasswordAttempts; }
    void setPasswordAttempts(int count) { mPasswordAttempts = count; }
    const std::string& getJoinPassword() const { return mNewPassword; }
    const std::string& getJoinAddress() const { return mJoinedServerAddress; }
    void setJoinAddress(const std::string& address) { mJoinedServerAddress = address; }
    int getShowPassword() const { return mShowPassword; }
    void setShowPassword(int value) { mShowPassword = value; }
    int getShowFailedToJoin() const { return mShowFailedToJoin; }
    void setShowFailedToJoin(int value) { mShowFailedToJoin = value; }
    bool getLoadingInProgress() const { return mLoadingInProgress; }
    bool getDisconnectMessageShown() const { return mDisconnectMessageShown; }
    void setDisconnectMessageKey(const std::string& key) { mDisconnectMessageKey = key; }
    float getLoadPercent() const { return mLoadPercent; }
    void setShowDefaultLoadingPicture(bool on) { mShowDefaultLoadingPicture = on; }
    bool getShowDefaultLoadingPicture() const { return mShowDefaultLoadingPicture; }
    // The level key whose localised text the loading screen shows.
    void setLoadingLevelKey(const std::string& key) { mLoadingLevelKey = key; }
    const std::string& getLoadingLevelKey() const { return mLoadingLevelKey; }
    // Whether a text can stand for one value in the restart options, which the new process reads
    // back unchanged: a word (a host, a password) of no blank, "+" or control character that does
    // not begin with a double quote; a decimal port of 1 to 65535.
    static bool isRestartWord(const std::string& text);
    static bool isRestartPort(const std::string& port);
    // True, after a warning and the error dialog "ERROR_DISCONNECT_FROM_SERVER", for a host and port
    // that could not stand in the restart options.
    bool restartAddressRefused(const std::string& host, const std::string& port);

    // ---- Custom game selection (QvMenuJoin.cpp) ----
    // "CustomGameList": one row per installed custom game, the running one in its own colour and
    // focused and shown.
    bool initCustomGame();
    // The information text and web address of the selected row's custom game.
    bool selectCustomGame();
    // Restarts into the selected row's custom game, when the start-up has it installed.
    bool activateCustomGame();
    // The web page cannot be opened here: a STUB line for a shown address, then exit.
    bool visitWebPage();
    const std::u16string& getCustomGameInfo() const { return mCustomGameInfo; }
    const std::string& getCustomGameUrl() const { return mCustomGameUrl; }
    // The start-up's installed custom games and the running one (empty without a start-up).
    static std::vector<CustomGame> installedCustomGames();
    static CustomGame currentCustomGame();
    // The installed custom game of the id (case aside), else the running one.
    static CustomGame findCustomGame(const std::string& id);

    // ---- The server filter page (QvMenuFilter.cpp) ----
    bool scrollUpCustomGameFilterList();
    bool scrollDownCustomGameFilterList();
    // The four text fields' clauses joined by " and " as the internet service's query; the ping
    // field as the lobby's ping check. An invalid text shows "ERROR_INVALID_FILTER" and sends
    // nothing. Raises the skip-next-join flag.
    bool filter();
    bool clearFilter();
    bool selectCustomGameFilter();
    // "CustomGameFilterList": the "all" row, then one row per installed custom game; row 0 active
    // and shown in "CustomGameFilter".
    void fillCustomGameFilterList();
    bool getSkipNextJoin() const { return mSkipNextJoin; }
    void setSkipNextJoin(bool on) { mSkipNextJoin = on; }
    const AppliedFilter& getAppliedFilter() const { return mAppliedFilter; }

    // ---- Utilities ----
    // The sound folder's language for a soldier template: the sound page's default language, or,
    // while the dialogue does not follow the menu's language, the template's radio language.
    std::string getSoundDirFromTeamSkin(const std::string& soldierTemplateName) const;
    // Links the named path node to the named name node; each missing one is reported, and without
    // both (this program has no path nodes) "QVMenu::path not found".
    void setPath(const std::string& pathNodeName, const std::string& nameNodeName);
    // The three menu files ("Fendral", "InGame", "LoadMenu") in their texture groups, each followed
    // by its pictures loaded ahead; an odd mode starts on the main menu, an even one on the loading
    // menu, whose textures load at once. A game client's work: the server never loads them.
    void load(unsigned int mode);
    unsigned int getLoadMode() const { return mLoadMode; }
    // Each loads its pictures through the menu system, when the renderer has a texture manager,
    // and answers how many; without one the in-game set warns and loads nothing.
    int preCacheMainMenuTextures();
    int preCacheIngameTextures();
    static size_t ingamePictureCount();
    // The angle in [0, 2 pi) on the x-z plane from `from` to `to`: 0 toward -x, pi/2 toward +z, pi
    // toward +x, 3 pi/2 toward -z and for every axis-aligned direction.
    static float toAngle(const zarn::Pos3& from, const zarn::Pos3& to);
    // The data's value as text, at most 255 characters.
    void convertToString(mosk::Data* data, std::string& out);
    // The lexicon of the language in use loaded again; the locale then has no validity variable.
    void reloadLanguage();
    // The map node shows the running level's "Textures/InGameMap.tga" (the game's level path as it
    // is, behind "../../"); the map node's developer map switches.
    void setInGameMap();
    void toggleDebugMap() { mMapNode.toggleDebugMap(); }
    // The menu's localized text table (null without a menu system).
    mosk::QvLocaleData* getLocale() { return mLocale; }

    // ---- The score display (ScoreDisplay.cpp) ----
    // The HUD's score items from the score manager by game play mode: the tickets (with the
    // ticket check for the local player's team) and the control-point strip in conquest and
    // co-op, the captures in capture the flag, the scores in team death match; the rounds won and
    // the full-screen map's flags in every mode.
    void outputScore();
    // The ticket-low warning of a team's tickets against its starting tickets: the announcement
    // once below a fifth, the rising warning below a twentieth, the tool tip; none left stops the
    // warning and both blinks.
    void checkTicketLow(float tickets, float startTickets);
    // One team's ticket display blinks (only in conquest and co-op, with a local player, and
    // never while the loading text shows or in menu state 3); the first blink of the local team
    // plays its sound once until blinking stops.
    void setAlliedTicketBlink(bool blink);
    void setAxisTicketBlink(bool blink);

    QvMenu(const QvMenu&) = delete;
    QvMenu& operator=(const QvMenu&) = delete;

    // Makes the controller's menu system of 800 x 600 (null when it cannot be had); tests replace it.
    using MenuSystemMaker = zarn::menu::ZarnSystem* (*)();
    static zarn::menu::ZarnSystem* makeStandardMenuSystem() { return new zarn::menu::ZarnSystem(800, 600); }
    static inline MenuSystemMaker makeMenuSystem = &makeStandardMenuSystem;

    // ---- The message lists ----
    // The menu data "ChatMessages": column 0 a line's picture, column 1 its text.
    mosk::QvListBoxData* getChatMessages() { return &mChatMessages; }
    // The menu data "ShowLoadingText", set while a level loads on a game client.
    bool getShowLoadingText() const { return mShowLoadingText; }
    void setShowLoadingText(bool on) { mShowLoadingText = on; }
    // The message types of the lines: 0 a neutral line, 1 and 2 a line of the Axis or the Allied
    // team, 3 and 4 a chat line of the Axis or the Allied team. Each chooses the line's picture
    // and colour.
    //
    // A chat line: dropped when the sender is ignored, else (after the radio crackle) a line of
    // the chat list with type team + 2, or 0 for no team.
    virtual void outputChatMessage(const std::u16string& text, zarn::world::IPlayer* sender, int team);
    // A radio line in the chat list, a game-info line and a kill line, each with its type.
    virtual void outputRadioMessage(const std::u16string& text, int type);
    void outputGameInfoMessage(const std::u16string& text, int type) override;
    void outputKillMessage(const std::u16string& text, int type) override;
    // The step behind the four: the HUD set-up the first time (on a dedicated server too), then,
    // unless the program runs as a dedicated server, the line into row startRow + count after
    // the oldest line made room when the list was full; the count rises, the timer restarts.
    void outputMessage(const std::u16string& text, int type, int startRow, int* lineCount, int maxLines, float* timer,
                       int listIndex);
    // The oldest line of a list goes to the console and the others move up one row.
    void removeMessage(int startRow, int* lineCount);
    // Prints the text of every row that holds a line through outputToConsole, in row order,
    // empties the rows and sets the counts, timers and row heights to 0.
    void removeAllMessages();
    // Advances the timers; a list that gained no line for 10 s loses its oldest one.
    void updateMessages(float seconds);
    // Empties the list box without a console record, resets the message data, empties the chat
    // text and clears the server message.
    void clearMessages();
    // The lists' layout from the sizes, empty counts and timers, the new style with 8 old-style
    // lines (nothing is saved), and 15 empty white rows in the list box.
    void resetMessageData();
    // The HUD's set-up, which the first line output runs (again after a level went): the team
    // pictures, the sound folder and the soldiers' sound scripts, the radio page's control-point
    // names, then, while the med pack's id is -1, the ids of the five item templates (a missing
    // "MedPack" stores -2, another missing one leaves -1).
    virtual void initHud();
    // The teams' skins copied from the game (team 2 first, then team 1), then each side's pictures
    // from the soldier template its skin names: the map node's map and control-point pictures,
    // the ticket pictures (also the lines' pictures), the flag and the team pictures. A skin that
    // names no soldier template leaves that side's pictures as they were.
    void initNationalities();
    // The team's skin as the last initNationalities copied it (team 1 or 2; empty otherwise).
    const std::string& getTeamSkinName(int team) const {
        static const std::string none;
        return team == 1 ? mTeamSkins[0] : team == 2 ? mTeamSkins[1] : none;
    }
    // The map grid's cell of the position's x and z on a map of the world's size cut into eight
    // by eight cells: columns "A" at the low-x edge to "H", rows 1 at the high-z edge to 8. An
    // active combat area of the game is spread over the whole grid first. A value on a border
    // belongs to the lower letter and the lower number; beyond the high-x edge there is no letter,
    // below the low-z edge no number, and a value that is not a number finds neither.
    MapCoordinate getCoordinate(const zarn::Pos3& position) const;
    // The control points the radio names, in the radio's order: message 22 names the first.
    std::vector<zarn::world::IObject*>& getRadioControlPoints() { return mRadioControlPoints; }
    // The level goes: the list empties, the radio page forgets its names, and the next line
    // output sets the HUD up again for the next level.
    void forgetRadioControlPoints();
    bool getHudInitialised() const { return mHudInitialised; }
    // The items the infantry HUD shows in its own way, by the template ids the HUD set-up looks
    // up for "MedPack", "ExpPack", "LandmineProjectile", "RepairPack" and "Detonator" (-1 until
    // then).
    int getHudItemTemplateId(HudItem item) const { return mHudItemTemplateIds[item]; }
    void setHudItemTemplateId(HudItem item, int id) { mHudItemTemplateIds[item] = id; }
    // Lays the lists out again from the current sizes (start-up does it once).
    void initIngameChat() { setChatHistory(mLines[MAChat], mLines[MAGameInfo], mLines[MAKill]); }
    // Per list: the first row, the lines it shows, its timer, its row height and row Y in pixels.
    int getStartRow(MessageArea list) const { return mStartRow[list]; }
    int getLineCount(MessageArea list) const { return mLineCount[list]; }
    float getListTimer(MessageArea list) const { return mTimer[list]; }
    int getRowHeight(MessageArea list) const { return mRowHeightPixels[list]; }
    int getRowY(MessageArea list) const { return mRowY[list]; }
    // The pictures of the Axis and the Allied lines ("AxisTicketFlag", "AlliedTicketFlag").
    void setTicketFlags(const std::string& axis, const std::string& allied) {
        mAxisTicketFlag = axis;
        mAlliedTicketFlag = allied;
    }
    // A developers' line of type 0: kind 1 a chat line with no sender, 2 a game-info line, 3 a
    // radio line, 4 a kill line; any other kind adds nothing.
    void debugOutputMessage(const std::string& text, int kind);
    // ---- Notice texts and countdowns ----
    // The one-line texts with their show flags: an output shows its text, a clear hides it and
    // empties it (nothing while it is empty). The pause text is the lexicon's "GAME_PAUSE", shown
    // only while the pending pause was asked for with its message; the server message and the
    // local kill message show only while the program does not run as a dedicated server.
    const NoticeText& getNotice(Notice notice) const { return mNotices[notice]; }
    void outputStatusMessage(const std::u16string& text) { showNotice(NStatus, text); }
    void clearStatusMessage() { clearNotice(NStatus); }
    void outputPauseMessage();
    void clearPauseMessage() { clearNotice(NPause); }
    void outputDisconnectMessage(const std::u16string& text) { showNotice(NDisconnect, text); }
    void clearDisconnectMessage() { clearNotice(NDisconnect); }
    // The countdowns: a set stores the text and the value, an update the value only. A camera
    // timer that reaches 0 has the game leave the scout camera view.
    const CountdownText& getCountdown(Countdown countdown) const { return mCountdowns[countdown]; }
    void setTimer(const std::u16string& text, int value) { mCountdowns[CTimer] = {value, text}; }
    void updateTimer(int value) { mCountdowns[CTimer].value = value; }
    void setOutsideText(const std::u16string& text, int value) { mCountdowns[COutside] = {value, text}; }
    void updateOutsideTime(int value) { mCountdowns[COutside].value = value; }
    void setCameraTimer(const std::u16string& text, int value) { mCountdowns[CCamera] = {value, text}; }
    void updateCameraTimer(int value);
    // Both timers' values to 0 as the vehicle HUD leaves; the scout camera view is not touched.
    void clearHudTimers() { mCountdowns[CTimer].value = mCountdowns[CCamera].value = 0; }
    // The full-screen map: the toggle inverts it, or keeps it on while the submarine's depth
    // display shows; the set toggles it only when it differs from the wanted state (the start-up
    // object's rule, by which the submarine display switches it).
    void toggleFullscreenMap();
    bool isFullscreenMap() const { return mFullscreenMap; }
    void setFullscreenMap(bool on) {
        if (on != mFullscreenMap) toggleFullscreenMap();
    }
    // The vehicle page's direction bar keeps its current place as its old one.
    void setOldDirectionBar();
    // The medic, engineer and camera icons of the map ("MedicNeeded", "EngineerNeeded",
    // "CameraPlaced"): off sets 0, on sets 1 only from 0 (a menu file may have moved it on).
    void enableMedicIcon(bool on) { enableIcon(mMedicNeeded, on); }
    void enableEngineerIcon(bool on) { enableIcon(mEngineerNeeded, on); }
    void enableCameraIcon(bool on) { enableIcon(mCameraPlaced, on); }
    // The HUD flags the in-game map sets: near a flag or control point to take, a control point not
    // to take, and a supply depot's repair, reload or heal serving the local player.
    void setShowFlagIcon(bool on) { mShowFlagIcon = on; }
    bool getShowFlagIcon() const { return mShowFlagIcon; }
    void setShowNonTakeableFlagIcon(bool on) { mShowNonTakeableFlagIcon = on; }
    bool getShowNonTakeableFlagIcon() const { return mShowNonTakeableFlagIcon; }
    // Services: 0 repair, 1 reload, 2 heal.
    void setShowSupplyIcon(int service, bool on) {
        (service == 0 ? mShowRepairIcon : service == 1 ? mShowReloadIcon : mShowHealIcon) = on;
    }
    bool getShowSupplyIcon(int service) const {
        return service == 0 ? mShowRepairIcon : service == 1 ? mShowReloadIcon : mShowHealIcon;
    }
    // Neither is called by anything here: the HUD is updated by its pages.
    int updateHud(float, float, QVPlayer*, const zarn::Vec3&) { return 0; }
    void playerLostHp(int) {}
    // Whether the parachute display shows; getting into a vehicle switches it off.
    void setShowParachute(bool on) { mShowParachute = on; }
    bool getShowParachute() const { return mShowParachute; }

    // Unless the program runs as a dedicated server, the text becomes the shown server message;
    // the clear does nothing while the text is empty; the time-out writes the text (also an
    // empty one) to the console, then clears it.
    void outputServerMessage(const std::string& text);
    void clearServerMessage();
    bool timeOutServerMessage();
    bool getServerMessageShown() const { return mServerMessageShown; }
    const std::string& getServerMessage() const { return mServerMessage; }

    // ---- The look of the lines ----
    const zarn::Vec3& getMessageColor(MessageKind kind) const { return mMessageColors[kind]; }
    void setMessageColor(MessageKind kind, const zarn::Vec3& colour) { mMessageColors[kind] = colour; }
    // Seconds: how long a radio line stays, how long a radio sender's icon flashes on the map, and
    // how long a hit player's icon flashes.
    void setRadioTimeoutTime(float seconds) { mRadioTimeoutTime = seconds; }
    float getRadioTimeoutTime() const { return mRadioTimeoutTime; }
    void setRadioFlashTime(float seconds) { mRadioFlashTime = seconds; }
    float getRadioFlashTime() const { return mRadioFlashTime; }
    void setPlayerHitFlashTime(float seconds) { mPlayerHitFlashTime = seconds; }
    float getPlayerHitFlashTime() const { return mPlayerHitFlashTime; }
    // The vertical text offsets of three languages; init takes the one of the language in use as
    // the offset of the message lists.
    void setChineseYTextOffset(float offset) { mChineseYTextOffset = offset; }
    void setJapaneseYTextOffset(float offset) { mJapaneseYTextOffset = offset; }
    void setKoreanYTextOffset(float offset) { mKoreanYTextOffset = offset; }
    float getMessageYTextOffset() const { return mMessageYTextOffset; }
    // The first-time work once the start-up scripts have run, in the language the host names. The
    // first run makes the level catalogue (the global menu::levelManager), has it scan
    // "Korrin/Levels/" and takes the language's text offset for the lists and the single-player
    // pages; every run loads the profile and sets the fonts' resolution.
    void init();
    // The map node's blink times and sonar speed.
    void setCameraBlink(float shown, float cycle) { mMapNode.setCameraBlink(shown, cycle); }
    void setPlayerBlink(float shown, float cycle) { mMapNode.setPlayerBlink(shown, cycle); }
    void setSonarRotationSpeed(float speed) { mMapNode.setSonarRotationSpeed(speed); }

    // ---- The debriefing (Debriefing.cpp) ----
    // A round ended with the winning team: with a local player, a current level and a result
    // (victory type 0 to 3), the heading and text of the outcome, the statistics of a
    // single-player round, a campaign round's outcome code, the menu state, the HUD pages hidden.
    // Without a local player (the dedicated server) nothing changes.
    void debriefing(int winningTeam);
    // The round-end screen's frame: a multiplayer round turns to the score board after 6 seconds
    // unless toggled; the menu state, the players list, the music and score, the HUD's texts.
    void handleDebriefing(float frameTime, float timeScale);
    // Between the debriefing and the score board in a multiplayer game; true.
    bool toggleDebriefing();
    // "DebriefingList": the three best players of a multiplayer game, else the local player with
    // his place (4 for any place below the third).
    void drawPlayerInfoDebriefing();
    // "DebriefingStatisticsList" from a tally: the shots, hits and ratio, the vehicles' total,
    // then a row per vehicle class (only the classes counted when `countedClassesOnly`).
    void addStatisticsRows(const menu::StatisticsTally& tally, bool countedClassesOnly);
    static std::string getPlacePicture(int place, int team);
    static std::string getKitPicture(int kit);
    static std::string getMedalPicture(int needed, int team, int first, int second, int third);
    int getShowDebriefing() const { return mShowDebriefing; }
    void setShowDebriefing(int state) { mShowDebriefing = state; }
    // Each sets the controller's text, then its data object.
    void setDebriefingHeading(const std::u16string& text);
    void setDebriefingText(const std::u16string& text);
    const std::u16string& getDebriefingHeading() const { return mDebriefingHeading; }
    const std::u16string& getDebriefingText() const { return mDebriefingText; }
    mosk::QvListBoxData& getDebriefingStatisticsList() { return mDebriefingStatisticsList; }
    mosk::QvListBoxData& getDebriefingList() { return mDebriefingList; }
    int getCampaignScore() const { return mCampaignScore; }
    int getMaxCampaignScore() const { return mMaxCampaignScore; }
    // The round-end music (the first round end of a run) and the campaign's end music (once).
    bool getRoundMusic() const { return mRoundMusic; }
    bool getEndMusic() const { return mEndMusic; }
    void setEndMusic(bool on) { mEndMusic = on; }
    bool getScoreBoardSwitch() const { return mScoreBoardSwitch; }
    float getDebriefingTimer() const { return mDebriefingTimer; }
    bool getDebriefingToggled() const { return mDebriefingToggled; }
    bool getShowMap() const { return mShowMap; }
    void setShowMap(bool on) { mShowMap = on; }
    const std::string& getAxisTicketFlag() const { return mAxisTicketFlag; }
    const std::string& getAlliedTicketFlag() const { return mAlliedTicketFlag; }

    // ---- What the campaign page sets when it prepares a level ----
    void setNavigate(int page) { mNavigate = page; }
    void setInitEffect(int effect) { mInitEffect = effect; }
    void setShowBackground(bool on) { mShowBackground = on; }
    // "BriefingText", "ObjectivesText", "HintsText", "BriefingPicture" and "LevelName": each its
    // data object, then the controller's copy.
    void setBriefing(const std::u16string& briefing, const std::u16string& objectives, const std::u16string& hints);
    void setBriefingPicture(const std::string& picture);
    void setLevelNameText(const std::u16string& text);
    const std::u16string& getBriefingText() const { return mBriefingText; }
    const std::u16string& getObjectivesText() const { return mObjectivesText; }
    const std::u16string& getHintsText() const { return mHintsText; }
    const std::string& getBriefingPicture() const { return mBriefingPicture; }

    // ---- Chat settings ----
    // Checks, messages and order as the Chat commands give them; a refused value keeps the old one.
    void setChatHistory(int chatLines, int gameInfoLines, int killLines);
    void setChatMessageSize(int lines);
    void setGameInfoMessageSize(int lines);
    void setKillMessageSize(int lines);
    int getChatMessageSize() const { return mLines[MAChat]; }
    int getGameInfoMessageSize() const { return mLines[MAGameInfo]; }
    int getKillMessageSize() const { return mLines[MAKill]; }
    std::string chatInfo() const;
    void setIgnoreRadioText(bool on);
    void setIgnoreRadioAudio(bool on);
    void setIgnoreRadioAudioAndText(bool on);
    bool getIgnoreRadioText() const { return mIgnoreRadioText; }
    bool getIgnoreRadioAudio() const { return mIgnoreRadioAudio; }
    std::string getIgnoreRadioAudioAndText() const;
    void setOldChatListStyle(bool on);
    bool getOldChatListStyle() const { return mOldChatListStyle; }
    void setOldChatListHistory(int lines);
    int getOldChatListHistory() const { return mOldChatListHistory; }

    // ---- The chat ignore list ----
    // The newest ignored id comes first.
    void addToIgnoreList(int id);
    // Removes the first entry with the id, silently.
    void removeFromIgnoreList(int id);
    bool isInIgnoreList(int id) const;
    // One line "id: <id> name: <name>\n" per listed id whose player exists, in list order; the ids
    // of players that are gone leave the list on the way.
    std::string ignoreList();

    // ---- Chat, the joined server and the level ----
    // The longest text a chat box says.
    static constexpr size_t kChatTextLength = 255;
    // The text of the data "ChatBox": what the player is saying.
    const std::string& getChatBox() const { return mChatBox; }
    void setChatBox(const std::string& text) { mChatBox = text; }
    // The data's text up to its first NUL, at most its first 255 characters.
    static void convertToString(const std::string& data, std::string& out);
    // Say the "ChatBox" text to everybody or to the own team (nothing while the loading text
    // shows, for an empty text or without a game). A game client says it and shows the own line
    // unless the own id is ignored; a game server says it for the local player, or for itself
    // (-1) to everybody; a server without a local player says nothing to a team. True. Built with
    // the game layer, which knows the game's server and client.
    bool sayAll();
    bool sayTeam();
    // The menu functions "SayAll" and "SayTeam": the game layer, which says the line, gives the
    // saying operation; without it they say nothing. True.
    using ChatSayer = bool (*)(QvMenu& menu, bool team);
    static inline ChatSayer chatSayer = nullptr;
    bool menuSayAll() { return chatSayer == nullptr || chatSayer(*this, false); }
    bool menuSayTeam() { return chatSayer == nullptr || chatSayer(*this, true); }
    // Unless the loading text shows: the text becomes the chat text and the "ChatBox" text, then
    // it is said.
    void sayAll(const std::string& text);
    void sayTeam(const std::string& text);
    // The chat text last said.
    const std::string& getChatLine() const { return mChatLine; }
    // The two chat boxes: opening one (not while the loading text shows) locks its edit field and
    // closes the other; the disable empties both and unlocks them. The set-up's chat-active flag
    // follows.
    void enableSayAllChatBox();
    void enableSayTeamChatBox();
    bool disableChatBox();
    bool isSayAllBoxOpen() const { return mSayAllBoxOpen; }
    bool isSayTeamBoxOpen() const { return mSayTeamBoxOpen; }
    bool getShowIngameChat() const { return mShowIngameChat; }
    void setShowIngameChat(bool on) { mShowIngameChat = on; }
    // A typed character goes to the say-all field while that box is open, else to the say-team
    // field.
    void handleChatKeyInput(unsigned char c) { (mSayAllBoxOpen ? mSayAllData : mSayTeamData).unicodePress(c); }
    // The menu data "SayAllData" and "SayTeamData".
    mosk::QvEditData& getSayAllData() { return mSayAllData; }
    mosk::QvEditData& getSayTeamData() { return mSayTeamData; }
    bool startChat() { return true; }
    bool sendChat() { return true; }
    // The lobby's chat and user lists by one row; this program shows neither.
    bool scrollUpChatList() { return true; }
    bool scrollDownChatList() { return true; }
    bool scrollUpUserList() { return true; }
    bool scrollDownUserList() { return true; }
    // With a local human player: the address of the last joined server, and the current level's
    // name, each as a line on the console; otherwise nothing.
    void getIp() const;
    void getLevelName() const;

    MenuMapNode* getMapNode() { return &mMapNode; }

    // ---- Hosting ----
    // Has the lobby host at the address, gives the host front end the game port, then starts the
    // internet services ("gamespy", "ase") or the LAN service ("lan") and stops the others.
    void startHost(const std::string& address, int port, bool internet);
    // Stops every service of the host front end, when the lobby has one.
    void stopHost() override;
    // The host page's values that the hosted game reads.
    const std::string& getServerName() const { return mServerName; }
    int getMaxPlayers() const { return mMaxPlayers; }
    int getAlliedTeamRatio() const { return mAlliedTeamRatio; }
    int getAxisTeamRatio() const { return mAxisTeamRatio; }
    int getCoopAiSkill() const { return mCoopAiSkill; }
    int getCoopCpu() const { return mCoopCpu; }
    // The level being hosted.
    void setCurrentMap(const std::string& map) { mCurrentMap = map; }
    const std::string& getCurrentMap() const { return mCurrentMap; }

    // ---- What the single-player pages set when they start or leave a game ----
    void setTransitionEffect(int effect) { mTransitionEffect = effect; }
    void setShowDisconnect(int value) { mShowDisconnect = value; }
    int getShowDisconnect() const { return mShowDisconnect; }
    // "EscapeToCancel" ("Briefing"): its data object, then the controller's copy.
    void setEscapeToCancel(const std::u16string& text);
    const std::u16string& getEscapeToCancel() const { return mEscapeToCancel; }
    // The host page's "Tickets", "ScoreLimit", "FriendlyFire" and "GameTime".
    void setHostGameData(int tickets, int scoreLimit, int friendlyFire, int gameTime) {
        mTicketRatio = tickets;
        mScoreLimit = scoreLimit;
        mFriendlyFire = friendlyFire;
        mGameTime = gameTime;
    }
    int getScoreLimit() const { return mScoreLimit; }
    int getFriendlyFire() const { return mFriendlyFire; }
    int getGameTime() const { return mGameTime; }
    // The loading headline of a level: "BRIEFING_LOADING", a blank and the level's localized
    // name, for the first catalogue level whose path (levels folder, folder, "/") equals the text
    // case aside or whose folder equals it exactly; that level becomes the current one. Without
    // a match "BRIEFING_LOADING" alone, the current level kept. A debug line names the text.
    std::u16string getLoadText(const std::string& level);
    // The headline into "LevelName", the current level's loading picture into "LoadPicture",
    // "TransitionEffect" 6.
    void setLoadText(const std::u16string& text);
    const std::string& getLoadPicture() const { return mLoadPicture; }
    ReZudizururuzLobby* getLobby() const { return mLobby; }
    // The version update action: runs the start-up's patch check (through the hosted game, which
    // the start-up publishes) and answers true.
    bool updateVersion();

    // The local player's own kill display: shown with its text unless the program runs as a
    // dedicated server; the clear does nothing while the text is empty.
    void outputLocalKillMessage(const std::u16string& line) override;
    void clearLocalKillMessage();
    bool getLocalKillMessageShown() const { return mLocalKillMessageShown; }
    const std::u16string& getLocalKillMessage() const { return mLocalKillMessage; }
    // A flag event of the acting player (not null): the values up to the returns always, the drops
    // only when the player is dead, write the value's name as a warning line and give the
    // game-info list " [<side>]: <name> <event text>" with type 0, the side named by the value
    // alone; the flag sound (the flag handle's channel 0) is asked for only once the HUD is set up.
    // A value outside the table does nothing.
    void captureTheFlag(CTFMessage message, zarn::world::IPlayer* player) override;
    // The first control point of the id has a new owner: team 1 or 2 gives the game-info line
    // "[<point's name>] <capture text> " of that type, then, with a local player, the won or lost
    // line and the game-play sound (0 won, 1 lost). No point of the id, no notice.
    void controlPointChange(int previousOwner, int newOwner, int controlPointId);
    // The hit-direction indicator: "HitFromDir" the sector (1 to 8, 0 none), "HitFromDirAlpha" the
    // strength.
    void hitFromPos(unsigned char direction, float strength) override {
        mHitFromDir = direction;
        mHitFromDirAlpha = strength;
    }

    // ---- The info menu and the server's welcome lines ----
    // Fills the level's briefing page and asks for it (LoadState 5, TransitionEffect 1): nothing
    // past the debug line while no game is being started, only the waiting state (menu state 3,
    // LoadState 6) while the loading text shows; the general info lines from a game this program
    // serves for a skirmish or a hosted game; the team pictures; the heading, objectives and game
    // type of the current level by the game's mode.
    void activateInfoMenu();
    // Closes it (menu state 1, LoadState 3), resumes a skirmish, opens the spawn menu and clears
    // "Valid"; true.
    bool deActivateInfoMenu();
    // LoadState 4: the menu files show the info menu.
    bool isInfoMenuActive() const { return mLoadState == 4; }
    // The three general info lines: the friendly fire "<n>%", "INFO_MENU_OFF" or "INFO_MENU_ON",
    // and the lives of a skirmish, else by the start-up's game-play mode the score limit (1, 3)
    // or the ticket percentage (2, 4); the numbers cut to whole ones.
    void setWelcomeInfo(float friendlyFirePercent, float scoreOrLives, bool noseCamOff);
    // Welcome line index + 1 ("InfoMenuComments1" to "10"); any other index is ignored.
    void setWelcomeMessage(int index, const std::string& text);
    static constexpr int kInfoLines = 10;
    // The welcome line of the index (0 to 9).
    const std::string& getWelcomeMessage(int index) const { return mInfoMenuComments[index]; }
    // Shows or hides the score board.
    void scoreBoard(bool show) override { mScoreBoardShown = show; }
    bool getScoreBoardShown() const { return mScoreBoardShown; }

    // Switches the map node's camera selecting off (the scout view ends).
    void disableSelecting() override { mMapNode.setSelecting(false); }
    bool getSelecting() const { return mMapNode.getSelecting(); }
    void setSelecting(bool on) { mMapNode.setSelecting(on); }
    // The camera operations of the player's input: "CameraFade" to 1, then the map node's step;
    // selecting toggles the view and fades only when a camera view comes.
    void nextCamera();
    void previousCamera();
    bool selectCamera();
    // A local player in an artillery position, and a listed camera placed by a teammate.
    bool isSelectingCamera() const;
    // The local player's call for artillery on the game-info list; the radio message is sent by
    // the radio page.
    void localPlayerPlacesScoutCamera();
    int getCameraFade() const { return mCameraFade; }
    // The single-player page with the campaign's settings.
    menu::SingleplayerMenu& getSingleplayerMenu() override;
    menu::MenuManager* getMenuManager() { return mMenuManager; }
    menu::HudManager* getHudManager() { return mHudManager; }

    // ---- The lobby's chat ----
    // The menu data of the group "Chat": "ServerChatList" (one column of width 100), a row per
    // channel or private message line, and "UserOnlineList" (one column of width 200), a row per
    // user of the channel.
    mosk::QvListBoxData* getServerChatList() { return &mServerChatList; }
    mosk::QvListBoxData* getUserOnlineList() { return &mUserOnlineList; }
    // The menu's list-box data by group and name; null for data it does not have.
    mosk::QvListBoxData* findListBoxData(const std::string& group, const std::string& name);

    // ---- Campaign statistics ----
    // The record the PlayerStats commands fill and the debriefing shows.
    PlayerStats& getPlayerStats() { return mPlayerStats; }
    // Clears the battle's values of the record (the places and totals stay) and runs the player's
    // statistics script "save/<save name>/<number>/<player name>.con" of the settings folder on
    // the main console; whether it ran. Names that are not one plain file name each (the save
    // name at most a profile name's length) are refused with a warning: nothing is cleared or run.
    bool loadPlayerStats(const std::string& saveName, int number, const std::string& playerName);

    // ---- Server-browser filters ----
    // Each stores the text as that filter and shows it in the field's item ("ServerFilter",
    // "PlayersFilter", "PingFilter", "GameFilter", "MapFilter"). A text holding a double quote or a
    // control character could not be read back from the filter file: it is refused with a warning
    // and the filter keeps its value.
    void setServerFilter(const std::string& text) { setFilterText(FTServer, text); }
    void setPlayersFilter(const std::string& text) { setFilterText(FTPlayers, text); }
    void setPingFilter(const std::string& text) { setFilterText(FTPing, text); }
    void setGameTypeFilter(const std::string& text) { setFilterText(FTGameType, text); }
    void setMapFilter(const std::string& text) { setFilterText(FTMap, text); }
    const std::string& getFilterText(FilterText filter) const { return mFilterTexts[filter]; }
    void setNonPasswordOnlyFilter(bool on) { mNonPasswordOnlyFilter = on; }
    bool getNonPasswordOnlyFilter() const { return mNonPasswordOnlyFilter; }
    void setDedicatedOnlyFilter(bool on) { mDedicatedOnlyFilter = on; }
    bool getDedicatedOnlyFilter() const { return mDedicatedOnlyFilter; }
    // The custom game page's list ("CustomGameList"): the icon, the name, the version, nothing,
    // and the id in the hidden column 4.
    mosk::QvListBoxData* getCustomGameList() { return &mCustomGameList; }
    // The filter page's list ("CustomGameFilterList"): column 1 the shown name, column 3 the key.
    mosk::QvListBoxData* getCustomGameFilterList() { return &mCustomGameFilterList; }
    // Makes active the first row of the filter page's list whose key is the one given, takes it as
    // the custom-game key and shows the row's name; without such a row nothing changes.
    void setCustomGameFilter(const std::string& key);
    const std::string& getCustomGameFilter() const { return mCustomGameFilterId; }
    const std::u16string& getCustomGameField() const { return mCustomGameFilter; }
    // The current profile's filter file "Settings/Profiles/<profile>/Filter.con" (the profile of
    // the page manager): saving writes the nine lines that set the page's texts, flags and
    // custom-game key, beside the old file and renamed over it; loading runs it on the main
    // console. The forms with a profile name answer whether they wrote or ran it; a profile name
    // that is not one plain file name of at most a profile name's length is refused with a warning.
    void saveFilter();
    void loadFilter();
    bool saveFilter(const std::string& profile) const;
    bool loadFilter(const std::string& profile);

    // The page's choices become the applied ones (the custom game from the active row's key); with
    // every text empty each listed server is asked again, otherwise the texts are applied and the
    // filter runs.
    bool applyFilter();
    ClientSideFilter getFilter() const { return mFilter; }
    int getPingFilterMode() const { return pingFilterMode; }
    int getPingFilterValue() const { return pingFilterValue; }

    // ---- Browsing ----
    // True while the internet page browses, false once the LAN page started browsing.
    bool getInternetJoin() const { return internetJoin; }
    void setInternetJoin(bool on) { internetJoin = on; }
    // "IsInMultiplayerMenu": 2 while the menu files show the internet list, 1 for the LAN list.
    int getIsInMultiplayerMenu() const { return mIsInMultiplayerMenu; }
    void setIsInMultiplayerMenu(int value) { mIsInMultiplayerMenu = value; }

    // The menu system, from which the lists get their picture handles.
    mosk::System* getMenuSystem() { return mSystem; }

private:
    // A line of the list (list 2 from row 0 with the old-style lines as maximum in the old style).
    void outputToList(MessageArea list, const std::u16string& text, int type);
    // The start rows, maximum lines and row Y values from the sizes.
    void layOutLists();
    // The lines the list box's text cache holds: the old-style lines in the old style, else the
    // sum of the sizes.
    int cacheLines() const;
    // Whether the program runs as a dedicated server, which places no line.
    static bool dedicatedServer();
    // A line count refused under the old style, unless the style is switching or the options
    // are being saved.
    bool refusedByOldStyle() const;
    // Setting one count; while setChatHistory re-applies them an unchanged value counts too.
    void applyLineCount(MessageArea area, int lines);
    // When a game exists, the general options are saved.
    static void saveOptions();
    // The text of the registered data object at the path, when it exists.
    void setDataText(const char* path, const std::u16string& text);
    void setDataText(const char* path, const std::string& text);
    void showDialog(int& state, int value, std::u16string& text, const char* path, const std::string& key);
    bool arrowLevelsList();
    // Moves the focused level of one list to the end of the other.
    void moveLevel(mosk::QvListBoxData& from, mosk::QvListBoxData& to);
    void appendLevelRow(mosk::QvListBoxData& list, int picture, const std::u16string& title, const std::string& key);
    void insertLevelRow(mosk::QvListBoxData& list, int row, int picture, const std::u16string& title,
                        const std::string& key);
    static void enableIcon(int& value, bool on) {
        if (!on)
            value = 0;
        else if (value == 0)
            value = 1;
    }
    // A text data object of the controller's by its path, set to the text, and the controller's copy.
    void setMenuText(const char* path, std::string& copy, const std::string& text);
    void setMenuText(const char* path, std::u16string& copy, const std::u16string& text);
    // One side's pictures from the soldier template the skin names.
    void setSidePictures(int team, const std::string& skin);
    void setFilterText(FilterText filter, const std::string& text);
    // The five texts taken from their items, at most 255 characters each.
    void takeFilterTexts();
    std::string selectedCustomGameId() const;
    // The left-game flag raised, menu mode 0 and the menu music; then the idle state of the
    // loading screen with the main menu due after 2 seconds.
    void leaveToMenus();
    void idleMenuState();
    // Opens one chat box and closes the other.
    void openChatBox(bool sayAll);
    void showNotice(Notice notice, const std::u16string& text) { mNotices[notice] = {true, text}; }
    void clearNotice(Notice notice) {
        if (!mNotices[notice].text.empty()) mNotices[notice] = NoticeText{};
    }
    void setTicketBlink(int team, bool blink);
    void setTicketText(const char* name, std::string& text, int value);
    // The controller's data objects and functions in the menu system; false when one failed. Its
    // steps, in order: the menu functions, then the data objects page by page.
    bool registerMenuData();
    bool registerMenuFunctions();
    bool registerHostPageData();
    bool registerRootData();
    bool registerMultiplayerPageData();
    bool registerMenuPageData();
    bool registerHudData();
    bool registerLevelData();
    struct MenuDataEntry;
    // Registers each entry's data objects, in order; false when one could not be made.
    bool registerDataEntries(const MenuDataEntry* entries, size_t count);
    // A players-list row of the debriefing.
    void addDebriefingRow(int place, zarn::world::IPlayer* player, bool multiplayer);
    // The data objects the controller holds itself, given back by the name tree before the menu
    // system ends.
    void giveBackHeldData();
    // The full-screen and HUD map, made with the controller it reports to.
    MenuMapNode mMapNode{this};
};

// The menu controller; null while there is none.
inline QvMenu* qvMenu = nullptr;

}  // namespace vosk::qv
