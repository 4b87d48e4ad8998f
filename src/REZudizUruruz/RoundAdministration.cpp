// What the administrator, the clients and the rules steer a round with: the player list, the
// team-kill verdicts, the object spawners, the notices to one player, the debug lines and the
// scout view, in which a player's camera looks through a scout camera object.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/IGameMenu.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/GhostManager.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"
#include "WorldObjTemplQV/SupplyDepot.h"

namespace vosk::qv {

namespace {

using rules::localHuman;
using rules::playerById;

}  // namespace

// Builds one line for each player, for example "Id:2 - Ann is local. is an AI bot." and a line
// break. Without a player manager the text is empty.
std::string GameServer::listPlayers() const {
    std::string text;
    if (zarn::world::playerManager == nullptr) return text;
    for (zarn::world::IPlayer* player : zarn::world::playerManager->getPlayers()) {
        text += "Id:" + std::to_string(player->getId()) + " - " + player->getName();
        if (player->getIsRemote()) {
            text += " is remote ";
            std::string address;
            // The address is added only when there is a net server, the lookup succeeds and the
            // text is not empty. Otherwise the line stops at " is remote ".
            if (mNetServer != nullptr && mNetServer->getConnectionIp(player->getId(), address) && !address.empty())
                text += "ip: " + address;
        } else {
            text += " is local.";
        }
        if (player->getIsAIPlayer()) text += " is an AI bot.";
        text += "\n";
    }
    return text;
}

// ---- Team-kill verdicts ----

namespace {

// Gives a copy of the player's team-kill state for the rules to work on. Changes to it reach the
// player only through storeTeamKills.
TeamKillRecord teamKillsOf(const QVPlayer& player) {
    TeamKillRecord record;
    record.tkPlayerId = player.getTKPlayerId();
    record.punishTaken = player.getTKPunishTaken();
    record.pending = player.getTKPending();
    return record;
}

// Writes back all three values that teamKillsOf reads. A new field in the record has to be added
// to both, or the verdict on it is lost.
void storeTeamKills(QVPlayer& player, const TeamKillRecord& record) {
    player.setTKPlayerId(record.tkPlayerId);
    player.setTKPunishTaken(record.punishTaken);
    player.setTKPending(record.pending);
}

}  // namespace

// The forms without an argument take the local human as the victim and do nothing when there is
// none.
void GameServer::TKForgive() {
    if (QVPlayer* local = localHuman()) TKForgive(local->getId());
}

void GameServer::TKPunish() {
    if (QVPlayer* local = localHuman()) TKPunish(local->getId());
}

// Works only while punish mode is off, and TKPunish(int) only while it is on, so under one setting
// just one of the two verdicts has an effect. The rules change copies of the records, which are
// then stored on the players.
void GameServer::TKForgive(int victimId) {
    QVPlayer* victim = getPlayer(victimId);
    if (victim == nullptr || mTeamKillRules.getTKPunishMode()) return;
    TeamKillRecord victimRecord = teamKillsOf(*victim);
    // The killer may no longer be found. The rules then get a null record for him, and the
    // victim's own record is still updated and stored.
    QVPlayer* killer = getPlayer(TeamKillRules::killerOf(victimRecord));
    TeamKillRecord killerRecord = killer != nullptr ? teamKillsOf(*killer) : TeamKillRecord{};
    mTeamKillRules.forgive(victimRecord, killer != nullptr ? &killerRecord : nullptr);
    storeTeamKills(*victim, victimRecord);
    // When victim and killer are the same player, there are two copies of one state. Only the
    // victim's is stored, as storing the second would overwrite the result of the first.
    if (killer != nullptr && killer != victim) storeTeamKills(*killer, killerRecord);
}

void GameServer::TKPunish(int victimId) {
    QVPlayer* victim = getPlayer(victimId);
    if (victim == nullptr || !mTeamKillRules.getTKPunishMode()) return;
    TeamKillRecord victimRecord = teamKillsOf(*victim);
    QVPlayer* killer = getPlayer(TeamKillRules::killerOf(victimRecord));
    TeamKillRecord killerRecord = killer != nullptr ? teamKillsOf(*killer) : TeamKillRecord{};
    // The verdict updates the records and also returns an action. The records are stored first,
    // and the action is carried out last.
    const TeamKillRules::Action action =
        mTeamKillRules.punish(victimRecord, killer != nullptr ? &killerRecord : nullptr);
    storeTeamKills(*victim, victimRecord);
    // Without a separate killer the verdict ends here, so a player who is his own killer is not
    // kicked by it.
    if (killer == nullptr || killer == victim) return;
    storeTeamKills(*killer, killerRecord);
    // The kick comes after both stores, and killer is not used once it has been asked for.
    if (action == TeamKillRules::Action::Kick) kickPlayer(killer->getId());
}

// ---- Object spawners ----

namespace {

// Gives null for a null object as well as for one that is not a spawner, so callers need a single
// check.
zarn::world::IObjectSpawner* spawnerOf(zarn::world::IObject* object) {
    return dynamic_cast<zarn::world::IObjectSpawner*>(object);
}

}  // namespace

// Marks every spawner in reach of the position as used, not just the nearest one.
void GameServer::useObjectSpawner(zarn::Pos3 position) {
    if (zarn::world::objectManager == nullptr) return;
    for (const auto& [id, object] : zarn::world::objectManager->getObjectSpawnerMap()) {
        zarn::world::IObjectSpawner* spawner = spawnerOf(object);
        // This must stay ahead of the position lookup below: it also skips null entries of the
        // map, which would otherwise be dereferenced there.
        if (spawner == nullptr) continue;
        const zarn::Pos3& at = object->getAbsolutePosition();
        const float dx = at.x - position.x, dy = at.y - position.y, dz = at.z - position.z;
        if (dx * dx + dy * dy + dz * dz < spawner->getUseButtonRadius()) spawner->setUsed(true);
    }
}

// The event goes out before any local check, so the clients are told even when this game has no
// local human. The rest plays the effect here, for a local human only.
void GameServer::triggerObjectSpawner(unsigned spawnerId) {
    TriggerObjectSpawnerEvent event;
    event.spawnerId = spawnerId;
    sendGameEventToAll(event, true);
    if (localHuman() == nullptr || zarn::world::objectManager == nullptr) return;
    // With five spawners the ids 0 to 4 pass. The comparison is unsigned and comes before the cast
    // to int, so a huge id is turned away rather than becoming negative.
    if (spawnerId >= zarn::world::objectManager->getObjectSpawnerMap().size()) return;
    if (zarn::world::IObjectSpawner* spawner =
            spawnerOf(zarn::world::objectManager->getObjectSpawner(static_cast<int>(spawnerId))))
        spawner->playEffectOnObjectSpawner();
}

// ---- Notices to one player ----

void GameServer::triggerSpecialGameEvent(int type, QVPlayer* player) {
    // Types other than the ammo refill and the hit indication are dropped without a message.
    if (player == nullptr || (type != SGEAmmoRefill && type != SGEHitIndication)) return;
    // The local human is served directly and nothing is queued for a connection. The refill sound
    // needs a default vehicle that is a SoldierFace; for others nothing happens.
    if (player == localHuman()) {
        if (type == SGEHitIndication) {
            player->setHit();
        } else if (auto* soldier = dynamic_cast<zarn::world::SoldierFace*>(player->getDefaultVehicle())) {
            soldier->triggerRefillAmmoSound();
        }
        return;
    }
    // A player without a client connection gets no notice.
    ClientConnection* connection = getClient(player->getId());
    if (connection == nullptr) return;
    // The two notices travel by different ways: a hit sets a flag on the ghost manager, whatever
    // the state of the connection, while a refill is queued as an event of its own.
    if (type == SGEHitIndication) {
        // Many hits before the next ghost section make one indication.
        if (GhostManager* ghosts = connection->getGhostManager()) ghosts->setShowHitConfirmation(true);
    } else if (connection->getDatabaseSent()) {  // a ready connection, as the rules' events go
        if (GameEventManager* events = connection->getGameEventManager())
            events->addEvent(SpecialGameEvent(SGEAmmoRefill));
    }
}

// ---- Debug lines ----

void GameServer::clearDebugLines() {
    // The line lists are emptied before the object manager is looked at, so old lines go even when
    // there are no objects to ask.
    mDebugLineStarts.clear();
    mDebugLineEnds.clear();
    mDebugLineColors.clear();
    if (zarn::world::objectManager == nullptr) return;
    for (const auto& [id, object] : zarn::world::objectManager->getSupplyDepotMap()) {
        if (object == nullptr) {
            zarn::streamWarning() << "QMR: NULL ptr!!?!?!";
            continue;
        }
        // The template has to be checked before its class id is read below. A bad entry is logged
        // and skipped, and the remaining depots still get their turn.
        const zarn::world::IObjectTemplate* t = object->getTemplate();
        if (t == nullptr) {
            zarn::streamWarning() << "QMR: object without template!?!?!";
            continue;
        }
        auto* depot = dynamic_cast<zarn::world::SupplyDepot*>(object);
        // Both the template's class id and the object's own type must say supply depot; the cast
        // alone is not enough to pass.
        if (t->getClassID() != zarn::world::CID_SupplyDepotTemplate || depot == nullptr) {
            zarn::streamWarning() << "QMR: object that are not a supplyDepot!!!";
            continue;
        }
        depot->debugInfo();
    }
}

// ---- Scout view ----

namespace {

// The camera of the player when the position it controls has the art view; else null.
zarn::world::ICameraObject* artViewCamera(QVPlayer* player) {
    // The cast of a null player gives null, so callers may pass the result of localHuman() or
    // playerById() unchecked. It also means that a camera returned here implies a player who is
    // not null.
    auto* engine = dynamic_cast<zarn::world::IPlayer*>(player);
    if (engine == nullptr || engine->getVehicle() == nullptr) return nullptr;
    zarn::world::IPlayerControlObject* control = zarn::world::findPlayerControlObject(engine->getVehicle());
    if (control == nullptr || !control->getArtPos()) return nullptr;
    return engine->getCamera();
}

// The render view the player looks through: its own, else the engine's.
zarn::rend::IRenderView* renderViewOf(const QVPlayer* player) {
    // The result can still be null when the engine has no view either, so callers test it.
    zarn::rend::IRenderView* view = player != nullptr ? player->getRenderView() : nullptr;
    return view != nullptr ? view : zarn::rend::renderView;
}

}  // namespace

// Enters the scout view of the object with this id, or leaves the current view when no such object
// is found. Both act on the local human and need his camera from artViewCamera.
void GameServer::toggleScoutCamera(uint32_t objectId) {
    zarn::world::IObject* object = nullptr;
    if (auto* objects = zarn::world::objectManager) {
        object = objects->getObjectFromGrid(objectId);
        // The second grid is searched only when the first has no such object.
        if (object == nullptr) object = objects->getObjectFromNoCollisionGrid(objectId);
    }
    QVPlayer* local = localHuman();
    zarn::world::ICameraObject* camera = artViewCamera(local);
    if (object == nullptr) {
        // An id of -1 means that no scout view is on, so there is nothing to restore.
        if (m_viewedScoutCameraId == -1 || camera == nullptr) return;
        leaveScoutView(*local, *camera, true);
        return;
    }
    if (camera == nullptr) return;
    camera->setExternCameraTrans(object->getAbsoluteTransformation());
    // Has to run before setViewMode: it reads the camera's present mode, and after the switch it
    // would find the scout mode and keep nothing.
    keepViewBeforeScoutView(local, *camera);
    // If the camera refuses the mode, the scope stays off and the viewed id is unchanged, so this
    // call does not count as entering a view.
    if (!camera->setViewMode(kScoutCameraViewMode, nullptr, false)) return;
    zarn::streamWarning() << "enableScope - setFov(0.1)";
    if (menu::hudManager != nullptr) menu::hudManager->enableScope(true);
    m_viewedScoutCameraId = static_cast<int32_t>(objectId);
}

// Takes a network id instead of a grid id. The playerId matters only when the object is found;
// with no object, it is the local human's view that ends.
void GameServer::toggleScoutCamera(uint16_t networkableId, uint8_t playerId) {
    zarn::world::IObject* object =
        zarn::io::networkManager != nullptr ? zarn::io::networkManager->getObject(networkableId) : nullptr;
    if (object == nullptr) {
        QVPlayer* local = localHuman();
        zarn::world::ICameraObject* camera = artViewCamera(local);
        if (m_viewedScoutCameraId == -1 || camera == nullptr) return;
        // Passing false leaves the scope display and the menu's selection as they are.
        leaveScoutView(*local, *camera, false);
        return;
    }
    QVPlayer* player = playerById(playerId);
    zarn::world::ICameraObject* camera = artViewCamera(player);
    if (camera == nullptr) return;
    camera->setExternCameraTrans(object->getAbsoluteTransformation());
    keepViewBeforeScoutView(player, *camera);
}

// The view mode and field of view to go back to, taken only while the camera is not in the scout
// view already: a second scout camera keeps those of the first.
void GameServer::keepViewBeforeScoutView(const QVPlayer* player, zarn::world::ICameraObject& camera) {
    if (camera.getViewMode() == kScoutCameraViewMode) return;
    m_savedCameraMode = static_cast<int32_t>(camera.getViewMode());
    // Without a render view the field of view saved earlier stays in place.
    if (zarn::rend::IRenderView* view = renderViewOf(player)) m_savedFieldOfView = view->getFieldOfView();
}

// Undoes the scout view from what keepViewBeforeScoutView saved, so a view must have been kept
// before this is called. Both callers make sure that the viewed id is not -1.
void GameServer::leaveScoutView(const QVPlayer& local, zarn::world::ICameraObject& camera, bool withHud) {
    if (zarn::rend::IRenderView* view = renderViewOf(&local)) view->setFieldOfView(m_savedFieldOfView);
    camera.setViewMode(static_cast<zarn::world::CameraViewMode>(m_savedCameraMode), nullptr, false);
    // The identity matrix replaces the transformation taken from the scout object.
    camera.setExternCameraTrans(zarn::Mat4::getIdentity());
    if (withHud) {
        if (menu::hudManager != nullptr) menu::hudManager->enableScope(false);
        if (IGameMenu* menu = gameServerHost != nullptr ? gameMenuOf(gameServerHost->getMenu()) : nullptr)
            menu->disableSelecting();
    }
    // Clears the mark that the toggles test, so a second request to leave returns early instead of
    // restoring again.
    m_viewedScoutCameraId = -1;
}

}  // namespace vosk::qv
