#include "QvMenu/QvMenu.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <strings.h>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileReplace.h"
#include "Engine/Io/System.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QvMenu/GeneralOptions.h"
#include "Matchmaking/ChatKit.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/IHostedGame.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "QvMenu/LevelManager.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "engine/console/Console.h"

namespace vosk::qv {

namespace {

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
    std::string text;
    for (auto it = ids.begin(); it != ids.end();) {
        if (zarn::world::IPlayer* player = playerOf(*it)) {
            text += "id: " + std::to_string(*it) + " name: " + player->getName() + "\n";
            ++it;
        } else {
            it = ids.erase(it);
        }
    }
    return text;
}

}  // namespace

mosk::BlendFunc convertToBlendFunc(const std::string& name) {
    for (int i = 0; i < mosk::kBlendFuncCount; ++i)
        if (strcasecmp(name.c_str(), mosk::kBlendFuncNames[i]) == 0) return static_cast<mosk::BlendFunc>(i + 1);
    return mosk::BF_NONE;
}

std::string convertFromBlendFunc(int value) {
    return value >= 1 && value <= mosk::kBlendFuncCount ? mosk::kBlendFuncNames[value - 1] : "";
}

QvMenu::QvMenu() : mLobby(new ReZudizururuzLobby(this)) {
    // The lobby's chat paces its requests and lines on the clock start-up handed down.
    matchmaking::chat::chatSetClock(&zarn::io::System::clock());
    layOutRows();
    mServerChatList.setColumnWidth(0, 100.0f);
    mUserOnlineList.setColumnWidth(0, 200.0f);
}

mosk::QvListBoxData* QvMenu::findListBoxData(const std::string& group, const std::string& name) {
    if (group != "Chat") return nullptr;
    for (mosk::QvListBoxData* data : {&mServerChatList, &mUserOnlineList})
        if (data->getName() == name) return data;
    return nullptr;
}

QvMenu::~QvMenu() {
    mLevelManager.reset();
    stopHost();
    delete mLobby;
    matchmaking::chat::chatSetClock(nullptr);
}

void QvMenu::init(const std::string& languageName) {
    if (!mInitialised) {
        mInitialised = true;
        mLevelManager = std::make_unique<menu::LevelManager>();
        mLevelManager->initLevels("Korrin/Levels/");
    }
    mMessageYTextOffset = languageName == "Chinese"    ? mChineseYTextOffset
                          : languageName == "Japanese" ? mJapaneseYTextOffset
                          : languageName == "Korean"   ? mKoreanYTextOffset
                                                       : 0.0f;
}

void QvMenu::debugOutputMessage(const std::string& text, int kind) {
    const std::u16string line = stringToWideString(text);
    switch (kind) {
    case 1: outputChatMessage(line); break;
    case 2: outputGameInfoMessage(line, 0); break;
    case 3: outputRadioMessage(line); break;
    case 4: outputKillMessage(line, 0); break;
    default: break;
    }
}

void QvMenu::debriefing(int) {
    if (localHumanPlayer() == nullptr || menu::levelManager == nullptr || menu::levelManager->mCurrentLevel == nullptr)
        return;
    // The debriefing page belongs to the client program's pages.
}

void QvMenu::playGamePlaySoundDebug(int) {}

void QvMenu::playCTFSoundDebug(int) {}

void QvMenu::outputToConsole(const std::string& text) {
    if (zarn::io::mainConsole != nullptr) zarn::io::mainConsole->output(text);
    // As the main loop prints an answer: a line of its own whatever was printed before.
    std::printf("\n%s\n", text.c_str());
    std::fflush(stdout);
    // The console that ran the command, when it is the remote one: the only other console that
    // lives as long as the program (the pointer is only compared; it may name a console gone).
    zarn::io::Console* remote = zarn::io::remoteConsole;
    if (remote != nullptr && remote != zarn::io::mainConsole && zarn::io::activeMethodConsole == remote)
        remote->output(text);
}

// ---- Rows ----

int QvMenu::keptRows() const {
    return mOldChatListStyle ? mOldChatListHistory : mLines[MAChat] + mLines[MAGameInfo] + mLines[MAKill];
}

void QvMenu::layOutRows() {
    int first = 0;
    for (int a = 0; a < MACount; ++a) {
        mAreas[a].first = first;
        mAreas[a].lines = mLines[a];
        mAreas[a].shown = 0;
        first += mLines[a];
    }
    mChatMessages.setNumberOfRows(keptRows());
}

