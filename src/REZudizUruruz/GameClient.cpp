/*
 * Runs the client's side of a networked game. Requests such as team, spawn group or suicide become
 * events that sendToServer queues on the connection, and nothing is changed locally for them.
 * Entering and leaving vehicles is carried out here on the player's control object, with physics
 * handled differently for the local player and remote ones. Collisions are turned into effects,
 * and key presses into predicted messages for the vehicle the player is in.
 */
#include "REZudizUruruz/GameClient.h"

#include <cmath>
#include <ostream>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/IObject.h"
#include "QVMaterialSystem/IMaterialManager.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/ObjectHelpers.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "REZudizUruruz/TeamEvents.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::qv {

using zarn::Vec3;
using zarn::world::IObject;
using zarn::world::IPlayerControlObject;
using zarn::world::IPlayerObject;

namespace {

// The player-control object at or above the object: up the parents while each answers the
// composite-object interface, until one of them also answers the player-control interface.
IPlayerControlObject* controlAtOrAbove(IObject* object) {
    // The search moves on from the composite object found, not from the object asked, and ends
    // with null at the first object that is not a composite.
    for (IObject* o = object; o != nullptr; o = o->getParent()) {
        auto* composite = static_cast<IObject*>(o->queryInterface(zarn::world::IID_ICompositeObject));
        if (composite == nullptr) return nullptr;
        if (zarn::IBase* control = composite->queryInterface(zarn::world::IID_IPlayerControlObject))
            return static_cast<IPlayerControlObject*>(control);
        o = composite;
    }
    return nullptr;
}

bool pressed(const zarn::io::PlayerInput& input, int action) { return input.isPressed(action); }

}  // namespace

zarn::IBase* GameClient::create(uint32_t iid, zarn::IBase* outer) {
    return zarn::createInstanceOf<GameClient>(iid, outer);
}

// The event-type table and the ghost pools, as for the server game.
GameClient::GameClient() {
    // The event table is shared, so it is set up only when none exists yet.
    if (!GameEvent::hasMemory()) GameEvent::initEvents();
    GhostManager::initMemoryPools();
}

GameClient::~GameClient() {
    disconnect(0);
    m_waitServer.close();
}

zarn::IBase* GameClient::queryInterface(uint32_t iid) const {
    auto* self = const_cast<GameClient*>(this);
    // The pointer is cast to the interface asked for before it is returned as the base, so that a
    // caller can cast it back to that interface. An unknown id gives null.
    if (iid == zarn::IID_IBase || iid == IID_IGame) return static_cast<IGame*>(self);
    if (iid == IID_IGameClient || iid == IID_IGameNetworked) return static_cast<IGameClient*>(self);
    return nullptr;
}

bool GameClient::close() {
    Game::close();
    return true;
}

// ---- Requests to the server ----

bool GameClient::sendToServer(const StreamableEvent& event) {
    // False means that nothing was queued: there is no connection, it has no event manager, or the
    // manager did not accept the event.
    GameEventManager* events = m_connection != nullptr ? m_connection->getGameEventManager() : nullptr;
    return events != nullptr && events->addEvent(event);
}

void GameClient::suicide(int) {
    if (m_connection == nullptr) return;
    zarn::streamDebug() << "Committing Suicide";
    sendToServer(SuicideEvent());
}

void GameClient::TKForgive() {
    if (m_connection != nullptr) sendToServer(SpecialGameEvent(SGETeamKillForgiven));
}

void GameClient::TKPunish() {
    if (m_connection != nullptr) sendToServer(SpecialGameEvent(SGETeamKillPunished));
}

void GameClient::setTeam(int team) { setTeam(m_localPlayer, team); }

