// Items changing hands (flags and kits) and the player's action keys: use, fire, kit pickup,
// reload, score board, number keys and the camera keys.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AI/BotServices.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QvMenu/IGameMenu.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/Pickups.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "WorldObjTemplQV/IItemContainerObject.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::qv {

using zarn::io::PlayerInput;
using zarn::world::IObject;
using zarn::world::IPlayerControlObject;
using zarn::world::IPlayerObject;

namespace pickups {

// Turns a player's pressed inputs into messages, states and seat changes, and announces flags and
// kits that change hands. checkPlayerTriggers works through the keys in a fixed order on one
// vehicle pointer: use comes first because it can put the player into another object, and the
// camera keys come last. The kit key looks for a kit with findKitObject and passes it to
// handlePickup, which sends its event to all clients before the base Game takes over. handleDrop
// does the same for a flag and finally clears the item's owner.
constexpr float kFarAway = 100000.0f;  // squared distances from here on are never chosen
constexpr int kLastViewMode = 18;
constexpr int kNoseViewMode = 3;
// Template messages of the action keys; the number keys 1 to 9 send 9 to 17.
constexpr zarn::world::TemplateMessage kFireMessage = 6, kAltFireMessage = 7, kReloadMessage = 8;
// Equal to kReloadMessage without a clash: the loop that adds to it starts at key 1, so 9 is the
// lowest number it sends.
constexpr zarn::world::TemplateMessage kNumberKeyMessageBase = 8;

// Null without a host. Both callers test the result and skip only the menu's part, so the flag
// event goes out either way.
IGameMenu* gameMenu() { return gameServerHost != nullptr ? gameMenuOf(gameServerHost->getMenu()) : nullptr; }

void setFlagHolder(GameServer& server, bool holds, int playerId) {
    FlagHolderEvent event;
    event.holdsFlag = holds;
    // Ids travel in 8 bits, so the -1 passed for a missing player goes out as 255.
    event.playerId = static_cast<uint8_t>(playerId);
    server.sendGameEventToAll(event, true);
}

// The camera template's offset for the view from the nose; (0, 0, 0) is none.
bool hasCameraOffset(zarn::world::ICameraObject& camera) {
    const auto* object = static_cast<IObject*>(camera.queryInterface(zarn::world::IID_IObject));
    zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    const auto* kind =
        t != nullptr
            ? static_cast<const zarn::world::CameraTemplate*>(t->queryImplementation(zarn::world::CID_CameraTemplate))
            : nullptr;
    // An object without a template, or with one of another class, counts as having no offset.
    if (kind == nullptr) return false;
    const zarn::Vec3& offset = kind->getOutsideHudOffset();
    return offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f;
}

// The next view mode after the current one (18 is followed by 0) that the camera takes; one round
// at most, so a camera that takes none is left as it is.
void cycleViewMode(zarn::world::ICameraObject& camera) {
    int mode = camera.getViewMode();
    // 19 tries cover modes 0 to 18 once. From mode 5 they run 6 to 18, then 0 to 5, so the
    // starting mode itself is tried last.
    for (int tries = 0; tries <= kLastViewMode; ++tries) {
        mode = mode >= kLastViewMode ? 0 : mode + 1;
        if (camera.setViewMode(mode, nullptr, false)) return;
    }
}

}  // namespace pickups

IObject* findKitObject(const zarn::Pos3& position, float radius) {
    auto* objects = zarn::world::objectManager;
    if (objects == nullptr) return nullptr;
    // This is a reference to the shared list, not a copy, so nothing that refills it may run
    // before the loop below ends.
    std::vector<IObject*>& near = objects->getObjectTempVector();
    zarn::world::ObjectFlagPredicator active(zarn::world::OFIsActive);
    objects->getObjectsFromGrid(position, radius, near, &active);
    IObject* nearest = nullptr;
    float best = pickups::kFarAway;
    for (IObject* object : near) {
        // The grid search filters by the active flag alone, so other kinds of object are dropped
        // here.
        if (rules::templateClassOf(object) != zarn::world::CID_KitTemplate) continue;
        const zarn::Pos3& at = object->getAbsolutePosition();
        const float dx = at.x - position.x, dy = at.y - position.y, dz = at.z - position.z;
        // Squares are compared to spare the root: offsets 3, 0 and 4 give 25. The starting limit
        // of 100000 is a distance of about 316, which holds even when the radius is larger.
        const float squared = dx * dx + dy * dy + dz * dz;
        if (squared < best) {
            best = squared;
            nearest = object;
        }
    }
    // Emptied so that the shared list keeps no pointers to objects that may be destroyed later.
    near.clear();
    return nearest;
}

