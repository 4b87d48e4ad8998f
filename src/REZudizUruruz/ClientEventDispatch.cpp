// What the server does with each game event a client sends: one row per event type in the switch
// below. A row names the handler of its area; a type without a row is answered with
// "unrecognized event recvd" and changes nothing. Only what a client may ask for itself is done.
#include <cstdint>

#include "Engine/Core/Debug.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/LevelEvents.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/TeamEvents.h"

namespace vosk::qv {

namespace {

// The event's own class: the factory of each type makes the class of its row.
template <typename E>
const E& as(const GameEvent& event) {
    return static_cast<const E&>(event);
}

// The events of the way in, which a connection sends before it has joined: its level-check
// report, its player's request and acknowledgement, its challenge response, its acknowledgement
// of the database, its connection type and its debug numbers.
bool joiningEvent(int type) {
    switch (type) {
        case GEAckEvent:
        case GECreatePlayer:
        case GECreatePlayerAck:
        case GEClientCheckSums:
        case GEDatabaseCompleteAck:
        case GEConnectionType:
        case GEDebugEvent: return true;
        default: return false;
    }
}

}  // namespace

// The game-event stream writes each received event's log line as it reads it (rate-limited per
// client). The events of a connection that an earlier event of the same payload closed are
// dropped: nothing of it is left to act on.
bool GameServer::handleGameEventManagerEvent(int clientId, GameEvent* event) {
    if (mNetServer == nullptr || event == nullptr) return true;
    auto it = mClients.find(clientId);
    if (it == mClients.end() || !it->second.connection) return true;
    Client& client = it->second;
    const int type = static_cast<int>(event->getType());
    // Votes, radio, team, kit, remote commands and every other event count only from a client
    // that has joined; one that has answered the challenge without a player may still ask for the
    // clock again.
    const bool clockRequest = type == GESpecialGame && client.accepted;
    if (!joiningEvent(type) && !clockRequest && !hasJoined(client)) {
        ignoreBeforeJoining(clientId, client, *event);
        return true;
    }
    switch (type) {
        // ---- Joining (ClientAcceptance.cpp) ----
        case GEAckEvent: onLevelCheckReport(clientId, client, as<AckEvent>(*event)); break;
        case GECreatePlayer: onCreatePlayer(clientId, client, as<CreatePlayerEvent>(*event)); break;
        case GECreatePlayerAck: onCreatePlayerAck(clientId, client, as<CreatePlayerAckEvent>(*event)); break;
        case GEClientCheckSums: onChallengeResponse(clientId, client, as<ClientCheckSumsEvent>(*event)); break;
        case GEDatabaseCompleteAck:
            // Once ready, a further acknowledgement only asks for the clock again.
            if (client.connection->getReady())
                answerClockRequest(clientId, client);
            else
                onDatabaseCompleteAck(clientId);
            break;

        // ---- Connection type (ServerSending.cpp) ----
        case GEConnectionType:
            if (!withinBudget(clientId, client, client.connectionTypes, "connection type")) break;
            setConnectionType(clientId, as<ConnectionTypeEvent>(*event).type);
            chokeBandwidth();
            break;

        // ---- Votes ----
        case GEVote: {
            // The sender's connection id is the voter; the poll takes the item only within its range
            // (the map list's indexes, player ids 0 to 254).
            // An item outside it is not counted and is said once per client's warning budget.
            const auto& e = as<VoteEvent>(*event);
            IGameServer& self = *this;
            if (!withinBudget(clientId, client, client.votes, "vote")) break;
            if (e.VoteType == VoteEvent::VoteMap) {
                const size_t maps = gameServerHost ? gameServerHost->getMapListSize() : 0;
                if (!self.voteMap(clientId, e.voteItem) && e.voteItem >= maps)
                    if (auto* w = clientWarning(client, clientId))
                        *w << "VoteEvent from client " << clientId << " refused: no map " << unsigned(e.voteItem)
                           << " in a map list of " << maps;
            } else if (e.VoteType == VoteEvent::VoteKickPlayer || e.VoteType == VoteEvent::VoteKickTeamPlayer) {
                const bool counted = e.VoteType == VoteEvent::VoteKickPlayer
                                         ? self.voteKickPlayer(clientId, e.voteItem)
                                         : self.voteKickTeamPlayer(clientId, e.voteItem);
                if (!counted && e.voteItem == 255)
                    if (auto* w = clientWarning(client, clientId))
                        *w << "VoteEvent from client " << clientId << " refused: no player " << unsigned(e.voteItem);
            }
            break;  // types 3 to 7: ignored
        }

        // ---- The client's requests about its own player, radio, administration ----
        // (ClientEventRows.cpp: debug numbers, name, team, spawn choice, kit, scout view, team-kill
        // verdicts and resynchronisation, suicide, radio, remote commands.)
        default:
            if (handleClientRequest(clientId, *event)) break;
            if (allowLine(client, clientId)) zarn::formatWarning("unrecognized event recvd");
            break;
    }
    return true;
}

void GameServer::ignoreBeforeJoining(int clientId, Client& client, const GameEvent& event) {
    if (client.warnedNotJoined) return;
    if (auto* w = clientWarning(client, clientId)) {
        *w << "GameServer: " << event.getType() << " from client " << clientId
           << " ignored: the client has not joined (no answered challenge and player); its further events before "
              "joining are ignored silently";
        client.warnedNotJoined = true;
    }
}

}  // namespace vosk::qv
