// Spawning: a dead player's new soldier at a point of the spawn group it chose, with its team's
// skin and kit; and a living player's soldier moved to such a point.
#include <string>

#include "AI/BotServices.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QVMaterialSystem/IArmor.h"
#include "QVScoreSystem/IScoreManager.h"
#include "QVSpawnSystem/Module/QVSpawnPoint.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "REZudizUruruz/ScoreEvents.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::qv {

using zarn::Pos3;
using zarn::Vec3;
using zarn::world::IObject;

namespace spawning {

// Written over both of the player's spawn times after a new spawn, but only over the enter and
// exit time after a move.
constexpr float kResetTime = -9999.0f;
// Added to the soldier's height at an ordinary point: one standing at y = 20 is put at 21.
// Paratroopers and soldiers that enter something on spawning are not lifted.
constexpr float kSpawnLift = 1.0f;
// The template used when the team has no entry in m_teamSkins.
const char* const kDefaultSkin = "USSoldier";

// Null for a null point as well as for one that is no IObject, so callers can test both cases at
// once.
IObject* asObject(zarn::world::ISpawnPoint* point) { return dynamic_cast<IObject*>(point); }

// The player's spawn group when it exists, is open to the player's kind (bots to groups kept for
// bots) and belongs to the player's team; otherwise the choice is cleared (with the rules' debug
// lines: a missing group is reported by the spawn, not by the move) and null answered.
QVSpawnGroup* chosenGroup(QVPlayer& player, bool reportMissing) {
    QVSpawnPointManager* manager = getQVSpawnPointManager();
    // A missing manager and an unknown group id both end as a null group and take the same way out
    // below.
    QVSpawnGroup* group = manager != nullptr ? manager->getSpawnGroup(player.getSpawnGroup()) : nullptr;
    if (group == nullptr || !group->getActive(player.getIsAIPlayer())) {
        player.setSpawnGroup(0);
        if (reportMissing) zarn::streamDebug() << "SpawnPoint not found";
        return nullptr;
    }
    if (group->getTeam() != player.getTeam()) {
        // Group 0 means no choice, which spawnPlayer and reSpawnPlayer turn down at their start,
        // so a refused group is not tried again until a new one is set.
        player.setSpawnGroup(0);
        zarn::streamDebug() << "Trying to use a spawn group that are not controlled by your team";
        return nullptr;
    }
    return group;
}

// Null when there is no spawn point or template behind it; callers then act as if none of the
// template's flags were set.
const QVSpawnPointTemplate* spawnTemplateOf(zarn::world::ISpawnPoint* point) {
    const QVSpawnPoint* spawn = getQVSpawnPoint(point);
    return spawn != nullptr ? spawn->getSpawnTemplate() : nullptr;
}

// A paratrooper falls from the point at 3 units a second and opens his parachute.
void dropAsParatrooper(IObject* soldier) {
    // This replaces the soldier's speed outright, so a paratrooper does not take over the speed of
    // whatever carries the point.
    if (zarn::world::IPhysicsNode* node = soldier->getPhysicsNode()) node->setPositionalSpeed(Vec3(0.0f, -3.0f, 0.0f));
    if (auto* face = dynamic_cast<zarn::world::SoldierFace*>(soldier)) face->setIsParachuting(true);
}

// Tells the clients through a score message that the player lives. The id travels in one byte, so
// it is only exact from 0 to 255.
void announceAlive(GameServer& server, QVPlayer& player) {
    ScoreMsgEvent alive;
    alive.scoreMsg = zarn::world::SMAlive;
    alive.playerId = static_cast<uint8_t>(player.getId());
    server.sendGameEventToAll(alive, true);
}

}  // namespace spawning