void QvMenu::addMessageRow(MessageArea area, const std::u16string& line) {
    Area& a = mOldChatListStyle ? mAreas[MAChat] : mAreas[area];
    const int lines = mOldChatListStyle ? mOldChatListHistory : a.lines;
    if (lines <= 0) return;
    int row;
    if (a.shown < lines) {
        row = a.first + a.shown++;
    } else {
        for (int r = a.first; r + 1 < a.first + lines; ++r)
            mChatMessages.setWCellData(0, r, mChatMessages.getWCellData(0, r + 1));
        row = a.first + lines - 1;
    }
    mChatMessages.setWCellData(0, row, line);
}

void QvMenu::removeAllMessages() {
    for (int row = 0; row < mChatMessages.getNumberOfRows(); ++row) {
        if (mChatMessages.getWCellData(0, row).empty()) continue;
        outputToConsole(mChatMessages.getCellData(0, row));
        mChatMessages.clearRow(row);
    }
    for (Area& a : mAreas) a.shown = 0;
}

// ---- Line counts and style ----

void QvMenu::saveOptions() {
    if (game != nullptr) menu::GeneralOptions::saveGeneralOptionsFromCode();
}

bool QvMenu::refusedByOldStyle() const {
    if (!mOldChatListStyle || mSwitchingStyle || menu::GeneralOptions::isSaving()) return false;
    outputToConsole("Error: You are using the old chat list style!");
    return true;
}

void QvMenu::applyLineCount(MessageArea area, int lines, bool forced) {
    if (refusedByOldStyle()) return;
    if (lines < 1) {
        outputToConsole("Error: Value must be at least 1!");
        return;
    }
    int64_t total = lines;
    for (int a = 0; a < MACount; ++a)
        if (a != area) total += mLines[a];
    if (total > kMaxMessageLines) {
        outputToConsole(tooHigh());
        return;
    }
    if (lines == mLines[area] && !forced) return;
    removeAllMessages();
    mLines[area] = lines;
    layOutRows();
    saveOptions();
}

void QvMenu::setChatMessageSize(int lines) { applyLineCount(MAChat, lines, false); }
void QvMenu::setGameInfoMessageSize(int lines) { applyLineCount(MAGameInfo, lines, false); }
void QvMenu::setKillMessageSize(int lines) { applyLineCount(MAKill, lines, false); }

void QvMenu::setChatHistory(int chatLines, int gameInfoLines, int killLines) {
    if (int64_t(chatLines) + gameInfoLines + killLines > kMaxMessageLines) {
        outputToConsole(tooHigh());
        return;
    }
    if (chatLines < 1 || gameInfoLines < 1 || killLines < 1) {
        outputToConsole("Error: Each value must be at least 1!");
        return;
    }
    if (refusedByOldStyle()) return;
    mLines[MAChat] = chatLines;
    mLines[MAGameInfo] = gameInfoLines;
    mLines[MAKill] = killLines;
    // Each count is applied even when unchanged; the first clears the rows as they were laid out.
    applyLineCount(MAKill, killLines, true);
    applyLineCount(MAGameInfo, gameInfoLines, true);
    applyLineCount(MAChat, chatLines, true);
}

std::string QvMenu::chatInfo() const {
    return "number of lines used: " + std::to_string(int64_t(mLines[MAChat]) + mLines[MAGameInfo] + mLines[MAKill]) +
           "\nchat message history size: " + std::to_string(mLines[MAChat]) +
           "\ngameInfo message history size: " + std::to_string(mLines[MAGameInfo]) +
           "\nkill message history size: " + std::to_string(mLines[MAKill]) + "\n";
}

void QvMenu::setOldChatListStyle(bool on) {
    mSwitchingStyle = true;
    if (on != mOldChatListStyle) {
        outputToConsole(on ? "Switching to old chatlist style!" : "Switching to new chatlist style!");
        // Cleared before the list takes the new style's rows, so that no message goes unprinted.
        removeAllMessages();
    }
    mOldChatListStyle = on;
    layOutRows();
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
    if (lines == mOldChatListHistory) return;
    if (!mOldChatListStyle) {
        outputToConsole("Error: You are using the new chat list style! Please swicth first!");
        return;
    }
    removeAllMessages();
    mOldChatListHistory = lines;
    layOutRows();
    saveOptions();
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
    mIgnoreRadioText = mIgnoreRadioAudio = on;
    saveOptions();
}

std::string QvMenu::getIgnoreRadioAudioAndText() const {
    return std::string("ignore radio text: ") + (mIgnoreRadioText ? "1" : "0") + "\nignore radio audio: " +
           (mIgnoreRadioAudio ? "1" : "0") + "\n";
}

