// Vehicles and entry points: players entering and leaving vehicle positions, their default
// vehicle, and what the use key does.
#include "AI/BotServices.h"
#include "AI/IAIMain.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/Object.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldObject/IPhysics.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/ObjectHelpers.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "WorldObjTemplQV/QVfindEntryPoint.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::qv {

using zarn::world::IObject;
using zarn::world::IPlayerControlObject;
using zarn::world::IPlayerObject;

namespace vehicles {

using rules::asPlayerObject;

// The vehicle display follows the local player: told when he, or a player in the vehicle he sits
// in, enters or leaves. The local player is the first player that is not remote. True when the
// display is concerned.
bool tellVehicleDisplay(QVPlayer* player, IObject* vehicle, bool entering) {
    auto* players = zarn::world::playerManager;
    if (players == nullptr || vehicle == nullptr) return false;
    zarn::world::IPlayer* local = nullptr;
    for (zarn::world::IPlayer* each : players->getPlayers())
        if (!each->getIsRemote()) {
            local = each;
            break;
        }
    if (local == nullptr) return false;
    const bool isLocal = local == static_cast<zarn::world::IPlayer*>(player);
    IObject* localVehicle = local->getVehicle();
    // Positions of one vehicle are separate objects under a common root, so the roots are
    // compared: a gunner entering the tank that the local player drives concerns the display,
    // although the two control different objects.
    if (!isLocal &&
        (localVehicle == nullptr || zarn::world::getRootParent(localVehicle) != zarn::world::getRootParent(vehicle)))
        return false;
    menu::HudManager* hud = menu::hudManager;
    if (menu::Vehicle* display = hud != nullptr ? hud->getVehicle() : nullptr) {
        if (entering)
            display->enterVehicle(asPlayerObject(vehicle), isLocal);
        else
            display->exitVehicle(asPlayerObject(vehicle), isLocal);
    }
    // The result says whom the change concerns, so it is true even when there is no HUD to tell.
    return true;
}

}  // namespace vehicles

