// The menu controller's names in its menu system: its menu functions, each running one member, and
// its data objects, bound to its members or holding a copy of their text, in their directories.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "Engine/GameMenu/ZarnSystem.h"
#include "QvMenu/QvLocaleData.h"
#include "QvMenu/QvMenu.h"
#include "menuframework/BoundData.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"

namespace vosk::qv {

namespace {

// A list box's visible columns after its first (their start offsets) and its hidden ones, with the
// scoreboards' 25 rows and the lists without a scroll bar.
struct ListLayout {
    // Compared with the list object's own name, not with the name in a data table, so an entry
    // here takes effect only if the list was built under exactly this spelling, case included.
    const char* name;
    // Each number becomes one extra column, in this order. The scoreboards' twelve offsets
    // therefore give them thirteen visible columns, counting the first one that is not listed.
    std::vector<int> offsets;
    // How many hidden columns follow the visible ones. Because they are added last, the positions
    // of the visible columns do not depend on this number.
    int hidden;
    // Zero means the list keeps whatever number of drawn rows it already has; it does not mean
    // that no rows are drawn.
    int rows;
    // Works in one direction only: true turns the scroll bar off, while false leaves the list's
    // own setting alone and does not turn it on.
    bool noScrollbar;
};

// The chat lists have no entry and so keep the layout they were built with. The two scoreboards
// carry identical values; a change to one has to be repeated in the other if the two teams' tables
// are to stay aligned.
const ListLayout kListLayouts[] = {
    {"CustomGameFilterList", {8, 200}, 1, 0, false},
    {"CustomGameList", {8, 170, 210}, 1, 0, false},
    {"LevelsList", {8, 200}, 1, 0, false},
    {"SelectedLevelsList", {8, 200}, 1, 0, false},
    {"GameTypeList", {200}, 1, 0, false},
    {"AlliedScoreboardList", {25, 175, 210, 245, 280, 320, 335, 350, 365, 380, 395, 450}, 0, 25, true},
    {"AxisScoreboardList", {25, 175, 210, 245, 280, 320, 335, 350, 365, 380, 395, 450}, 0, 25, true},
    {"DebriefingStatisticsList", {200}, 1, 0, true},
    {"DebriefingList", {25, 45, 220, 270, 320, 370, 420, 450}, 0, 0, true},
};

// Finds the list's entry by name and applies it. For LevelsList this means addColumn(8),
// addColumn(200) and one addHiddenColumn(), with no call for rows or scroll bar, since those
// fields are 0 and false. A list without an entry passes through unchanged, which is not an error.
void layOutList(mosk::QvListBoxData& list) {
    for (const ListLayout& layout : kListLayouts) {
        // strcmp compares the characters; comparing the two pointers would fail even for equal
        // names held in different places.
        if (std::strcmp(layout.name, list.name()) != 0) continue;
        for (int offset : layout.offsets) list.addColumn(offset);
        // Hidden columns go in after all the visible ones. Code that addresses a list's cells by
        // column has to count in that same order.
        for (int c = 0; c < layout.hidden; ++c) list.addHiddenColumn();
        if (layout.rows > 0) list.setNumberOfElementsToDraw(layout.rows);
        if (layout.noScrollbar) list.setShowScrollbar(false);
        // The first match ends the search, so a second entry under the same name would never be
        // applied.
        return;
    }
}

}  // namespace

// The data objects of one page, in their order: each entry names the value of its kind,
// its directory and name, where the value lies and how many there are (several numbered from 1).
struct QvMenu::MenuDataEntry {
    // Must agree with the real type of the member behind address. The pointer travels as void*, so
    // the compiler cannot check it: an int member listed as MDBool would compile and then be read
    // as the wrong type.
    MenuDataKind kind;
    // Path of the directory in the name tree, its levels split by slashes as in
    // "Host/Create/Coop". The empty text stands for the root.
    const char* directory;
    // The name the menu files use. It often differs from the member's name, so renaming a member
    // is harmless here, while changing this text breaks the menus that refer to it.
    const char* name;
    // A function rather than a stored pointer, because the tables are static and shared while the
    // members belong to one controller. It receives that controller and an index from 0 to count -
    // 1. For a base class pointer the cast to mosk::Data* must happen inside it, since the void*
    // is later cast back to exactly that type.
    void* (*address)(QvMenu& menu, int index);
    // With more than one, address is called for every index, so the member array needs at least
    // this many elements. A count of 1 keeps the plain name without a number.
    int count;
};

// Runs the registration page by page and stops at the first that reports false; what was
// registered before that stays in the tree. The menu system must already exist, because each step
// uses mSystem without testing it.
bool QvMenu::registerMenuData() {
    if (!registerMenuFunctions()) return false;
    if (!registerHostPageData()) return false;
    // Comes before the menu pages: the InhibitMenuBehavior entry in this table also clears
    // mIsSplashscreen, which registerMenuPageData later binds as IsSplashscreen.
    if (!registerRootData()) return false;
    if (!registerMultiplayerPageData()) return false;
    if (!registerMenuPageData()) return false;
    // Follows the multiplayer pages, which put the two say boxes into the tree. The BottomRowY
    // entry of this table then turns off their painting.
    if (!registerHudData()) return false;
    if (!registerLevelData()) return false;
    // The map node comes last, with the pictures of the started system.
    mMapNode.loadPictures(*mSystem);
    // True does not promise that every name was accepted. An entry the system refuses is skipped
    // without a report, so only a failure to obtain an object ends in false.
    return true;
}

// Wraps each listed member in a function object tied to this controller and files it under its
// directory. The objects keep calling into this instance, so the controller has to outlive any use
// the menu system makes of them.
bool QvMenu::registerMenuFunctions() {
    struct FunctionEntry {
        const char* directory;
        const char* name;
        // Every menu function has this one shape: no arguments and a bool result. A member with
        // another signature cannot be listed directly and needs a small wrapper member.
        bool (QvMenu::*member)();
    };
    // Directory and name together identify a function for the menus, and the member may be called
    // something else: "SayAll" in "Chat" runs menuSayAll. The table is static because it holds
    // nothing of a particular controller; the instance is added in the loop below.
    static const FunctionEntry kFunctions[] = {
        {"Exit", "Exit", &QvMenu::exit},
        {"Error", "ExitWhenError", &QvMenu::exitWhenError},
        {"Host/Internet", "HostInternetGame", &QvMenu::hostInternetGame},
        {"Host/Lan", "HostLanGame", &QvMenu::hostLanGame},
        {"Host/Create", "InitCreateGame", &QvMenu::initCreateGame},
        {"Host/Create", "SelectGameType", &QvMenu::selectGameType},
        {"Host/Create", "SelectLevel", &QvMenu::selectLevel},
        {"Host/Create", "SelectSelectedLevel", &QvMenu::selectSelectedLevel},
        {"Host/Create", "AddLevel", &QvMenu::addLevel},
        {"Host/Create", "RemoveLevel", &QvMenu::removeLevel},
        {"Host/Create", "MoveUpLevelsList", &QvMenu::moveUpLevelsList},
        {"Host/Create", "MoveDownLevelsList", &QvMenu::moveDownLevelsList},
        {"Host/Create", "ScrollUpLevelsList", &QvMenu::scrollUpLevelsList},
        {"Host/Create", "ScrollDownLevelsList", &QvMenu::scrollDownLevelstList},
        {"Host/Create", "ScrollUpSelectedLevelsList", &QvMenu::scrollUpSelectedLevelsList},
        {"Host/Create", "ScrollDownSelectedLevelsList", &QvMenu::scrollDownSelectedLevelsList},
        {"Password", "JoinPassword", &QvMenu::joinPassword},
        {"Password", "CancelPassword", &QvMenu::cancelPassword},
        {"", "ContinueLoading", &QvMenu::continueLoading},
        {"", "CancelLoading", &QvMenu::cancelLoading},
        {"", "PostShowEvent", &QvMenu::postShowEvent},
        {"", "PlayIntro", &QvMenu::playIntro},
        {"Join", "FailedToJoin", &QvMenu::failedToJoin},
        {"Join", "UpdateVersion", &QvMenu::updateVersion},
        {"Join", "StartChat", &QvMenu::startChat},
        {"InfoErrorMessage", "InfoMessageYes", &QvMenu::infoMessageYes},
        {"InfoErrorMessage", "InfoMessageNo", &QvMenu::infoMessageNo},
        {"Join/Disconnect", "Disconnect", &QvMenu::disconnect},
        {"Chat", "SendChat", &QvMenu::sendChat},
        {"Chat", "ScrollUpChatList", &QvMenu::scrollUpChatList},
        {"Chat", "ScrollDownChatList", &QvMenu::scrollDownChatList},
        {"Chat", "ScrollUpUserList", &QvMenu::scrollUpUserList},
        {"Chat", "ScrollDownUserList", &QvMenu::scrollDownUserList},
        {"Chat", "SayAll", &QvMenu::menuSayAll},
        {"Chat", "SayTeam", &QvMenu::menuSayTeam},
        {"CustomGame", "InitCustomGame", &QvMenu::initCustomGame},
        {"CustomGame", "SelectCustomGame", &QvMenu::selectCustomGame},
        {"CustomGame", "ActivateCustomGame", &QvMenu::activateCustomGame},
        {"CustomGame", "VisitWebPage", &QvMenu::visitWebPage},
        {"Filter", "ScrollUpCustomGameFilterList", &QvMenu::scrollUpCustomGameFilterList},
        {"Filter", "ScrollDownCustomGameFilterList", &QvMenu::scrollDownCustomGameFilterList},
        {"Filter", "Filter", &QvMenu::filter},
        {"Filter", "ApplyFilter", &QvMenu::applyFilter},
        {"Filter", "ClearFilter", &QvMenu::clearFilter},
        {"Filter", "SelectCustomGameFilter", &QvMenu::selectCustomGameFilter},
        {"Sound", "PlayMenuOk", &QvMenu::playMenuOk},
        {"Sound", "PlayMenuCancel", &QvMenu::playMenuCancel},
        {"Sound", "PlayMenuCheck", &QvMenu::playMenuCheck},
        {"Sound", "PlayMenuHighLight", &QvMenu::playMenuHighLight},
        {"Sound", "PlayMenuInvalid", &QvMenu::playMenuInvalid},
        {"Sound", "PlayMenuUnCheck", &QvMenu::playMenuUnCheck},
        {"Sound", "PlayMenuStartGame", &QvMenu::playMenuStartGame},
        {"Sound", "PlayLoadMenuOk", &QvMenu::playLoadMenuOk},
        {"Sound", "PlayLoadMenuCancel", &QvMenu::playLoadMenuCancel},
        {"Sound", "PlayLoadMenuHighLight", &QvMenu::playLoadMenuHighLight},
        {"Sound", "PlayLoadMenuStartGame", &QvMenu::playLoadMenuStartGame},
        {"ServerMessage", "TimeOutServerMessage", &QvMenu::timeOutServerMessage},
        {"Debriefing", "ToggleDebriefing", &QvMenu::toggleDebriefing},
        {"InfoMenu", "DeActivateInfoMenu", &QvMenu::deActivateInfoMenu},
        {"Splashscreen", "SplashscreenURL", &QvMenu::splashscreenURL},
    };
    for (const FunctionEntry& f : kFunctions) {
        // Joins the shared table entry to this instance. Until the system accepts it, the object
        // belongs to this loop.
        auto* function = new mosk::MemberFunction<QvMenu>(f.name, this, f.member);
        if (function == nullptr) return false;
        // A null result means the system did not take the object, so it is freed here and the loop
        // goes on with the next entry. After acceptance no pointer is kept on this side and the
        // object is left to the system.
        if (mSystem->registerFunction(function, f.directory) == nullptr) delete function;
    }
    // Reached even if some functions were refused, so a missing name shows up only when a menu
    // looks for it.
    return true;
}

// The create-game, internet and LAN host pages and the password prompt.
bool QvMenu::registerHostPageData() {
    // The accessors capture nothing, which is what lets them convert to the plain function
    // pointers of the table. Being written inside a member function, they may also reach the
    // controller's private members. Note that "Tickets" is bound to mTicketRatio, so the menu name
    // does not lead straight to the member.
    static const MenuDataEntry kData[] = {
        {MDInt, "Host/Internet", "ShowInternetHostDisconnectConfirm",
         [](QvMenu& m, int) -> void* { return &m.mShowInternetHostDisconnectConfirm; }, 1},
        {MDInt, "Host/Lan", "ShowLanHostDisconnectConfirm",
         [](QvMenu& m, int) -> void* { return &m.mShowLanHostDisconnectConfirm; }, 1},
        {MDString, "Host/Create", "ServerName", [](QvMenu& m, int) -> void* { return &m.mServerName; }, 1},
        {MDString, "Host/Create", "LevelPicture", [](QvMenu& m, int) -> void* { return &m.mLevelPicture; }, 1},
        {MDString, "Host/Create", "Password", [](QvMenu& m, int) -> void* { return &m.mPassword; }, 1},
        {MDInt, "Host/Create", "ScoreLimit", [](QvMenu& m, int) -> void* { return &m.mScoreLimit; }, 1},
        {MDInt, "Host/Create", "RotationTime", [](QvMenu& m, int) -> void* { return &m.mRotationTime; }, 1},
        {MDInt, "Host/Create", "NrOfRounds", [](QvMenu& m, int) -> void* { return &m.mNrOfRounds; }, 1},
        {MDInt, "Host/Create", "SpawnTime", [](QvMenu& m, int) -> void* { return &m.mSpawnTime; }, 1},
        {MDInt, "Host/Create", "GameTime", [](QvMenu& m, int) -> void* { return &m.mGameTime; }, 1},
        {MDInt, "Host/Create", "MaxPlayers", [](QvMenu& m, int) -> void* { return &m.mMaxPlayers; }, 1},
        {MDInt, "Host/Create", "GameType", [](QvMenu& m, int) -> void* { return &m.mGameType; }, 1},
        {MDInt, "Host/Create", "FriendlyFire", [](QvMenu& m, int) -> void* { return &m.mFriendlyFire; }, 1},
        {MDInt, "Host/Create", "Tickets", [](QvMenu& m, int) -> void* { return &m.mTicketRatio; }, 1},
        {MDInt, "Host/Create", "GameStartDelay", [](QvMenu& m, int) -> void* { return &m.mGameStartDelay; }, 1},
        {MDInt, "Host/Create", "AlliedTeamRatio", [](QvMenu& m, int) -> void* { return &m.mAlliedTeamRatio; }, 1},
        {MDInt, "Host/Create", "AxisTeamRatio", [](QvMenu& m, int) -> void* { return &m.mAxisTeamRatio; }, 1},
        {MDBool, "Host/Create", "Dedicated", [](QvMenu& m, int) -> void* { return &m.mDedicated; }, 1},
        {MDList, "Host/Create", "LevelsList",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mLevelsList); }, 1},
        {MDList, "Host/Create", "SelectedLevelsList",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mSelectedLevelsList); }, 1},
        {MDList, "Host/Create", "GameTypeList",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mGameTypeList); }, 1},
        {MDInt, "Password", "ShowPassword", [](QvMenu& m, int) -> void* { return &m.mShowPassword; }, 1},
        {MDString, "Password", "NewPassword", [](QvMenu& m, int) -> void* { return &m.mNewPassword; }, 1},
    };
    // The size is taken here, where kData is still an array. Inside registerDataEntries it is only
    // a pointer and its length could no longer be found, so new rows are counted without further
    // changes.
    return registerDataEntries(kData, std::size(kData));
}