// Flags and kits get an event of their own first; an item of another kind goes straight to the
// base class.
void GameServer::handlePickup(IPlayerObject* item, zarn::world::IPlayer* player, IPlayerObject* holder, bool) {
    const int id = player != nullptr ? player->getId() : -1;
    const uint32_t kind = rules::templateClassOf(item);
    if (kind == zarn::world::CID_FlagTemplate) {
        zarn::formatDebug("Flag is captured");
        zarn::streamDebug() << "flag picked up by " << (player != nullptr ? player->getName() : std::string()) << " id "
                            << id << " multiid " << static_cast<char>(id);
        // The menu needs a player record to name the carrier. Team 1 selects the Axis message and
        // any other team value the Allied one.
        if (IGameMenu* menu = pickups::gameMenu())
            if (QVPlayer* record = getQVPlayer(player))
                menu->captureTheFlag(record->getTeam() == 1 ? CTFMAxisStole : CTFMAlliedStole, record);
        pickups::setFlagHolder(*this, true, id);
    } else if (kind == zarn::world::CID_KitTemplate) {
        HandlePickupEvent event;
        event.pId = static_cast<uint8_t>(id);
        event.netId = rules::networkIdOf(item);
        zarn::streamDebug() << "Kit Picked Up: on object " << event.netId;
        sendGameEventToAll(event, true);
    }
    // The base class is told true whatever the caller passed, since this override ignores its last
    // argument.
    Game::handlePickup(item, player, holder, true);
}

void GameServer::handleDrop(IPlayerObject* item, zarn::world::IPlayer* player, IPlayerObject* holder, bool) {
    if (rules::templateClassOf(item) == zarn::world::CID_FlagTemplate) {
        pickups::setFlagHolder(*this, false, player != nullptr ? player->getId() : -1);
        if (IGameMenu* menu = pickups::gameMenu())
            if (QVPlayer* record = getQVPlayer(player))
                menu->captureTheFlag(record->getTeam() == 1 ? CTFMAlliedDropped : CTFMAxisDropped, record);
    }
    zarn::formatDebug("Flag is dropped");
    // Called for items of any kind, and before the owner is cleared, so the base class still sees
    // the item as it was held.
    Game::handleDrop(item, player, holder, true);
    // Held by nobody. The item's replication samples the holder from the item, so the change
    // reaches the clients with the next update.
    if (auto* dropped = item != nullptr
                            ? static_cast<zarn::world::IItemObject*>(item->queryInterface(zarn::world::IID_IItemObject))
                            : nullptr)
        dropped->setOwnerId(-1);
}

