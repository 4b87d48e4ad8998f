// The internet page's saved server list: the current profile's "ServerList.con", a script of one
// record of "game." lines per row that reads back through the record commands into rows of the
// list and server records of the join front end; and the add-server prompt with its default
// address.
#include <algorithm>
#include <string>
#include <utility>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileReplace.h"
#include "Matchmaking/DataStorage.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "Matchmaking/ServerData.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "menuframework/Data.h"

namespace vosk::qv::menu {

namespace {

matchmaking::JoinMatchmaking* savedListFrontEnd() {
    return multiplayerLobby != nullptr ? multiplayerLobby->getJoinMatchmaking() : nullptr;
}

// Every non-overlapping occurrence of `from`, left to right, without looking at what was put in.
std::string replacedOnce(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t found = text.find(from); found != std::string::npos; found = text.find(from, at)) {
        out.append(text, at, found - at).append(to);
        at = found + from.size();
    }
    return out.append(text, at, std::string::npos);
}

// A listed server's text as a script value: a control character would end the line or change
// it, so it becomes a blank; a double quote would end the value, so it is left out.
std::string scriptValue(const std::string& text) {
    std::string value;
    for (unsigned char c : text) {
        if (c == '"') continue;
        value += (c < 0x20 || c == 0x7f) ? ' ' : static_cast<char>(c);
    }
    return value;
}

// A value written bare unless the console would not give it back as one word as it is (a blank,
// nothing at all, a beginning like a variable's or a constant's): then in double quotes.
std::string bareValue(const std::string& text) {
    const std::string value = scriptValue(text);
    if (!value.empty() && zarn::isScriptSafeValue(value, false)) return value;
    return "\"" + value + "\"";
}

std::string quotedValue(const std::string& text) { return "\"" + scriptValue(text) + "\""; }

std::string blanksForUnderscores(std::string text) {
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

// Column 4's players and maximum, split at its first "/"; both empty without one or when the cell
// begins with it.
void splitPlayers(const std::string& cell, std::string& players, std::string& maximum) {
    const std::size_t slash = cell.find('/');
    if (slash == std::string::npos || slash == 0) {
        players.clear();
        maximum.clear();
        return;
    }
    players = cell.substr(0, slash);
    maximum = cell.substr(slash + 1);
}

// A number the record holds as text, as a port: its leading digits, 0 for none or a negative one.
unsigned int portNumber(const std::string& text) {
    return static_cast<unsigned int>(std::max(0, matchmaking::DataStorage::readInt(text)));
}

}  // namespace

std::string InternetMenu::escapeHostName(const std::string& name) {
    return replacedOnce(replacedOnce(name, "%", "%69"), " ", "%32");
}

std::string InternetMenu::unescapeHostName(const std::string& text) {
    return replacedOnce(replacedOnce(text, "%32", " "), "%69", "%");
}

std::string InternetMenu::serverListFileName() {
    if (menuManager == nullptr) return std::string();
    const std::string& profile = menuManager->getProfile();
    if (zarn::isSettingsName(profile)) return "Settings/Profiles/" + profile + "/ServerList.con";
    zarn::streamWarning() << "Server list not kept: the profile \"" << zarn::escapeForLog(profile)
                          << "\" is not one plain name of at most " << zarn::kMaxSettingsNameLength << " characters";
    return std::string();
}

void InternetMenu::saveInternetServers() {
    // Without a front end nothing was browsed: the file keeps what it holds.
    matchmaking::JoinMatchmaking* join = savedListFrontEnd();
    if (join == nullptr) return;
    const std::string name = serverListFileName();
    if (name.empty()) return;
    const std::string path = settingsFolders != nullptr ? settingsFolders->getValidSaveSettingsDir(name) : name;
    if (path.empty()) return;
    std::string text;
    const mosk::QvListBoxData& list = mServerList;
    for (int row = 0; row < list.getNumberOfRows(); ++row) {
        auto cell = [&](int column) { return list.getCellData(column, row); };
        const std::string title = cell(3);
        // Split as the text reads back: a left-out quote before the "/" leaves it the first character.
        std::string players, maximum;
        splitPlayers(scriptValue(cell(4)), players, maximum);
        const unsigned int queryPort = join->getQueryPort(cell(9), cell(10));
        text += "game.begin\n";
        text += "game.hostname \"" + escapeHostName(scriptValue(title.size() > 2 ? title.substr(2) : "")) + "\"\n";
        text += "game.hostip " + bareValue(cell(9)) + "\n";
        text += "game.hostport " + bareValue(cell(10)) + "\n";
        text += "game.queryport " + std::to_string(queryPort) + "\n";
        text += "game.mapname " + quotedValue(blanksForUnderscores(cell(7))) + "\n";
        text += "game.numPlayers " + bareValue(players) + "\n";
        text += "game.maxPlayers " + bareValue(maximum) + "\n";
        text += "game.gameType " + quotedValue(cell(6)) + "\n";
        text += "game.ping " + bareValue(cell(5)) + "\n";
        text += "game.password " + bareValue(cell(11)) + "\n";
        text += "game.dedicated " + bareValue(cell(12)) + "\n";
        text += "game.version " + quotedValue(cell(13)) + "\n";
        text += "game.status " + bareValue(cell(14)) + "\n";
        text += "game.gameName " + bareValue(cell(15)) + "\n";
        text += "game.mapId " + bareValue(cell(16)) + "\n";
        text += "game.end\n\n";
    }
    zarn::io::replaceFileContents(path, text);
}

bool InternetMenu::loadInternetServers() {
    if (mMenu != nullptr) mMenu->loadFilter();
    const std::string name = serverListFileName();
    if (name.empty() || !runOnMainConsole(settingsLoadPath(name))) {
        updateInternetServers();
        return true;
    }
    matchmaking::JoinMatchmaking* join = savedListFrontEnd();
    for (int row = 0; row < mServerList.getNumberOfRows(); ++row) {
        float r = 1, g = 1, b = 1, a = 1;
        mServerList.getColor(3, row, &r, &g, &b, &a);
        const std::string title = unescapeHostName(mServerList.getCellData(3, row));
        mServerList.replaceCellData(3, row, title, r, g, b, a);
        if (join == nullptr) continue;
        // A backslash in a value would start another key of the service's text: it is left out.
        auto cell = [&](int column) {
            std::string value = mServerList.getCellData(column, row);
            value.erase(std::remove(value.begin(), value.end(), '\\'), value.end());
            return value;
        };
        std::string players, maximum;
        splitPlayers(cell(4), players, maximum);
        const std::string address = mServerList.getCellData(9, row), port = mServerList.getCellData(10, row);
        const std::string data =
            "\\status\\" + cell(14) + "\\mapId\\" + cell(16) + "\\gameName\\" + cell(15) + "\\version\\" + cell(13) +
            "\\dedicated\\" + cell(12) + "\\password\\" + cell(11) + "\\maxplayers\\" + maximum + "\\numplayers\\" +
            players + "\\gametype\\" + cell(6) + "\\mapname\\" + blanksForUnderscores(cell(7)) + "\\hostport\\" +
            cell(10) + "\\hostname\\" + cell(3).substr(std::min<std::size_t>(2, cell(3).size())) + "\\ping\\" + cell(5);
        join->addServer("gamespy", address, join->getQueryPort(address, port), portNumber(cell(5)), data);
    }
    return true;
}

void InternetMenu::end() {
    const MenuServer& s = mServer;
    if (multiplayerLobby != nullptr)
        multiplayerLobby->outputNewServer(false, s.hostname, s.hostip, s.hostport, s.mapname, s.numPlayers,
                                          s.maxPlayers, s.gameType, s.ping, s.password, s.dedicated, s.status,
                                          s.version, s.gameName, s.mapId);
    mServerInfo->updatePlayersAndServerCount();
    matchmaking::JoinMatchmaking* join = savedListFrontEnd();
    if (join == nullptr) return;
    const unsigned int queryPort = portNumber(s.queryport);
    if (join->getServer(s.hostip, queryPort) != nullptr) return;
    // The game port under "info" leads getQueryPort from the listed row to this record.
    if (matchmaking::ServerData* record = join->createServer("gamespy", 0, s.hostip, queryPort, nullptr))
        record->addData("info", "hostport", s.hostport.c_str());
}

bool InternetMenu::addServer() {
    if (mAddingServer) return true;
    char typed[256] = "";
    if (mIpData != nullptr && mSystem != nullptr) mIpData->stringCopy(*mSystem, typed, sizeof typed);
    mIp = typed;
    zarn::streamDebug() << "Adding: " << mIp;
    const std::string portText = std::to_string(mPort);
    const int listed = mServerList.findRow(9, mIp, 10, portText);
    if (listed != -1) {
        mServerList.setFocusIndex(listed);
        mServerList.setScrollIndex(listed);
        GeneralOptions::saveGeneralOptionsFromCode();
        return true;
    }
    if (menuManager != nullptr && menuManager->getLanMenu()->getServerList()->findRow(9, mIp) != -1) {
        if (mMenu != nullptr) mMenu->showErrorDialog("ADD_SERVER_ALREADY_EXISTS_LOCAL");
        return true;
    }
    // Saving the general options keeps the address and port as the prompt's default.
    GeneralOptions::saveGeneralOptionsFromCode();
    mAddHostIp = mIp;
    mAddHostPort = portText;
    mAddingServer = true;
    if (matchmaking::JoinMatchmaking* join = savedListFrontEnd())
        join->serverListAuxUpdate("gamespy", mIp, join->getQueryPort(mIp, portText), matchmaking::QTServerDetails);
    return true;
}

void InternetMenu::setDefaultIp(std::string address, int port) {
    // The general options file keeps the address between double quotes, and its command takes the
    // address up to its first blank.
    if (!zarn::isScriptSafeValue(address, true) || address.find(' ') != std::string::npos) {
        zarn::streamWarning() << "setDefaultIp refused \"" << zarn::escapeForLog(address)
                              << "\": a double quote, a blank or a control character would not read back from "
                                 "the general options file";
        return;
    }
    if (mIpData != nullptr && mSystem != nullptr) mIpData->set(*mSystem, address.c_str());
    mIp = std::move(address);
    mPort = port;
}

}  // namespace vosk::qv::menu