// The values at the root of the name tree, which the menu files share.
bool QvMenu::registerRootData() {
    // The empty directory puts these names at the root. Timer and TimerText are two views of the
    // same countdown, mCountdowns[CTimer]: the number is bound by address, while the text is
    // handed over as characters.
    static const MenuDataEntry kData[] = {
        {MDInt, "", "InhibitMenuBehavior", [](QvMenu& m, int) -> void* { return &m.mInhibitMenuBehavior; }, 1},
        {MDInt, "", "InitEffect", [](QvMenu& m, int) -> void* { return &m.mInitEffect; }, 1},
        {MDInt, "", "Navigate", [](QvMenu& m, int) -> void* { return &m.mNavigate; }, 1},
        {MDInt, "", "GUIIndex", [](QvMenu& m, int) -> void* { return &m.mGUIIndex; }, 1},
        {MDInt, "", "MedicNeeded", [](QvMenu& m, int) -> void* { return &m.mMedicNeeded; }, 1},
        {MDInt, "", "EngineerNeeded", [](QvMenu& m, int) -> void* { return &m.mEngineerNeeded; }, 1},
        {MDInt, "", "CameraPlaced", [](QvMenu& m, int) -> void* { return &m.mCameraPlaced; }, 1},
        {MDInt, "", "Timer", [](QvMenu& m, int) -> void* { return &m.mCountdowns[CTimer].value; }, 1},
        {MDInt, "", "ShowDebriefing", [](QvMenu& m, int) -> void* { return &m.mShowDebriefing; }, 1},
        {MDInt, "", "CampaignScore", [](QvMenu& m, int) -> void* { return &m.mCampaignScore; }, 1},
        {MDInt, "", "MaxCampaignScore", [](QvMenu& m, int) -> void* { return &m.mMaxCampaignScore; }, 1},
        {MDInt, "", "TransitionEffect", [](QvMenu& m, int) -> void* { return &m.mTransitionEffect; }, 1},
        {MDInt, "", "StartingGame", [](QvMenu& m, int) -> void* { return &m.mStartingGame; }, 1},
        {MDBool, "", "IsMainMenu", [](QvMenu& m, int) -> void* { return &m.mIsMainMenu; }, 1},
        {MDBool, "", "AxisFlagIcon", [](QvMenu& m, int) -> void* { return &m.mAxisFlagIcon; }, 1},
        {MDBool, "", "AlliedFlagIcon", [](QvMenu& m, int) -> void* { return &m.mAlliedFlagIcon; }, 1},
        {MDBool, "", "ShowMap", [](QvMenu& m, int) -> void* { return &m.mShowMap; }, 1},
        {MDBool, "", "HudMap", [](QvMenu& m, int) -> void* { return &m.mHudMap; }, 1},
        {MDBool, "", "ShowParachute", [](QvMenu& m, int) -> void* { return &m.mShowParachute; }, 1},
        {MDBool, "", "ShowFlagIcon", [](QvMenu& m, int) -> void* { return &m.mShowFlagIcon; }, 1},
        {MDBool, "", "ShowRepairIcon", [](QvMenu& m, int) -> void* { return &m.mShowRepairIcon; }, 1},
        {MDBool, "", "ShowHealIcon", [](QvMenu& m, int) -> void* { return &m.mShowHealIcon; }, 1},
        {MDBool, "", "ShowReloadIcon", [](QvMenu& m, int) -> void* { return &m.mShowReloadIcon; }, 1},
        {MDBool, "", "ShowNonTakeableFlagIcon", [](QvMenu& m, int) -> void* { return &m.mShowNonTakeableFlagIcon; }, 1},
        {MDBool, "", "ShowTicket", [](QvMenu& m, int) -> void* { return &m.mShowTicket; }, 1},
        {MDString, "", "Version", [](QvMenu& m, int) -> void* { return &m.mVersion; }, 1},
        {MDString, "", "AlliedCtfFlag", [](QvMenu& m, int) -> void* { return &m.mAlliedCtfFlag; }, 1},
        {MDString, "", "AxisCtfFlag", [](QvMenu& m, int) -> void* { return &m.mAxisCtfFlag; }, 1},
        {MDString, "", "AxisTicketFlag", [](QvMenu& m, int) -> void* { return &m.mAxisTicketFlag; }, 1},
        {MDString, "", "AxisTicketFlagLoad", [](QvMenu& m, int) -> void* { return &m.mAxisTicketFlagLoad; }, 1},
        {MDString, "", "AxisTicket", [](QvMenu& m, int) -> void* { return &m.mAxisTicket; }, 1},
        {MDString, "", "AlliedTicketFlag", [](QvMenu& m, int) -> void* { return &m.mAlliedTicketFlag; }, 1},
        {MDString, "", "AlliedTicketFlagLoad", [](QvMenu& m, int) -> void* { return &m.mAlliedTicketFlagLoad; }, 1},
        {MDString, "", "AlliedTicket", [](QvMenu& m, int) -> void* { return &m.mAlliedTicket; }, 1},
        {MDFloat, "", "IconLookRotation", [](QvMenu& m, int) -> void* { return &m.mIconLookRotation; }, 1},
        {MDWide, "", "TimerText", [](QvMenu& m, int) -> void* { return &m.mCountdowns[CTimer].text; }, 1},
    };
    // Any failure here ends registerMenuData before the multiplayer, menu, HUD and level pages are
    // registered.
    return registerDataEntries(kData, std::size(kData));
}

