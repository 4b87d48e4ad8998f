#include "REZudizUruruz/GameServer.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"
#include "Engine/IoNetworkProtocolNew/ProtocolIds.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "REZudizUruruz/IGameServerHost.h"

namespace vosk::qv {

namespace {
bool runScript(const std::string& path) { return gameServerHost && gameServerHost->runScript(path); }
}  // namespace

zarn::IBase* GameServer::create(uint32_t iid, zarn::IBase* outer) { return zarn::createInstanceOf<GameServer>(iid, outer); }

GameServer::~GameServer() { close(); }

bool GameServer::init() {
    if (gameServerHost) gameServerHost->loadAdminSettings();
    return true;
}

zarn::IBase* GameServer::queryInterface(uint32_t iid) const {
    auto* self = const_cast<GameServer*>(this);
    if (iid == zarn::IID_IBase || iid == IID_IGame) return static_cast<IGame*>(self);
    if (iid == IID_IGameServer) return static_cast<IGameServer*>(self);
    return nullptr;
}

void GameServer::close() {
    if (mNetServer == nullptr) return;
    mNetServer->shutDown();
    mNetServer->release();
    mNetServer = nullptr;
}

void GameServer::setGameInfo(int timeLimitSeconds, int scoreLimit, int value, int maxPlayers) {
    mTimeLimit = timeLimitSeconds;
    mScoreLimit = scoreLimit;
    mGameInfoValue = value;
    mMaxPlayers = maxPlayers;
}

void GameServer::setPassword(const std::string& password) {
    if (mNetServer) mNetServer->setPassword(password);
}

bool GameServer::startServer(const std::string& address, int port, const std::string&, int) {
    close();
    if (zarn::classManager == nullptr || port < 0 || port > 65535) return false;
    auto* server = static_cast<zarn::io::INetServer*>(
        zarn::classManager->createInstance(zarn::io::CID_NetServer, zarn::io::IID_INetServer, nullptr));
    if (server == nullptr) return false;
    if (auto* concrete = dynamic_cast<zarn::io::NetServer*>(server); concrete && gameServerHost)
        concrete->setName(gameServerHost->getServerName());
    if (mMaxPlayers > 0) server->setMaxNumberOfConnections(static_cast<uint32_t>(mMaxPlayers));
    if (!server->setReconnectPassword(mReconnectPassword, static_cast<uint32_t>(std::max(mReconnectSlots, 0))))
        zarn::streamWarning() << "Reconnect password refused: it has more than four characters";
    if (server->init(address, static_cast<uint32_t>(port), false) != zarn::io::PROk) {
        server->release();
        return false;
    }
    mNetServer = server;
    mGameStatus = 3;
    runScript(gameServerHost ? gameServerHost->getValidLoadSettingsDir("Settings/ServerAutoexec.con")
                             : "Settings/ServerAutoexec.con");
    // The level: its init script, then its game-mode script.
    runScript(mLevelPath + "Init.con");
    if (!mGameStartup.empty()) runScript(mLevelPath + mGameStartup);
    return true;
}

std::string GameServer::getServerAddress() { return mNetServer ? mNetServer->getServerAddress() : std::string(); }

void GameServer::serverSingleThreadedTick(float seconds) {
    if (mNetServer == nullptr) return;
    auto* concrete = dynamic_cast<zarn::io::NetServer*>(mNetServer);
    if (seconds > 1e-8f && concrete && concrete->getSocket() && zarn::io::socketManager) {
        std::vector<network::ISocket*> sockets{concrete->getSocket()};
        zarn::io::socketManager->sleep(sockets, seconds);
    }
    int id = -1;
    mNetServer->update(id);
    processTransportEvents();
}

// No game protocol is spoken yet: payloads are read and dropped. A connection that the transport
// reports timed out, disconnected (with whatever reason the client gave) or failed is closed with
// that code, so that its slot is free at the transport's next update.
void GameServer::processTransportEvents() {
    std::vector<std::pair<int, uint32_t>> closing;
    unsigned char buffer[1472];
    uint32_t length = sizeof buffer;
    int id = -1;
    for (zarn::io::PResult r; (r = mNetServer->receive(id, buffer, length)) != zarn::io::PRNoPacket;
         length = sizeof buffer) {
        switch (r) {
            case zarn::io::PROk:             // a payload
            case zarn::io::PRFailed:         // an unusable block
            case zarn::io::PRNewConnection:  // nothing to set up yet
                break;
            default: closing.emplace_back(id, static_cast<uint32_t>(r)); break;
        }
    }
    for (const auto& [connection, reason] : closing) mNetServer->closeConnection(connection, reason);
}
void GameServer::update(int steps, float stepLength) {
    if (steps > 10) steps = 1;
    auto* objects = zarn::world::objectManager;
    for (int i = 0; i < steps && objects; ++i) {
        objects->updateTweakingObjects();
        objects->updateObjects(stepLength, 0, 3);
    }
    if (mRestartRequested && mGameStatus == 2) endGame();
    if (mNetServer) mNetServer->send();
}

void GameServer::restartServer() {
    mRestartRequested = true;
    mGameStatus = 2;
}

namespace {
// The password for the players who reconnect after the restart: four decimal digits (the width the
// connect request carries) from the system's random source.
std::string makeReconnectPassword() {
    std::string text;
    while (text.size() < 4) {
        unsigned char byte = 0;
        ssize_t n = getrandom(&byte, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) break;
        if (byte < 250) text += static_cast<char>('0' + byte % 10);  // 250 = 25 * 10: no digit favoured
    }
    return text;
}
}  // namespace

// The end of the last round: the settings are saved and the program starts again, so that the new
// run hosts the level that the stored map list names.
void GameServer::endGame() {
    mRestartRequested = false;
    if (gameServerHost == nullptr) return;
    auto* concrete = dynamic_cast<zarn::io::NetServer*>(mNetServer);
    uint32_t slots = concrete ? concrete->getNumberOfLiveConnections() : 0;
    std::string options = "+reconnectPassword " + makeReconnectPassword() + " +reconnectSlots " + std::to_string(slots);
    // Does not return: the world (this game server with it) is unloaded before the new run.
    gameServerHost->saveSettingsAndRestart(options);
}

bool GameServer::getBanList(std::list<std::string>& out) {
    if (mNetServer == nullptr) return false;
    return mNetServer->getBanList(out);
}

void GameServer::addAddressToBanList(const std::string& address) {
    if (mNetServer == nullptr) return;
    if (mNetServer->addAddressToBanList(address)) zarn::streamWarning() << "Address " << address << " added to banList";
    if (gameServerHost) gameServerHost->storeBanList();
}

void GameServer::removeAddressFromBanList(const std::string& address) {
    if (mNetServer == nullptr) return;
    mNetServer->removeAddressFromBanList(address);
    if (gameServerHost) gameServerHost->storeBanList();
}

void GameServer::clearBanList() {
    if (mNetServer == nullptr) return;
    mNetServer->clearBanList();
    if (gameServerHost) gameServerHost->storeBanList();
}

}  // namespace vosk::qv
