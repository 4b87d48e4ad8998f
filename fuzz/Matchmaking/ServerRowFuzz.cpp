// A listed server's record filled from the input, the five lists' keys, indexes and values as a
// remote server would report them, handed to the lobby as a join service hands it (new or known,
// while the internet or the LAN page browses) and then through updateServer. Checks that every row
// of the server lists keeps a cell in each of its columns and that the information page's player
// list stays within its bound, with every row refreshed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "Matchmaking/ServerData.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"

using namespace vosk;

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool empty() const { return mAt >= mSize; }
    uint8_t byte() { return mAt < mSize ? mData[mAt++] : 0; }
    // A key the lobby reads, or a few raw bytes.
    std::string key() {
        static const char* const keys[] = {"hostname", "hostport", "mapname",  "numplayers", "maxplayers",
                                           "gametype", "ping",     "password", "dedicated",  "status",
                                           "version",  "gameId",   "mapId",    "playername", "kills",
                                           "deaths",   "score"};
        const uint8_t choice = byte();
        if (choice < 200) return keys[choice % (sizeof keys / sizeof *keys)];
        return raw();
    }
    std::string raw() {
        std::string text;
        for (size_t n = byte() % 12; n > 0 && !empty(); --n) {
            const char c = static_cast<char>(byte());
            if (c != '\0') text += c;  // the lists keep NUL-terminated texts
        }
        return text;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
};

// Every column a row is written to has as many cells as the first (column 8 stays empty).
int cellCount(const mosk::QvListBoxData& list, int column) {
    return static_cast<int>(list.getColData(column)->cells.size());
}

void checkRows(const mosk::QvListBoxData& list) {
    for (int column = 0; column < list.getNumberOfCols(); ++column)
        if (column != 8 && cellCount(list, column) != list.getNumberOfRows()) std::abort();
    if (cellCount(list, 8) != 0) std::abort();
}

void checkPlayers(const mosk::QvListBoxData& list) {
    if (list.getNumberOfRows() > qv::menu::ServerInfo::kMaxListedPlayers) std::abort();
    for (int row = 0; row < list.getNumberOfRows(); ++row)
        if (list.getCellData(7, row) != "0") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qv::QvMenu* menu = [] {
        auto* made = new qv::QvMenu;
        made->getLobby()->join();  // no program folder: the front end without services
        return made;
    }();
    qv::ReZudizururuzLobby& lobby = *menu->getLobby();
    matchmaking::JoinMatchmaking& join = *lobby.getJoinMatchmaking();
    auto pages = std::make_unique<qv::menu::MenuManager>(menu);
    pages->init(nullptr);  // no menu system: nothing registered, the information page takes the lists
    pages->done();
    join.clearServers(std::string());

    Input in(data, size);
    const uint8_t flags = in.byte();
    menu->setInternetJoin((flags & 1) != 0);
    pages->getServerInfo()->setShowServerInfo((flags & 2) != 0);
    const unsigned int progress = in.byte();
    // A known server first, so that reports also meet a row and the selection.
    matchmaking::ServerData* known = join.createServer((flags & 4) ? "lan" : "gamespy", 0, "10.0.0.1", 23000, nullptr);
    known->addData("info", "hostname", "Known");
    known->addData("info", "hostport", "14567");
    qv::qvNewServerData(known, progress, true, &lobby);

    matchmaking::ServerData* record =
        join.createServer((flags & 8) ? "lan" : "gamespy", 0, (flags & 16) ? "10.0.0.1" : in.raw(), 23001, nullptr);
    static const char* const categories[] = {"basic", "info", "players", "teams", "rules"};
    while (!in.empty()) {
        const uint8_t kind = in.byte();
        const char* category = categories[kind % 5];
        const std::string key = in.key();
        const std::string value = in.raw();
        if (kind & 8)
            record->addData(category, static_cast<unsigned int>(in.byte() % 8), key.c_str(), value.c_str());
        else
            record->addData(category, key.c_str(), value.c_str());
    }
    qv::qvNewServerData(record, progress, (flags & 32) != 0, &lobby);
    lobby.updateServer(record);
    qv::qvServerStateChanged(progress, &lobby);

    checkRows(*pages->getInternetMenu()->getServerList());
    checkRows(*pages->getLanMenu()->getServerList());
    checkPlayers(*pages->getServerInfo()->getInternetPlayerInfoList());
    checkPlayers(*pages->getServerInfo()->getLanPlayerInfoList());
    return 0;
}