// The join, message, chat, custom-game, filter and server-message pages.
bool QvMenu::registerMultiplayerPageData() {
    // The filter texts share one array and are picked by constants, not by their place in this
    // table, so rows may be moved freely. "GameFilter" reads the FTGameType slot. Each filter has
    // both a text object and an edit object here, and these are separate members: registering one
    // does not tie it to the other.
    static const MenuDataEntry kData[] = {
        {MDInt, "Join", "ShowFailedToJoin", [](QvMenu& m, int) -> void* { return &m.mShowFailedToJoin; }, 1},
        {MDInt, "Join", "IsInMultiplayerMenu", [](QvMenu& m, int) -> void* { return &m.mIsInMultiplayerMenu; }, 1},
        {MDInt, "InfoErrorMessage", "ShowErrorText", [](QvMenu& m, int) -> void* { return &m.mShowErrorText; }, 1},
        {MDInt, "InfoErrorMessage", "ShowInfoText", [](QvMenu& m, int) -> void* { return &m.mShowInfoText; }, 1},
        {MDWide, "InfoErrorMessage", "ErrorText", [](QvMenu& m, int) -> void* { return &m.mErrorText; }, 1},
        {MDWide, "InfoErrorMessage", "InfoText", [](QvMenu& m, int) -> void* { return &m.mInfoText; }, 1},
        {MDInt, "Join/Disconnect", "ShowDisconnect", [](QvMenu& m, int) -> void* { return &m.mShowDisconnect; }, 1},
        {MDList, "Chat", "ServerChatList",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mServerChatList); }, 1},
        {MDList, "Chat", "UserOnlineList",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mUserOnlineList); }, 1},
        {MDList, "Chat", "ChatMessages",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mChatMessages); }, 1},
        {MDString, "Chat", "ServerChat", [](QvMenu& m, int) -> void* { return &m.mServerChat; }, 1},
        {MDString, "Chat", "ChatBox", [](QvMenu& m, int) -> void* { return &m.mChatBox; }, 1},
        {MDEdit, "Chat", "ServerChatEdit",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mServerChatEdit); }, 1},
        {MDEdit, "Chat", "SayAllData", [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mSayAllData); },
         1},
        {MDEdit, "Chat", "SayTeamData",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mSayTeamData); }, 1},
        {MDBool, "Chat", "ShowIngameChat", [](QvMenu& m, int) -> void* { return &m.mShowIngameChat; }, 1},
        {MDBool, "Chat", "ChatBoxSayAll", [](QvMenu& m, int) -> void* { return &m.mSayAllBoxOpen; }, 1},
        {MDBool, "Chat", "ChatBoxSayTeam", [](QvMenu& m, int) -> void* { return &m.mSayTeamBoxOpen; }, 1},
        {MDWide, "CustomGame", "CustomGameInfo", [](QvMenu& m, int) -> void* { return &m.mCustomGameInfo; }, 1},
        {MDString, "CustomGame", "CustomGameUrl", [](QvMenu& m, int) -> void* { return &m.mCustomGameUrl; }, 1},
        {MDList, "CustomGame", "CustomGameList",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mCustomGameList); }, 1},
        {MDString, "Filter", "ServerFilter", [](QvMenu& m, int) -> void* { return &m.mFilterTexts[FTServer]; }, 1},
        {MDString, "Filter", "PlayersFilter", [](QvMenu& m, int) -> void* { return &m.mFilterTexts[FTPlayers]; }, 1},
        {MDString, "Filter", "PingFilter", [](QvMenu& m, int) -> void* { return &m.mFilterTexts[FTPing]; }, 1},
        {MDString, "Filter", "GameFilter", [](QvMenu& m, int) -> void* { return &m.mFilterTexts[FTGameType]; }, 1},
        {MDString, "Filter", "MapFilter", [](QvMenu& m, int) -> void* { return &m.mFilterTexts[FTMap]; }, 1},
        {MDEdit, "Filter", "FilterServerEditData",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mFilterServerEditData); }, 1},
        {MDEdit, "Filter", "FilterPlayersEditData",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mFilterPlayersEditData); }, 1},
        {MDEdit, "Filter", "FilterPingEditData",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mFilterPingEditData); }, 1},
        {MDEdit, "Filter", "FilterGameTypeEditData",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mFilterGameTypeEditData); }, 1},
        {MDEdit, "Filter", "FilterMapEditData",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mFilterMapEditData); }, 1},
        {MDBool, "Filter", "NonPasswordFilter", [](QvMenu& m, int) -> void* { return &m.mNonPasswordOnlyFilter; }, 1},
        {MDBool, "Filter", "DedicatedOnlyFilter", [](QvMenu& m, int) -> void* { return &m.mDedicatedOnlyFilter; }, 1},
        {MDWide, "Filter", "CustomGameFilter", [](QvMenu& m, int) -> void* { return &m.mCustomGameFilter; }, 1},
        {MDList, "Filter", "CustomGameFilterList",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mCustomGameFilterList); }, 1},
        {MDBool, "ServerMessage", "ShowServerMessage", [](QvMenu& m, int) -> void* { return &m.mServerMessageShown; },
         1},
        {MDString, "ServerMessage", "ServerMessage", [](QvMenu& m, int) -> void* { return &m.mServerMessage; }, 1},
    };
    return registerDataEntries(kData, std::size(kData));
}

