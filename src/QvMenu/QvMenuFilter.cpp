// The server filter page of the menu controller: the five filter texts turned into the internet
// service's query and the lobby's ping check, the applied choices the lobby reads for every server,
// the custom-game filter list, and the profile's "Filter.con".
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/Io/FileReplace.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "QvMenu/FilterExpression.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "menuframework/Data.h"

namespace vosk::qv {

namespace {

const char* const kFilterCommands[QvMenu::FTCount] = {"game.setServerFilter", "game.setPlayersFilter",
                                                      "game.setPingFilter", "game.setGameTypeFilter",
                                                      "game.setMapFilter"};
// The text fields' items, in the order of the texts.
const char* const kFilterItems[QvMenu::FTCount] = {"Filter/ServerFilter", "Filter/PlayersFilter", "Filter/PingFilter",
                                                   "Filter/GameFilter", "Filter/MapFilter"};
const char* const kCustomGameFilterItem = "Filter/CustomGameFilter";
const char* const kAllGames = "FILTER_ALL";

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

menu::InternetMenu* internetPage() {
    return menu::menuManager != nullptr ? menu::menuManager->getInternetMenu() : nullptr;
}
menu::ServerInfo* serverInfoPage() {
    return menu::menuManager != nullptr ? menu::menuManager->getServerInfo() : nullptr;
}

// The internet list emptied and the information page's counts cleared.
void clearInternetList() {
    if (menu::InternetMenu* internet = internetPage()) internet->clearServerList();
    if (menu::ServerInfo* info = serverInfoPage()) {
        info->setNumServers(0);
        info->setTotServers(0);
        info->setNumPlayers(0);
    }
}

// The text of a row's cell, or the empty text for a row the list does not have.
std::string cellOfRow(const mosk::QvListBoxData& list, int column, int row) {
    return row >= 0 && row < list.getNumberOfRows() ? list.getCellData(column, row) : std::string();
}
std::u16string wideCellOfRow(const mosk::QvListBoxData& list, int column, int row) {
    return row >= 0 && row < list.getNumberOfRows() ? list.getWCellData(column, row) : std::u16string();
}

}  // namespace

void QvMenu::setFilterText(FilterText filter, const std::string& text) {
    if (!filterTextReadsBack(kFilterCommands[filter], text)) return;
    mFilterTexts[filter] = text;
    setDataText(kFilterItems[filter], text);
}

void QvMenu::takeFilterTexts() {
    if (mSystem == nullptr) return;
    for (int f = 0; f < FTCount; ++f)
        convertToString(static_cast<mosk::Data*>(mSystem->findNamedObject(kFilterItems[f])), mFilterTexts[f]);
}

void QvMenu::fillCustomGameFilterList() {
    mosk::QvListBoxData& list = mCustomGameFilterList;
    list.clearAll();
    list.addCellData(0, std::string(), 1, 1, 1, 1);
    list.addCellData(1, zarn::locale.getWideLocale(kAllGames), 1, 1, 1, 1);
    list.addCellData(2, std::string(), 1, 1, 1, 1);
    list.addCellData(3, std::string(kAllGames), 1, 1, 1, 1);
    for (const CustomGame& game : installedCustomGames()) {
        list.addCellData(0, mosk::QvListBoxData::getPictureHandle(mSystem, game.serverInfoIcon), 16, 16, -5, 14);
        list.addCellData(1, zarn::locale.getWideLocale(game.name), 1, 1, 1, 1);
        list.addCellData(2, std::string(), 1, 1, 1, 1);
        list.addCellData(3, game.name, 1, 1, 1, 1);
    }
    list.setFocusIndex(0);
    mCustomGameFilter = list.getWCellData(1, 0);
    setDataText(kCustomGameFilterItem, mCustomGameFilter);
}

bool QvMenu::scrollUpCustomGameFilterList() { return mCustomGameFilterList.scrollUp(), true; }
bool QvMenu::scrollDownCustomGameFilterList() { return mCustomGameFilterList.scrollDown(), true; }

bool QvMenu::filter() {
    mSkipNextJoin = true;
    clearInternetList();
    std::string expression;
    takeFilterTexts();
    // One text field's clause appended; false for a text that is not a filter.
    auto add = [&](FilterText field, const char* key, bool numeric, const char* defaultOperator) {
        const std::string& text = mFilterTexts[field];
        if (text.empty()) return true;
        const std::string clause = validateFilter(key, text, numeric, defaultOperator);
        if (clause.empty()) return false;
        if (!expression.empty()) expression += " and ";
        expression += clause;
        return true;
    };
    auto ping = [&] {
        const std::string& text = mFilterTexts[FTPing];
        if (!text.empty()) pingFilterMode = validatePingFilter(text, &pingFilterValue);
        if (text.empty() || pingFilterMode == PFNone) {
            pingFilterValue = -1;
            pingFilterMode = PFNone;
        }
        return text.empty() || pingFilterMode != PFNone;
    };
    if (!add(FTServer, "hostname", false, "~") || !add(FTPlayers, "numplayers", true, ">") || !ping() ||
        !add(FTGameType, "gametype", false, "~") || !add(FTMap, "mapname", false, "~")) {
        showErrorDialog("ERROR_INVALID_FILTER");
        return true;
    }
    zarn::streamDebug() << "Filter: " << expression;
    menu::InternetMenu* internet = internetPage();
    if (expression.empty()) {
        if (internet != nullptr) internet->updateInternetServers();
        return true;
    }
    if (matchmaking::JoinMatchmaking* join = mLobby != nullptr ? mLobby->getJoinMatchmaking() : nullptr) {
        if (internet != nullptr && internet->getUpdating()) internet->postHideInternetServers();
        join->stopUpdate("gamespy");
        join->serverListInfoUpdate("gamespy", "(" + expression + ")", matchmaking::QTFilteredList);
    }
    return true;
}

bool QvMenu::applyFilter() {
    mCustomGameFilterId = cellOfRow(mCustomGameFilterList, 3, mCustomGameFilterList.getActiveRow());
    mFilter = ClientSideFilter{mCustomGameFilterId, mNonPasswordOnlyFilter, mDedicatedOnlyFilter};
    takeFilterTexts();
    bool allEmpty = true;
    for (const std::string& text : mFilterTexts) allEmpty = allEmpty && text.empty();
    if (!allEmpty) {
        mAppliedFilter = AppliedFilter{mFilterTexts[FTServer], mFilterTexts[FTPlayers], mFilterTexts[FTPing],
                                       mFilterTexts[FTMap], mFilterTexts[FTGameType]};
        return filter();
    }
    matchmaking::JoinMatchmaking* join = mLobby != nullptr ? mLobby->getJoinMatchmaking() : nullptr;
    if (join == nullptr) return true;
    // Every listed server asked again, from the last row; the answers refill the list through the
    // lobby, which keeps only the servers that pass the applied choices and the ping check.
    if (menu::InternetMenu* internet = internetPage()) {
        const mosk::QvListBoxData& list = *internet->getServerList();
        for (int row = list.getNumberOfRows() - 1; row >= 0; --row) {
            const std::string address = list.getCellData(9, row), port = list.getCellData(10, row);
            join->serverListAuxUpdate("gamespy", address, join->getQueryPort(address, port),
                                      matchmaking::QTServerDetails);
        }
    }
    clearInternetList();
    if (menu::ServerInfo* info = serverInfoPage()) {
        info->setServerIpPort(std::string());
        info->setServerInfoName(std::string());
        info->setServerPing(std::u16string());
    }
    return true;
}

bool QvMenu::clearFilter() {
    mCustomGameFilterId.clear();
    for (int f = 0; f < FTCount; ++f) {
        mFilterTexts[f].clear();
        setDataText(kFilterItems[f], std::string());
    }
    mNonPasswordOnlyFilter = false;
    mDedicatedOnlyFilter = false;
    mCustomGameFilterList.setFocusIndex(0);
    mCustomGameFilter = wideCellOfRow(mCustomGameFilterList, 1, 0);
    setDataText(kCustomGameFilterItem, mCustomGameFilter);
    mFilter = ClientSideFilter{};
    mAppliedFilter = AppliedFilter{};
    saveFilter();
    return true;
}

bool QvMenu::selectCustomGameFilter() {
    mCustomGameFilter = wideCellOfRow(mCustomGameFilterList, 1, mCustomGameFilterList.getActiveRow());
    setDataText(kCustomGameFilterItem, mCustomGameFilter);
    return true;
}

void QvMenu::setCustomGameFilter(const std::string& key) {
    for (int row = 0; row < mCustomGameFilterList.getNumberOfRows(); ++row) {
        if (mCustomGameFilterList.getCellData(3, row) != key) continue;
        if (!filterTextReadsBack("game.setCustomGameFilter", key)) return;
        mCustomGameFilterList.setFocusIndex(row);
        mCustomGameFilterId = key;
        mCustomGameFilter = mCustomGameFilterList.getWCellData(1, row);
        setDataText(kCustomGameFilterItem, mCustomGameFilter);
        return;
    }
}

void QvMenu::saveFilter() {
    if (menu::menuManager != nullptr) saveFilter(menu::menuManager->getProfile());
}

void QvMenu::loadFilter() {
    if (menu::menuManager != nullptr) loadFilter(menu::menuManager->getProfile());
}

bool QvMenu::saveFilter(const std::string& profile) const {
    const std::string name = filterFileName(profile, "saved");
    if (name.empty()) return false;
    const std::string path = settingsFolders != nullptr ? settingsFolders->getValidSaveSettingsDir(name) : name;
    if (path.empty()) return false;
    // Built whole rather than through the 256-byte formatter, so that a long text still reads back.
    std::string text = "rem *** Saved Filters ***\n";
    for (int f = 0; f < FTCount; ++f) text += std::string(kFilterCommands[f]) + " \"" + mFilterTexts[f] + "\"\n";
    text += std::string("game.setNonPasswordOnlyFilter ") + (mNonPasswordOnlyFilter ? "1" : "0") + "\n";
    text += std::string("game.setDedicatedOnlyFilter ") + (mDedicatedOnlyFilter ? "1" : "0") + "\n";
    // A custom game's name that could not read back is left out (the line names no custom game).
    const bool keyReadsBack = filterTextReadsBack("game.setCustomGameFilter", mCustomGameFilterId);
    text += "game.setCustomGameFilter \"" + (keyReadsBack ? mCustomGameFilterId : std::string()) + "\"\n";
    return zarn::io::replaceFileContents(path, text);
}

bool QvMenu::loadFilter(const std::string& profile) {
    const std::string name = filterFileName(profile, "loaded");
    return !name.empty() && runOnMainConsole(settingsLoadPath(name));
}

}  // namespace vosk::qv