// Checks everything that can refuse the spawn, then works out the place, creates the soldier,
// seats the player in it, hands over the kit and last applies the point's flags. False does not
// always mean that no soldier exists: a kit that can't be made also gives false, after the player
// was announced alive.
bool GameServer::spawnPlayer(QVPlayer* player) {
    if (player == nullptr) return false;
    const bool isBot = player->getIsAIPlayer();
    // Bots may spawn in any game status, humans only while the game is being played.
    if (!isBot && m_gameStatus != GSPlaying) return false;
    TeamKillRecord counts;
    // Only the punishments taken are filled in; the rest of the record keeps its initial values.
    counts.punishTaken = player->getTKPunishTaken();
    if (!mTeamKillRules.maySpawn(counts)) {
        kickPlayer(player->getId());
        return false;
    }
    const int team = player->getTeam();
    if (player->getSpawnGroup() == 0 || team == 0) return false;
    if (m_gamePlayMode == GPM_CQ || m_gamePlayMode == GPM_COOP) {
        zarn::world::TeamScore* score =
            zarn::world::scoreManager != nullptr ? zarn::world::scoreManager->getTeamScore(team) : nullptr;
        // A team without a score counts as one without tickets. A single ticket is enough: 1
        // passes, 0 is refused. Other game modes skip this test.
        if (score == nullptr || score->tickets < 1) {
            zarn::streamDebug() << "No Tickets.";
            return false;
        }
    }
    const auto skin = m_teamSkins.find(team);
    player->setSpawnTemplateName(skin != m_teamSkins.end() ? skin->second : std::string(spawning::kDefaultSkin));
    const std::string& skinName = player->getSpawnTemplateName();
    // A player called Player1 with the default skin gets a soldier named Player1USSoldier.
    const std::string objectName = player->getName() + skinName;

    QVSpawnGroup* group = spawning::chosenGroup(*player, true);
    if (group == nullptr) return false;
    // An open group may still have no point to give, and the choice is then cleared like that of a
    // refused group.
    zarn::world::ISpawnPoint* point = group->getSpawnPoint(isBot);
    if (point == nullptr) {
        player->setSpawnGroup(0);
        return false;
    }
    // This only reports that the control point and the group disagree about the team; the spawn
    // goes on. It compares with the player's chosen group, so it has to run before the choice is
    // cleared.
    rules::forEachControlPoint([&](zarn::world::ControlPoint& controlPoint) {
        const zarn::world::ControlPointTemplate* t = controlPoint.getControlPointTemplate();
        if (t != nullptr && t->getSpawnGroupId() == player->getSpawnGroup() &&
            controlPoint.getTeam() != player->getTeam())
            zarn::streamError() << "player spawning at a controlpoing with wrong team!";
    });
    const zarn::world::IObjectTemplate* soldierTemplate =
        zarn::world::objectTemplateManager != nullptr ? zarn::world::objectTemplateManager->getTemplate(skinName)
                                                      : nullptr;
    zarn::streamDebug() << "trying to spawn object of template " << skinName;

    Pos3 place(0.0f, 0.0f, 0.0f);
    Vec3 rotation(0.0f, 0.0f, 0.0f), inherited(0.0f, 0.0f, 0.0f);
    IObject* pointObject = spawning::asObject(point);
    // The camera replaces the point's place and rotation, and the inherited speed stays zero. A
    // point is still needed to get here, and its flags still apply at the end if it is an object.
    if (m_spawnAtCameraPosition) {
        zarn::world::IPlayer* local =
            zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
        zarn::world::ICameraObject* camera = local != nullptr ? local->getCamera() : nullptr;
        auto* cameraObject =
            camera != nullptr ? static_cast<IObject*>(camera->queryInterface(zarn::world::IID_IObject)) : nullptr;
        if (cameraObject == nullptr) {
            zarn::streamWarning() << "Couldn't spawn at camera position, found no camera object or camera doesn't "
                                     "support IObject interface!";
            // Unlike the other failures from here on, this one leaves the chosen group set.
            return false;
        }
        rotation = orientationOf(cameraObject->getAbsoluteTransformation());
        place = cameraObject->getAbsolutePosition();
    } else if (pointObject == nullptr) {
        // Nothing says where the soldier would stand: the spawn fails rather than place it nowhere.
        zarn::formatError("Failed to get position of spawnPoint");
        player->setSpawnGroup(0);
        return false;
    } else {
        rotation = orientationOf(pointObject->getAbsoluteTransformation());
        place = pointObject->getAbsolutePosition();
        // The point may be attached to something that moves. The speed is taken from the outermost
        // parent's physics, at the point itself, so that on a turning carrier it fits that spot
        // and the soldier can move along with it.
        const IObject* root = zarn::world::getRootParent(pointObject);
        if (zarn::world::IPhysicsNode* node = root != nullptr ? root->getPhysicsNode() : nullptr)
            inherited = node->getTangentSpeed(place);
    }

    IObject* soldier = createObjectOnAllClients(soldierTemplate, place, rotation, true, 0);
    if (soldier == nullptr) {
        zarn::formatError("failed to spawn player");
        player->setSpawnGroup(0);
        return false;
    }
    soldier->setName(objectName);
    // The soldier counts as the player's vehicle, which is why the kit below is handed to
    // getVehicle(). The player must therefore be seated before the pickup.
    enterVehicle(player, rules::asPlayerObject(soldier), true);
    spawning::announceAlive(*this, *player);
    player->setIsAlive(true);

    // The choice is spent once the soldier exists, also when its kit fails below.
    player->setSpawnGroup(0);
    IObject* kit = createTeamKit(team, player->getKit(), place, rotation);
    // The soldier stays in the world and the player stays alive, but the time resets, the point's
    // flags and the lift are all skipped.
    if (kit == nullptr) return false;
    handlePickup(rules::asPlayerObject(kit), player, rules::asPlayerObject(player->getVehicle()), true);
    player->setTimeToSpawn(spawning::kResetTime);
    player->setTimeAtEnterExit(spawning::kResetTime);

    // The point can only be no object here when the camera gave the place. Parachuting wins over
    // entering, and entering over the ordinary lift.
    if (rules::isSoldier(soldier) && pointObject != nullptr) {
        const QVSpawnPointTemplate* flags = spawning::spawnTemplateOf(point);
        if (flags != nullptr && flags->getSpawnAsParaTroper()) {
            spawning::dropAsParatrooper(soldier);
        } else if (flags != nullptr && (flags->getEnterOnSpawn() || (isBot && flags->getAIEnterOnSpawn()))) {
            toggleEntryPoint(player, true);
        } else {
            const Pos3& at = soldier->getAbsolutePosition();
            soldier->setAbsolutePosition(Pos3(at.x, at.y + spawning::kSpawnLift, at.z));
            // Only this branch uses the inherited speed; from a point at rest it is zero.
            if (zarn::world::IPhysicsNode* node = soldier->getPhysicsNode()) node->setPositionalSpeed(inherited);
        }
    }
    player->setSpawnGroup(0);
    if (m_isAiLevel && isBot && ai::IBotManager::instance != nullptr)
        ai::IBotManager::instance->setBotIsAlive(player->getId());
    // Humans only: the camera that showed the death goes back to normal use.
    if (!isBot)
        if (auto* camera = dynamic_cast<zarn::world::FreeCamera*>(player->getDefaultCamera()))
            camera->setDeathCamera(false, nullptr);
    // Heights are counted from the spawn place, not from a collision elsewhere; the lift is not
    // included.
    if (zarn::world::IArmor* armour = rules::armourOf(soldier)) armour->setLastCollisionHeight(place.y);
    return true;
}

