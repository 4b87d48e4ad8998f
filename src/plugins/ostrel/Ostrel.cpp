#include "plugins/ostrel/Ostrel.h"

#include <cstdio>

#include "Matchmaking/DataStorage.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/MasterSetting.h"
#include "plugins/ostrel/AseQuery.h"

namespace vosk::matchmaking::ase {

Ostrel* ostrel = nullptr;

Ostrel::Ostrel(std::string name, HostMatchmaking* host, std::string address, unsigned int port)
    : mName(std::move(name)), mHost(host), mAddress(std::move(address)), mPort(port) {
    ostrel = this;
}

Ostrel::~Ostrel() {
    stop();
    if (ostrel == this) ostrel = nullptr;
}

void Ostrel::start() {
    if (mStarted) return;
    setTimeSource(&mHost->clock());
    if (ASEQuery_initialize(static_cast<int>(mHost->getGamePort()), 1, mAddress.c_str()) == 0) {
        std::fprintf(stderr, "\n\n\n\n******************\n%s\n******************\n\n\n\n\n",
                     "Ostrel.dll Init Error: Failed to execute ASEQuery_init!");
        setTimeSource(nullptr);
        return;
    }
    printQueryPort("Ostrel", "All-Seeing Eye", queryPort(), static_cast<int>(mHost->getGamePort()) + kQueryPortOffset);
    mStarted = true;
    mHost->watchQueries(querySocket());
}

void Ostrel::update() {
    if (!mStarted) return;
    // The socket is read when queries came (see takeQueries); the heartbeat is seen to at every update.
    const int socket = querySocket();
    if ((mHost->takeQueries(socket) ? ASEQuery_check() : ASEQuery_beat()) == 0) {
        char text[32];
        std::snprintf(text, sizeof text, "Ostrel.dll: %d", 0);
        std::fprintf(stderr, "\n\n\n\n******************\nOstrel.so:\n  %s\n******************\n\n\n\n\n", text);
    }
}

void Ostrel::stop() {
    if (!mStarted) return;
    mHost->unwatchQueries(querySocket());
    ASEQuery_shutdown();
    setTimeSource(nullptr);  // the host's clock may go before the next start
    mStarted = false;
}

void Ostrel::basicRequest(char*, int) {
    if (mStarted) mHost->basicRequest(nullptr);
}

void Ostrel::infoRequest(char*, int) {
    if (mStarted) mHost->infoRequest(nullptr);
}

void Ostrel::playersRequest(char*, int) {
    if (!mStarted) return;
    mHost->playersRequest(nullptr);
    mHost->teamsRequest(nullptr);
}

void Ostrel::rulesRequest(char*, int) {
    if (mStarted) mHost->rulesRequest(nullptr);
}

}  // namespace vosk::matchmaking::ase

using vosk::matchmaking::ase::ostrel;

void ASEQuery_wantstatus() {
    if (ostrel == nullptr) return;
    vosk::matchmaking::IHostService* service = ostrel;
    service->basicRequest(nullptr, 0);
    service->infoRequest(nullptr, 0);
    const vosk::matchmaking::DataStorage* info = ostrel->getHost()->getInfoData();
    const std::string hostName = info->getStringData("hostname");
    const std::string gameType = info->getStringData("gametype");
    const std::string mapName = info->getStringData("mapname");
    // The server's version: the basic list holds it only as "gamever", the info list as "version".
    const std::string version = info->getStringData("version");
    const int passworded = info->getStringData("password") == "1" ? 1 : 0;
    ASEQuery_status(hostName.c_str(), gameType.c_str(), mapName.c_str(), version.c_str(), passworded,
                    info->getIntData("numplayers"), info->getIntData("maxplayers"));
}

void ASEQuery_wantrules() {
    if (ostrel == nullptr) return;
    static_cast<vosk::matchmaking::IHostService*>(ostrel)->rulesRequest(nullptr, 0);
    for (const vosk::matchmaking::DataPair* pair = ostrel->getHost()->getRulesData()->getFirst(); pair != nullptr;
         pair = pair->getNext())
        ASEQuery_addrule(pair->getKey(), pair->getValue());
}

void ASEQuery_wantplayers() {
    if (ostrel == nullptr) return;
    static_cast<vosk::matchmaking::IHostService*>(ostrel)->playersRequest(nullptr, 0);
    vosk::matchmaking::HostMatchmaking* host = ostrel->getHost();
    const int count = host->getInfoData()->getIntData("numplayers");
    const vosk::matchmaking::DataStorage* players = host->getPlayersData();
    for (int index = 0; index < count; ++index) {
        const unsigned int at = static_cast<unsigned int>(index);
        const std::string name = players->getStringData(at, "playername");
        const std::string team = players->getStringData(at, "team");
        const std::string score = players->getStringData(at, "score");
        const std::string ping = players->getStringData(at, "ping");
        ASEQuery_addplayer(name.c_str(), team.c_str(), nullptr, score.c_str(), ping.c_str(), nullptr);
    }
}
