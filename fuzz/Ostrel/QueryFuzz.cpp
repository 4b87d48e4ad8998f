// Answers an arbitrary datagram (cut to the 4096 bytes the port reads) with the query layer on a
// port of the system's choosing and the service over a front end whose game callbacks fill, in
// turn, empty lists, long texts and many rules and players; the replies go to a closed loopback
// port. The first input byte picks the sender, one within the primary master's /24 or not, so
// that verification answers run too.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Matchmaking/DataStorage.h"
#include "Matchmaking/HostMatchmaking.h"
#include "plugins/ostrel/AseQuery.h"
#include "plugins/ostrel/Ostrel.h"

namespace {

using vosk::matchmaking::DataStorage;
using vosk::matchmaking::HostMatchmaking;

int gTurn = 0;
HostMatchmaking* gHost = nullptr;

void fillInfo(void*, void*) {
    DataStorage* info = gHost->getInfoData();
    info->clear();
    const int kind = gTurn % 3;
    if (kind == 0) return;
    const std::string text(kind == 1 ? 400 : 20, 't');
    for (const char* key : {"hostname", "gametype", "mapname", "version", "password"}) info->addData(key, text.c_str());
    info->addData("numplayers", kind == 1 ? "40" : "-1");
    info->addData("maxplayers", "64");
}

void fillRules(void*, void*) {
    DataStorage* rules = gHost->getRulesData();
    rules->clear();
    const int count = gTurn % 3 == 2 ? 200 : gTurn % 3;
    for (int i = 0; i < count; ++i)
        rules->addData(("rule" + std::to_string(i)).c_str(), std::string(static_cast<size_t>(i % 300), 'v').c_str());
}

void fillPlayers(void*, void*) {
    DataStorage* players = gHost->getPlayersData();
    players->clear();
    for (unsigned int i = 0; i < 32; ++i) {
        players->addData(i, "playername", std::string(i * 9, 'p').c_str());
        players->addData(i, "score", "7");
    }
}

void nothing(void*, void*) {}

void setUp() {
    setenv("KORRIN_ASE_FALLBACK", "127.0.0.1:9", 1);
    gHost = new HostMatchmaking(nothing, fillInfo, fillPlayers, nothing, fillRules, nullptr, "tessiq", "tessiq");
    // A game port of -123: the query port 0, which the system chooses.
    gHost->setGamePort(static_cast<unsigned int>(-123));
    auto* service = new vosk::matchmaking::ase::Ostrel("ase", gHost, "127.0.0.1", 23001);
    service->start();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    if (size == 0) return 0;
    ++gTurn;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl((data[0] & 1) != 0 ? 0x7F000005u : 0x7F010005u);
    from.sin_port = htons(9);  // discard: nothing listens
    const size_t length = size - 1 < 4096 ? size - 1 : 4096;
    vosk::matchmaking::ase::answerQueryUnbudgeted(data + 1, length, from);
    return 0;
}
