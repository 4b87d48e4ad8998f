// Objects the running server makes on every client, objects it destroys everywhere, and what a
// new client is told of the world that already exists.
#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Profiler.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/Io/System.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ISpawnPointManager.h"
#include "QVScoreSystem/IScoreManager.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/GhostManager.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/LevelEvents.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/ScoreEvents.h"
#include "REZudizUruruz/TeamEvents.h"
#include "WorldObjTemplQV/Item.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::qv {

using zarn::Vec3;
using zarn::world::IObject;

namespace {

constexpr uint32_t kCreatedOnServerFlag = 0x40000;
// Radians to degrees, 180 divided by pi.
constexpr float kDegrees = 57.2957763671875f;
// The step between 1 and the next float, used both for "already of unit length" and for "too short
// to have a direction".
constexpr float kUnitTolerance = 1.1920929e-7f;

// A non-zero component (NaN included) means the caller placed the object.
bool nonZero(float v) { return !(v == 0.0f); }

// A squared length below the tolerance, a length under about 0.00035, gives the zero vector
// instead of a division by almost nothing.
Vec3 normalised(Vec3 v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    if (std::fabs(squared - 1.0f) <= kUnitTolerance) return v;
    if (squared < kUnitTolerance) return Vec3(0.0f, 0.0f, 0.0f);
    const float length = std::sqrt(squared);
    return Vec3(v.x / length, v.y / length, v.z / length);
}

// Rounding can bring a product of unit vectors to slightly more than 1, for which acos and asin
// return NaN; the clamp makes 1.0000001 count as 1.
float clampedAcos(float x) { return std::acos(std::clamp(x, -1.0f, 1.0f)); }
float clampedAsin(float x) { return std::asin(std::clamp(x, -1.0f, 1.0f)); }

// The networkable id a player-control object's networkable holds, 0 without one.
uint16_t networkIdOf(IObject* object) {
    zarn::io::INetworkable* networkable = object != nullptr ? object->getNetworkable() : nullptr;
    return networkable != nullptr ? networkable->getNetworkId() : 0;
}

}  // namespace

// Gets yaw, pitch and roll in degrees, in this order, from the rotation part of the matrix. For
// the identity s is (-1, 0, 0) and its product with row 0 is -1, so roll is 180 - 180 = 0; h is
// (0, 0, 1), so yaw is 0, and m9 = 0 gives pitch 0.
Vec3 GameServer::orientationOf(const zarn::Mat4& m) {
    const Vec3 r0(m(0, 0), m(0, 1), m(0, 2));
    const float m1 = m(0, 1), m4 = m(1, 0), m6 = m(1, 2), m8 = m(2, 0), m9 = m(2, 1), m10 = m(2, 2);
    // Horizontal and at right angles to row 2. Its angle to row 0 gives the size of the roll; the
    // sign of m1 gives the side, since acos returns only 0 to 180 degrees.
    const Vec3 s = normalised(Vec3(-m10, 0.0f, m8));
    float roll = 180.0f - clampedAcos(r0.x * s.x + r0.y * s.y + r0.z * s.z) * kDegrees;
    if (m1 < 0.0f) roll = -roll;
    // From 0.95 on, a pitch beyond about 72 degrees, the horizontal part of row 2 becomes too
    // short for a steady heading, so row 1 supplies it. The negated test also sends a NaN this
    // way.
    const bool nearlyVertical = !(std::fabs(m9) < 0.95f);
    const Vec3 h = normalised(nearlyVertical ? Vec3(m4, 0.0f, m6) : Vec3(m8, 0.0f, m10));
    const float pitch = -clampedAsin(m9) * kDegrees;
    float yaw = clampedAcos(h.z) * kDegrees;
    // When row 2 points steeply up, row 1 leans away from the heading and must be turned round.
    // Without roll, a yaw of 30 gives h.z = -0.866 and acos 150; adding 180 makes 330, and as h.x
    // is negative the next line returns 360 - 330 = 30.
    if (nearlyVertical && pitch < 0.0f) yaw += 180.0f;
    // acos cannot tell left from right, so the sign of h.x decides: h = (-1, 0, 0) gives 90, then
    // 270, which the next line folds to -90.
    if (h.x < 0.0f) yaw = 360.0f - yaw;
    if (yaw > 180.0f) yaw -= 360.0f;
    if (yaw < -180.0f) yaw += 360.0f;
    return Vec3(yaw, pitch, roll);
}

