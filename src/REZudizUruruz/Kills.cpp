// The death of a player and its console and suicide forms.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AI/BotServices.h"
#include "AI/IAIMain.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObject/IPhysics.h"
#include "QVScoreSystem/IScoreManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/RuleHelpers.h"

namespace vosk::qv {

namespace {

using rules::armourOf;
using rules::forEachPlayer;

// Below this speed the vehicle stands still: the death view takes its transformation.
constexpr float kStandingStill = 0.05f;
// The death view starts this many seconds of travel behind a moving vehicle.
constexpr float kDeathCameraLag = 0.25f;
// What a death adds to the soldier's remaining hit points so that nothing is left.
constexpr float kKillDamage = 100000.0f;
// Upper end of the clamp on the time to spawn: a computed wait of 200 seconds is handed over as
// 127.
constexpr float kLongestSpawnWait = 127.0f;
// The item slot of a carried flag.
constexpr int kFlagSlot = 7;
// Template messages a dead player's vehicle receives, in this order.
constexpr zarn::world::TemplateMessage kDeathMessages[] = {5, 3};
// Bits 0 to 7 of a team-kill mark name the killer; bit 8 marks a kill still pending.
constexpr int kTKIdMask = 0xFF;
// A mark of 0x105 is killer 5 with the kill pending; clearing this bit leaves 5, so the killer
// stays known.
constexpr int kTKPendingMark = 0x100;

zarn::IBase* component(const zarn::world::IObject* object, uint32_t id) {
    return object != nullptr ? object->queryComponent(id, id) : nullptr;
}

zarn::world::IPlayerObject* deathViewObject(zarn::world::IObject* object) {
    return object != nullptr
               ? static_cast<zarn::world::IPlayerObject*>(object->queryInterface(zarn::world::IID_IPlayerObject))
               : nullptr;
}

// The transformation of a camera at `eye` looking at `target`; the identity rotation when the
// direction is (anti)parallel to up.
zarn::Mat4 lookAt(const zarn::Vec3& eye, const zarn::Vec3& target) {
    zarn::Mat4 m = zarn::Mat4::getIdentity();
    const zarn::Vec3 up(0.0f, 1.0f, 0.0f);
    const zarn::Vec3 forward = zarn::normalisedByEngineRule(target - eye);
    const zarn::Vec3 side = zarn::crossProduct(up, forward);
    // Near the vertical the cross product shrinks towards zero and has no direction to normalise.
    // Otherwise the rows are right, up and forward: a view along +z gives (1, 0, 0), (0, 1, 0),
    // (0, 0, 1), the identity again.
    if (side.getMagnitudeSqr() >= zarn::kUnitLengthEpsilon) {
        const zarn::Vec3 right = zarn::normalisedByEngineRule(side);
        const zarn::Vec3 newUp = zarn::crossProduct(forward, right);
        const zarn::Vec3 rows[3] = {right, newUp, forward};
        for (int r = 0; r < 3; ++r) {
            m.m[4 * r] = rows[r].x;
            m.m[4 * r + 1] = rows[r].y;
            m.m[4 * r + 2] = rows[r].z;
        }
    }
    m.m[12] = eye.x;
    m.m[13] = eye.y;
    m.m[14] = eye.z;
    return m;
}

// The default camera takes the death view of the vehicle: its transformation while it stands
// still, else a place a quarter second of travel behind it, looking along its motion.
void placeDeathView(zarn::world::IObject* camera, zarn::world::IObject* vehicle) {
    if (camera == nullptr || vehicle == nullptr) return;
    const auto* node = static_cast<const zarn::world::IPhysicsNode*>(component(vehicle, zarn::world::IID_IPhysicsNode));
    const zarn::Vec3 v = node != nullptr ? node->getPositionalSpeed() : zarn::Vec3::getZero();
    // Written as a negation so that a speed that is not a number also counts as standing still and
    // never reaches the look-at matrix.
    if (!(v.getMagnitude() > kStandingStill)) {
        camera->setAbsoluteTransformation(vehicle->getAbsoluteTransformation());
        return;
    }
    const zarn::Vec3 at(vehicle->getAbsolutePosition());
    zarn::Vec3 lag = v;
    lag *= kDeathCameraLag;
    // A vehicle at x = 100 moving at 20 along x puts the camera at 95, looking at 120.
    camera->setAbsoluteTransformation(lookAt(at - lag, at + v));
}

}  // namespace

// Runs the whole death in a fixed order: score, flag, death view, kit, change from vehicle to
// camera, damage to the soldier, spawn wait, ticket, and last the team balance. The view, the kit
// and the template messages need the vehicle, so they come before exitVehicle.
void GameServer::killPlayer(QVPlayer* player, bool byEnemy) {
    if (player == nullptr || !player->getIsAlive()) return;
    // Cleared before anything else, so a further call for this player, even one reached from the
    // steps below, ends at the guard above.
    player->setIsAlive(false);
    handleScore(player, byEnemy ? zarn::world::SMDeathByEnemy : zarn::world::SMDeath, nullptr, -1, -1);

    zarn::world::IObject* body = player->getDefaultVehicle();
    auto* soldier = rules::isSoldier(body) ? dynamic_cast<zarn::world::SoldierFace*>(body) : nullptr;
    if (player->getFlagHolder() && player->getId() != mTagPlayerId && soldier != nullptr)
        if (zarn::world::IObject* flag = soldier->getItem(kFlagSlot))
            handleDrop(deathViewObject(flag), player, deathViewObject(body), true);

    zarn::world::IObject* vehicle = player->getVehicle();
    zarn::world::IObject* camera = player->getDefaultCamera();
    placeDeathView(camera, vehicle);

    if (soldier != nullptr) {
        // The kit is looked up before dropKit, while the soldier still gives its id (-1: none). It
        // may lie in either grid, so the second is tried when the first has nothing. It is
        // destroyed only when the player died in something other than its own soldier body;
        // otherwise the dropped kit stays.
        zarn::world::IObject* kit = nullptr;
        if (auto* objects = zarn::world::objectManager; objects != nullptr && soldier->getKitId() != -1) {
            const auto kitId = static_cast<unsigned>(soldier->getKitId());
            kit = objects->getObjectFromGrid(kitId);
            if (kit == nullptr) kit = objects->getObjectFromNoCollisionGrid(kitId);
        }
        soldier->dropKit();
        if (kit != nullptr && vehicle != body) destroyObject(kit);
    }
    if (vehicle != nullptr)
        for (zarn::world::TemplateMessage message : kDeathMessages) vehicle->handleMessage(message, nullptr);
    if (zarn::world::FreeCamera* freeCamera = rules::asFreeCamera(camera)) freeCamera->setDeathCamera(true, vehicle);
    exitVehicle(player);
    enterVehicle(player, deathViewObject(camera), true);

    // Once the game has ended or the server restarts, a death still moves the view and sets the
    // spawn wait, but deals no damage, costs no ticket and shifts nobody between teams.
    const bool roundRuns = m_gameStatus != GSEndGame && m_gameStatus != GSRestartServer;
    if (roundRuns && soldier != nullptr) {
        zarn::world::IArmor* armour = armourOf(body);
        if (armour != nullptr && !armour->isDestroyed()) {
            zarn::formatDebug("setting hitpoints to -1");
            // The amount rises with what is left: a soldier with 30 hit points takes 100030. A
            // body already destroyed is passed over.
            giveDamage(body, armour->getHitPoints() + kKillDamage, -1, -1, -1, zarn::Pos3(0, 0, 0), -1, false, true);
        }
        if (!player->getIsRemote()) soldier->setFirstPerson(false);
    }

    float t = mSpawnDelay;
    if (mSpawnWaves) {
        t = mWaveCountdown;
        // With mSpawnWaveTime 5, a countdown of 12 gives a wait of 12. A countdown of 3 is within
        // the wave time, so the player waits for the next one: with mWaveTimer 2 and
        // mTimeToNextWave 20 that makes 25.
        if (mWaveCountdown <= mSpawnWaveTime) t = mWaveCountdown + mWaveTimer + mTimeToNextWave;
        // Pending team kills cost whole waves, rounded up: one kill at a penalty of 0.5 counts as
        // 1 and adds a full mTimeToNextWave + mSpawnWaveTime. The count is then reset, so that the
        // next death does not charge it again.
        const float pending = std::ceil(float(player->getTKPending()) * mTeamKillRules.getSpawnDelayPenaltyForTK());
        t += pending * (mTimeToNextWave + mSpawnWaveTime);
        player->setTKPending(0);
        const int id = player->getId();
        forEachPlayer([&](zarn::world::IPlayer&, QVPlayer& other) {
            // Negative marks are skipped first, because the low bits of -1 are 255 and would match
            // a player of that id. Those naming this player lose only the pending bit, as the
            // penalty has now been charged.
            const int mark = other.getTKPlayerId();
            if (mark >= 0 && (mark & kTKIdMask) == (id & kTKIdMask)) other.setTKPlayerId(mark & ~kTKPendingMark);
        });
    }
    // A clamp would pass a value that is not a number straight through, hence the separate test,
    // which gives 0.
    player->setTimeToSpawn(std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, kLongestSpawnWait));