// ---- Ignore list ----

void QvMenu::addToIgnoreList(int id) {
    if (isInIgnoreList(id)) {
        outputToConsole("Error: Player is already ignored!");
        return;
    }
    if (playerOf(id) == nullptr) {
        outputToConsole("Error: Could not locate player: " + std::to_string(id));
        return;
    }
    mIgnoreList.push_back(id);
}

void QvMenu::removeFromIgnoreList(int id) { mIgnoreList.remove(id); }

bool QvMenu::isInIgnoreList(int id) const {
    return std::find(mIgnoreList.begin(), mIgnoreList.end(), id) != mIgnoreList.end();
}

std::string QvMenu::ignoreList() { return listedPlayers(mIgnoreList); }

// ---- The joined server and the level ----

void QvMenu::getIp() const {
    if (localHumanPlayer() != nullptr) outputToConsole(mJoinedServerAddress);
}

void QvMenu::getLevelName() const {
    if (localHumanPlayer() == nullptr || menu::levelManager == nullptr) return;
    if (const menu::Level* level = menu::levelManager->mCurrentLevel) outputToConsole(level->mName);
}

// ---- Buddy list ----

void MenuMapNode::addPlayerToBuddyList(int id) {
    if (isInBuddyList(id)) return;
    zarn::world::IPlayer* player = playerOf(id);
    if (player == nullptr || player->getIsAIPlayer()) return;
    QvMenu::outputToConsole("Adding " + player->getName() + " (" + std::to_string(id) + ") to buddylist");
    mBuddyList.push_front(id);
}

std::string MenuMapNode::buddyList() { return listedPlayers(mBuddyList); }

bool MenuMapNode::isInBuddyList(int id) const {
    return std::find(mBuddyList.begin(), mBuddyList.end(), id) != mBuddyList.end();
}

void MenuMapNode::removePlayerFromBuddyList(int id) {
    auto it = std::find(mBuddyList.begin(), mBuddyList.end(), id);
    if (it != mBuddyList.end()) mBuddyList.erase(it);
}

// ---- Hosting ----

void QvMenu::update() { mLobby->update(); }

void QvMenu::startHost(const std::string& address, int port, bool internet) {
    mLobby->host(address);
    matchmaking::HostMatchmaking* host = mLobby->getHostMatchmaking();
    host->setGamePort(static_cast<unsigned int>(port));
    host->setClock(zarn::io::System::clock());
    if (internet) {
        zarn::streamDebug() << "Starting gamespy dll";
        host->startHost("gamespy");
        host->startHost("ase");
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
    matchmaking::HostMatchmaking* host = mLobby->getHostMatchmaking();
    if (host == nullptr) return;
    host->stopHost("gamespy");
    host->stopHost("ase");
    host->stopHost("lan");
}

}  // namespace vosk::qv