void GameServer::checkPlayerTriggers(QVPlayer* player, PlayerInput input) {
    if (player == nullptr) return;
    const double now = zarn::WorldPref::mWorldTime;
    IObject* vehicle = player->getVehicle();
    // The use key does nothing while the player is in the default camera, unless the debug switch
    // allows entering from there.
    if (input.isPressed(zarn::io::PIUse) && (vehicle != player->getDefaultCamera() || m_debugFreeCameraEnter)) {
        toggleEntryPoint(player, false);
        // Read again because the toggle may have moved the player; otherwise the fire and reload
        // messages below would go to the object just left.
        vehicle = player->getVehicle();
    }
    const bool fire = input.isPressed(zarn::io::PIFire);
    if (fire && vehicle != nullptr) vehicle->handleMessage(pickups::kFireMessage, player);
    // Set on each call, pressed or not, so releasing the key clears the state. The same holds for
    // the alternate fire and the score board.
    player->setFiringState(fire);
    const bool altFire = input.isPressed(zarn::io::PIAltFire);
    if (altFire && vehicle != nullptr) vehicle->handleMessage(pickups::kAltFireMessage, player);
    player->setAltFiringState(altFire);

    if (input.isPressed(zarn::io::PIDrop) && rules::templateClassOf(vehicle) == zarn::world::CID_QVSoldierTemplate) {
        const auto* soldier = dynamic_cast<const zarn::world::SoldierFace*>(vehicle);
        const auto* container = static_cast<const zarn::world::IItemContainerObject*>(
            vehicle->queryInterface(zarn::world::IID_IItemContainerObject));
        // The soldier must be neither firing nor in recoil, and more than the cool-down must have
        // passed since the last kit taken.
        if (soldier != nullptr && soldier->isNotFireingOrHaveRecoil() &&
            now - double(player->getKitTimeStamp()) > double(kKitPickupCoolDown) && container != nullptr) {
            IObject* kit = findKitObject(vehicle->getAbsolutePosition(), kKitSearchRadius);
            const auto* item =
                kit != nullptr
                    ? static_cast<const zarn::world::IItemObject*>(kit->queryInterface(zarn::world::IID_IItemObject))
                    : nullptr;
            // Only the nearest kit is considered. If its type does not match the soldier's
            // container, nothing is picked up, even when a matching kit lies a little farther
            // away.
            if (item != nullptr && item->getItemType() == container->getItemContainerType()) {
                handlePickup(rules::asPlayerObject(kit), player, rules::asPlayerObject(vehicle), true);
                // Stamped only after a pickup, so a press that finds no fitting kit does not start
                // the cool-down.
                player->setKitTimeStamp(float(now));
            }
        }
    }
    if (input.isPressed(zarn::io::PIReload) && vehicle != nullptr)
        vehicle->handleMessage(pickups::kReloadMessage, player);
    player->setScoreBoardActive(input.isPressed(zarn::io::PIShowScoreBoard));

    // In the default vehicle the number keys are messages to that object; in any other vehicle
    // they choose a position.
    if (vehicle != nullptr && vehicle == player->getDefaultVehicle()) {
        for (int key = 1; key <= 9; ++key)
            if (input.isPressed(zarn::io::PIMenuSelect1 + key - 1))
                vehicle->handleMessage(pickups::kNumberKeyMessageBase + key, player);
    } else if (vehicle != nullptr) {
        // Positions count from 0, so key 1 asks for position 0. With several keys down the lowest
        // wins, because the loop stops at the first hit.
        int wanted = -1;
        for (int key = 0; key < 9 && wanted < 0; ++key)
            if (input.isPressed(zarn::io::PIMenuSelect1 + key)) wanted = key;
        IPlayerControlObject* current = zarn::world::findPlayerControlObject(vehicle);
        // The current position says where the player may go, while the map of all positions is
        // taken from the root of the vehicle.
        IPlayerControlObject* whole = zarn::world::findPlayerControlObject(zarn::world::getRootParent(vehicle));
        if (wanted >= 0 && current != nullptr && whole != nullptr && wanted != current->getPcoId()) {
            // An empty list allows every position. With a list of 0 and 2, key 3 (position 2)
            // passes and key 2 (position 1) is refused.
            const std::vector<int>& allowed = current->getPcoPosId();
            const bool reachable =
                allowed.empty() || std::find(allowed.begin(), allowed.end(), wanted) != allowed.end();
            const auto& positions = whole->getPcos();
            const auto target = positions.find(wanted);
            if (reachable && target != positions.end() && target->second != nullptr) {
                IPlayerControlObject* position = target->second;
                // A taken position is never entered directly. Only on an AI level, and only for a
                // human facing a bot, is the bot manager asked; otherwise the key has no effect.
                if (zarn::world::IPlayer* holder = position->getOccupingPlayer()) {
                    QVPlayer* bot = getQVPlayer(holder);
                    if (m_isAiLevel && !player->getIsAIPlayer() && bot != nullptr && bot->getIsAIPlayer() &&
                        ai::IBotManager::instance != nullptr)
                        ai::IBotManager::instance->playerRequestPlayerControlObject(player, bot);
                } else {
                    // Zeroed before both halves of the move, so that a time left by exitVehicle is
                    // not what enterVehicle sees.
                    player->setTimeAtEnterExit(0.0f);
                    exitVehicle(player);
                    player->setTimeAtEnterExit(0.0f);
                    enterVehicle(player,
                                 rules::asPlayerObject(
                                     static_cast<IObject*>(position->queryInterface(zarn::world::IID_IObject))),
                                 false);
                }
            }
        }
    }
    // Asks the player for the vehicle again, since a number key may just have changed the
    // position.
    if (input.isPressed(zarn::io::PIToggleCamera))
        if (IPlayerControlObject* control = zarn::world::findPlayerControlObject(player->getVehicle()))
            control->nextCamera();

    // Only the view mode keys depend on this switch; everything above has already run.
    if (!mExternalViews) return;
    zarn::world::ICameraObject* camera = player->getCamera();
    if (camera == nullptr) return;
    if (input.isPressed(zarn::io::PIToggleCameraMode)) {
        // The view stays in mode 3 for one more press only when the nose camera is allowed, its
        // offset is not yet in use and the template has one. That press asks for the offset; the
        // next one moves on to mode 4 or the next mode taken.
        if (!mAllowNoseCam || camera->getViewMode() != pickups::kNoseViewMode || camera->getUseOutsideHudOffset() ||
            !pickups::hasCameraOffset(*camera))
            pickups::cycleViewMode(*camera);
        else
            camera->setViewMode(pickups::kNoseViewMode, nullptr, true);
    }
    if (input.isPressed(zarn::io::PICameraMode1)) {
        // The mode is read before it is set, so that the first press selects mode 3 plainly and a
        // repeated press asks for the offset if it is not in use.
        const bool nose = mAllowNoseCam && camera->getViewMode() == pickups::kNoseViewMode;
        camera->setViewMode(pickups::kNoseViewMode, nullptr, nose && !camera->getUseOutsideHudOffset());
    }
    const std::pair<int, int> views[] = {
        {zarn::io::PICameraMode2, 12}, {zarn::io::PICameraMode3, 13}, {zarn::io::PICameraMode4, 14}};
    // The keys are tested independently, so with several down the later entry in the table is
    // applied last.
    for (const auto& [key, mode] : views)
        if (input.isPressed(key)) camera->setViewMode(mode, nullptr, false);
}

}  // namespace vosk::qv