// The debriefing, the info menu, the splash screen, the lexicon, the confirmation fields and
// the co-op settings.
bool QvMenu::registerMenuPageData() {
    // Two rows of this table are arrays of ten. InfoMenuGeneralInfo becomes InfoMenuGeneralInfo1
    // to InfoMenuGeneralInfo10 with indexes 0 to 9, and InfoMenuComments works the same way but
    // holds narrow text. The Locale row has no address, because its object is created during
    // registration and has no member value behind it.
    static const MenuDataEntry kData[] = {
        {MDWide, "Debriefing", "DebriefingHeading", [](QvMenu& m, int) -> void* { return &m.mDebriefingHeading; }, 1},
        {MDWide, "Debriefing", "DebriefingText", [](QvMenu& m, int) -> void* { return &m.mDebriefingText; }, 1},
        {MDList, "Debriefing", "DebriefingStatisticsList",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mDebriefingStatisticsList); }, 1},
        {MDList, "Debriefing", "DebriefingList",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mDebriefingList); }, 1},
        {MDWide, "InfoMenu", "InfoMenuHeading", [](QvMenu& m, int) -> void* { return &m.mInfoMenuHeading; }, 1},
        {MDWide, "InfoMenu", "InfoMenuGameType", [](QvMenu& m, int) -> void* { return &m.mInfoMenuGameType; }, 1},
        {MDWide, "InfoMenu", "InfoMenuObjectives", [](QvMenu& m, int) -> void* { return &m.mInfoMenuObjectives; }, 1},
        {MDWide, "InfoMenu", "InfoMenuGeneralInfo",
         [](QvMenu& m, int i) -> void* { return &m.mInfoMenuGeneralInfo[i]; }, 10},
        {MDString, "InfoMenu", "InfoMenuComments", [](QvMenu& m, int i) -> void* { return &m.mInfoMenuComments[i]; },
         10},
        {MDBool, "Splashscreen", "IsSplashscreen", [](QvMenu& m, int) -> void* { return &m.mIsSplashscreen; }, 1},
        {MDLocale, "Locale", "Locale", nullptr, 1},
        {MDBool, "Locale", "Valid", [](QvMenu& m, int) -> void* { return &m.mLocaleValid; }, 1},
        {MDBool, "FocusEffect/Init", "ShowBackground", [](QvMenu& m, int) -> void* { return &m.mShowBackground; }, 1},
        {MDEdit, "ConfirmEdit", "ConfirmEditPlayerName",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mConfirmEditPlayerName); }, 1},
        {MDEdit, "ConfirmEdit", "ConfirmEditProfileName",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mConfirmEditProfileName); }, 1},
        {MDEdit, "ConfirmEdit", "ConfirmEditJoinServerIp",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mConfirmEditJoinServerIp); }, 1},
        {MDEdit, "ConfirmEdit", "ConfirmEditJoinServerPort",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mConfirmEditJoinServerPort); }, 1},
        {MDEdit, "ConfirmEdit", "PlayerNameEditData",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mPlayerNameEditData); }, 1},
        {MDEdit, "ConfirmEdit", "ServerNameEditData",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mServerNameEditData); }, 1},
        {MDEdit, "ConfirmEdit", "PasswordEditData",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mPasswordEditData); }, 1},
        {MDEdit, "ConfirmEdit", "EditDataInt",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mEditDataInt); }, 1},
        {MDInt, "Options", "ShowConfirmText", [](QvMenu& m, int) -> void* { return &m.mShowConfirmText; }, 1},
        {MDInt, "Host/Create/Coop", "CoopAiSkill", [](QvMenu& m, int) -> void* { return &m.mCoopAiSkill; }, 1},
        {MDInt, "Host/Create/Coop", "CoopCpu", [](QvMenu& m, int) -> void* { return &m.mCoopCpu; }, 1},
    };
    // The two debriefing lists also get their columns during this call, through layOutList.
    return registerDataEntries(kData, std::size(kData));
}

