// The game-event manager's sender operations: each builds one event, fills it and queues it.
#include <algorithm>

#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "REZudizUruruz/EventFields.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/LevelEvents.h"
#include "REZudizUruruz/ObjectEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::qv {

using eventfields::setText;

namespace {

// The network id of an object's networkable component; 0 without object or component.
uint16_t networkIdOf(const zarn::world::IObject* object) {
    return object != nullptr && object->mNetworkableComp != nullptr ? object->mNetworkableComp->getNetworkId() : 0;
}

// The network id of the kit object of a soldier: the object the soldier names is looked up in the
// object manager's grid, then in its grid of objects without collision. 0 for anything else.
uint16_t kitNetworkIdOf(zarn::world::IObject* vehicle) {
    using namespace zarn::world;
    // Checked from left to right: each test relies on the pointer before it being set, and the
    // object manager is needed only once the vehicle has proved to be a soldier.
    if (vehicle == nullptr || vehicle->getTemplate() == nullptr ||
        vehicle->getTemplate()->getClassID() != CID_QVSoldierTemplate || objectManager == nullptr)
        return 0;
    const auto* soldier = dynamic_cast<const SoldierFace*>(vehicle);
    // An id of -1 names no kit. It has to be caught before the cast to unsigned, which would turn
    // it into 4294967295 and look that up.
    if (soldier == nullptr || soldier->getKitId() == -1) return 0;
    const auto kitId = static_cast<unsigned>(soldier->getKitId());
    IObject* kit = objectManager->getObjectFromGrid(kitId);
    if (kit == nullptr) kit = objectManager->getObjectFromNoCollisionGrid(kitId);
    // A kit found in neither grid is still null here, and networkIdOf makes 0 of it.
    return networkIdOf(kit);
}

}  // namespace

bool GameEventManager::destroyPlayer(uint8_t playerId) {
    // new gives null without the event pool, so the fields are set only after a test, and
    // addEventToSendQueue turns the null into false. The other senders follow the same pattern.
    auto* event = new DestroyPlayerEvent();
    if (event != nullptr) event->pId = playerId;
    return addEventToSendQueue(event);
}

bool GameEventManager::destroyObject(uint16_t networkId) {
    auto* event = new DestroyObjectEvent();
    if (event != nullptr) event->objectId = networkId;
    return addEventToSendQueue(event);
}

bool GameEventManager::createObject(uint32_t templateId, uint16_t networkId, bool hasTransform,
                                    const zarn::Vec3& position, const zarn::Vec3& rotation) {
    auto* event = new CreateObjectEvent();
    if (event != nullptr) {
        event->tId = templateId;
        event->objectId = networkId;
        event->hasTransform = hasTransform;
        // Position and rotation are stored whatever the flag says; hasTransform decides whether
        // the client gets them.
        event->position = position;
        event->rotation = rotation;
    }
    return addEventToSendQueue(event);
}

// One event carries at most 15 objects: a longer run goes out as consecutive events, each
// starting where the one before ended.
bool GameEventManager::createMultipleObjects(uint32_t templateId, uint16_t networkId, int count) {
    if (count < 0) return false;
    bool queued = true;
    // The body runs before the test, so a count of 0 still queues one event, with no objects in
    // it. A count of 32 from id 100 gives runs of 15 at 100, 15 at 115 and 2 at 130.
    do {
        const int run = std::min(count, CreateMultipleObjectsEvent::kMaxObjects);
        auto* event = new CreateMultipleObjectsEvent();
        if (event != nullptr) {
            event->tId = templateId;
            event->objectId = networkId;
            event->numObjects = run;
        }
        // The call stands left of the && so that it runs even after an earlier refusal; the other
        // way round, the first failure would silently skip the remaining runs.
        queued = addEventToSendQueue(event) && queued;
        // The id goes up by what the count goes down, so their sum stays the end of the range: 100
        // + 32, 115 + 17 and 130 + 2 are all 132.
        networkId = static_cast<uint16_t>(networkId + run);
        count -= run;
    } while (count > 0);
    return queued;
}

