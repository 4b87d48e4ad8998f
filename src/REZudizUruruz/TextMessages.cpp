// What the game server says and relays: chat lines on the connections' text streams, its own
// announcements, and radio messages to a player's team or to the players near it (and the bots'
// radio).
#include <cmath>

#include "AI/IAIRadio.h"
#include "Engine/Core/PlayerText.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/StringManager.h"

namespace vosk::qv {

void GameServer::handleStringManagerEvent(int senderId, GameEvent* event) {
    auto* line = dynamic_cast<StringManagerEvent*>(event);
    if (line == nullptr) return;
    bool fromServer = line->getServerFlag(), announcement = line->getExtraFlag();
    std::string text(line->getText(), static_cast<size_t>(line->getLength()));
    // A client speaks for itself only: it cannot pass its line off as the server's, and it speaks
    // only once it has joined. Its line stays one line, as a name does.
    if (auto sender = mClients.find(senderId); sender != mClients.end()) {
        if (!hasJoined(sender->second)) {
            ignoreBeforeJoining(senderId, sender->second, *line);
            return;
        }
        // One sender's lines never fill the others' queues.
        if (!withinBudget(senderId, sender->second, sender->second.chat, "chat line")) return;
        fromServer = announcement = false;
        zarn::replaceControlCharacters(text);
    }
    int team = -1;  // no player has it
    if (senderId != -1 && !fromServer && !announcement)
        if (ClientConnection* sender = getClient(senderId); sender != nullptr && sender->getPlayer() != nullptr)
            team = sender->getPlayer()->getTeam();
    for (auto& [id, client] : mClients) {
        ClientConnection* connection = client.connection.get();
        if (connection == nullptr || !connection->getDatabaseSent()) continue;
        QVPlayer* listener = connection->getPlayer();
        if (senderId != -1 && (listener == nullptr || listener->getId() == senderId)) continue;
        if (line->getTarget() == SayTeam && (listener == nullptr || listener->getTeam() != team)) continue;
        if (StringManager* strings = connection->getStringManager())
            strings->addStringMsg(text, line->getTarget(), senderId, fromServer, announcement);
    }
}

void GameServer::say(int playerId, const std::string& text, bool teamOnly, bool serverMessage) {
    if (gameServerHost != nullptr) {
        zarn::world::IPlayer* speaker =
            zarn::world::playerManager ? zarn::world::playerManager->getPlayerFromId(playerId) : nullptr;
        gameServerHost->addConsoleInfoMessage(speaker != nullptr ? "Msg : " + speaker->getName() + " : " + text
                                                                 : "Msg : " + text);
    }
    StringManagerEvent line;
    if (!line.set(text, teamOnly ? SayTeam : SayAll, playerId, playerId == -1, serverMessage)) return;
    handleStringManagerEvent(playerId, &line);
}

void GameServer::serverMessage(const std::string& text) { say(-1, text, false, true); }

bool GameServer::closeToPos(QVPlayer* player, const zarn::Pos3& position, float radius) {
    const zarn::world::IObject* controlled = player != nullptr ? player->getVehicle() : nullptr;
    if (controlled == nullptr) return false;
    const zarn::Pos3& at = controlled->getAbsolutePosition();
    const float dx = at.x - position.x, dy = at.y - position.y, dz = at.z - position.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= radius;
}

void GameServer::radioMessage(int playerId, int messageType, bool broadcast) {
    QVPlayer* sender = nullptr;
    if (ClientConnection* own = playerId != -1 ? getClient(playerId) : nullptr) sender = own->getPlayer();
    if (sender == nullptr && zarn::world::playerManager != nullptr)
        for (zarn::world::IPlayer* p : zarn::world::playerManager->getPlayers())
            if (!p->getIsRemote()) {
                sender = getQVPlayer(p);
                break;
            }
    if (sender != nullptr && !sender->getIsAlive()) return;  // the dead do not use the radio
    const int team = sender != nullptr ? sender->getTeam() : -1;
    // A sender that controls no object is near nobody.
    const zarn::world::IObject* origin = sender != nullptr ? sender->getVehicle() : nullptr;

    RadioMessageEvent event;
    event.PlayerID = static_cast<uint8_t>(playerId);
    event.MessageType = static_cast<uint16_t>(messageType);
    event.broadcast = broadcast;
    for (auto& [id, client] : mClients) {
        ClientConnection* connection = client.connection.get();
        if (connection == nullptr || !connection->getDatabaseSent()) continue;
        QVPlayer* listener = connection->getPlayer();
        if (listener == nullptr || listener->getId() == playerId) continue;
        const bool hears = broadcast
                               ? listener->getTeam() == team
                               : origin != nullptr && closeToPos(listener, origin->getAbsolutePosition(), kRadioRange);
        if (hears) connection->getGameEventManager()->addEvent(event);
    }
    // The bots' radio knows the game's message numbers only.
    if (m_isAiLevel && ai::IAIRadio::instance != nullptr && origin != nullptr && messageType >= 0 &&
        messageType < ai::IAIRadio::kMessageCount)
        ai::IAIRadio::instance->sendMessage(static_cast<menu::RadioMessage>(messageType), team, sender->getId(),
                                            origin->getAbsolutePosition(), kRadioRange, broadcast);
}

}  // namespace vosk::qv
