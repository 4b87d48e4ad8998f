/*
 * Builds and runs the menus and the HUD's texts. The constructor sets up the menu system, both
 * managers, the locale and the lobby; init adds the levels and edit field rules; update then
 * carries out requests left as pending flags. Chat, game info and kill messages share one list
 * box, which layOutLists cuts into row ranges: outputMessage appends a line, removeMessage drops
 * the oldest and updateMessages expires lines, all working on the same counts and timers. Line
 * count settings are checked before they change that layout.
 */
#include "QvMenu/QvMenu.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <strings.h>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileReplace.h"
#include "Engine/Io/System.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "QvMenu/GeneralOptions.h"
#include "Matchmaking/ChatKit.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/IHostedGame.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvLocaleData.h"
#include "RERiruVodOrez/Base/Game.h"
#include "menuframework/BoundData.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "engine/console/Console.h"

namespace vosk::qv {

namespace {

// The most width of the column's texts.
void setTextWidth(mosk::QvListBoxData& list, int column, int width) {
    // The width setter takes no column and works on the active one, so the column has to be chosen
    // first.
    list.setActiveCol(column);
    list.setMaxStringWidth(width);
}

const std::string& tooHigh() {
    static const std::string text = "Error: Value to high! Total number of lines may not be higher than: " +
                                    std::to_string(QvMenu::kMaxMessageLines);
    return text;
}

// The player of the id, or null.
zarn::world::IPlayer* playerOf(int id) {
    return zarn::world::playerManager != nullptr ? zarn::world::playerManager->getPlayerFromId(id) : nullptr;
}

zarn::world::IPlayer* localHumanPlayer() {
    return zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
}

// The lines of a list of player ids whose players exist; the ids of players that are gone leave
// the list.
std::string listedPlayers(std::list<int>& ids) {
    // Asking for the text also prunes the list, which is why the ids come in by non-const
    // reference. A player 3 called Bo gives the line "id: 3 name: Bo".
    std::string text;
    for (auto it = ids.begin(); it != ids.end();) {
        if (zarn::world::IPlayer* player = playerOf(*it)) {
            text += "id: " + std::to_string(*it) + " name: " + player->getName() + "\n";
            ++it;
        } else {
            // erase returns the element after the removed one, so the loop must not step forward
            // here as well.
            it = ids.erase(it);
        }
    }
    return text;
}

}  // namespace

// The name table starts at index 0 but its enum values start at 1, so the name at index 2 gives
// value 3. Case is ignored, and an unknown name gives BF_NONE.
mosk::BlendFunc convertToBlendFunc(const std::string& name) {
    for (int i = 0; i < mosk::kBlendFuncCount; ++i)
        if (strcasecmp(name.c_str(), mosk::kBlendFuncNames[i]) == 0) return static_cast<mosk::BlendFunc>(i + 1);
    return mosk::BF_NONE;
}

std::string convertFromBlendFunc(int value) {
    // The reverse of the lookup above: value 3 reads index 2. Values outside the table, 0
    // included, give an empty string.
    return value >= 1 && value <= mosk::kBlendFuncCount ? mosk::kBlendFuncNames[value - 1] : "";
}

namespace {

// The constructor's report of a menu system step that failed.
void reportInitFailure() {
    std::printf("\nSTREAM_ERROR: %s", "QvMenu init fails");
    zarn::flushOutput();
}

std::string languageInUse() { return gameServerHost != nullptr ? gameServerHost->getLanguageStr() : std::string(); }

constexpr const char* kLexiconFile = "Mods/KORRIN/LexiconAll.dat";

}  // namespace

// The ranges are tested from the top: 1000 and more give the full version, 150 gives "Beta v50",
// 35 gives "Alpha v25", and 100 still counts as alpha with "Alpha v90". The alpha number is made
// signed before the subtraction, so 4 gives -6 instead of wrapping round.
std::string QvMenu::versionText(unsigned int number) {
    char text[32];
    if (number > 999) return Game::getFullVersion();
    if (number > 100)
        std::snprintf(text, sizeof text, "Beta v%d", static_cast<int>(number - 100));
    else
        std::snprintf(text, sizeof text, "Alpha v%d", static_cast<int>(number) - 10);
    return text;
}

QvMenu::QvMenu() {
    qvMenu = this;
    // Through the menu framework's allocator, which answers null when it has no memory.
    mSystem = makeMenuSystem();
    bool systemReady = mSystem != nullptr;
    if (!systemReady) reportInitFailure();
    // A failed init leaves mSystem set, so from here on systemReady, not the pointer, tells
    // whether registration may go ahead.
    if (systemReady && !mSystem->init()) {
        reportInitFailure();
        systemReady = false;
    }
    // Nothing that needs the menu system is registered without one.
    if (systemReady && !registerMenuData()) reportInitFailure();
    // Both managers are created even without a usable menu system, because later code such as init
    // calls mMenuManager without a null check. Only their registration depends on the system.
    mHudManager = new menu::HudManager();
    mMenuManager = new menu::MenuManager(this);
    if (systemReady) {
        mHudManager->init(mSystem);
        mHudManager->registerMenuData();
        mHudManager->registerMenuFunctions();
        mMenuManager->init(mSystem);
        mMenuManager->registerMenuData();
        mMenuManager->registerMenuFunctions();
        mMenuManager->done();
    }
    if (mLocale != nullptr) {
        // The valid variable must be attached before load, which invalidates the locale only when
        // it has one. In the other order the strings would not be told to fetch their texts.
        mLocale->setValidVariable(static_cast<mosk::Data*>(mSystem->findNamedObject("Locale/Valid")));
        mLocale->load(*mSystem, kLexiconFile, languageInUse());
    }
    mLobby = new ReZudizururuzLobby(this);
    // The lobby's chat paces its requests and lines on the clock start-up handed down.
    matchmaking::chat::chatSetClock(&zarn::io::System::clock());
    // versionText picks the release, beta or alpha wording; the result is kept alone and also
    // joined to the version name for the menus' "Version" data.
    mVersionText = versionText(QVGameVersionNumber);
    mVersion = std::string(qvVersion) + " " + mVersionText;
    if (mSystem != nullptr)
        if (auto* version = static_cast<mosk::Data*>(mSystem->findNamedObject("Version")))
            version->set(*mSystem, mVersion.c_str());
    // The message list box: a picture column and a text column, the chat style's outline and
    // alpha test.
    // The text column starts where the 30-pixel picture column ends; each column's texts are kept
    // within their width.
    mChatMessages.addColumn(30);
    setTextWidth(mChatMessages, 0, 30);
    setTextWidth(mChatMessages, 1, 600);
    mChatMessages.setOutline(false);
    mChatMessages.setAlphaTest(6);
    mChatMessages.setAlphaRef(0);
    mChatMessages.setChatOutline(true);
    // This adds empty cells to columns 0 and 1, so it comes after the text column has been added.
    resetMessageData();
    setTextWidth(mServerChatList, 0, 100);
    setTextWidth(mUserOnlineList, 0, 200);
}

// Looks up one of the two lists of the "Chat" group by its data name; another group or name gives
// null. The lists are members of the menu, so the caller must not delete the result.
mosk::QvListBoxData* QvMenu::findListBoxData(const std::string& group, const std::string& name) {
    if (group != "Chat") return nullptr;
    for (mosk::QvListBoxData* data : {&mServerChatList, &mUserOnlineList})
        if (data->name() == name) return data;
    return nullptr;
}

QvMenu::~QvMenu() {
    // Hosting stops first because stopHost goes through mLobby, which is deleted further down. The
    // managers go next, while the menu system they were initialised with still exists.
    stopHost();
    delete mHudManager;
    mHudManager = nullptr;
    delete mMenuManager;
    mMenuManager = nullptr;
    delete mLevelManager;
    mLevelManager = nullptr;
    // The name tree deletes the data objects it was given, and gives back the controller's own.
    if (mSystem != nullptr) {
        giveBackHeldData();
        mSystem->exit();
        delete mSystem;
        mSystem = nullptr;
    }
    // The locale is only forgotten here, not deleted by this class.
    mLocale = nullptr;
    delete mLobby;
    mLobby = nullptr;
    matchmaking::chat::chatSetClock(nullptr);
    // The global is cleared only if it still names this object, so that a menu created later keeps
    // its registration.
    if (qvMenu == this) qvMenu = nullptr;
}

// The guarded block runs once, on the first call. The profile and the font resolution at the end
// are set up again on each call.
void QvMenu::init() {
    if (!mInitialised) {
        mLevelManager = new menu::LevelManager();
        mLevelManager->initLevels("Korrin/Levels/");
        mConfirmEditPlayerName.setDoubleInput(true);
        mConfirmEditProfileName.setDoubleInput(true);
        mConfirmEditProfileName.setNotLargerThanNodeRect(true);
        mConfirmEditJoinServerIp.setDoubleInput(true);
        mConfirmEditJoinServerPort.setIsInt(true);
        // Five digits are enough for the highest port number, 65535.
        mConfirmEditJoinServerPort.setIntMaxChar(5);
        mConfirmEditJoinServerPort.setDoubleInput(true);
        const std::string language = languageInUse();
        // The three East Asian languages get their own vertical text offset, and other languages,
        // or no server host at all, get 0. The lists take the offset as a float, while the
        // campaign and skirmish menus take it cut to a whole number, so 2.5 becomes 2 there.
        mMessageYTextOffset = language == "Chinese"    ? mChineseYTextOffset
                              : language == "Japanese" ? mJapaneseYTextOffset
                              : language == "Korean"   ? mKoreanYTextOffset
                                                       : 0.0f;
        for (mosk::QvListBoxData* list : {&mLevelsList, &mSelectedLevelsList, &mGameTypeList})
            list->setYTextOffset(mMessageYTextOffset);
        menu::SingleplayerMenu& page = getSingleplayerMenu();
        page.getCampaignMenu()->setYTextOffset(static_cast<int>(mMessageYTextOffset));
        page.getSkirmishMenu()->setYTextOffset(static_cast<int>(mMessageYTextOffset));
        mInitialised = true;
    }
    mMenuManager->initProfile();
    mMenuManager->getVideoOptions()->updateFontsResolution();
}

// The lobby and the menus run on each call. The pending requests come after them, and at most one
// is carried out per call, since a campaign start returns before the reconnect is looked at.
void QvMenu::update() {
    if (mLobby != nullptr) mLobby->update();
    if (mMenuManager != nullptr) mMenuManager->update(nullptr);
    // Holds pending requests back for one update. Their flags stay set, so they are handled by the
    // next call.
    if (mSkipNextUpdate) {
        mSkipNextUpdate = false;
        return;
    }
    if (mStartCampaignPending) {
        menu::SingleplayerMenu& page = getSingleplayerMenu();
        int ratio1 = 0, ratio2 = 0, lives = 0;
        float skill = 0.0f;
        page.convertSinglePlayerSettings(true, &ratio1, &ratio2, &lives, &skill);
        // The two ratios change places unless the page's team is 1: with 60 and 40, team 1 passes
        // 60 then 40, and another team passes 40 then 60.
        const int first = page.getTeam() == 1 ? ratio1 : ratio2;
        const int second = page.getTeam() == 1 ? ratio2 : ratio1;
        const menu::CampaignMenu& campaign = *page.getCampaignMenu();
        const unsigned slot = static_cast<unsigned>(campaign.getCampaignTeam());
        const std::string& profile = mMenuManager->getProfile();
        if (gameServerHost != nullptr) {
            if (campaign.getNewCampaign())
                gameServerHost->newCampaign(slot, slot, profile, first, second, lives, skill);
            else
                gameServerHost->continueCampaign(slot, profile, first, second, lives, skill);
        }
        setLevelNameText(zarn::locale.getWideLocale(mCurrentMap));
        mTransitionEffect = 5;
        mLoadState = 2;
        if (gameServerHost != nullptr) gameServerHost->toggleGamePause(true);
        // Cleared even when there is no server host, so the request is tried once and not repeated
        // on each update.
        mStartCampaignPending = false;
        return;
    }
    if (mReconnectPending) {
        if (gameServerHost != nullptr && gameServerHost->reconnect(mNewPassword)) {
            // Connection choices 1 to 4: modem, cable 128, cable 256, LAN.
            const int choice = menu::GeneralOptions::current().getConnection();
            // The type is the choice plus one, so 1 becomes 2 and 4 becomes 5. A join outside the
            // internet gets 5 whatever the choice, and an internet join with a choice outside 1 to
            // 4 leaves the type as it was.
            if (!internetJoin)
                gameServerHost->setConnectionType(5);
            else if (choice >= 1 && choice <= 4)
                gameServerHost->setConnectionType(choice + 1);
            activateInfoMenu();
            gameServerHost->setNoGameRunning(false);
        }
        // The request is dropped whether or not the reconnect worked; another try needs the flag
        // set again.
        mReconnectPending = false;
    }
}

menu::SingleplayerMenu& QvMenu::getSingleplayerMenu() { return *mMenuManager->getSingleplayerMenu(); }

bool QvMenu::ignorePlayerInput() const {
    const menu::SpawnInterface* spawnMenu = mHudManager != nullptr ? mHudManager->getSpawnInterface() : nullptr;
    // Game input is held back while the spawn interface is active or the debriefing is shown.
    // Without a HUD manager only the debriefing counts.
    return (spawnMenu != nullptr && spawnMenu->getActive()) || mShowDebriefing != 0;
}

zarn::world::IPlayer* QvMenu::getLocalPlayer() const { return localHumanPlayer(); }

bool QvMenu::exit() {
    // The server list is saved before the quit is requested. exitWhenError goes straight to the
    // request and saves nothing.
    if (mMenuManager != nullptr) mMenuManager->getInternetMenu()->saveInternetServers();
    exitWhenError();
    return true;
}

bool QvMenu::exitWhenError() {
    if (gameServerHost != nullptr) gameServerHost->requestQuit();
    return true;
}

bool QvMenu::postShowEvent() {
    std::printf("\nSTREAM_DEBUG: %s", "postShowEvent");
    zarn::flushOutput();
    // The delay starts only when none is running and the main menu is not up, so repeated show
    // events don't lengthen it.
    if (mMainMenuDelay == 0.0f && !mIsMainMenu) mMainMenuDelay = 2.0f;
    return true;
}

bool QvMenu::splashscreenURL() {
    std::fprintf(stderr, "STUB: %s {%s:%d}.\n", "open a web browser at the publisher's web page",
                 "RERiruVodOrez/QVMenu", 1545);
    return exit();
}

// The result is in radians. Within the four quadrants the angle starts at 0 towards minus x and
// grows through plus z, plus x and minus z. From (0, 0) to (1, 1) in x and z the base is atan(1),
// a quarter of pi, and the quadrant adds half of pi, which gives three quarters of pi.
float QvMenu::toAngle(const zarn::Pos3& from, const zarn::Pos3& to) {
    constexpr float kPi = 3.14159265358979f;
    const float dx = std::fabs(from.x - to.x), dz = std::fabs(from.z - to.z);
    const bool towardMinusXPlusZ = to.x < from.x && to.z > from.z;
    const bool towardPlusXMinusZ = to.x > from.x && to.z < from.z;
    float base = 0.0f;
    // Neighbouring quadrants swap the two sides of the fraction, so the base grows from 0 to half
    // of pi in the same turning direction in each. dz / dx is used only where x differs strictly,
    // so dx is not 0 there, and a dz of 0 skips the division.
    if (dz != 0.0f) base = towardMinusXPlusZ || towardPlusXMinusZ ? std::atan(dz / dx) : std::atan(dx / dz);
    if (towardMinusXPlusZ) return base;
    if (to.x > from.x && to.z > from.z) return base + kPi / 2;
    if (towardPlusXMinusZ) return base + kPi;
    return base + 3 * kPi / 2;
}

void QvMenu::convertToString(mosk::Data* data, std::string& out) {
    // The zeroed buffer makes the result empty when there is no data or no menu system. Longer
    // texts are cut to 255 characters, and the last byte is set to 0 whatever the copy wrote.
    char buffer[256] = {};
    if (data != nullptr && mSystem != nullptr) data->stringCopy(*mSystem, buffer, 256);
    buffer[255] = 0;
    out = buffer;
}

void QvMenu::reloadLanguage() {
    if (mLocale != nullptr) {
        // load comes before the valid variable is detached, because it sets that variable to 0
        // through the locale to make the strings fetch again.
        mLocale->load(*mSystem, kLexiconFile, languageInUse());
        mLocale->setValidVariable(nullptr);
    }
    checkLanguageSoundDir();
    reloadAllSoldierSoundScript();
}

void QvMenu::setInGameMap() {
    if (mSystem == nullptr) return;
    const std::string levelPath =
        zarn::world::currentGame != nullptr ? zarn::world::currentGame->getGameLevelPath() : std::string();
    mMapNode.setPicture(*mSystem, "../../" + levelPath + "Textures/InGameMap.tga");
}

void QvMenu::debugOutputMessage(const std::string& text, int kind) {
    const std::u16string line = stringToWideString(text);
    // Each line is sent with type or team 0, so it appears without a flag in the normal chat
    // colour. The chat line has no sender and so passes the ignore list; a kind outside 1 to 4 is
    // dropped.
    switch (kind) {
        case 1: outputChatMessage(line, nullptr, 0); break;
        case 2: outputGameInfoMessage(line, 0); break;
        case 3: outputRadioMessage(line, 0); break;
        case 4: outputKillMessage(line, 0); break;
        default: break;
    }
}

IGameMenu* gameMenuOf(QvMenu* menu) { return menu; }

void IGameMenu::outputToConsole(const std::string& text) {
    if (zarn::io::mainConsole != nullptr) zarn::io::mainConsole->output(text);
    // As the main loop prints an answer: a line of its own whatever was printed before.
    std::printf("\n%s\n", text.c_str());
    zarn::flushOutput();
    // The console that ran the command, when it is the remote one: the only other console that
    // lives as long as the program (the pointer is only compared; it may name a console gone).
    zarn::io::Console* remote = zarn::io::remoteConsole;
    if (remote != nullptr && remote != zarn::io::mainConsole && zarn::io::activeMethodConsole == remote)
        remote->output(text);
}

// ---- The message lists ----

bool QvMenu::dedicatedServer() { return gameServerHost != nullptr && gameServerHost->isDedicatedServer(); }

int QvMenu::cacheLines() const {
    // The old style is one list with its own history length, while the new style needs room for
    // all three lists together.
    return mOldChatListStyle ? mOldChatListHistory : mLines[MAChat] + mLines[MAGameInfo] + mLines[MAKill];
}

// From top to bottom the order is kills, game info, chat, with one spare row between neighbours.
// With 4 kill lines and 3 game info lines the lists start at rows 0, 5 and 9, leaving rows 4 and 8
// empty.
void QvMenu::layOutLists() {
    mStartRow[MAKill] = 0;
    mStartRow[MAGameInfo] = mLines[MAKill] + 1;
    mStartRow[MAChat] = mLines[MAKill] + mLines[MAGameInfo] + 2;
    for (int list = 0; list < MACount; ++list) {
        mMaxLines[list] = mLines[list];
        mRowY[list] = mStartRow[list] * kRowHeight + kFirstRowY;
    }
}

// Returns to the new style with empty lists but keeps the line counts in mLines, from which the
// layout is worked out.
void QvMenu::resetMessageData() {
    layOutLists();
    for (int list = 0; list < MACount; ++list) {
        mLineCount[list] = 0;
        mTimer[list] = 0.0f;
        mRowHeightPixels[list] = 0;
    }
    mReapplying = false;
    mOldChatListStyle = false;
    mOldChatListHistory = 8;
    // The rows are added empty in advance because outputMessage only replaces cells. They are
    // appended, so a box that already has rows must be cleared first, as clearMessages does.
    for (int row = 0; row < kResetRows; ++row)
        for (int column = 0; column < 2; ++column) mChatMessages.addCellData(column, std::u16string(), 1, 1, 1, 1);
}

void QvMenu::outputChatMessage(const std::u16string& text, zarn::world::IPlayer* sender, int team) {
    // The ignore list is checked before the sound, so an ignored player is not heard either. A
    // line without a sender is not filtered.
    if (sender != nullptr && isInIgnoreList(sender->getId())) return;
    playSoundRadioCrackle();
    // Team 1 becomes type 3 and team 2 type 4, the second pair of flagged types; team 0 stays type
    // 0, a plain line.
    outputToList(MAChat, text, team != 0 ? team + 2 : 0);
}

// Radio lines go into the chat list and share its rows, count and timer.
void QvMenu::outputRadioMessage(const std::u16string& text, int type) { outputToList(MAChat, text, type); }
void QvMenu::outputGameInfoMessage(const std::u16string& text, int type) { outputToList(MAGameInfo, text, type); }
void QvMenu::outputKillMessage(const std::u16string& text, int type) { outputToList(MAKill, text, type); }

void QvMenu::outputToList(MessageArea list, const std::u16string& text, int type) {
    // In the old style all messages form one list from row 0, kept in the kill list's count and
    // timer. The other two counts stay 0, so updateMessages passes over them.
    if (mOldChatListStyle)
        outputMessage(text, type, 0, &mLineCount[MAKill], mOldChatListHistory, &mTimer[MAKill], MAKill);
    else
        outputMessage(text, type, mStartRow[list], &mLineCount[list], mMaxLines[list], &mTimer[list], list);
}

void QvMenu::outputMessage(const std::u16string& text, int type, int startRow, int* lineCount, int maxLines,
                           float* timer, int listIndex) {
    // The HUD is set up by the first message, and this happens on a dedicated server too, as the
    // test for one comes after it.
    if (!mHudInitialised) {
        initHud();
        mHudInitialised = true;
    }
    if (dedicatedServer()) return;
    if (mChatMessages.getNrOfCahcheLines() != cacheLines()) mChatMessages.enableCache(cacheLines());
    int n = *lineCount;
    // A full list gives up its oldest line first. removeMessage lowers the caller's count, and the
    // local copy has to follow. A list that starts at row 5 and holds 3 of 3 lines goes down to 2,
    // so the new line lands in row 7.
    if (n > 0 && n >= maxLines) {
        removeMessage(startRow, lineCount);
        --n;
    }
    const int row = startRow + n;
    if (type == 0) {
        const zarn::Vec3& c = mMessageColors[MKNormalChat];
        // The picture cell is replaced by an empty text as well, so that a flag left in this row
        // by an earlier line doesn't stay beside a plain one.
        mChatMessages.replaceCellData(0, row, std::u16string(), 1, 1, 1, 1);
        mChatMessages.replaceCellData(1, row, text, c.x, c.y, c.z, 1);
    } else if (type >= 1 && type <= 4) {
        // Odd types carry the axis flag and even types the allied one, while the colour is looked
        // up by the full type. Types 1 and 3 therefore share a flag but have separate colour
        // entries.
        const std::string& picture = type % 2 == 1 ? mAxisTicketFlag : mAlliedTicketFlag;
        const zarn::Vec3& c = mMessageColors[type];
        mChatMessages.replaceCellData(0, row, mosk::QvListBoxData::getPictureHandle(getMenuSystem(), picture), 16, 16,
                                      0, 11);
        mChatMessages.replaceCellData(1, row, text, c.x, c.y, c.z, 1);
    } else {
        zarn::streamWarning() << "ERROR: Trying to output unknown messagetype: " << type;
    }
    ++*lineCount;
    *timer = 0.0f;
    // The height follows the count, so it has to be updated after each change of it, as
    // updateMessages does when a line expires.
    if (listIndex >= 0 && listIndex < MACount) mRowHeightPixels[listIndex] = *lineCount * kRowHeight;
}

void QvMenu::removeMessage(int startRow, int* lineCount) {
    // The oldest line is in the list's first row. It goes to the console before it is overwritten,
    // so the text can still be read there.
    const std::string oldest = wideStringToString(mChatMessages.getWCellData(1, startRow));
    if (!oldest.empty()) outputToConsole(oldest);
    const int n = *lineCount;
    if (n <= 0) return;
    if (n == 1)
        mChatMessages.clearRow(startRow);
    else
        for (int row = startRow + 1; row < startRow + n; ++row) mChatMessages.moveRow(row, row - 1);
    *lineCount = n - 1;
}

void QvMenu::removeAllMessages() {
    // Goes through the rows of the whole box, not of one list, so it works for either style and
    // for a layout that is about to change. Texts are sent to the console before they are cleared.
    for (int row = 0; row < mChatMessages.getNumberOfRows(); ++row) {
        const std::string text = wideStringToString(mChatMessages.getWCellData(1, row));
        if (!text.empty()) outputToConsole(text);
        mChatMessages.clearRow(row);
    }
    for (int list = 0; list < MACount; ++list) mRowHeightPixels[list] = mLineCount[list] = 0, mTimer[list] = 0.0f;
}

// Each list drops at most one line per timeout and then starts its timer again. Since a new
// message also sets the timer to 0, three lines take three timeouts to go after the last one
// arrived.
void QvMenu::updateMessages(float seconds) {
    for (int list = 0; list < MACount; ++list) {
        if (mLineCount[list] < 1) continue;
        mTimer[list] += seconds;
        if (mTimer[list] <= kMessageTimeout) continue;
        removeMessage(mOldChatListStyle ? 0 : mStartRow[list], &mLineCount[list]);
        mRowHeightPixels[list] = mLineCount[list] * kRowHeight;
        mTimer[list] = 0.0f;
    }
}

void QvMenu::clearMessages() {
    // Unlike removeAllMessages, this drops the lines without sending them to the console. The
    // reset must follow, because it puts back the empty rows that new messages are written into.
    mChatMessages.clearAll();
    resetMessageData();
    mChatLine.clear();
    mChatBox.clear();
    clearServerMessage();
    for (int& height : mRowHeightPixels) height = 0;
}

// ---- Line counts and style ----

void QvMenu::saveOptions() {
    if (game != nullptr) menu::GeneralOptions::saveGeneralOptionsFromCode();
}

bool QvMenu::refusedByOldStyle() const {
    // Changes are let through while the style is being switched or the options are being saved,
    // even in the old style. In other cases the old style refuses them with a message.
    if (!mOldChatListStyle || mSwitchingStyle || menu::GeneralOptions::current().isSaving()) return false;
    outputToConsole("Error: You are using the old chat list style!");
    return true;
}

void QvMenu::applyLineCount(MessageArea area, int lines) {
    if (refusedByOldStyle()) return;
    if (lines < 1) {
        outputToConsole("Error: Value must be at least 1!");
        return;
    }
    // The sum is taken in 64 bits so that a huge argument cannot overflow and slip under the
    // limit. The area's present count is left out because the new one replaces it.
    int64_t total = lines;
    for (int a = 0; a < MACount; ++a)
        if (a != area) total += mLines[a];
    if (total > kMaxMessageLines) {
        outputToConsole(tooHigh());
        return;
    }
    // An unchanged count keeps the messages on screen, except when setChatHistory asks for the
    // layout to be applied again.
    if (lines == mLines[area] && !mReapplying) return;
    // The lists are emptied before the counts change, since layOutLists moves the start rows and
    // old lines would end up in another list's range.
    removeAllMessages();
    mLines[area] = lines;
    layOutLists();
    mChatMessages.enableCache(mLines[MAChat] + mLines[MAGameInfo] + mLines[MAKill]);
    saveOptions();
}

void QvMenu::setChatMessageSize(int lines) { applyLineCount(MAChat, lines); }
void QvMenu::setGameInfoMessageSize(int lines) { applyLineCount(MAGameInfo, lines); }
void QvMenu::setKillMessageSize(int lines) { applyLineCount(MAKill, lines); }

void QvMenu::setChatHistory(int chatLines, int gameInfoLines, int killLines) {
    // The sum and each value are checked before anything is stored, so a refused call leaves all
    // three sizes as they were.
    const int64_t sum = int64_t(chatLines) + gameInfoLines + killLines;
    if (sum > kMaxMessageLines) {
        outputToConsole(tooHigh());
        return;
    }
    if (chatLines < 1 || gameInfoLines < 1 || killLines < 1) {
        outputToConsole("Error: Each value must be at least 1!");
        return;
    }
    if (refusedByOldStyle()) return;
    mChatMessages.enableCache(static_cast<int>(sum));
    mReapplying = true;
    // All three counts are stored before any is applied, because applyLineCount adds the other two
    // to its total. Otherwise enlarging one list while shrinking another could exceed the limit
    // halfway through. As each count then equals the stored one, mReapplying is needed to get past
    // the check for no change.
    mLines[MAChat] = chatLines;
    mLines[MAGameInfo] = gameInfoLines;
    mLines[MAKill] = killLines;
    // Each size is applied although unchanged: the lists are emptied and laid out again.
    setKillMessageSize(killLines);
    setGameInfoMessageSize(gameInfoLines);
    setChatMessageSize(chatLines);
    mReapplying = false;
}

std::string QvMenu::chatInfo() const {
    return "number of lines used: " + std::to_string(int64_t(mLines[MAChat]) + mLines[MAGameInfo] + mLines[MAKill]) +
           "\nchat message history size: " + std::to_string(mLines[MAChat]) +
           "\ngameInfo message history size: " + std::to_string(mLines[MAGameInfo]) +
           "\nkill message history size: " + std::to_string(mLines[MAKill]) + "\n";
}

void QvMenu::setOldChatListStyle(bool on) {
    // The flag lifts the old style's refusal of line counts until the options are saved at the
    // end.
    mSwitchingStyle = true;
    if (on != mOldChatListStyle) {
        // The cache size is chosen by the new style directly, since cacheLines would still answer
        // for the old value of mOldChatListStyle.
        mChatMessages.enableCache(on ? mOldChatListHistory : mLines[MAChat] + mLines[MAGameInfo] + mLines[MAKill]);
        outputToConsole(on ? "Switching to old chatlist style!" : "Switching to new chatlist style!");
        removeAllMessages();
    }
    mOldChatListStyle = on;
    saveOptions();
    mSwitchingStyle = false;
}

void QvMenu::setOldChatListHistory(int lines) {
    if (lines > kMaxMessageLines) {
        outputToConsole(tooHigh());
        return;
    }
    if (lines < 1) {
        outputToConsole("Error: Value has to be at least 1!");
        return;
    }
    // Tested before the style, so giving the present length again is accepted silently even in the
    // new style.
    if (lines == mOldChatListHistory) return;
    if (!mOldChatListStyle) {
        outputToConsole("Error: You are using the new chat list style! Please swicth first!");
        return;
    }
    // As with the line counts, the shown lines go before the length changes, which sets the counts
    // and the timers back to 0.
    removeAllMessages();
    mOldChatListHistory = lines;
    mChatMessages.enableCache(lines);
    saveOptions();
}

// ---- Single texts and countdowns ----

void QvMenu::outputPauseMessage() {
    if (gameServerHost == nullptr || !gameServerHost->isPauseMessagePending()) return;
    showNotice(NPause, zarn::locale.getWideLocale("GAME_PAUSE"));
}

void QvMenu::updateCameraTimer(int value) {
    mCountdowns[CCamera].value = value;
    // A countdown that reaches 0 toggles the scout camera. Each call with 0 toggles it again, so
    // the caller should report the end once.
    if (value == 0 && game != nullptr) game->toggleScoutCamera(0xFFFFFFFFu);
}

void QvMenu::outputLocalKillMessage(const std::u16string& line) {
    if (dedicatedServer()) return;
    mLocalKillMessageShown = true;
    mLocalKillMessage = line;
}

void QvMenu::clearLocalKillMessage() {
    // An empty message returns early and leaves the shown flag as it is.
    if (dedicatedServer() || mLocalKillMessage.empty()) return;
    mLocalKillMessageShown = false;
    mLocalKillMessage.clear();
}

void QvMenu::outputServerMessage(const std::string& text) {
    if (dedicatedServer()) return;
    mServerMessageShown = true;
    mServerMessage = text;
}

void QvMenu::clearServerMessage() {
    if (dedicatedServer() || mServerMessage.empty()) return;
    mServerMessageShown = false;
    mServerMessage.clear();
}

bool QvMenu::timeOutServerMessage() {
    // The text goes to the console first, because clearing it empties the string.
    outputToConsole(mServerMessage);
    clearServerMessage();
    return true;
}

// ---- Radio ----

void QvMenu::setIgnoreRadioText(bool on) {
    mIgnoreRadioText = on;
    saveOptions();
}

void QvMenu::setIgnoreRadioAudio(bool on) {
    mIgnoreRadioAudio = on;
    saveOptions();
}

void QvMenu::setIgnoreRadioAudioAndText(bool on) {
    // Both flags change before the options are saved, so one save holds the pair.
    mIgnoreRadioText = mIgnoreRadioAudio = on;
    saveOptions();
}

std::string QvMenu::getIgnoreRadioAudioAndText() const {
    return std::string("ignore radio text: ") + (mIgnoreRadioText ? "1" : "0") +
           "\nignore radio audio: " + (mIgnoreRadioAudio ? "1" : "0") + "\n";
}

// ---- Ignore list ----

void QvMenu::addToIgnoreList(int id) {
    // The duplicate check comes first, so an ignored player who has since left is still reported
    // as already ignored. New ids go to the front of the list.
    if (isInIgnoreList(id)) {
        outputToConsole("Error: Player is already ignored!");
        return;
    }
    if (playerOf(id) == nullptr) {
        outputToConsole("Error: Could not locate player: " + std::to_string(id));
        return;
    }
    mIgnoreList.push_front(id);
}

void QvMenu::removeFromIgnoreList(int id) {
    // Removal doesn't look the player up, so the id of someone who has left can be taken out too.
    // An id that isn't listed changes nothing.
    auto it = std::find(mIgnoreList.begin(), mIgnoreList.end(), id);
    if (it != mIgnoreList.end()) mIgnoreList.erase(it);
}

bool QvMenu::isInIgnoreList(int id) const {
    return std::find(mIgnoreList.begin(), mIgnoreList.end(), id) != mIgnoreList.end();
}

std::string QvMenu::ignoreList() { return listedPlayers(mIgnoreList); }

// ---- Chat boxes ----

void QvMenu::convertToString(const std::string& data, std::string& out) {
    // Cuts the text at its first zero character or at kChatTextLength, whichever comes first. When
    // there is no zero, find gives the largest size_t, so the length limit wins, and the second
    // min brings that down to the real size: "hi" keeps its 2 characters.
    const size_t end = std::min(data.find('\0'), kChatTextLength);
    out.assign(data, 0, std::min(end, data.size()));
}

void QvMenu::openChatBox(bool sayAll) {
    // No box opens while the loading text is shown. Otherwise exactly one of the two open flags is
    // set, and the server host is told that chat is active.
    if (mShowLoadingText) return;
    (sayAll ? mSayAllData : mSayTeamData).setLocked(true);
    mSayAllBoxOpen = sayAll;
    mSayTeamBoxOpen = !sayAll;
    if (gameServerHost != nullptr) gameServerHost->setChatActive(true);
}

void QvMenu::enableSayAllChatBox() { openChatBox(true); }
void QvMenu::enableSayTeamChatBox() { openChatBox(false); }

bool QvMenu::disableChatBox() {
    mChatBox.clear();
    // Both edit fields are emptied and unlocked, so the caller need not know which box was open.
    // Without a menu system the texts stay, but the locks are still released.
    for (mosk::QvEditData* data : {&mSayAllData, &mSayTeamData}) {
        if (mSystem != nullptr) data->clear(*mSystem);
        data->setLocked(false);
    }
    mSayAllBoxOpen = mSayTeamBoxOpen = false;
    if (gameServerHost != nullptr) gameServerHost->setChatActive(false);
    return true;
}

// ---- The joined server and the level ----

void QvMenu::getIp() const {
    // The address is printed only once a local human player exists.
    if (localHumanPlayer() != nullptr) outputToConsole(mJoinedServerAddress);
}

void QvMenu::getLevelName() const {
    if (localHumanPlayer() == nullptr || menu::levelManager == nullptr) return;
    if (const menu::Level* level = menu::levelManager->mCurrentLevel) outputToConsole(level->mName);
}

// ---- Buddy list ----

void MenuMapNode::addPlayerToBuddyList(int id) {
    // Ids already listed, unknown players and AI players are passed over without a message, so the
    // list holds each human player once, in the order added.
    if (isInBuddyList(id)) return;
    zarn::world::IPlayer* player = playerOf(id);
    if (player == nullptr || player->getIsAIPlayer()) return;
    QvMenu::outputToConsole("Adding " + player->getName() + " (" + std::to_string(id) + ") to buddylist");
    mBuddyList.push_back(id);
}

// Like the ignore list's text, this also removes the ids of players who are gone.
std::string MenuMapNode::buddyList() { return listedPlayers(mBuddyList); }

bool MenuMapNode::isInBuddyList(int id) const {
    return std::find(mBuddyList.begin(), mBuddyList.end(), id) != mBuddyList.end();
}

void MenuMapNode::removePlayerFromBuddyList(int id) {
    auto it = std::find(mBuddyList.begin(), mBuddyList.end(), id);
    if (it != mBuddyList.end()) mBuddyList.erase(it);
}

// ---- Hosting ----

void QvMenu::startHost(const std::string& address, int port, bool internet) {
    // The lobby is told to host before its matchmaking object is fetched, and the port and the
    // clock are set on that object before a service starts.
    mLobby->host(address);
    matchmaking::HostMatchmaking* host = mLobby->getHostMatchmaking();
    host->setGamePort(static_cast<unsigned int>(port));
    host->setClock(zarn::io::System::clock());
    if (internet) {
        zarn::streamDebug() << "Starting gamespy dll";
        host->startHost("gamespy");
        host->startHost("ase");
        // Each mode also stops the services of the other, so a switch between internet and LAN
        // hosting doesn't leave the game announced in both places.
        host->stopHost("lan");
    } else {
        zarn::streamDebug() << "Starting lan dll";
        host->startHost("lan");
        host->stopHost("gamespy");
        host->stopHost("ase");
    }
}

bool QvMenu::updateVersion() {
    if (hostedGame != nullptr) hostedGame->checkForPatch();
    return true;
}

void QvMenu::stopHost() {
    zarn::streamDebug() << "StopHost";
    // The lobby must exist here, which holds from the constructor until the destructor deletes it
    // after this call. Without a matchmaking object there is nothing to stop; otherwise all three
    // services are stopped, whichever mode was started.
    matchmaking::HostMatchmaking* host = mLobby->getHostMatchmaking();
    if (host == nullptr) return;
    host->stopHost("gamespy");
    host->stopHost("ase");
    host->stopHost("lan");
}

}  // namespace vosk::qv