bool GameEventManager::createPlayerRequest(std::string name, int team) {
    // The same event class that createPlayer uses; here the fields other than name and team keep
    // what the constructor gave them.
    auto* event = new CreatePlayerEvent();
    if (event != nullptr) {
        setText(event->Name, CreatePlayerEvent::kNameSize, name);
        event->team = static_cast<uint8_t>(team);
    }
    return addEventToSendQueue(event);
}

bool GameEventManager::createPlayer(QVPlayer* player, bool remote) {
    if (player == nullptr) return false;
    auto* event = new CreatePlayerEvent();
    if (event != nullptr) {
        // The name and the bot flag are the engine player's.
        auto* base = dynamic_cast<zarn::world::IPlayer*>(player);
        // Without the engine part the name and the bot flag keep their defaults, and the event is
        // still queued.
        if (base != nullptr) {
            setText(event->Name, CreatePlayerEvent::kNameSize, base->getName());
            event->isAIPlayer = base->getIsAIPlayer();
        }
        // Id, team and spawn group are narrowed to eight bits each, so only values from 0 to 255
        // pass unchanged.
        event->pId = static_cast<uint8_t>(player->getId());
        event->netId = player->getNetworkId();
        event->team = static_cast<uint8_t>(player->getTeam());
        event->sg = static_cast<uint8_t>(player->getSpawnGroup());
        event->remote = remote;
        event->mCId = networkIdOf(player->getDefaultCamera());
        event->mDVId = networkIdOf(player->getDefaultVehicle());
        // The default vehicle serves twice: its own network id goes into mDVId, and when it is a
        // soldier the id of its kit goes here. A missing object gives 0 in either field.
        event->KitId = kitNetworkIdOf(player->getDefaultVehicle());
    }
    return addEventToSendQueue(event);
}

bool GameEventManager::sendLevelPath(const std::string& levelPath, const std::string& startup, std::string sessionId,
                                     uint8_t timeAllowedOutSideWorld, uint8_t maxNameTagDistance,
                                     uint16_t maxNameTagDistanceScoop, uint8_t templateCheckSum, uint16_t ticketsTeam1,
                                     uint16_t ticketsTeam2, uint8_t minNrOfPlayers, GamePlayMode gamePlayMode,
                                     uint32_t timeLimit) {
    auto* level = new SetLevelEvent();
    if (level != nullptr) {
        setText(level->levelPath, SetLevelEvent::kTextSize, levelPath);
        setText(level->Startup, SetLevelEvent::kTextSize, startup);
        level->timeAllowedOutSideWorld = timeAllowedOutSideWorld;
        level->maxNameTagDistance = maxNameTagDistance;
        level->maxNameTagDistanceScoop = maxNameTagDistanceScoop;
        level->templateCheckSum = templateCheckSum;
        level->ticketsTeam1 = ticketsTeam1;
        level->ticketsTeam2 = ticketsTeam2;
        level->minNrOfPlayers = minNrOfPlayers;
        level->GamePlayMode = gamePlayMode;
        level->timeLimit = timeLimit;
    }
    // The result is kept, not returned at once, so the session id is queued even when the level
    // event was refused. The level goes first, and the ordered stream delivers it first.
    bool queued = addEventToSendQueue(level);
    auto* session = new SessionIdEvent();
    if (session != nullptr) setText(session->sessionId, SessionIdEvent::kTextSize, sessionId);
    // The call comes before the && for the same reason: a false in queued must not skip it.
    return addEventToSendQueue(session) && queued;
}

bool GameEventManager::execRemoteCommand(const std::string& password, const std::string& command) {
    // A longer command is refused instead of cut, since a shortened one could mean something else.
    // The size includes the closing zero, so 63 characters pass and 64 do not. Nothing has been
    // allocated yet, so there is nothing to free.
    if (command.size() > RemoteCommandEvent::kCommandSize - 1) return false;
    auto* event = new RemoteCommandEvent();
    if (event != nullptr) {
        // The view is cut before setText sees it: a password of twelve characters gives its first
        // eight, a shorter or empty one is taken whole.
        setText(event->password, RemoteCommandEvent::kPasswordSize,
                std::string_view(password).substr(0, RemoteCommandEvent::kMaxPassword));
        setText(event->Command, RemoteCommandEvent::kCommandSize, command);
    }
    return addEventToSendQueue(event);
}

}  // namespace vosk::qv
