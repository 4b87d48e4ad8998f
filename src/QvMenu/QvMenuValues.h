#pragma once
// The menu controller's values: what its menu data are bound to, its message lists' rows and
// timers, its notices, chat and filter state, and the objects it owns. QvMenu holds them as its
// base, so its members and its registered data read them by name; the kinds that size them are
// declared here with them.
#include <list>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"
#include "QvMenu/MenuRecords.h"
#include "QvMenu/MenuSound.h"
#include "QvMenu/PlayerStats.h"
#include "QvMenu/QvEditData.h"
#include "QvMenu/QvListBoxData.h"

namespace vosk::zarn::menu {
class ZarnSystem;
}
namespace vosk::zarn::world {
class IObject;
}
namespace vosk::mosk {
class Data;
class QvLocaleData;
}  // namespace vosk::mosk

namespace vosk::qv {

class ReZudizururuzLobby;
namespace menu {
class HudManager;
class LevelManager;
class MenuManager;
}  // namespace menu

class QvMenuValues {
public:
    // The kinds of message line, each shown in its own colour.
    enum MessageKind : int {
        MKNormalChat = 0,
        MKAxisRadio = 1,
        MKAlliedRadio = 2,
        MKAxisChat = 3,
        MKAlliedChat = 4,
        MKCount = 5
    };
    // The message lists, each with its rows in the one list box: in the new style the kill list
    // from row 0, the game-info list below it and the chat list (which also takes radio lines)
    // below that, an empty row between two lists; in the old style every line goes to list 2.
    enum MessageArea : int { MAChat = 0, MAGameInfo = 1, MAKill = 2, MACount = 3 };
    // The items the infantry HUD shows in its own way (QvMenu::getHudItemTemplateId).
    enum HudItem : int { HIMedPack = 0, HIExpPack, HILandmine, HIRepairPack, HIDetonator, HICount };
    // The one-line notice texts with their show flags (QvMenu::getNotice).
    enum Notice : int { NStatus = 0, NPause, NDisconnect, NCount };
    struct NoticeText {
        bool shown = false;
        std::u16string text;
    };
    // The countdowns, each a text and a value (QvMenu::getCountdown).
    enum Countdown : int { CTimer = 0, COutside, CCamera, CCount };
    struct CountdownText {
        int value = 0;
        std::u16string text;
    };
    // The five server-browser filter texts (QvMenu::getFilterText).
    enum FilterText : int { FTServer = 0, FTPlayers, FTPing, FTGameType, FTMap, FTCount };

protected:
    QvMenuValues() = default;
    ~QvMenuValues() = default;

    bool mHostInternet = false;
    bool mCreateGameInitialised = false;
    bool mLevelSelectGuard = false;
    int mWelcomeCount = 0;
    bool mMuteMenuSounds = false;
    bool mDisconnectRequested = false;
    bool mLoadingInProgress = false;
    std::string mTeamSkins[2];

    PlayerStats mPlayerStats;
    bool mSkipNextJoin = false;
    std::string mFilterTexts[FTCount];
    AppliedFilter mAppliedFilter;
    int mPasswordAttempts = 0;
    bool mDisconnectMessageShown = false;
    std::string mDisconnectMessageKey;
    std::string mLoadingLevelKey;
    // No start value of its own: the filters start cleared.
    bool mNonPasswordOnlyFilter = false;
    bool mDedicatedOnlyFilter = false;
    mosk::QvListBoxData mCustomGameList{"CustomGameList"};
    std::string mCustomGameFilterId;
    // The custom-game field's text, the menu data "CustomGameFilter".
    std::u16string mCustomGameFilter;
    ClientSideFilter mFilter;
    int pingFilterMode = 0;
    int pingFilterValue = -1;
    bool internetJoin = false;
    zarn::menu::ZarnSystem* mSystem = nullptr;
    bool mScoreBoardShown = false;

    mosk::QvListBoxData mChatMessages{"ChatMessages"};
    mosk::QvListBoxData mServerChatList{"ServerChatList"};
    mosk::QvListBoxData mUserOnlineList{"UserOnlineList"};
    bool mShowLoadingText = false;
    int mLines[MACount] = {4, 2, 3};
    int mStartRow[MACount] = {};
    int mMaxLines[MACount] = {};
    int mLineCount[MACount] = {};
    float mTimer[MACount] = {};
    int mRowHeightPixels[MACount] = {};
    int mRowY[MACount] = {};
    bool mReapplying = false;
    bool mHudInitialised = false;
    int mHudItemTemplateIds[HICount] = {-1, -1, -1, -1, -1};
    std::string mAxisTicketFlag;
    std::string mAlliedTicketFlag;
    bool mOldChatListStyle = false;
    int mOldChatListHistory = 8;
    bool mSwitchingStyle = false;
    bool mIgnoreRadioText = false;
    bool mIgnoreRadioAudio = false;
    std::list<int> mIgnoreList;
    std::string mChatLine;
    std::string mChatBox;
    bool mSayAllBoxOpen = false;
    bool mSayTeamBoxOpen = false;
    bool mShowIngameChat = false;
    mosk::QvEditData mSayAllData{"SayAllData"};
    mosk::QvEditData mSayTeamData{"SayTeamData"};
    std::string mJoinedServerAddress;  // the last joined server's address