namespace vosk::qv {

std::string settingsLoadPath(const std::string& relativeName) {
    // Without the settings folders the relative name is used as it is.
    return settingsFolders != nullptr ? settingsFolders->getValidLoadSettingsDir(relativeName) : relativeName;
}

bool runOnMainConsole(const std::string& path) {
    // Without a path or a main console nothing runs and the answer is false. Otherwise the
    // console's own success value is returned and its result text is dropped.
    if (path.empty() || zarn::io::mainConsole == nullptr) return false;
    std::string result;
    const std::string e;
    return zarn::io::mainConsole->run(path, e, e, e, e, e, e, e, e, result);
}

// ---- Campaign statistics ----

bool QvMenu::loadPlayerStats(const std::string& saveName, int number, const std::string& playerName) {
    // Both names become parts of the path: neither may lead it elsewhere.
    if (!zarn::isSettingsName(saveName) || !zarn::isPlainFileName(playerName)) {
        // The names are escaped because these are the ones that failed the check and may hold
        // characters that would disturb the log.
        zarn::streamWarning() << "Player statistics not loaded: \"" << zarn::escapeForLog(saveName) << "\" and \""
                              << zarn::escapeForLog(playerName)
                              << "\" must each be one plain file name, the first of at most "
                              << zarn::kMaxSettingsNameLength << " characters";
        return false;
    }
    // The old battle's figures are cleared only after both names have passed, so a refused call
    // keeps them. The clearing comes before the script runs. Save "Ann", number 3 and player "Bo"
    // give the relative path "save/Ann/3/Bo.con".
    mPlayerStats.clearBattle();
    return runOnMainConsole(
        settingsLoadPath("save/" + saveName + "/" + std::to_string(number) + "/" + playerName + ".con"));
}

}  // namespace vosk::qv
