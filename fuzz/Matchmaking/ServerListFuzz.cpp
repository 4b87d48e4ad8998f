// The internet page's saved server list: rows of any bytes listed through the row builder, saved
// to the profile's "ServerList.con", run back into the emptied list through the record commands
// and saved again. Checks that the two files are equal and that every row reads back with the
// saved columns: control characters as blanks, double quotes left out, underscores of the map name
// as blanks, the players split at their first "/". Rows that the row builder would take differently
// once their texts are cleaned (no host name, "(NONE)", no game, a second row for one address and
// port) are not listed: those are the builder's rules, not the file's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../DiskFileManager.h"
#include "../../tests/support/ServerRecordCommands.h"
#include "../../tests/support/SettingsFolderRoot.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "engine/console/Console.h"

using namespace vosk;

namespace {

// The page with everything it needs, made once: a settings folder of its own on the disk, a file
// manager for the main console to read the file through, the record commands, and the join front end.
struct Browser {
    korrin_test::SettingsFolderRoot folders;
    qv::QvMenu* menu = nullptr;
    korrin_test::ServerRecordCommands* commands = nullptr;

    Browser() {
        char pattern[] = "/tmp/korrin-server-list-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folders.root = pattern;
        qv::settingsFolders = &folders;
        korrin_fuzz::useDiskFileManager();
        if (zarn::io::mainConsole == nullptr) std::abort();  // the program's own, made when it loads
        menu = new qv::QvMenu;
        menu->getLobby()->join();  // no program folder: the front end without services
        menu->setInternetJoin(true);
        commands = new korrin_test::ServerRecordCommands;
    }
    // The folder goes when the run ends.
    ~Browser() { std::filesystem::remove_all(folders.root); }
    std::string file() const { return folders.root + "/Settings/Profiles/Custom/ServerList.con"; }
};

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text as the file keeps it.
std::string cleaned(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"') continue;
        out += (c < 0x20 || c == 0x7f) ? ' ' : static_cast<char>(c);
    }
    return out;
}

// The columns a listed row reads back with, from 3 to 16 (8 has no cell).
std::vector<std::string> readBack(const mosk::QvListBoxData& list, int row) {
    auto cell = [&](int column) { return list.getCellData(column, row); };
    std::vector<std::string> columns;
    const std::string title = cell(3);
    columns.push_back("> " + cleaned(title.size() > 2 ? title.substr(2) : ""));
    const std::string players = cleaned(cell(4));
    const size_t slash = players.find('/');
    columns.push_back(slash != std::string::npos && slash != 0 ? players : "/");
    columns.push_back(cleaned(cell(5)));
    columns.push_back(cleaned(cell(6)));
    std::string map = cleaned(cell(7));
    for (char& c : map)
        if (c == '_') c = ' ';
    columns.push_back(map);
    for (int column = 9; column <= 16; ++column) columns.push_back(cleaned(cell(column)));
    return columns;
}

std::vector<std::string> columnsOf(const mosk::QvListBoxData& list, int row) {
    std::vector<std::string> columns;
    for (int column = 3; column <= 16; ++column)
        if (column != 8) columns.push_back(list.getCellData(column, row));
    return columns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Browser browser;
    qv::menu::InternetMenu& page = *qv::menu::menuManager->getInternetMenu();
    mosk::QvListBoxData& list = *page.getServerList();
    matchmaking::JoinMatchmaking& join = *browser.menu->getLobby()->getJoinMatchmaking();
    list.clearAll();
    join.clearServers(std::string());

    size_t at = 0;
    auto text = [&] {
        std::string value;
        const size_t length = at < size ? data[at++] % 24 : 0;
        for (size_t n = 0; n < length && at < size; ++n) value += static_cast<char>(data[at++]);
        return value;
    };
    std::set<std::pair<std::string, std::string>> listed;
    for (int row = 0; row < 8 && at < size; ++row) {
        std::string v[14];
        for (std::string& value : v) value = text();
        const std::string host = cleaned(v[0]), game = cleaned(v[12]);
        const auto identity = std::make_pair(cleaned(v[1]), cleaned(v[2]));
        if (host.empty() || host == "(NONE)" || game.empty() || game == "(NONE)" || listed.count(identity) != 0)
            continue;
        const int before = list.getNumberOfRows();
        browser.menu->getLobby()->outputNewServer(false, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                                                  v[10], v[11], v[12], v[13]);
        if (list.getNumberOfRows() > before) listed.insert(identity);
    }

    std::vector<std::vector<std::string>> expected;
    for (int row = 0; row < list.getNumberOfRows(); ++row) expected.push_back(readBack(list, row));
    page.saveInternetServers();
    const std::string first = fileText(browser.file());

    list.clearAll();
    join.clearServers(std::string());
    page.loadInternetServers();
    if (list.getNumberOfRows() != static_cast<int>(expected.size())) std::abort();
    for (int row = 0; row < list.getNumberOfRows(); ++row)
        if (columnsOf(list, row) != expected[static_cast<size_t>(row)]) std::abort();
    page.saveInternetServers();
    if (fileText(browser.file()) != first) std::abort();
    return 0;
}