    if (roundRuns && (m_gamePlayMode == GPM_CQ || m_gamePlayMode == GPM_COOP) && zarn::world::scoreManager != nullptr) {
        const int team = player->getTeam();
        zarn::world::TeamScore* score =
            team == 1 || team == 2 ? zarn::world::scoreManager->getTeamScore(unsigned(team)) : nullptr;
        if (score != nullptr) {
            // The cap keeps the unsigned setting positive as an int; 4294967295 would otherwise
            // turn into -1 and add a ticket.
            if (isHosted() || player->getIsAIPlayer())
                score->subTicket(1);
            else
                score->subTicket(int(std::min<uint32_t>(mTicketLosePerDeath, INT32_MAX)));
        }
    }

    auto* players = zarn::world::playerManager;
    if (m_isAiLevel && player->getIsAIPlayer()) {
        if (ai::IBotManager::instance != nullptr) ai::IBotManager::instance->setBotIsDead(player->getId());
        // Bots already deactivated are taken off the total: with 20 players, 2 deactivated and a
        // limit of 16, 20 > 18 lets this bot go too, unless its team is the one due the next
        // player. At 4 deactivated, 20 > 20 fails and it stays.
        if (roundRuns && players != nullptr &&
            int64_t(m_nrOfAllPlayers) > int64_t(mDeactivatedBots.size()) + m_maxNrOfPlayers &&
            player->getTeam() != players->getTeamToAddPlayer(mTeamRatio[0], mTeamRatio[1])) {
            if (ai::IAIMain::instance != nullptr) ai::IAIMain::instance->deactivateBot(player->getId());
            mDeactivatedBots.push_back(player->getId());
            player->setSpawnGroup(0);
            zarn::streamDebug() << "Balancing teams " << player->getTeam() << " " << player->getName() << " "
                                << player->getId() << " " << m_nrOfAllPlayers << " " << m_maxNrOfPlayers;
        }
        // Bots of an AI level leave here, so the automatic team change below does not touch them.
        return;
    }
    // A difference of one is accepted: 5 against 4 stays, 6 against 4 calls setTeam. This follows
    // the ticket, which is thus charged to the team the player died in.
    if (roundRuns && mAutoBalanceTeam && players != nullptr &&
        std::abs(players->getNrOfPlayerInTeam(1) - players->getNrOfPlayerInTeam(2)) > 1)
        setTeam(player, players->getTeamToAddPlayer(mTeamRatio[0], mTeamRatio[1]));
}

// True means that the id was found; for a player already dead the call changes nothing and still
// returns true.
bool GameServer::killPlayer(int id) {
    QVPlayer* player = rules::playerById(id);
    if (player == nullptr) {
        zarn::formatDebug("console killPlayer Player NOT FOUND");
        return false;
    }
    zarn::formatDebug("console killPlayer %d", id);
    killPlayer(player, false);
    return true;
}

void GameServer::suicide(int id) {
    if (m_gameStatus != GSPlaying) return;
    QVPlayer* player = nullptr;
    if (id != -1)
        player = rules::playerById(id);
    else
        player = rules::localHuman();
    // A dead player cannot take his life again: repeated requests would only pile up team kills.
    if (player == nullptr || !player->getIsAlive()) return;
    // Scored as a team kill on top of the plain death that killPlayer records, since byEnemy is
    // false.
    if (zarn::world::scoreManager != nullptr) zarn::world::scoreManager->scoreEvent(player, zarn::world::SMTeamKill);
    killPlayer(player, false);
}

}  // namespace vosk::qv