    ReZudizururuzLobby* mLobby;
    std::string mServerName;
    int mMaxPlayers = 32;
    std::string mCurrentMap;

    // Normal chat, the two radio colours (no script has set them at start: black), Axis chat,
    // Allied chat.
    zarn::Vec3 mMessageColors[MKCount] = {zarn::Vec3(0.332031f, 0.402344f, 0.0f), zarn::Vec3(0.0f, 0.0f, 0.0f),
                                          zarn::Vec3(0.0f, 0.0f, 0.0f), zarn::Vec3(0.644531f, 0.101563f, 0.101563f),
                                          zarn::Vec3(0.0f, 0.292969f, 0.59375f)};
    float mRadioTimeoutTime = 0.0f;
    float mRadioFlashTime = 0.0f;
    float mPlayerHitFlashTime = 0.0f;
    float mChineseYTextOffset = 0.0f;
    float mJapaneseYTextOffset = 0.0f;
    float mKoreanYTextOffset = 0.0f;
    float mMessageYTextOffset = 0.0f;
    bool mServerMessageShown = false;
    std::string mServerMessage;
    bool mLocalKillMessageShown = false;
    std::u16string mLocalKillMessage;
    NoticeText mNotices[NCount];
    CountdownText mCountdowns[CCount];
    bool mFullscreenMap = false;

    bool mInitialised = false;
    // Made by the first init, deleted with the menu.
    menu::LevelManager* mLevelManager = nullptr;
    // The HUD's pages, made once the menu's own data are registered.
    menu::HudManager* mHudManager = nullptr;
    std::vector<zarn::world::IObject*> mRadioControlPoints;
    MenuSoundHandle* mSoundHandles[MSKCount] = {};
    bool mMenuSoundBlocked = false;
    // The score display's one-shot flags: the low-ticket announcement played, the blink sound
    // played.
    bool mTicketLowAnnounced = false;
    bool mBlinkAnnounced = false;
    menu::MenuManager* mMenuManager = nullptr;
    // The lexicon of the language in use and its validity variable, owned by the name tree.
    mosk::QvLocaleData* mLocale = nullptr;
    bool mLocaleValid = false;

    int mMenuState = -1;
    int mMenuMode = -1;
    int mMapZoomLevel = 1;
    int mInitEffect = -1;
    bool mHudMap = true;
    int mShowDebriefing = 0;
    bool mRoundMusic = true;
    bool mEndMusic = true;
    bool mScoreBoardSwitch = false;
    float mDebriefingTimer = 0.0f;
    bool mDebriefingToggled = false;
    bool mSkipNextUpdate = false;
    bool mStartCampaignPending = false;
    bool mReconnectPending = false;
    bool mIsMainMenu = true;
    float mMainMenuDelay = 0.0f;
    std::string mVersion;
    std::string mVersionText;
    std::string mNewPassword;
    std::u16string mLevelName;
    int mTransitionEffect = 0;
    int mLoadState = 0;
    int mStartingGame = -1;
    unsigned int mLoadMode = 0;