void GameClient::setTeam(QVPlayer* player, int team) {
    // A team can be requested for the local player only. -1 sends nothing; narrowed to the
    // one-byte field it would go out as 255.
    if (m_connection == nullptr || player == nullptr || player != m_localPlayer || team == -1) return;
    zarn::streamDebug() << "Setteam request " << team;
    SetTeamEvent event;
    event.playerId = static_cast<uint8_t>(player->getId());  // the server acts only on its sender's own player
    event.team = static_cast<uint8_t>(team);
    sendToServer(event);
}

void GameClient::setSpawnGroup(QVPlayer* player, int group) {
    // The same restriction to the local player applies, and group 0 sends no request.
    if (m_connection == nullptr || player == nullptr || player != m_localPlayer || group == 0) return;
    SpawnRequestEvent event;
    event.spawngroup = static_cast<uint8_t>(group);
    // The request carries the kit that the player has at this moment.
    event.kit = static_cast<uint8_t>(player->getKit());
    sendToServer(event);
}

// ---- Collisions ----

void GameClient::handleCollisionForProjectile(IObject* a, IObject* b, const Vec3& first, const Vec3& second,
                                              const Vec3& third, int materialA, int materialB) {
    handleCollision(a, b, first, second, third, materialA, materialB);
}

void GameClient::handleCollision(IObject* a, IObject* b, const Vec3& first, const Vec3& second, const Vec3& third,
                                 int materialA, int materialB) {
    // The effect is placed relative to the first object, or to the second when there is no first;
    // with neither there is no place for it.
    IObject* object = a != nullptr ? a : b;
    if (object == nullptr) return;
    // The absolute value makes the direction of the vectors irrelevant. For first (0, -10, 0) and
    // second (0, 1, 0) the result is 1, and for vectors at right angles it is 0. The speed is lost
    // by normalising, so the magnitude of first is passed on separately below.
    const float angle = std::fabs(zarn::normalisedByEngineRule(second).dot(zarn::normalisedByEngineRule(first)));
    zarn::world::IMaterialManager* materials = zarn::world::materialManager;
    const zarn::world::IObjectTemplate* effect =
        materials != nullptr ? materials->getEffectTemplate(uint32_t(materialA), uint32_t(materialB), angle) : nullptr;
    // No material manager, or no template for this pair of materials and angle, means no effect.
    if (effect == nullptr) return;
    zarn::Pos3 at = object->getAbsolutePosition();
    // The third vector is an offset from the object's position, not a position in the world.
    at += third;
    playCollisionEffect(at, effect, second, angle, first.getMagnitude());
}

// ---- Vehicles ----

bool GameClient::enterVehicle(QVPlayer* player, IPlayerObject* object, bool ownBody) {
    // Tested before the log line, which already uses the object.
    if (object == nullptr) return false;
    zarn::streamDebug() << "entervehicbb:" << rules::templateNameOf(object) << ":" << object->getBoundingRadius();
    IPlayerControlObject* control = controlAtOrAbove(object);
    if (control == nullptr || player == nullptr) return false;
    control->enter(player);
    // Read after enter(), so the default vehicle becomes whatever the player now occupies.
    if (ownBody) player->setDefaultVehicle(player->getVehicle());
    // Only a player controlled on this machine gets the physics change, the enabling and the
    // first-person view.
    if (!player->getIsRemote()) {
        disablePhysics(rules::asPlayerObject(player->getVehicle()), false);
        enableObject(object, false);
        if (ownBody && rules::templateClassOf(object) == zarn::world::CID_QVSoldierTemplate)
            if (auto* soldier = dynamic_cast<zarn::world::SoldierFace*>(static_cast<IObject*>(object)))
                soldier->setFirstPerson(true);
    }
    return true;
}