namespace vosk::qv {

namespace {

const char* const kFilterCommands[QvMenu::FTCount] = {"game.setServerFilter", "game.setPlayersFilter",
                                                       "game.setPingFilter", "game.setGameTypeFilter",
                                                       "game.setMapFilter"};

// The settings folder's path for a file's relative name; the name itself without Setup.
std::string loadPath(const std::string& relativeName) {
    return settingsFolders != nullptr ? settingsFolders->getValidLoadSettingsDir(relativeName) : relativeName;
}

bool runOnMainConsole(const std::string& path) {
    if (path.empty() || zarn::io::mainConsole == nullptr) return false;
    std::string result;
    const std::string e;
    return zarn::io::mainConsole->run(path, e, e, e, e, e, e, e, e, result);
}

// The filter file's relative name, or with a warning the empty name for a profile name that could
// lead it elsewhere.
std::string filterFileName(const std::string& profile, const char* what) {
    if (zarn::isSettingsName(profile)) return "Settings/Profiles/" + profile + "/Filter.con";
    zarn::streamWarning() << "Filters not " << what << ": the profile \"" << zarn::escapeForLog(profile)
                          << "\" is not one plain name of at most " << zarn::kMaxSettingsNameLength << " characters";
    return std::string();
}

// Whether a filter text can be written quoted into the filter file and read back as it is; a
// warning names the refused one.
bool filterTextReadsBack(const char* command, const std::string& text) {
    if (zarn::isScriptSafeValue(text, true)) return true;
    zarn::streamWarning() << command << " refused \"" << zarn::escapeForLog(text)
                          << "\": a double quote or a control character would not read back from the filter file";
    return false;
}

}  // namespace

// ---- Campaign statistics ----

bool QvMenu::loadPlayerStats(const std::string& saveName, int number, const std::string& playerName) {
    // Both names become parts of the path: neither may lead it elsewhere.
    if (!zarn::isSettingsName(saveName) || !zarn::isPlainFileName(playerName)) {
        zarn::streamWarning() << "Player statistics not loaded: \"" << zarn::escapeForLog(saveName) << "\" and \""
                              << zarn::escapeForLog(playerName)
                              << "\" must each be one plain file name, the first of at most "
                              << zarn::kMaxSettingsNameLength << " characters";
        return false;
    }
    mPlayerStats.clearBattle();
    return runOnMainConsole(loadPath("save/" + saveName + "/" + std::to_string(number) + "/" + playerName + ".con"));
}

// ---- Server-browser filters ----

void QvMenu::setFilterText(FilterText filter, const std::string& text) {
    if (filterTextReadsBack(kFilterCommands[filter], text)) mFilterTexts[filter] = text;
}

void QvMenu::addCustomGame(const std::string& id, const std::string& name) {
    const int row = mCustomGameList.getNumberOfRows();
    mCustomGameList.setNumberOfRows(row + 1);
    mCustomGameList.setWCellData(1, row, stringToWideString(name));
    mCustomGameList.setWCellData(3, row, stringToWideString(id));
}

void QvMenu::setCustomGameFilter(const std::string& id) {
    const std::u16string wide = stringToWideString(id);
    for (int row = 0; row < mCustomGameList.getNumberOfRows(); ++row) {
        if (mCustomGameList.getWCellData(3, row) != wide) continue;
        if (!filterTextReadsBack("game.setCustomGameFilter", id)) return;
        mCustomGameList.setSelectedRow(row);
        mCustomGameFilter = id;
        mCustomGameField = mCustomGameList.getWCellData(1, row);
        return;
    }
}

bool QvMenu::saveFilter(const std::string& profile) const {
    const std::string name = filterFileName(profile, "saved");
    if (name.empty()) return false;
    const std::string path =
        settingsFolders != nullptr ? settingsFolders->getValidSaveSettingsDir(name) : name;
    if (path.empty()) return false;
    std::string text = "rem *** Saved Filters ***\n";
    for (int f = 0; f < FTCount; ++f) text += std::string(kFilterCommands[f]) + " \"" + mFilterTexts[f] + "\"\n";
    text += std::string("game.setNonPasswordOnlyFilter ") + (mNonPasswordOnlyFilter ? "1" : "0") + "\n";
    text += std::string("game.setDedicatedOnlyFilter ") + (mDedicatedOnlyFilter ? "1" : "0") + "\n";
    text += "game.setCustomGameFilter \"" + mCustomGameFilter + "\"\n";
    return zarn::io::replaceFileContents(path, text);
}

bool validatePingFilter(const std::string& text, int& mode, int& value) {
    mode = 0;
    value = -1;
    if (text.empty()) return true;
    struct Operator {
        const char* text;
        int mode;
    };
    // The two-character operators before their first characters.
    static const Operator operators[] = {{">=", 3}, {"<=", 4}, {"<", 1}, {">", 2}, {"=", 5}};
    int found = 1;
    size_t at = 0;
    for (const Operator& op : operators) {
        if (text.compare(0, std::strlen(op.text), op.text) != 0) continue;
        found = op.mode;
        at = std::strlen(op.text);
        break;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    size_t end = text.size();
    while (end > at && text[end - 1] == ' ') --end;
    // At most nine digits: every such number fits an int.
    if (end == at || end - at > 9) return false;
    for (size_t i = at; i < end; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    mode = found;
    value = std::stoi(text.substr(at, end - at));
    return true;
}

bool QvMenu::applyFilter() {
    mFilter.openServersOnlyFilter = mNonPasswordOnlyFilter;
    mFilter.dedicatedOnlyFilter = mDedicatedOnlyFilter;
    mFilter.customGameFilter = mCustomGameFilter;
    if (validatePingFilter(mFilterTexts[FTPing], pingFilterMode, pingFilterValue)) return true;
    outputToConsole("ERROR_INVALID_FILTER");
    return false;
}

bool QvMenu::loadFilter(const std::string& profile) {
    const std::string name = filterFileName(profile, "loaded");
    return !name.empty() && runOnMainConsole(loadPath(name));
}

}  // namespace vosk::qv