// Makes the object, places it, runs init, registers it and then tells the clients. Null comes back
// only for a null template or a failed createObject; an object without a networkable is still
// returned, but no client hears of it. With databaseSentOnly, a client still waiting for its
// database is passed over, because sendDatabase walks the registered objects later.
IObject* GameServer::createObjectOnAllClients(const zarn::world::IObjectTemplate* objectTemplate, zarn::Pos3 position,
                                              Vec3 rotation, bool databaseSentOnly, int forcedNetworkId) {
    static unsigned int wholeTimer = zarn::Profiler::NoTimer, createTimer = zarn::Profiler::NoTimer,
                        initTimer = zarn::Profiler::NoTimer, networkTimer = zarn::Profiler::NoTimer;
    zarn::ScopedProfilerTimer whole(wholeTimer, "CREATEOBJECTONALLCLIENTS");
    if (objectTemplate == nullptr) return nullptr;
    IObject* object = nullptr;
    {
        zarn::ScopedProfilerTimer section(createTimer, "createObject");
        object = objectTemplate->createObject();
    }
    if (object == nullptr) return nullptr;
    // Six zeros stand for "not placed": placeObject is skipped and the clients get the flag as
    // false. One non-zero component, such as a rotation of 90 at the origin, is enough to place
    // it.
    const bool placed = nonZero(position.x) || nonZero(position.y) || nonZero(position.z) || nonZero(rotation.x) ||
                        nonZero(rotation.y) || nonZero(rotation.z);
    if (placed) placeObject(object, position, rotation);
    {
        zarn::ScopedProfilerTimer section(initTimer, "init");
        // The flag and the position are set first, so that init runs on a marked and placed
        // object.
        object->updateFlags(kCreatedOnServerFlag, 0);
        object->init();
    }
    zarn::ScopedProfilerTimer section(networkTimer, "netw");
    zarn::io::INetworkable* networkable = object->getNetworkable();
    if (networkable == nullptr) {
        zarn::formatWarning("Spawned object without network component");
    } else {
        networkable->setCreatedOnAllClients(true);
        if (zarn::io::networkManager != nullptr) {
            // 0 leaves the choice of the id to the manager; another value is cut to 16 bits and
            // asked for.
            if (forcedNetworkId != 0)
                zarn::io::networkManager->addObject(object, static_cast<uint16_t>(forcedNetworkId));
            else
                zarn::io::networkManager->addObject(object);
            if (objectTemplate->getClassID() == zarn::world::CID_KitTemplate) addWeaponsToNetworkManager(object);
        }
        const uint16_t networkId = networkable->getNetworkId();
        for (auto& [id, client] : mClients) {
            if (!client.connection || (databaseSentOnly && !client.connection->getDatabaseSent())) continue;
            if (GameEventManager* events = client.connection->getGameEventManager())
                events->createObject(static_cast<uint32_t>(objectTemplate->getId()), networkId, placed,
                                     Vec3(position.x, position.y, position.z), rotation);
        }
    }
    if (zarn::world::objectManager != nullptr) zarn::world::objectManager->setActiveObject(object);
    return object;
}

// A kit's weapons with a networkable part are registered with the kit.
void GameServer::addWeaponsToNetworkManager(IObject* kit) {
    if (auto* made = dynamic_cast<zarn::world::Kit*>(kit)) made->addWeaponsToNetworkManager();
}