bool GameClient::exitVehicle(QVPlayer* player, bool exitPlayer) {
    IObject* vehicle = player != nullptr ? player->getVehicle() : nullptr;
    if (vehicle == nullptr) return false;
    // Done before leaving, while the old vehicle is still known as the player's.
    if (!player->getIsRemote()) reenablePhysics(rules::asPlayerObject(vehicle), false);
    IPlayerControlObject* control = controlAtOrAbove(vehicle);
    if (control == nullptr) return false;
    // Has to come before the exit calls, since it asks the control object the player is about to
    // leave.
    if (player == m_localPlayer && control->getArtPos()) toggleScoutCamera(0xFFFFFFFFu);
    if (exitPlayer)
        control->exitPlayer();
    else
        control->exit();
    // Asked again because leaving may have put the player into another object, such as the own
    // body. With none there is no physics left to adjust.
    IObject* now = player->getVehicle();
    if (now == nullptr) return true;
    if (!player->getIsRemote()) {
        disablePhysics(rules::asPlayerObject(now), false);
        resetPhysics(rules::asPlayerObject(now), false);
    } else if (now->getPhysicsNode() != nullptr && (now->getFlags() & zarn::world::OFIsDisabled) == 0) {
        // A remote player's body is switched off only while it has physics to stop and is on.
        disableObject(rules::asPlayerObject(now), false);
    }
    return true;
}

QVPlayer* GameClient::findPlayer(uint8_t id) {
    // find() is used instead of indexing, so an unknown id does not add an empty entry to the map.
    const auto it = m_players.find(id);
    return it != m_players.end() ? it->second : nullptr;
}

bool GameClient::setDefaultVehicle(int playerId, uint16_t objectId) {
    QVPlayer* player = findPlayer(static_cast<uint8_t>(playerId));
    if (player == nullptr) {
        zarn::formatWarning("Failed to set default vehicle");
        return false;
    }
    auto* network = zarn::io::networkManager;
    IObject* object = network != nullptr ? network->getObject(objectId) : nullptr;
    // Without a network manager, or with an id it does not know, the default vehicle stays
    // unchanged.
    if (object == nullptr) return false;
    player->setDefaultVehicle(object);
    return true;
}

bool GameClient::setVehicle(int playerId, uint16_t objectId, bool ownBody) {
    QVPlayer* player = findPlayer(static_cast<uint8_t>(playerId));
    // An unknown player gives true without a warning, unlike in setDefaultVehicle, so callers
    // cannot take true as proof that someone entered.
    if (player == nullptr) return true;
    auto* network = zarn::io::networkManager;
    IObject* object = network != nullptr ? network->getObject(objectId) : nullptr;
    return enterVehicle(player, rules::asPlayerObject(object), ownBody);
}

// ---- Triggers ----

void GameClient::predictPlayerTriggers(QVPlayer* player, zarn::io::PlayerInput& input, uint32_t flags) {
    if (player == nullptr) return;
    IObject* vehicle = player->getVehicle();
    if (vehicle == nullptr) return;
    // The own body is the default vehicle; in anything else the player counts as riding. With
    // kPredictOwnBodyOnly set, a riding player triggers nothing, and a player in the own body
    // triggers alternate fire and number keys but neither fire nor reload.
    const bool inOwnBody = vehicle == player->getDefaultVehicle();
    const bool ownBodyOnly = (flags & kPredictOwnBodyOnly) != 0;
    if (!ownBodyOnly && pressed(input, zarn::io::PIFire)) vehicle->handleMessage(kPredictedFireMessage, player);
    if (!ownBodyOnly && pressed(input, zarn::io::PIReload)) vehicle->handleMessage(kPredictedReloadMessage, player);
    if ((!ownBodyOnly || inOwnBody) && pressed(input, zarn::io::PIAltFire))
        vehicle->handleMessage(kPredictedAltFireMessage, player);
    if (!inOwnBody) return;
    // Relies on nine consecutive values in both enumerations: key 0 pairs PIMenuSelect1 with the
    // first number-key message, key 8 pairs the ninth with the ninth. Several keys pressed
    // together send one message each.
    for (int key = 0; key < 9; ++key)
        if (pressed(input, zarn::io::PIMenuSelect1 + key))
            vehicle->handleMessage(zarn::world::TemplateMessage(kPredictedNumberKeyMessage + key), player);
}

}  // namespace vosk::qv