namespace {

// The game objects' view of the running game: the game server when the game is one, the players'
// records, the vehicle positions' networkable components, and the spawn-point manager's groups
// and object spawners.
class ObjectHost final : public zarn::world::GameObjectHost {
public:
    // The members look up the game, the records and the spawn manager at each call and keep no
    // pointer to them, so the host can be installed before a game exists.
    ObjectHost() { install(this); }
    bool isServer() override { return server() != nullptr; }
    void giveDamage(IObject* target, float amount, const zarn::Pos3& at) override {
        // Damage from game objects counts on the server alone; in a game without the server
        // interface the call does nothing.
        if (IGameServer* s = server()) s->giveDamage(target, amount, -1, -1, -1, at, -1, false, true);
    }
    void destroyObject(IObject* object) override {
        if (game != nullptr) game->destroyObject(object);
    }
    void setCamera(zarn::world::IPlayer* player, zarn::world::ICameraObject* camera) override {
        if (QVPlayer* record = getQVPlayer(player)) record->setCamera(camera);
    }
    IObject* getDefaultVehicle(zarn::world::IPlayer* player) override {
        const QVPlayer* record = getQVPlayer(player);
        return record != nullptr ? record->getDefaultVehicle() : nullptr;
    }
    IObject* getDefaultCamera(zarn::world::IPlayer* player) override {
        const QVPlayer* record = getQVPlayer(player);
        return record != nullptr ? record->getDefaultCamera() : nullptr;
    }
    const std::map<int32_t, std::string>* getKits() override { return game != nullptr ? &game->getKits() : nullptr; }
    int getTeam(zarn::world::IPlayer* player) override {
        const QVPlayer* record = getQVPlayer(player);
        // A player without a record is reported as team 0, so a caller cannot tell him from a
        // player whose record holds 0.
        return record != nullptr ? record->getTeam() : 0;
    }
    uint32_t getPing(zarn::world::IPlayer* player) override {
        const QVPlayer* record = getQVPlayer(player);
        return record != nullptr ? record->getPing() : 0;
    }
    bool getIsAlive(zarn::world::IPlayer* player) override {
        const QVPlayer* record = getQVPlayer(player);
        return record != nullptr && record->getIsAlive();
    }
    bool getActiveCombatArea(float& x, float& z, float& width, float& depth) override {
        // The four outputs are written only when the result is true; a caller must not read them
        // after false.
        if (game == nullptr || !game->getUseActiveCombatArea()) return false;
        game->getActiveCombatArea(&x, &z, &width, &depth);
        return true;
    }
    int getMaterialToGiveDamage() override {
        IGameServer* s = server();
        return s != nullptr ? int(s->getMaterialToGiveDamage()) : 0;
    }
    bool setPositionNetworkable(IObject* position) override {
        return zarn::world::setNetworkableComp(position, zarn::io::CID_PlayerControlObjectNetworkable);
    }
    int getGameStatus() override { return game != nullptr ? int(game->getGameStatus()) : 0; }
    void handleScore(zarn::world::IPlayer* player, int message) override {
        QVPlayer* record = getQVPlayer(player);
        // A score needs both a running game and a record for the player; with either of them
        // absent the message is dropped.
        if (game != nullptr && record != nullptr)
            game->handleScore(record, zarn::world::ScoreMsg(message), nullptr, -1, -1);
    }
    void handlePickup(IObject* item, zarn::world::IPlayer* player, IObject* soldier) override {
        if (game != nullptr)
            game->handlePickup(rules::asPlayerObject(item), player, rules::asPlayerObject(soldier), true);
    }
    void handleDrop(IObject* item, zarn::world::IPlayer* player, IObject* soldier) override {
        if (game != nullptr)
            game->handleDrop(rules::asPlayerObject(item), player, rules::asPlayerObject(soldier), true);
    }
    bool getFlagHolder(zarn::world::IPlayer* player) override {
        const QVPlayer* record = getQVPlayer(player);
        return record != nullptr && record->getFlagHolder();
    }
    void setFlagHolder(zarn::world::IPlayer* player, bool holds) override {
        if (QVPlayer* record = getQVPlayer(player)) record->setFlagHolder(holds);
    }
    void addBulletsFired(zarn::world::IPlayer* player, uint32_t templateId) override {
        if (QVPlayer* record = getQVPlayer(player)) record->addBulletsFired(templateId);
    }
    void triggerSpecialGameEvent(int type, zarn::world::IPlayer* player) override {
        IGameServer* s = server();
        QVPlayer* record = getQVPlayer(player);
        if (s != nullptr && record != nullptr) s->triggerSpecialGameEvent(type, record);
    }
    void setSpawnGroupTeam(int groupId, int team) override {
        QVSpawnPointManager* spawns = getQVSpawnPointManager();
        QVSpawnGroup* group = spawns != nullptr ? spawns->getSpawnGroup(groupId) : nullptr;
        // A group whose team is fixed keeps it: the request is dropped without telling the caller,
        // as it is for an unknown group id.
        if (group != nullptr && group->getEnableToChangeTeam()) group->setTeam(team);
    }
    std::list<zarn::world::IObjectSpawner*>* getObjectSpawners(int spawnerId) override {
        QVSpawnPointManager* spawns = getQVSpawnPointManager();
        // Null means there is no spawn manager to ask, so a caller has to test the pointer before
        // walking the list.
        return spawns != nullptr ? spawns->getObjectSpawner(uint32_t(spawnerId)) : nullptr;
    }
    int getMaxNrOfPlayers() override { return game != nullptr ? int(game->getMaxNrOfPlayers()) : 0; }
    IObject* spawnObject(const zarn::world::IObjectTemplate* objectTemplate, const zarn::Pos3& at,
                         const zarn::Vec3& rotation) override {
        return game != nullptr ? game->spawnObject(objectTemplate, at, rotation) : nullptr;
    }
    void playEffect(const zarn::Pos3& at, const zarn::world::IObjectTemplate* effect,
                    const zarn::Vec3& direction) override {
        if (game != nullptr) game->playEffect(at, effect, direction);
    }
    void triggerObjectSpawner(unsigned objectSpawnerId) override {
        if (IGameServer* s = server()) s->triggerObjectSpawner(objectSpawnerId);
    }
    void addObjectSpawner(int groupId, zarn::world::IObjectSpawner* spawner) override {
        if (QVSpawnPointManager* spawns = getQVSpawnPointManager())
            spawns->addObjectSpawner(uint32_t(groupId), spawner);
    }
    void removeObjectSpawner(zarn::world::IObjectSpawner* spawner) override {
        if (QVSpawnPointManager* spawns = getQVSpawnPointManager()) spawns->removeObjectSpawner(spawner);
    }
    bool getShowDummy() override {
        const QVSpawnPointManager* spawns = getQVSpawnPointManager();
        return spawns != nullptr && spawns->getShowDummy();
    }
    std::string getOSDummyGeometry() override {
        const QVSpawnPointManager* spawns = getQVSpawnPointManager();
        return spawns != nullptr ? spawns->getOSDummyGeometry() : std::string();
    }

private:
    static IGameServer* server() {
        // A null result covers both no game and a game that does not offer the server interface;
        // isServer and the server-only calls above rest on this.
        return game != nullptr ? static_cast<IGameServer*>(game->queryInterface(IID_IGameServer)) : nullptr;
    }
};

// Defining this object is what installs the host: the constructor runs during static
// initialization, and nothing else here refers to the object by name.
ObjectHost sObjectHost;

}  // namespace