// The HUD: its timers, indicators, team flags, cameras, message rows, notices and score board.
bool QvMenu::registerHudData() {
    // Position names are mapped to message kinds here: top is MAKill, middle is MAGameInfo and
    // bottom is MAChat, for both height and y. Each notice supplies two rows, its shown flag and
    // its text, which must use the same index or a message would appear with another one's words.
    // BottomRowY has a side effect in registerDataEntries, so renaming it there or here separates
    // the two.
    static const MenuDataEntry kData[] = {
        {MDBool, "Time", "ShowTime", [](QvMenu& m, int) -> void* { return &m.mShowTime; }, 1},
        {MDString, "Time", "Time", [](QvMenu& m, int) -> void* { return &m.mTime; }, 1},
        {MDInt, "Outside", "OutsideTime", [](QvMenu& m, int) -> void* { return &m.mCountdowns[COutside].value; }, 1},
        {MDWide, "Outside", "OutsideText", [](QvMenu& m, int) -> void* { return &m.mCountdowns[COutside].text; }, 1},
        {MDInt, "HitFromDir", "HitFromDir", [](QvMenu& m, int) -> void* { return &m.mHitFromDir; }, 1},
        {MDFloat, "HitFromDir", "HitFromDirAlpha", [](QvMenu& m, int) -> void* { return &m.mHitFromDirAlpha; }, 1},
        {MDString, "ChangeTeam", "AlliedTeamFlag", [](QvMenu& m, int) -> void* { return &m.mAlliedTeamFlag; }, 1},
        {MDString, "ChangeTeam", "AxisTeamFlag", [](QvMenu& m, int) -> void* { return &m.mAxisTeamFlag; }, 1},
        {MDBool, "Ticket", "ShowAlliedTicketBlink", [](QvMenu& m, int) -> void* { return &m.mShowAlliedTicketBlink; },
         1},
        {MDBool, "Ticket", "ShowAxisTicketBlink", [](QvMenu& m, int) -> void* { return &m.mShowAxisTicketBlink; }, 1},
        {MDBool, "ChaseCamera", "ShowChaseCamera", [](QvMenu& m, int) -> void* { return &m.mShowChaseCamera; }, 1},
        {MDWide, "ChaseCamera", "ChaseCameraPlayerName",
         [](QvMenu& m, int) -> void* { return &m.mChaseCameraPlayerName; }, 1},
        {MDWide, "ChaseCamera", "ChaseCameraToggle", [](QvMenu& m, int) -> void* { return &m.mChaseCameraToggle; }, 1},
        {MDInt, "Camera", "CameraFade", [](QvMenu& m, int) -> void* { return &m.mCameraFade; }, 1},
        {MDInt, "Camera", "CameraTimer", [](QvMenu& m, int) -> void* { return &m.mCountdowns[CCamera].value; }, 1},
        {MDWide, "Camera", "CameraTimerText", [](QvMenu& m, int) -> void* { return &m.mCountdowns[CCamera].text; }, 1},
        {MDFloat, "CrossHair", "HitIndicationTime", [](QvMenu& m, int) -> void* { return &m.mHitIndicationTime; }, 1},
        {MDInt, "Chat/Divider", "TopRowHeight", [](QvMenu& m, int) -> void* { return &m.mRowHeightPixels[MAKill]; }, 1},
        {MDInt, "Chat/Divider", "MiddleRowHeight",
         [](QvMenu& m, int) -> void* { return &m.mRowHeightPixels[MAGameInfo]; }, 1},
        {MDInt, "Chat/Divider", "BottomRowHeight", [](QvMenu& m, int) -> void* { return &m.mRowHeightPixels[MAChat]; },
         1},
        {MDInt, "Chat/Divider", "TopRowY", [](QvMenu& m, int) -> void* { return &m.mRowY[MAKill]; }, 1},
        {MDInt, "Chat/Divider", "MiddleRowY", [](QvMenu& m, int) -> void* { return &m.mRowY[MAGameInfo]; }, 1},
        {MDInt, "Chat/Divider", "BottomRowY", [](QvMenu& m, int) -> void* { return &m.mRowY[MAChat]; }, 1},
        {MDBool, "StatusMessage", "ShowStatusMessage",
         [](QvMenu& m, int) -> void* { return &m.mNotices[NStatus].shown; }, 1},
        {MDWide, "StatusMessage", "StatusMessage", [](QvMenu& m, int) -> void* { return &m.mNotices[NStatus].text; },
         1},
        {MDBool, "Pause", "ShowPauseMessage", [](QvMenu& m, int) -> void* { return &m.mNotices[NPause].shown; }, 1},
        {MDWide, "Pause", "PauseStatusMessage", [](QvMenu& m, int) -> void* { return &m.mNotices[NPause].text; }, 1},
        {MDBool, "DisconnectMessage", "ShowDisconnectMessage",
         [](QvMenu& m, int) -> void* { return &m.mNotices[NDisconnect].shown; }, 1},
        {MDWide, "DisconnectMessage", "DisconnectMessage",
         [](QvMenu& m, int) -> void* { return &m.mNotices[NDisconnect].text; }, 1},
        {MDBool, "KillMessage", "ShowKillMessage", [](QvMenu& m, int) -> void* { return &m.mLocalKillMessageShown; },
         1},
        {MDWide, "KillMessage", "KillMessage", [](QvMenu& m, int) -> void* { return &m.mLocalKillMessage; }, 1},
        {MDBool, "Scoreboard", "ScoreBoard", [](QvMenu& m, int) -> void* { return &m.mScoreBoardShown; }, 1},
        {MDInt, "Scoreboard", "AxisRoundWon", [](QvMenu& m, int) -> void* { return &m.mAxisRoundWon; }, 1},
        {MDInt, "Scoreboard", "AlliedRoundWon", [](QvMenu& m, int) -> void* { return &m.mAlliedRoundWon; }, 1},
        {MDInt, "Scoreboard", "AxisPlayerTotal", [](QvMenu& m, int) -> void* { return &m.mAxisPlayerTotal; }, 1},
        {MDInt, "Scoreboard", "AxisScoreTotal", [](QvMenu& m, int) -> void* { return &m.mAxisScoreTotal; }, 1},
        {MDInt, "Scoreboard", "AxisKillsTotal", [](QvMenu& m, int) -> void* { return &m.mAxisKillsTotal; }, 1},
        {MDInt, "Scoreboard", "AxisDeathsTotal", [](QvMenu& m, int) -> void* { return &m.mAxisDeathsTotal; }, 1},
        {MDInt, "Scoreboard", "AxisPingTotal", [](QvMenu& m, int) -> void* { return &m.mAxisPingTotal; }, 1},
        {MDInt, "Scoreboard", "AlliedPlayerTotal", [](QvMenu& m, int) -> void* { return &m.mAlliedPlayerTotal; }, 1},
        {MDInt, "Scoreboard", "AlliedScoreTotal", [](QvMenu& m, int) -> void* { return &m.mAlliedScoreTotal; }, 1},
        {MDInt, "Scoreboard", "AlliedKillsTotal", [](QvMenu& m, int) -> void* { return &m.mAlliedKillsTotal; }, 1},
        {MDInt, "Scoreboard", "AlliedDeathsTotal", [](QvMenu& m, int) -> void* { return &m.mAlliedDeathsTotal; }, 1},
        {MDInt, "Scoreboard", "AlliedPingTotal", [](QvMenu& m, int) -> void* { return &m.mAlliedPingTotal; }, 1},
        {MDList, "Scoreboard", "AlliedScoreboardList",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mAlliedScoreboardList); }, 1},
        {MDList, "Scoreboard", "AxisScoreboardList",
         [](QvMenu& m, int) -> void* { return static_cast<mosk::Data*>(&m.mAxisScoreboardList); }, 1},
    };
    // The scoreboards are given their columns, 25 drawn rows and no scroll bar as part of this
    // call.
    return registerDataEntries(kData, std::size(kData));
}

