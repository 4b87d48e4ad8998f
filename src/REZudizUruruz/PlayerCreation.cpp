// The server's players: made with their camera objects, renamed and moved between teams.
#include <algorithm>
#include <cstdio>
#include <string>

#include "AI/IAIMain.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/PlayerText.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QvMenu/GeneralOptions.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/StringManager.h"
#include "REZudizUruruz/TeamEvents.h"

namespace vosk::qv {

namespace {

// Creates players together with the camera object they start in, and changes their names and
// teams. The createPlayer that returns an id serves players made on the server itself: it picks a
// free id from the top of the range, has the other createPlayer build the player, and then
// announces the result to connected clients. The building step registers the player with the
// player manager, then the network manager, then makes the camera, and takes back what it did if a
// later stage fails. Name changes are cleaned by safePlayerName, and team changes are sent to all
// clients.
constexpr size_t kNameLength = 23;
constexpr float kMaxTimeToSpawn = 127.0f;
// Player ids travel in 8 bits.
constexpr int kHighestPlayerId = 255;

std::string withSuffix(const std::string& name, int n) {
    // Room for the underscore, the 11 characters of the longest int and the closing zero. The
    // suffix comes on top of the trimmed name, so the result may exceed kNameLength.
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%d", n);
    return name + suffix;
}

zarn::world::IPlayer* asEngine(QVPlayer* player) { return static_cast<zarn::world::IPlayer*>(player); }

// The next local player's id: 255 less the local players made before, or, once that reaches the
// clients' ids (below `lowest`), the highest one free above them; -1 when none is left.
int localPlayerId(int lowest, int madeBefore) {
    // Without a player manager every id counts as free; createPlayer then refuses on its own.
    const auto free = [](int id) {
        return zarn::world::playerManager == nullptr || zarn::world::playerManager->getPlayerFromId(id) == nullptr;
    };
    // With lowest 64, the first player gets 255 and the fourth 252. After 192 players the result
    // would be 63, a client's id, so the search below takes over.
    if (const int next = kHighestPlayerId - madeBefore; next >= lowest && free(next)) return next;
    // Finds ids that have become free again, which the running count alone would never return to.
    for (int id = kHighestPlayerId; id >= lowest; --id)
        if (free(id)) return id;
    return -1;
}

}  // namespace

std::string GameServer::safePlayerName(std::string name) {
    zarn::replaceControlCharacters(name);
    // Replacing single bytes cannot damage UTF-8 text, because a quote's byte never occurs inside
    // a multi-byte character.
    for (char& c : name)
        if (c == '"') c = '_';
    return name;
}

float GameServer::initialTimeToSpawn() const {
    float seconds = mSpawnDelay;
    // With a wave time of 20, a countdown of 5 and 3 to the next wave, the wait is 23. With a wave
    // time of 10 and a countdown of 15 it is 15.
    if (mSpawnWaves) seconds = mSpawnWaveTime >= mWaveCountdown ? mSpawnWaveTime + mTimeToNextWave : mWaveCountdown;
    return std::clamp(seconds, 0.0f, kMaxTimeToSpawn);
}

// Returns null on failure, with the player removed again if it had been made. The counters change
// only at the end, so no failure path has to correct them.
QVPlayer* GameServer::createPlayer(const std::string& requestedName, int team, int id, zarn::Pos3 position,
                                   zarn::Vec3 rotation, bool isBot) {
    auto* players = zarn::world::playerManager;
    // The limit is compared with the number of humans, yet it refuses a bot too once that number
    // is reached.
    if (players == nullptr || !(m_nrOfPlayers < m_maxNrOfPlayers)) return nullptr;
    const std::string name = safePlayerName(zarn::utf8Prefix(requestedName, kNameLength));
    // Tested before the first attempt, so that a refusal further down can be put down to the name
    // and not to the id.
    if (players->getPlayerFromId(id) != nullptr) return nullptr;
    zarn::world::IPlayer* made = players->createPlayer(zarn::world::CID_QVPlayer, name, id);
    if (made == nullptr) made = players->createPlayer(zarn::world::CID_QVPlayer, withSuffix(name, id), id);
    // For "Bob" with id 7 the names tried are Bob, Bob_7, then Bob_0, Bob_1 and so on, passing
    // over those in use.
    for (int n = 0; made == nullptr; ++n) {
        // Only a taken name refuses from here on; a manager that refuses the class ends the search.
        if (players->getPlayerFromName(withSuffix(name, n)) != nullptr) continue;
        made = players->createPlayer(zarn::world::CID_QVPlayer, withSuffix(name, n), id);
        if (made == nullptr) return nullptr;
    }
    QVPlayer* player = getQVPlayer(made);
    const zarn::world::IObjectTemplate* cameraTemplate =
        zarn::world::objectTemplateManager ? zarn::world::objectTemplateManager->getTemplate("MultiPlayerFreeCamera")
                                           : nullptr;
    if (player == nullptr || cameraTemplate == nullptr) {
        if (cameraTemplate == nullptr) zarn::formatError("MultiPlayerFreeCamera template not found");
        // The player is already registered with the manager here, so returning alone would leave
        // its name and id occupied.
        discardPlayer(made);
        return nullptr;
    }
    player->setTimeToSpawn(initialTimeToSpawn());
    // Team 0 means no choice. The manager then picks by the team ratios, as it does for everyone
    // while teams are forced.
    if (team == 0 || mForcePlayerToTeam) team = players->getTeamToAddPlayer(mTeamRatio[0], mTeamRatio[1]);
    player->setTeam(team);
    const uint16_t networkId =
        zarn::io::networkManager != nullptr ? zarn::io::networkManager->addPlayerNetworkable(player) : 0;
    zarn::streamDebug() << "Adding player " << player->getId() << " to networkmanager " << networkId;
    zarn::Pos3 cameraPosition = position;
    if (!isBot)
        if (auto source = zarn::world::FreeCamera::getBeforeSpawnPositionSource()) {
            // The position depends on the team, so the team must be set by now. Bots keep the
            // position the caller gave.
            const zarn::Vec3 p = source(player->getTeam());
            cameraPosition = zarn::Pos3(p.x, p.y, p.z);
        }
    // The camera takes the network id after the player's, 41 for a player with 40, which is why
    // the player is registered first.
    zarn::world::IObject* camera =
        createObjectOnAllClients(cameraTemplate, cameraPosition, rotation, true, networkId + 1);
    if (camera == nullptr) {
        zarn::formatError("Failed to create default entryPointObject");
        // An id of 0 means that nothing was registered, so there is nothing to remove.
        if (zarn::io::networkManager != nullptr && networkId != 0) zarn::io::networkManager->removeObject(networkId);
        discardPlayer(made);
        return nullptr;
    }
    camera->setName(player->getName() + "_Camera");
    // One object serves as default vehicle, default camera and current vehicle, so a new player
    // starts out in its own camera.
    player->setDefaultVehicle(camera);
    player->setDefaultCamera(camera);
    player->setVehicle(camera, -1);
    player->setSpawnGroup(0);
    player->setSpawnTemplateName("USSoldier");
    player->setIsAlive(false);
    // Bots are left out of this count, so they use up no human places.
    if (!isBot) ++m_nrOfPlayers;
    ++m_nrOfAllPlayers;
    return player;
}

// The player must not be null, and the caller must not use the pointer afterwards, since its
// reference is released here.
void GameServer::discardPlayer(zarn::world::IPlayer* player) {
    if (zarn::world::playerManager != nullptr) zarn::world::playerManager->removePlayer(player);
    player->release();
}

int GameServer::createPlayer(const std::string& name, int team, zarn::rend::IRenderView* view,
                             const zarn::Pos3& position, bool isBot) {
    // The transport numbers its clients from 0 up; its ids were fixed when it started.
    const int lowest = std::max(mClientIds, m_maxNrOfPlayers);
    // The count of players made so far moves the id down from 255, and it grows only when a
    // creation succeeds.
    const int id = localPlayerId(lowest, m_nrOfLocalPlayersCreated);
    if (id < 0) {
        zarn::streamWarning() << "CreatePlayer: no player id is left for " << safePlayerName(name) << " (ids " << lowest
                              << " to " << kHighestPlayerId << " are taken, the lower ones are the clients'), refused";
        return -1;
    }
    QVPlayer* player = createPlayer(name, team, id, position, zarn::Vec3(0.0f, 0.0f, 0.0f), isBot);
    if (player == nullptr) return -1;
    if (isBot && ai::IAIMain::instance == nullptr) {
        zarn::streamError() << "No active AIMain!";
        // Removed again, so that the id is free for the next creation: the bot was not counted
        // as a human.
        asEngine(player)->setIsAIPlayer(true);
        // The camera is reached through the player, so it has to go before the player does.
        destroyObject(player->getDefaultCamera());
        destroyPlayer(player);
        return -1;
    }
    // The index alone creates an empty input entry for the new id if there is none.
    m_playerInputs[id];
    zarn::world::IPlayer* engine = asEngine(player);
    if (isBot) {
        engine->setIsRemote(true);
        engine->setIsAIPlayer(true);
        player->setIsConnected(true);
        // Handed to the AI only after the flags above are set, so that it receives a player
        // already marked as a bot.
        ai::IAIMain::instance->addNewPlayer(getPlayer(id));
        zarn::streamWarning() << "CreatePlayer (AI): #" << id;
    } else {
        engine->setIsAIPlayer(false);
        engine->setIsRemote(false);
        zarn::streamWarning() << "CreatePlayer: #" << id;
    }
    player->setRenderView(view);
    zarn::streamDebug() << "Creating player on all connected clients:" << name << " team:" << team;
    // Clients whose database has not been sent yet are passed over.
    for (auto& [connectionId, client] : mClients)
        if (client.connection && client.connection->getDatabaseSent())
            if (GameEventManager* events = client.connection->getGameEventManager()) events->createPlayer(player, true);
    // A new player sits in its default vehicle, so this sends something only if a step above has
    // moved it.
    if (player->getVehicle() != player->getDefaultVehicle()) sendVehicleStatus(player, -1);
    ++m_nrOfLocalPlayersCreated;
    return id;
}

bool GameServer::changePlayerName(uint8_t id, const std::string& requestedName) {
    QVPlayer* player = getPlayer(id);
    if (player == nullptr) return false;
    const std::string newName = safePlayerName(requestedName);
    zarn::world::IPlayer* engine = asEngine(player);
    // The comparison uses the whole requested name, before it is trimmed.
    const std::string oldName = engine->getName();
    if (oldName == newName) return false;
    say(-1, oldName + " = " + newName, false, false);
    const std::string candidate = zarn::utf8Prefix(newName, kNameLength);
    engine->setName(candidate);
    // A name still equal to the old one shows that the change did not take, so suffixes _0, _1 and
    // on are tried. This also happens when the trimmed name matches the old one.
    for (int n = 0; engine->getName() == oldName; ++n) engine->setName(withSuffix(candidate, n));
    return true;
}

bool GameServer::changePlayerName(const std::string& requestedName) {
    zarn::world::IPlayer* local =
        zarn::world::playerManager ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
    QVPlayer* player = getQVPlayer(local);
    if (player == nullptr) return false;
    const std::string newName = safePlayerName(requestedName);
    changePlayerName(static_cast<uint8_t>(player->getId()), newName);
    local->setName(newName);
    menu::GeneralOptions::current().setPlayerName(newName);
    menu::GeneralOptions::saveGeneralOptionsFromCode();
    // The name is read back from the player, so clients receive the one it actually holds.
    sendGameEventToAll(SetPlayerNameEvent(static_cast<uint8_t>(player->getId()), local->getName()), true);
    return true;
}

void GameServer::setTeam(QVPlayer* player, int team) {
    if (player == nullptr || mForcePlayerToTeam) return;
    const int oldTeam = player->getTeam();
    // With automatic balancing on, the requested team is ignored and the manager's choice is used.
    if ((team == 0 || mAutoBalanceTeam) && zarn::world::playerManager != nullptr)
        team = zarn::world::playerManager->getTeamToAddPlayer(mTeamRatio[0], mTeamRatio[1]);
    player->setTeam(team);
    SetTeamEvent event;
    event.playerId = static_cast<uint8_t>(player->getId());
    event.team = static_cast<uint8_t>(player->getTeam());
    sendGameEventToAll(event, true);
    // Only a living player whose team really changed is killed, and only after the clients have
    // been sent the new team.
    if (player->getIsAlive() && player->getTeam() != oldTeam) killPlayer(player, false);
}

void GameServer::setTeam(int playerId, int team) {
    zarn::world::IPlayer* found =
        zarn::world::playerManager ? zarn::world::playerManager->getPlayerFromId(playerId) : nullptr;
    setTeam(getQVPlayer(found), team);
}

void GameServer::setTeam(int team) {
    zarn::world::IPlayer* local =
        zarn::world::playerManager ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
    // Does nothing when there is no local human player.
    if (local != nullptr) setTeam(getQVPlayer(local), team);
}

}  // namespace vosk::qv
