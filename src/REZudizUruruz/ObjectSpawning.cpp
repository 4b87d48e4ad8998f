// Objects that scripts and the AI put into the world while the server runs: one at a time (at a
// place, or where the first local player's camera looks) or many of one template at once, each
// made on every client that has the object database.
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"

namespace vosk::qv {

using zarn::world::IObject;

zarn::world::IPlayerObject* GameServer::spawnObject(const zarn::world::IObjectTemplate* objectTemplate,
                                                    zarn::Pos3 position, zarn::Vec3 rotation) {
    return rules::asPlayerObject(createObjectOnAllClients(objectTemplate, position, rotation, true, 0));
}

bool GameServer::spawnObject(const std::string& templateName) {
    zarn::world::IPlayer* local = nullptr;
    if (zarn::world::playerManager != nullptr)
        for (zarn::world::IPlayer* player : zarn::world::playerManager->getPlayers())
            if (player != nullptr && !player->getIsRemote()) {
                local = player;
                break;
            }
    if (local == nullptr) {
        zarn::formatWarning(" player not found!!!");
        return false;
    }
    zarn::world::ICameraObject* camera = local->getCamera();
    if (camera == nullptr) {
        zarn::formatWarning("camera not found!!!");
        return false;
    }
    zarn::Mat4 m = zarn::Mat4::getIdentity();
    camera->getTransformation(0.0f, m);
    const zarn::Pos3 position(m(3, 0), m(3, 1), m(3, 2));
    return static_cast<IGame*>(this)->spawnObject(templateName, position, orientationOf(m));
}

std::vector<IObject*>& GameServer::spawnMultipleObjects(const zarn::world::IObjectTemplate* objectTemplate, int count) {
    m_spawnedObjects.clear();
    if (objectTemplate == nullptr) return m_spawnedObjects;
    zarn::io::NetworkManager* network = zarn::io::networkManager;
    for (int i = 0; i < count; ++i) {
        IObject* object = objectTemplate->createObject();
        if (object == nullptr) continue;
        object->init();
        zarn::io::INetworkable* networkable = object->getNetworkable();
        if (networkable == nullptr) {
            zarn::streamError() << "MultiSpawned object without network component";
            continue;
        }
        networkable->setCreatedOnAllClients(true);
        // Only an object the network manager has given an id can be announced.
        if (network == nullptr || network->addObject(object) == 0) continue;
        if (objectTemplate->getClassID() == zarn::world::CID_KitTemplate) addWeaponsToNetworkManager(object);
        m_spawnedObjects.push_back(object);
    }
    if (m_spawnedObjects.empty()) return m_spawnedObjects;
    // The clients make as many objects as were registered, with network ids counting up from the
    // first; the event manager cuts longer runs into events of at most 15.
    const uint16_t firstId = rules::networkIdOf(m_spawnedObjects.front());
    const int made = static_cast<int>(m_spawnedObjects.size());
    for (auto& [id, client] : mClients)
        if (client.connection && client.connection->getDatabaseSent())
            if (GameEventManager* events = client.connection->getGameEventManager())
                events->createMultipleObjects(static_cast<uint32_t>(objectTemplate->getId()), firstId, made);
    return m_spawnedObjects;
}

}  // namespace vosk::qv