// The level's control points, briefing, loading screen and map coordinates.
bool QvMenu::registerLevelData() {
    // ControlPoint is the numbered row: indexes 0 to 6 of mControlPoint are published as
    // ControlPoint1 to ControlPoint7. Code that starts from a menu name has to subtract one to
    // reach the array element.
    static const MenuDataEntry kData[] = {
        {MDInt, "ControlPoint", "ControlPoint", [](QvMenu& m, int i) -> void* { return &m.mControlPoint[i]; }, 7},
        {MDBool, "ControlPoint", "ShowControlPoints", [](QvMenu& m, int) -> void* { return &m.mShowControlPoints; }, 1},
        {MDWide, "Briefing", "BriefingText", [](QvMenu& m, int) -> void* { return &m.mBriefingText; }, 1},
        {MDWide, "Briefing", "ObjectivesText", [](QvMenu& m, int) -> void* { return &m.mObjectivesText; }, 1},
        {MDWide, "Briefing", "HintsText", [](QvMenu& m, int) -> void* { return &m.mHintsText; }, 1},
        {MDWide, "Briefing", "EscapeToCancel", [](QvMenu& m, int) -> void* { return &m.mEscapeToCancel; }, 1},
        {MDString, "Briefing", "BriefingPicture", [](QvMenu& m, int) -> void* { return &m.mBriefingPicture; }, 1},
        {MDFloat, "Load", "LoadPercent", [](QvMenu& m, int) -> void* { return &m.mLoadPercent; }, 1},
        {MDInt, "Load", "LoadState", [](QvMenu& m, int) -> void* { return &m.mLoadState; }, 1},
        {MDWide, "Load", "LevelName", [](QvMenu& m, int) -> void* { return &m.mLevelName; }, 1},
        {MDString, "Load", "LoadPicture", [](QvMenu& m, int) -> void* { return &m.mLoadPicture; }, 1},
        {MDBool, "Load", "ShowDefaultLoadingPicture",
         [](QvMenu& m, int) -> void* { return &m.mShowDefaultLoadingPicture; }, 1},
        {MDBool, "Loading", "ShowLoadingText", [](QvMenu& m, int) -> void* { return &m.mShowLoadingText; }, 1},
        {MDBool, "Coordinates", "ShowMapCoordinates", [](QvMenu& m, int) -> void* { return &m.mShowMapCoordinates; },
         1},
        {MDString, "Coordinates", "MapCoordinate", [](QvMenu& m, int) -> void* { return &m.mMapCoordinate; }, 1},
    };
    return registerDataEntries(kData, std::size(kData));
}