// True says that the id has a connection, not that its player spawned: the inner result is
// dropped, and a null player is turned down there.
bool GameServer::spawnPlayer(int id) {
    ClientConnection* connection = getClient(id);
    if (connection == nullptr) return false;
    spawnPlayer(connection->getPlayer());
    return true;
}

// Moves the soldier of a living player instead of creating one, so tickets, team kills, skin and
// kit play no part. The group goes through the same checks as for a new spawn.
bool GameServer::reSpawnPlayer(QVPlayer* player) {
    if (player == nullptr || !player->getIsAlive() || player->getSpawnGroup() == 0) return false;
    const bool isBot = player->getIsAIPlayer();
    QVSpawnGroup* group = spawning::chosenGroup(*player, false);
    if (group == nullptr) return false;
    zarn::world::ISpawnPoint* point = group->getSpawnPoint(isBot);
    // A group without a free point gives null here too, so the one test below covers both cases.
    IObject* pointObject = spawning::asObject(point);
    if (pointObject == nullptr) {
        // The group has to be logged before the next line clears it.
        zarn::streamDebug() << "No active spawnPoint for the selected spawnGroup " << player->getSpawnGroup();
        player->setSpawnGroup(0);
        return false;
    }
    // Leaving any other vehicle first is meant to make getVehicle() below answer the player's own
    // soldier, so that the soldier is moved and not the vehicle he sat in.
    if (player->getVehicle() != player->getDefaultVehicle()) exitVehicle(player);
    // The player counts as not alive while being moved, and is set alive again only after the
    // announcement.
    player->setIsAlive(false);
    IObject* soldier = player->getVehicle();
    if (soldier != nullptr)
        placeObject(soldier, pointObject->getAbsolutePosition(),
                    orientationOf(pointObject->getAbsoluteTransformation()));
    player->setTimeAtEnterExit(spawning::kResetTime);
    player->setSpawnGroup(0);
    const QVSpawnPointTemplate* flags = spawning::spawnTemplateOf(point);
    // An ordinary point needs nothing more: a moved soldier gets neither the lift nor the point's
    // speed that a new one gets.
    if (rules::isSoldier(soldier) && flags != nullptr) {
        if (flags->getSpawnAsParaTroper())
            spawning::dropAsParatrooper(soldier);
        else if (flags->getEnterOnSpawn() || (isBot && flags->getAIEnterOnSpawn()))
            toggleEntryPoint(player, true);
    }
    spawning::announceAlive(*this, *player);
    player->setIsAlive(true);
    if (m_isAiLevel && isBot && ai::IBotManager::instance != nullptr)
        ai::IBotManager::instance->setBotIsAlive(player->getId());
    return true;
}

}  // namespace vosk::qv
