// A client's way from "connected" to "ready": the content test of its challenge response and its
// acceptance (level, session id, map list, database, welcome lines, rules), its player with a
// render view of its own, its level-check report and its acknowledgement of the database.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/Crc32.h"
#include "Engine/Io/System.h"
#include "Engine/RendMisc/RenderView.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QvMenu/IGameMenu.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/PlayerEvents.h"

namespace vosk::qv {

namespace {

constexpr float kRemoteViewAspect = 0.75f;

// A distance truncated toward zero, as the wire's low bits take it; what no integer holds is 0.
int64_t truncated(float value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18f) return 0;
    return static_cast<int64_t>(value);
}

// The wire's unsigned low bits of a signed count.
template <typename T>
T lowBits(int64_t value) {
    return static_cast<T>(static_cast<uint64_t>(value));
}

}  // namespace

bool GameServer::checkClientCheckSums(ClientConnection*, uint32_t, uint32_t, uint32_t, bool) {
    zarn::streamWarning() << "SKIPPING CHECKSUMTEST";
    return true;
}

std::string GameServer::sessionIdOf(int clientId) const {
    return mUniqueSessionString + zarn::formatString("_ClientID_%d", clientId);
}

uint32_t GameServer::levelCheckMaskOf(const std::string& sessionId) {
    return zarn::io::Crc32::crc32(nullptr, reinterpret_cast<const uint8_t*>(sessionId.data()),
                                  static_cast<int>(sessionId.size()));
}

// A second passing response would queue the level, the map list, the whole database, the welcome
// lines and the rules again each time: a client could grow the server's queues without bound.
void GameServer::onChallengeResponse(int clientId, Client& client, const ClientCheckSumsEvent& event) {
    ClientConnection* connection = client.connection.get();
    if (connection == nullptr) return;
    if (client.accepted) {
        if (auto* w = clientWarning(client, clientId))
            *w << "ClientCheckSumsEvent from client " << clientId << " ignored: the client is accepted already";
        return;
    }
    if (!checkClientCheckSums(connection, event.checkSum1, event.checkSum2, event.checkSum3, event.edition != -1)) {
        zarn::streamWarning() << "Client Checksum differs from servers. Disconnecting";
        mPendingDisconnects.emplace_back(clientId, kReasonCheckFailed);
        return;
    }
    acceptAnswered(clientId, client);
}

void GameServer::acceptAnswered(int clientId, Client& client) {
    client.accepted = true;
    // From now on the connection counts toward its address's group of real players.
    if (mNetServer != nullptr) mNetServer->markJoined(clientId);
    authentificationOk(0, clientId);
}

void GameServer::authentificationOk(int, int clientId) {
    ClientConnection* connection = getClient(clientId);
    GameEventManager* events = connection != nullptr ? connection->getGameEventManager() : nullptr;
    if (events == nullptr) {
        zarn::streamWarning() << "Client not found." << clientId;
        return;
    }
    const std::string sessionId = sessionIdOf(clientId);
    connection->setLevelCheckMask(levelCheckMaskOf(sessionId));
    events->sendLevelPath(getGameLevelPath(), getGameStartup(), sessionId, getTimeAllowedOutSideWorld(),
                          lowBits<uint8_t>(truncated(getMaxNameTagDistance())),
                          lowBits<uint16_t>(truncated(getMaxNameTagDistanceScoop())), mConFilesCheck,
                          lowBits<uint16_t>(getNumberOfTickets(1)), lowBits<uint16_t>(getNumberOfTickets(2)),
                          lowBits<uint8_t>(getMinNrOfPlayers()), getGamePlayMode(), getTimeLimit());
    sendMapList(clientId);
    sendDatabase(clientId);
    const int welcomeLines = gameServerHost != nullptr ? gameServerHost->getServerWelcomeLineCount() : 0;
    for (int i = 0; i < welcomeLines; ++i)
        events->addEvent(WelcomeMsgEvent(i, gameServerHost->getServerWelcomeMessage(i)));
    const GamePlayMode mode = getGamePlayMode();
    const float ratioOrLimit = mode == GPM_CQ || mode == GPM_COOP ? mTicketRatio : static_cast<float>(getScoreLimit());
    const double worldTime = zarn::WorldPref::mWorldTime;
    const uint32_t worldSeconds = worldTime > 0.0 && worldTime < 4294967296.0 ? static_cast<uint32_t>(worldTime) : 0u;
    events->addEvent(
        GameRulesEvent(mExternalViews, mAllowNoseCam, mSoldierFFRatio, ratioOrLimit, getTimeLimit(), worldSeconds));
}