// Puts the player into the control object found for `object`, then updates physics, the display,
// the clients and the bots, in that order. False does not always mean that he stayed out: when his
// new vehicle has no networkable he has already entered it, but no event is sent and the bot
// manager is not told.
bool GameServer::enterVehicle(QVPlayer* player, IPlayerObject* object, bool asDefault) {
    if (player == nullptr) return false;
    IPlayerControlObject* control = zarn::world::findPlayerControlObject(object);
    if (control == nullptr) {
        zarn::streamDebug() << "FAILED entervehicle FAILED" << rules::templateNameOf(player->getVehicle());
        return false;
    }
    // An occupying object without an occupying player is a leftover, such as the body of someone
    // who died in the position. It has to go before enter puts the new player there.
    if (control->getOccupingPlayer() == nullptr)
        if (IObject* left = control->getOccupingObject()) destroyObject(left);
    control->enter(player);
    // Read from the player after enter, so that the steps below work on what he controls now,
    // which need not be the object passed in.
    IObject* vehicle = player->getVehicle();
    disablePhysics(rules::asPlayerObject(vehicle), false);
    if (asDefault) {
        player->setDefaultVehicle(vehicle);
        // The first-person view is switched on only for a local player whose default vehicle is a
        // soldier; the class of the template is checked before the cast.
        if (!player->getIsRemote() && rules::templateClassOf(object) == zarn::world::CID_QVSoldierTemplate)
            if (auto* soldier = dynamic_cast<zarn::world::SoldierFace*>(static_cast<IObject*>(object)))
                soldier->setFirstPerson(true);
    }
    zarn::streamDebug() << "entervehicle " << rules::templateNameOf(vehicle);
    vehicles::tellVehicleDisplay(player, vehicle, true);
    if (vehicle == nullptr || vehicle->getNetworkable() == nullptr) {
        zarn::formatWarning("Failed to find networkable vehicle");
        return false;
    }
    // The events carry the player id in 8 bits, so ids must lie between 0 and 255: 256 would
    // arrive as 0.
    const auto id = static_cast<uint8_t>(player->getId());
    // The receivers are told by the type of the event whether this is the player's default vehicle
    // or one he has merely entered; the fields are the same in both.
    if (asDefault) {
        SetDefaultVehicleEvent event;
        event.pId = id;
        event.mVehicleId = rules::networkIdOf(vehicle);
        sendGameEventToAll(event, true);
    } else {
        SetVehicleEvent event;
        event.pId = id;
        event.mVehicleId = rules::networkIdOf(vehicle);
        sendGameEventToAll(event, true);
    }
    // On entry the bot manager gets no AI object; exitVehicle hands it that of the vehicle left
    // behind.
    if (m_isAiLevel && player->getIsAIPlayer() && ai::IBotManager::instance != nullptr)
        ai::IBotManager::instance->setBotChangedVehicle(player->getId(), nullptr);
    return true;
}

