// What the game server does with the requests a client sends about itself: its debug numbers, its
// player's name, team, spawn choice, kit, scout view and radio, team-kill verdicts and
// resynchronisation, suicide and remote-admin commands. A field that names a player is acted on
// only when it names the sender's own player; what a client sends is logged within the client's
// line budget.
#include <algorithm>

#include "AI/IAIRadio.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/LevelEvents.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/TeamEvents.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

namespace vosk::qv {

namespace {

std::string requesterName(QVPlayer* player) {
    auto* engine = dynamic_cast<zarn::world::IPlayer*>(player);
    return engine != nullptr ? engine->getName() : std::string();
}

// The highest team a client may ask for.
constexpr int kHighestTeam = 2;

}  // namespace

bool ClientBudgets::RequestBudget::take(double now) {
    if (tokens < 0.0 || now < last) {
        tokens = burst;
    } else {
        tokens = std::min(burst, tokens + (now - last) * perSecond);
    }
    last = now;
    if (tokens < 1.0) return false;
    tokens -= 1.0;
    return true;
}

bool GameServer::withinBudget(int clientId, Client& client, RequestBudget& budget, const char* what) {
    if (budget.toAll)
        for (const auto& [id, other] : mClients) {
            const GameEventManager* events = other.connection ? other.connection->getGameEventManager() : nullptr;
            if (events == nullptr || events->getSendQueueSize() < kRelayQueueLimit) continue;
            if (std::ostream* w = clientWarning(client, clientId))
                *w << what << " of client " << clientId << " dropped: client " << id << " has "
                   << events->getSendQueueSize() << " events waiting to be sent";
            return false;
        }
    if (budget.take(mClock->seconds())) return true;
    if (std::ostream* w = clientWarning(client, clientId))
        *w << what << " of client " << clientId << " dropped: more than " << budget.burst << " at once or "
           << budget.perSecond << " a second";
    return false;
}

void GameServer::answerClockRequest(int clientId, Client& client) {
    if (withinBudget(clientId, client, client.clockAnswers, "clock request")) sendSimulationMsg(clientId, true);
}

bool GameServer::handleClientRequest(int clientId, GameEvent& event) {
    auto it = mClients.find(clientId);
    Client* client = it != mClients.end() && it->second.connection ? &it->second : nullptr;
    QVPlayer* player = client != nullptr ? client->connection->getPlayer() : nullptr;
    switch (static_cast<int>(event.getType())) {
        case GEDebugEvent:
            if (client != nullptr) handleDebugNumber(clientId, *client, static_cast<DebugEvent&>(event).number);
            return true;
        case GESetPlayerName: {
            if (player == nullptr || !withinBudget(clientId, *client, client->nameChanges, "name change")) return true;
            auto& e = static_cast<SetPlayerNameEvent&>(event);
            e.playerId = static_cast<uint8_t>(player->getId());  // whatever id the client put there
            if (changePlayerName(e.playerId, std::string(e.getName())))
                sendGameEventToAll(SetPlayerNameEvent(e.playerId, requesterName(player)), true);
            return true;
        }
        case GEReqScoutCamera: {
            auto& e = static_cast<ReqScoutCameraEvent&>(event);
            if (player != nullptr && e.playerId == player->getId()) toggleScoutCamera(e.cameraId, e.playerId);
            return true;
        }
        case GESpecialGame: handleSpecialGameEvent(clientId, static_cast<SpecialGameEvent&>(event)); return true;
        case GESpawnRequest:
            if (player != nullptr) handleSpawnRequest(*player, static_cast<SpawnRequestEvent&>(event));
            return true;
        case GESuicide: suicide(clientId); return true;
        case GESetTeam: {
            // The event's player field is not used: a client changes its own player's team.
            const int team = static_cast<SetTeamEvent&>(event).team;
            if (client != nullptr && team > kHighestTeam) {
                if (std::ostream* w = clientWarning(*client, clientId))
                    *w << "SetTeamEvent from client " << clientId << " refused: no team " << team;
                return true;
            }
            if (player == nullptr || !withinBudget(clientId, *client, client->teamChanges, "team change")) return true;
            if (allowLine(*client, clientId))
                zarn::streamDebug() << "setting team for player " << requesterName(player) << " team " << team;
            setTeam(player, team);
            return true;
        }
        case GERadioMessage:
            if (client != nullptr) handleRadioMessage(clientId, *client, static_cast<RadioMessageEvent&>(event));
            return true;
        case GERemoteCommand:
            if (client != nullptr) handleRemoteCommand(clientId, *client, static_cast<RemoteCommandEvent&>(event));
            return true;
        case GEChangeKit:
            // A refused change writes a line: the requests share the client's line budget.
            if (player != nullptr && withinBudget(clientId, *client, client->kitChanges, "kit change") &&
                allowLine(*client, clientId))
                changeKit(player, static_cast<ChangeKitEvent&>(event).kit);
            return true;
        default: return false;
    }
}

void GameServer::handleDebugNumber(int clientId, Client& client, int32_t number) {
    ClientConnection& connection = *client.connection;
    if (int64_t(number) - connection.getLastDebugNumber() > 1 && allowLine(client, clientId))
        zarn::streamError() << "Debug Number for client " << clientId << " out of range!!!!!";
    connection.setLastDebugNumber(number);
}

void GameServer::handleSpawnRequest(QVPlayer& player, const SpawnRequestEvent& event) {
    auto it = mClients.find(player.getId());
    const bool log = it == mClients.end() || allowLine(it->second, player.getId());
    if (event.spawngroup != 0) {
        if (log)
            zarn::streamDebug() << "player " << requesterName(&player) << " will spawn on team " << player.getTeam()
                                << " sg " << int(event.spawngroup);
        player.setSpawnGroup(event.spawngroup);
        player.setKit(event.kit);
    } else {
        if (log) zarn::streamDebug() << "player " << requesterName(&player) << " must select a spawngroup";
        player.setSpawnGroup(0);  // the kit stays
    }
}

void GameServer::handleSpecialGameEvent(int clientId, const SpecialGameEvent& event) {
    switch (event.type) {
        case SGETeamKillForgiven:
        case SGETeamKillPunished: {
            ClientConnection* connection = getClient(clientId);
            QVPlayer* player = connection != nullptr ? connection->getPlayer() : nullptr;
            if (player == nullptr) return;
            if (event.type == SGETeamKillForgiven)
                TKForgive(player->getId());
            else
                TKPunish(player->getId());
            return;
        }
        default:  // the client wants the clock again
            if (auto it = mClients.find(clientId); it != mClients.end()) answerClockRequest(clientId, it->second);
            return;
    }
}

// ---- Radio ----

// A radio message goes on in the name of the sender's own player only.
void GameServer::handleRadioMessage(int clientId, Client& client, const RadioMessageEvent& event) {
    if (!withinBudget(clientId, client, client.radio, "radio message")) return;
    // The id indexes every receiver's message catalogue and goes to a whole team: only the radio's
    // messages, 1 to 59, are relayed (0 is none).
    if (event.MessageType < 1 || event.MessageType >= ai::IAIRadio::kMessageCount) {
        if (allowLine(client, clientId))
            zarn::streamWarning() << "GameServer: RadioMessage " << event.MessageType << " from client " << clientId
                                  << " names no radio message: dropped";
        return;
    }
    if (allowLine(client, clientId)) zarn::streamWarning() << "GameServer: RadioMessage: " << event.MessageType;
    const int own = ownPlayerId(client);
    if (own < 0 || event.PlayerID != own) return;
    radioMessage(own, event.MessageType, event.broadcast);
}

// ---- Remote administration ----

// The host part of the transport's "a.b.c.d:port": a client that comes back from another port is
// the same address.
std::string GameServer::clientAddress(int clientId) const {
    std::string address;
    if (mNetServer == nullptr || !mNetServer->getConnectionIp(clientId, address) || address.empty())
        return "conn:" + std::to_string(clientId);
    return hostOf(address);
}

std::string GameServer::hostOf(const std::string& address) {
    const size_t colon = address.rfind(':');
    return colon == std::string::npos ? address : address.substr(0, colon);
}

void GameServer::handleRemoteCommand(int clientId, Client& client, const RemoteCommandEvent& event) {
    const double now = mClock->seconds();
    const std::string address = clientAddress(clientId);
    auto& failures = mRemoteCommandFailures[address];
    while (!failures.empty() && now - failures.front() >= static_cast<double>(kRemoteCommandFailureWindow.count()))
        failures.pop_front();
    if (failures.size() >= kRemoteCommandFailures) {
        if (std::ostream* w = clientWarning(client, clientId))
            *w << "remote command from client " << clientId << " refused: too many wrong passwords from its address";
        return;
    }
    if (failures.empty()) mRemoteCommandFailures.erase(address);
    // Each command writes at least one line: they share the client's line budget. A command may
    // make the server tell every client something.
    if (!withinBudget(clientId, client, client.remoteCommands, "remote command") || !allowLine(client, clientId))
        return;
    const RemoteCommandResult result =
        runRemoteCommand(std::string(event.getPassword()), std::string(event.getCommand()));
    if (result == RemoteCommandResult::WrongPassword) mRemoteCommandFailures[address].push_back(now);
}

}  // namespace vosk::qv
