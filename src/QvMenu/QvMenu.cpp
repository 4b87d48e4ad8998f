#include "QvMenu/QvMenu.h"

#include "Engine/Core/Debug.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/ReZudizururuzLobby.h"

namespace vosk::qv {

QvMenu::QvMenu() : mLobby(new ReZudizururuzLobby(this)) {}

QvMenu::~QvMenu() {
    stopHost();
    delete mLobby;
}

void QvMenu::update() { mLobby->update(); }

void QvMenu::startHost(const std::string& address, int port, bool internet) {
    mLobby->host(address);
    matchmaking::HostMatchmaking* host = mLobby->getHostMatchmaking();
    host->setGamePort(static_cast<unsigned int>(port));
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

void QvMenu::stopHost() {
    zarn::streamDebug() << "StopHost";
    matchmaking::HostMatchmaking* host = mLobby->getHostMatchmaking();
    if (host == nullptr) return;
    host->stopHost("gamespy");
    host->stopHost("ase");
    host->stopHost("lan");
}

}  // namespace vosk::qv