// Takes the player out of his position along one of two paths, dead or alive, and then informs the
// display, the clients and the AI. Without a control object it returns false and sends no event.
bool GameServer::exitVehicle(QVPlayer* player) {
    if (player == nullptr) return false;
    // Kept from the start, because leaving changes what the player controls, while the display and
    // the AI must still be told about the vehicle he left.
    IObject* vehicle = player->getVehicle();
    if (vehicle != nullptr) {
        // Undoes the disablePhysics of enterVehicle while the player is still in the vehicle.
        reenablePhysics(rules::asPlayerObject(vehicle), false);
        zarn::streamDebug() << "exitvehicle " << rules::templateNameOf(vehicle);
    }
    IPlayerControlObject* control = zarn::world::findPlayerControlObject(vehicle);
    if (control == nullptr) return false;
    if (zarn::world::playerManager != nullptr &&
        zarn::world::playerManager->getLocalHumanPlayer() == static_cast<zarn::world::IPlayer*>(player) &&
        control->getArtPos())
        toggleScoutCamera(static_cast<uint32_t>(-1));
    bool dead = false;
    IObject* toDestroy = nullptr;
    IObject* body = player->getDefaultVehicle();
    // The dead path needs a body to deal with. A dead player with no default vehicle, or with a
    // free camera as his default, therefore goes through the other branch in spite of its log
    // text.
    if (!player->getIsAlive() && body != nullptr &&
        rules::templateClassOf(body) != zarn::world::CID_FreeCameraTemplate) {
        zarn::streamDebug() << "dead exit";
        IObject* seat = zarn::world::internalFindFirstChildOfCID(
            vehicle->getChild(), zarn::world::CID_SeatObjectTemplate, zarn::world::CID_PlayerControlObjectTemplate);
        // Takes out the player alone, so the position may still hold his body as its occupying
        // object; that is why the occupant is asked for afterwards.
        control->exitPlayer();
        dead = true;
        IObject* occupant = control->getOccupingObject();
        // The body is removed only when no seat was found under the vehicle and the body is
        // flagged as disabled. In all other cases it stays where it is.
        if (seat == nullptr && occupant != nullptr && (occupant->getFlags() & zarn::world::OFIsDisabled) != 0)
            toDestroy = occupant;
    } else {
        zarn::streamDebug() << "Alive exit";
        control->exit();
        // After a living exit the player controls something else, usually his soldier, and it is
        // the physics of that object which is disabled and then reset. Null means there is nothing
        // to reset.
        if (IObject* now = player->getVehicle()) {
            disablePhysics(rules::asPlayerObject(now), false);
            resetPhysics(rules::asPlayerObject(now), false);
        }
    }
    if (vehicles::tellVehicleDisplay(player, vehicle, false)) zarn::streamDebug() << "Menu Server - Exit Vehicle";
    sendGameEventToAll(ExitVehicleEvent(static_cast<uint8_t>(player->getId()), dead), true);
    // Put off until now so that the body still exists while the display is told and the exit event
    // is sent.
    if (toDestroy != nullptr) destroyObject(toDestroy);
    if (m_isAiLevel) {
        // Bots and humans are reported to different parts of the AI: a bot's exit goes to the bot
        // manager under his player id, a human's to the AI main object, which gets only the
        // vehicle.
        if (player->getIsAIPlayer()) {
            if (ai::IBotManager::instance != nullptr)
                ai::IBotManager::instance->setBotChangedVehicle(player->getId(), vehicle->getAIObject());
        } else if (ai::IAIMain::instance != nullptr) {
            ai::IAIMain::instance->setPlayerExitedVehicle(vehicle->getAIObject());
        }
    }
    return true;
}

// Records and announces the default vehicle without making the player enter it. The record is
// changed before the networkable is checked, so false can also mean that the new default is set
// but the clients were not told.
bool GameServer::setDefaultVehicle(QVPlayer* player, IPlayerObject* object) {
    if (player == nullptr || object == nullptr) return false;
    player->setDefaultVehicle(object);
    if (object->getNetworkable() == nullptr) return false;
    SetDefaultVehicleEvent event;
    event.pId = static_cast<uint8_t>(player->getId());
    event.mVehicleId = rules::networkIdOf(object);
    sendGameEventToAll(event, false);
    return true;
}