void GameServer::onDatabaseCompleteAck(int clientId) {
    sendSimulationMsg(clientId, true);
    ClientConnection* connection = getClient(clientId);
    if (connection == nullptr) return;
    connection->setReady(true);
    const bool logged = connection->lifeLogged();
    if (logged) zarn::streamLog() << "conn:" << clientId << " connection ready";
    if (QVPlayer* player = connection->getPlayer()) {
        if (logged) zarn::streamLog() << "conn:" << clientId << " player is connected";
        player->setIsConnected(true);
    }
    // A level that sets no level check lets every client pass.
    if (getLevelCheck() == kLevelCheckUnset) connection->setLevelCheckOk(true);
    if (!connection->getLevelCheckOk()) {
        zarn::streamWarning() << "Client Checksum differs from servers. Disconnecting";
        mPendingDisconnects.emplace_back(clientId, kReasonCheckFailed);
    }
}

void GameServer::onLevelCheckReport(int clientId, Client& client, const AckEvent& event) {
    ClientConnection* connection = client.connection.get();
    if (connection == nullptr) return;
    const uint32_t reported = event.value ^ connection->getLevelCheckMask();
    const uint32_t own = getLevelCheck();
    if (allowLine(client, clientId)) zarn::formatWarning("Got TexAck from client %u server %u", reported, own);
    connection->setLevelCheckOk(reported == own);
}

// As written a second request would be refused by the player manager (the id is taken) and the
// connection closed while its first player stayed behind under its id.
void GameServer::onCreatePlayer(int clientId, Client& client, const CreatePlayerEvent& event) {
    if (ClientConnection* connection = client.connection.get(); connection != nullptr && connection->getPlayer()) {
        if (auto* w = clientWarning(client, clientId))
            *w << "CreatePlayerEvent from client " << clientId << " ignored: the client has player "
               << connection->getPlayer()->getId() << " already";
        return;
    }
    // Teams beyond the two index nothing that the game keeps per team.
    if (event.team > 2) {
        if (auto* w = clientWarning(client, clientId))
            *w << "CreatePlayerEvent from client " << clientId << " refused: no team " << unsigned(event.team);
        return;
    }
    const int team = event.team;
    zarn::Pos3 cameraPosition(0.0f, 0.0f, 0.0f);
    if (auto source = zarn::world::FreeCamera::getBeforeSpawnPositionSource()) {
        const zarn::Vec3 p = source(team);
        cameraPosition = zarn::Pos3(p.x, p.y, p.z);
    }
    QVPlayer* player =
        createPlayer(std::string(event.getName()), team, clientId, cameraPosition, zarn::Vec3(0.0f, 0.0f, 0.0f), false);
    if (player == nullptr) {
        zarn::formatWarning("Failed to create player for connection %d", clientId);
        closeClientConnection(clientId, kReasonLeft);
        return;
    }
    ClientConnection* connection = getClient(clientId);
    auto* view = new (std::nothrow) zarn::rend::RenderView();
    if (view == nullptr) {
        zarn::formatError("Failed to create renderview for remote Player");
    } else {
        view->setAspect(kRemoteViewAspect);
        if (gameServerHost != nullptr) view->setViewDistance(gameServerHost->getViewDistance());
        if (zarn::rend::renderView != nullptr) {
            view->setFieldOfView(zarn::rend::renderView->getFieldOfView());
            view->setNearPlane(zarn::rend::renderView->getNearPlane());
        }
        view->setViewPort(zarn::Vec4(0.0f, 0.0f, 1.0f, 1.0f));
        player->adoptRenderView(view);
        static_cast<zarn::world::IPlayer*>(player)->setIsRemote(true);
    }
    if (connection == nullptr) {
        zarn::formatError("Connection %d not found.", clientId);
        return;
    }
    connection->setPlayer(player);
    if (connection->getReady()) {
        player->setIsConnected(true);
        zarn::streamLog() << "conn:" << clientId << " is connected2";
    }
    IGameMenu* menu = gameServerHost != nullptr ? gameMenuOf(gameServerHost->getMenu()) : nullptr;
    if (menu != nullptr && (team == 1 || team == 2)) {
        const std::string name = static_cast<zarn::world::IPlayer*>(player)->getName();
        const std::u16string blank = u" ";
        menu->outputGameInfoMessage(IGameMenu::stringToWideString(name) + blank +
                                        zarn::locale.getWideLocale("JOINED_THE") + blank +
                                        zarn::locale.getWideLocale(team == 1 ? "AXIS_TEAM" : "ALLIED_TEAM"),
                                    team);
    }
}

// Only the sender's own player (a client's player has its connection's id), and only before its
// database is sent; the line once per client.
void GameServer::onCreatePlayerAck(int clientId, Client& client, const CreatePlayerAckEvent& event) {
    if (event.playerId != ownPlayerId(client)) {
        if (auto* w = clientWarning(client, clientId))
            *w << "CreatePlayerAckEvent from client " << clientId << " refused: player " << unsigned(event.playerId)
               << " is not its own";
        return;
    }
    ClientConnection* connection = client.connection.get();
    if (connection == nullptr || connection->getPlayer() == nullptr || connection->getDatabaseSent() ||
        client.playerAcknowledged)
        return;
    client.playerAcknowledged = true;
    connection->setConnectTime(zarn::io::System::getExactTime());
    zarn::formatInfo("Player %d Connected Ok.", connection->getPlayer()->getId());
}

}  // namespace vosk::qv