// Turns table rows into data objects in the tree. For each row and index it works out the name,
// fetches the member's address, makes or borrows the object, registers it and then does the
// follow-up work tied to its kind or name. A refused object is skipped together with its follow-up
// work.
bool QvMenu::registerDataEntries(const MenuDataEntry* entries, size_t count) {
    // Reused for every numbered name, so its text is good only until the next one is written.
    // Names with their number must fit in 63 characters, as snprintf cuts off the rest;
    // InfoMenuGeneralInfo10 needs 21.
    char indexed[64];
    for (size_t e = 0; e < count; ++e) {
        const MenuDataEntry& d = entries[e];
        // A count of 0 would register nothing for the row and is not treated as an error.
        for (int i = 0; i < d.count; ++i) {
            const char* name = d.name;
            if (d.count > 1) {
                // Menus count from 1 and the arrays from 0: index 6 of ControlPoint gives
                // "ControlPoint7".
                std::snprintf(indexed, sizeof indexed, "%s%d", d.name, i + 1);
                name = indexed;
            }
            // Only the MDLocale case can do without an address. All other cases use the pointer,
            // so their rows must supply an accessor.
            void* member = d.address != nullptr ? d.address(*this, i) : nullptr;
            mosk::Data* data = nullptr;
            // Tells apart objects made by this call from those that are part of the controller. It
            // decides whether a refused object may be deleted and whether an accepted one must be
            // taken out of the tree later.
            bool held = false;
            switch (d.kind) {
                // Number and flag objects get the member's address, so the member has to stay
                // where it is for as long as the object is in use.
                case MDInt: data = new mosk::IntRefData(static_cast<int*>(member), name); break;
                case MDBool: data = new mosk::BoolRefData(static_cast<bool*>(member), name); break;
                case MDFloat: data = new mosk::FloatRefData(static_cast<float*>(member), name); break;
                // Passes the characters the string holds at this moment, not the string itself.
                // Assigning to the member later may move its buffer, so a changed text has to be
                // brought to the data object separately.
                case MDString: data = new mosk::StringData(static_cast<std::string*>(member)->c_str(), name); break;
                // The same holds for the UTF-16 texts: an empty member is registered as empty
                // text, and filling the member afterwards is not enough to show it.
                case MDWide: data = new mosk::WstringData(static_cast<std::u16string*>(member)->c_str(), name); break;
                case MDList:
                case MDEdit:
                    // The controller's own objects: the name tree gives them back before it ends.
                    data = static_cast<mosk::Data*>(member);
                    // No new object is made and the table's name is not passed on. The list or
                    // edit object enters the tree under the name it already carries, so that name
                    // and the one in the table must be kept equal.
                    held = true;
                    break;
                // The only kind made from its name alone; its pointer is also kept in mLocale
                // further down.
                case MDLocale: data = new mosk::QvLocaleData(name); break;
            }
            // A kind with no case in the switch leaves data null. That stops the whole
            // registration, unlike a refusal by the system, which costs only the one entry.
            if (data == nullptr) return false;
            if (mSystem->registerData(data, d.directory) == nullptr) {
                // A held object is a member of the controller and was not allocated with new, so
                // deleting it here would corrupt memory. Objects created in the switch have no
                // other owner yet and must be freed.
                if (!held) delete data;
                // Skips all the steps below, so neither list receives a pointer to an object that
                // has just been deleted.
                continue;
            }
            // Remembered only after acceptance, so giveBackHeldData asks the system to remove just
            // the objects it really took.
            if (held) mHeldData.push_back(data);
            // Receives created and held objects alike, in the order of registration. These are
            // plain pointers without ownership.
            mDataObjects.push_back(data);
            // Set only once the lexicon object is accepted, so a refusal leaves mLocale as it was.
            if (d.kind == MDLocale) mLocale = static_cast<mosk::QvLocaleData*>(data);
            // The downcast relies on every MDList row naming a QvListBoxData member. An edit
            // object listed under that kind would compile and be treated as a list.
            if (d.kind == MDList) layOutList(*static_cast<mosk::QvListBoxData*>(data));
            // Start values hang on a name, not on a kind. If the entry is renamed in the root
            // table, this block silently stops running and both members keep their earlier values.
            if (std::strcmp(name, "InhibitMenuBehavior") == 0) {
                // Changing the member after registration is enough, because the data object refers
                // to it by address.
                mInhibitMenuBehavior = 0;
                mIsSplashscreen = false;
            }
            // The chat boxes' texts are not painted once the chat's rows are laid out.
            if (std::strcmp(name, "BottomRowY") == 0) {
                // Applied to the members directly, not to the object just registered, which is
                // only the row's y position. BottomRowY serves purely as the moment at which to do
                // it.
                mSayAllData.notPaint(true);
                mSayTeamData.notPaint(true);
            }
        }
    }
    // An empty table also ends here, as a success.
    return true;
}

// Takes the controller's own list and edit objects out of the name tree. It must run while both
// the menu system and these members are alive; otherwise the tree would be left pointing at
// members that no longer exist. Objects created with new during registration are not removed here
// and stay with the system.
void QvMenu::giveBackHeldData() {
    // Without a system there is no tree to remove from. The two lists are left untouched in that
    // case.
    if (mSystem == nullptr) return;
    for (mosk::Data* data : mHeldData) mSystem->removeNamedObject(data);
    // Emptied so that a second call removes nothing twice.
    mHeldData.clear();
    // This list also holds the system's own objects. Only the pointers are dropped; nothing is
    // deleted.
    mDataObjects.clear();
}

}  // namespace vosk::qv