// Gets the player into something when he controls his default vehicle, and out of his position
// otherwise. Several checks end the call silently, so the caller learns nothing about the outcome.
void GameServer::toggleEntryPoint(QVPlayer* player, bool atSpawn) {
    if (player == nullptr) return;
    const double now = zarn::WorldPref::mWorldTime;
    // The time is stored only after an entry or exit has succeeded, so a refused attempt does not
    // start the waiting time and can be repeated at once.
    if (now - double(player->getTimeAtEnterExit()) < double(kMinTimeBetweenToggles)) return;
    IObject* vehicle = player->getVehicle();
    if (vehicle == nullptr) return;
    const bool isBot = player->getIsAIPlayer();
    ai::IBotManager* bots = ai::IBotManager::instance;
    // Controlling the default vehicle means that he sits in nothing else, so the key can only mean
    // getting in.
    if (vehicle == player->getDefaultVehicle()) {
        // A soldier who is firing or still has recoil cannot get in; a default vehicle of another
        // class skips this test.
        if (rules::templateClassOf(vehicle) == zarn::world::CID_QVSoldierTemplate)
            if (auto* soldier = dynamic_cast<const zarn::world::SoldierFace*>(vehicle);
                soldier != nullptr && !soldier->isNotFireingOrHaveRecoil())
                return;
        const zarn::Pos3& at = vehicle->getAbsolutePosition();
        IObject* entry = nullptr;
        IPlayerControlObject* occupied = nullptr;
        // Three ways to choose an entry point: humans, and bots outside an AI level, search around
        // themselves; a bot at its spawn searches within its own radius; any other bot goes only
        // for the object it has asked for. Only the first search fills in `occupied`.
        if (!isBot || !m_isAiLevel) {
            entry = rules::objectOf(
                zarn::world::QVfindEntryPoint(at, kHumanEntryRadius, player->getTeam(), true, &occupied, false));
        } else if (atSpawn) {
            entry = rules::objectOf(
                zarn::world::QVfindEntryPoint(at, kBotEntryRadius, player->getTeam(), false, nullptr, false));
        } else if (bots != nullptr) {
            // The request may be older than this call, so the object is checked against the bot's
            // present position and the bot radius before it is used.
            if (IObject* asked = bots->getBotRequestedPlayerControlObject(player))
                entry = rules::objectOf(zarn::world::validateQVEntryPoint(asked, at, kBotEntryRadius, false));
        }
        if (entry != nullptr) {
            // The team is that of the control object at the root, not of the single position: a
            // player of team 1 is refused a gunner's place on a vehicle held by team 2. Team 0, or
            // no control object at the root, leaves it open to both sides.
            IPlayerControlObject* owner = zarn::world::findPlayerControlObject(zarn::world::getRootParent(entry));
            const int team = owner != nullptr ? owner->getTeam() : 0;
            if (team != 0 && team != player->getTeam()) return;
            // A bot gets into no wreck: neither the one it asked for nor the one at hand at its spawn.
            if (isBot && m_isAiLevel && bots != nullptr && !bots->wouldBotGetInto(player, entry)) return;
            // The entry is made with asDefault false, so the soldier stays the default vehicle and
            // the next use of the key takes the exit path.
            if (enterVehicle(player, rules::asPlayerObject(entry), false)) player->setTimeAtEnterExit(float(now));
            return;
        }
        // A human who found no free entry but one held by a bot asks the bot manager for that
        // place. Nothing is entered in this call.
        if (m_isAiLevel && !isBot && occupied != nullptr && bots != nullptr)
            if (QVPlayer* holder = getQVPlayer(occupied->getOccupingPlayer());
                holder != nullptr && holder->getIsAIPlayer())
                bots->playerRequestPlayerControlObject(player, holder);
        return;
    }
    // Only a vehicle built from a player-control template can be left with the key; when the
    // player controls anything else, the call ends here.
    if (rules::templateClassOf(vehicle) != zarn::world::CID_PlayerControlObjectTemplate) return;
    IPlayerControlObject* control = zarn::world::findPlayerControlObject(vehicle);
    // Only a player-control object can refuse: it checks the way out.
    auto* position = dynamic_cast<zarn::world::PlayerControlObject*>(vehicle);
    // The order matters: exitVehicle has effects, so it is tried last, after both refusals have
    // been ruled out.
    if (control == nullptr || (position != nullptr && !position->isAllowedToExit()) || !exitVehicle(player)) return;
    player->setTimeAtEnterExit(float(now));
    // Asked for again after the exit, since the player now controls something else; only a soldier
    // is given the speed of the vehicle.
    IObject* soldier = player->getVehicle();
    if (rules::templateClassOf(soldier) != zarn::world::CID_QVSoldierTemplate) return;
    // The position may be a child of the vehicle, so the speed is taken from the physics node of
    // the root, the part that moves the whole.
    IObject* root = zarn::world::getRootParent(vehicle);
    zarn::world::IPhysicsNode* rootNode = root != nullptr ? root->getPhysicsNode() : nullptr;
    zarn::world::IPhysicsNode* soldierNode = soldier->getPhysicsNode();
    if (rootNode == nullptr || soldierNode == nullptr) return;
    const auto* kind = zarn::world::PlayerControlObjectTemplate::of(vehicle);
    // Without a player-control template the soldier keeps the full speed. With a share of 0.5, a
    // vehicle moving at (10, 0, 4) sends him off at (5, 0, 2).
    const float share = kind != nullptr ? kind->getExitSpeedMod() : 1.0f;
    const zarn::Vec3& speed = rootNode->getPositionalSpeed();
    soldierNode->setPositionalSpeed(zarn::Vec3(speed.x * share, speed.y * share, speed.z * share));
}

}  // namespace vosk::qv