// Takes the object out of its seat, kills its occupants, tells the clients and releases the id
// before destroying it, as those steps still use the object. False means null or already
// destroyed, and nothing was done.
bool GameServer::destroyObject(IObject* object) {
    if (object == nullptr || object->isObjectDestroyed()) return false;
    const zarn::world::IObjectTemplate* objectTemplate = object->getTemplate();
    zarn::streamDebug() << "destroying object of template " << (objectTemplate ? objectTemplate->getName() : "");
    if (zarn::world::IPlayerControlObject* above = zarn::world::findPlayerControlObject(object->getParent()))
        if (above->getOccupingObject() == object) above->exit();
    // Whoever occupies one of the object's positions is killed with it, while the object and its
    // id still exist.
    if (zarn::world::IPlayerControlObject* control = zarn::world::findPlayerControlObject(object))
        for (auto& [position, pco] : control->getPcos())
            if (pco != nullptr)
                if (QVPlayer* occupant = getQVPlayer(pco->getOccupingPlayer())) killPlayer(occupant, false);
    const uint16_t networkId = networkIdOf(object);
    if (networkId != 0 && zarn::io::networkManager != nullptr &&
        zarn::io::networkManager->getDescriptor(networkId) != nullptr) {
        // Whether it is a player object is asked once, not for every client.
        auto* playerObject = dynamic_cast<zarn::world::IPlayerObject*>(object);
        for (auto& [id, client] : mClients) {
            if (!client.connection) continue;
            if (playerObject != nullptr)
                updateGhostable(client.connection.get(), playerObject, false);
            else if (GhostManager* ghosts = client.connection->getGhostManager())
                ghosts->removeGhostable(networkId);
            // A client still without the database needs no event: the object leaves the descriptor
            // map below, so a later sendDatabase does not list it.
            if (client.connection->getDatabaseSent())
                if (GameEventManager* events = client.connection->getGameEventManager())
                    events->destroyObject(networkId);
        }
        zarn::io::networkManager->removeObject(networkId);
    }
    object->destroy();
    return true;
}

// Sends one event per map name. The result is true even without a client or a host, so it does not
// tell whether a list went out.
bool GameServer::sendMapList(int connectionId) {
    ClientConnection* connection = getClient(connectionId);
    GameEventManager* events = connection != nullptr ? connection->getGameEventManager() : nullptr;
    if (events == nullptr || gameServerHost == nullptr) return true;
    for (const std::string& name : gameServerHost->getMapList()) events->addEvent(MapEvent(true, name));
    return true;
}

// Tells one client or, with connectionId -1, all of them which vehicle the player is in. A default
// vehicle, or one without a networkable, needs no event and counts as success; false is left for a
// null player or a client without an event manager.
bool GameServer::sendVehicleStatus(QVPlayer* player, int connectionId) {
    if (player == nullptr) return false;
    IObject* vehicle = player->getVehicle();
    if (vehicle == player->getDefaultVehicle()) return true;
    const uint16_t vehicleId = networkIdOf(vehicle);
    if (vehicle == nullptr || vehicle->getNetworkable() == nullptr) return true;
    SetVehicleEvent event;
    event.pId = static_cast<uint8_t>(player->getId());
    event.mVehicleId = vehicleId;
    if (connectionId == -1) {
        sendGameEventToAll(event, true);
        return true;
    }
    ClientConnection* connection = getClient(connectionId);
    GameEventManager* events = connection != nullptr ? connection->getGameEventManager() : nullptr;
    if (events == nullptr) return false;
    events->addEvent(event);
    return true;
}