    // ---- The values behind the menu data, named after their data ----
    enum MenuDataKind : int { MDInt, MDBool, MDFloat, MDString, MDWide, MDList, MDEdit, MDLocale };
    int mShowInternetHostDisconnectConfirm = 0;
    int mShowLanHostDisconnectConfirm = 0;
    std::string mLevelPicture;
    std::string mPassword;
    int mScoreLimit = 10;
    int mRotationTime = 0;
    int mNrOfRounds = 5;
    int mSpawnTime = 20;
    int mGameTime = 0;
    int mGameType = 2;
    int mFriendlyFire = 50;
    int mTicketRatio = 100;
    int mGameStartDelay = 20;
    int mAlliedTeamRatio = 1;
    int mAxisTeamRatio = 1;
    bool mDedicated = false;
    mosk::QvListBoxData mLevelsList{"LevelsList"};
    mosk::QvListBoxData mSelectedLevelsList{"SelectedLevelsList"};
    mosk::QvListBoxData mGameTypeList{"GameTypeList"};
    int mShowPassword = 0;
    int mInhibitMenuBehavior = 0;
    int mNavigate = -1;
    int mGUIIndex = 0;
    int mMedicNeeded = 0;
    int mEngineerNeeded = 0;
    int mCameraPlaced = 0;
    int mCampaignScore = 0;
    int mMaxCampaignScore = 0;
    bool mAxisFlagIcon = false;
    bool mAlliedFlagIcon = false;
    bool mShowMap = true;
    bool mShowParachute = false;
    bool mShowFlagIcon = false;
    bool mShowRepairIcon = false;
    bool mShowHealIcon = false;
    bool mShowReloadIcon = false;
    bool mShowNonTakeableFlagIcon = false;
    bool mShowTicket = true;
    std::string mAlliedCtfFlag;
    std::string mAxisCtfFlag;
    std::string mAxisTicketFlagLoad;
    std::string mAxisTicket;
    std::string mAlliedTicketFlagLoad;
    std::string mAlliedTicket;
    float mIconLookRotation = 0.0f;
    int mShowFailedToJoin = 0;
    int mIsInMultiplayerMenu = 0;
    int mShowErrorText = 0;
    int mShowInfoText = 0;
    std::u16string mErrorText;
    std::u16string mInfoText;
    int mShowDisconnect = 0;
    std::string mServerChat;
    mosk::QvEditData mServerChatEdit{"ServerChatEdit"};
    std::u16string mCustomGameInfo;
    std::string mCustomGameUrl;
    mosk::QvEditData mFilterServerEditData{"FilterServerEditData"};
    mosk::QvEditData mFilterPlayersEditData{"FilterPlayersEditData"};
    mosk::QvEditData mFilterPingEditData{"FilterPingEditData"};
    mosk::QvEditData mFilterGameTypeEditData{"FilterGameTypeEditData"};
    mosk::QvEditData mFilterMapEditData{"FilterMapEditData"};
    mosk::QvListBoxData mCustomGameFilterList{"CustomGameFilterList"};
    std::u16string mDebriefingHeading;
    std::u16string mDebriefingText;
    mosk::QvListBoxData mDebriefingStatisticsList{"DebriefingStatisticsList"};
    mosk::QvListBoxData mDebriefingList{"DebriefingList"};
    std::u16string mInfoMenuHeading;
    std::u16string mInfoMenuGameType;
    std::u16string mInfoMenuObjectives;
    std::u16string mInfoMenuGeneralInfo[10] = {};
    std::string mInfoMenuComments[10] = {};
    bool mIsSplashscreen = false;
    bool mShowBackground = false;
    mosk::QvEditData mConfirmEditPlayerName{"ConfirmEditPlayerName"};
    mosk::QvEditData mConfirmEditProfileName{"ConfirmEditProfileName"};
    mosk::QvEditData mConfirmEditJoinServerIp{"ConfirmEditJoinServerIp"};
    mosk::QvEditData mConfirmEditJoinServerPort{"ConfirmEditJoinServerPort"};
    mosk::QvEditData mPlayerNameEditData{"PlayerNameEditData"};
    mosk::QvEditData mServerNameEditData{"ServerNameEditData"};
    mosk::QvEditData mPasswordEditData{"PasswordEditData"};
    mosk::QvEditData mEditDataInt{"EditDataInt"};
    int mShowConfirmText = 0;
    int mCoopAiSkill = 75;
    int mCoopCpu = 20;
    bool mShowTime = false;
    std::string mTime;
    int mHitFromDir = 0;
    float mHitFromDirAlpha = 0.0f;
    std::string mAlliedTeamFlag;
    std::string mAxisTeamFlag;
    bool mShowAlliedTicketBlink = false;
    bool mShowAxisTicketBlink = false;
    bool mShowChaseCamera = false;
    std::u16string mChaseCameraPlayerName;
    std::u16string mChaseCameraToggle;
    int mCameraFade = 0;
    float mHitIndicationTime = 0.0f;
    int mAxisRoundWon = 0;
    int mAlliedRoundWon = 0;
    int mAxisPlayerTotal = 0;
    int mAxisScoreTotal = 0;
    int mAxisKillsTotal = 0;
    int mAxisDeathsTotal = 0;
    int mAxisPingTotal = 0;
    int mAlliedPlayerTotal = 0;
    int mAlliedScoreTotal = 0;
    int mAlliedKillsTotal = 0;
    int mAlliedDeathsTotal = 0;
    int mAlliedPingTotal = 0;
    mosk::QvListBoxData mAlliedScoreboardList{"AlliedScoreboardList"};
    mosk::QvListBoxData mAxisScoreboardList{"AxisScoreboardList"};
    int mControlPoint[7] = {};
    bool mShowControlPoints = false;
    std::u16string mBriefingText;
    std::u16string mObjectivesText;
    std::u16string mHintsText;
    std::u16string mEscapeToCancel;
    std::string mBriefingPicture;
    float mLoadPercent = 0.0f;
    std::string mLoadPicture;
    bool mShowDefaultLoadingPicture = false;
    bool mShowMapCoordinates = false;
    std::string mMapCoordinate;
    // Every data object registered, and those of them the controller holds itself, which the name
    // tree gives back before the menu system ends.
    std::vector<mosk::Data*> mDataObjects;
    std::vector<mosk::Data*> mHeldData;
};

}  // namespace vosk::qv