// Gives a new client the existing world: objects first, then players, who may sit in those
// objects, then the completion event. Only after that is the client marked as having the database,
// which opens it to the events that createObjectOnAllClients and destroyObject hold back until
// then. False means there was no event manager to send through.
bool GameServer::sendDatabase(int connectionId) {
    ClientConnection* connection = getClient(connectionId);
    GameEventManager* events = connection != nullptr ? connection->getGameEventManager() : nullptr;
    if (events == nullptr) return false;
    if (zarn::io::NetworkManager* network = zarn::io::networkManager) {
        zarn::streamDebug() << "Sending object database to client " << connectionId << " time; "
                            << zarn::io::System::getExactTime();
        for (const auto& [networkId, descriptor] : network->getDescriptorMap()) {
            IObject* object = descriptor != nullptr ? network->getObject(networkId) : nullptr;
            zarn::io::INetworkable* networkable = object != nullptr ? object->getNetworkable() : nullptr;
            if (networkable == nullptr || object->getTemplate() == nullptr) continue;
            const zarn::io::INetworkableInfo* info = networkable->getNetworkableInfo();
            if (info != nullptr && info->getForceNetworkableId()) continue;
            const bool relative = object->getParent() != nullptr;
            const zarn::Mat4& m = relative ? object->getRelativeTransformation() : object->getAbsoluteTransformation();
            const zarn::Pos3& p = object->getAbsolutePosition();
            // The flag is always true here, so an object standing exactly at the origin is placed
            // too.
            events->createObject(static_cast<uint32_t>(object->getTemplate()->getId()), networkId, true,
                                 Vec3(p.x, p.y, p.z), orientationOf(m));
        }
    }
    zarn::formatInfo("Sending Player database");
    if (zarn::world::playerManager != nullptr) {
        for (zarn::world::IPlayer* each : zarn::world::playerManager->getPlayers()) {
            QVPlayer* player = getQVPlayer(each);
            if (player == nullptr) continue;
            const int playerId = player->getId();
            // A player's id is compared with the connection's, so this is the new client's own
            // player. His client gets false in createPlayer, the others true.
            if (playerId == connectionId) {
                zarn::formatInfo("Creating player #%d on all connected clients", playerId);
                events->createPlayer(player, false);
                // Other clients that have the database learn of the new player now; one still
                // waiting gets him from its own sendDatabase.
                for (auto& [id, client] : mClients)
                    if (id != connectionId && client.connection && client.connection->getDatabaseSent())
                        if (GameEventManager* other = client.connection->getGameEventManager())
                            other->createPlayer(player, true);
                if (player->getVehicle() != player->getDefaultVehicle()) sendVehicleStatus(player, -1);
                continue;
            }
            // A remote player whose own client is not ready is left out, since his own
            // sendDatabase will announce him. If clients 3 and 5 join and 3 is served first,
            // player 5 is skipped here; when 5 is served, 3 has the database and is sent player 5.
            if (each->getIsRemote()) {
                ClientConnection* owner = getClient(playerId);
                if (owner != nullptr && !owner->getDatabaseSent()) continue;
            }
            zarn::formatDebug("Sending player #%d to new client %d", playerId, connectionId);
            events->createPlayer(player, true);
            ScoreMsgEvent score;
            score.scoreMsg = static_cast<zarn::world::ScoreMsg>(7);
            score.playerId = static_cast<uint8_t>(playerId);
            events->addEvent(score);
            SetTeamEvent team;
            team.playerId = static_cast<uint8_t>(playerId);
            team.team = static_cast<uint8_t>(player->getTeam());
            events->addEvent(team);
            if (player->getVehicle() != player->getDefaultVehicle()) sendVehicleStatus(player, connectionId);
        }
    }
    DataBaseCompleteEvent complete;
    complete.SpawnPointMngrId = managerNetworkId(zarn::world::spawnPointManager);
    complete.ScoreMngrID = managerNetworkId(zarn::world::scoreManager);
    events->addEvent(complete);
    addStaticGhosts(connection);
    sendGameEventToAll(GameStatusEvent(static_cast<uint8_t>(getGameStatus())), false);
    connection->setDatabaseSent(true);
    connection->setGhostingEnabled(true);
    if (connection->lifeLogged()) zarn::streamLog() << "conn:" << connectionId << " is connected";
    return true;
}

// Gives 0 for a null manager or one that is not networkable. queryInterface returns an untyped
// pointer, so the type in the cast must match the interface id asked for.
uint16_t GameServer::managerNetworkId(zarn::IBase* manager) {
    auto* networkable = manager != nullptr
                            ? static_cast<zarn::io::INetworkable*>(manager->queryInterface(zarn::io::IID_INetworkable))
                            : nullptr;
    return networkable != nullptr ? networkable->getNetworkId() : 0;
}

}  // namespace vosk::qv
