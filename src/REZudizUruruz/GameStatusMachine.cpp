// The round cycle of the game server: the pre-game countdown, the playing step with the ticket bleed
// and the win conditions, the end of the round with the map restart or the restart of the process,
// and the ticket settings the cycle runs on.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "AI/BotServices.h"
#include "AI/IAIMain.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Secrets.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "Engine/Math/Matrix.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QVMaterialSystem/IArmor.h"
#include "QVScoreSystem/IScoreManager.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"
#include "QvMenu/IGameMenu.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"
#include "WorldObjTemplQV/SupplyDepot.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/GhostManager.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/RoundRules.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "REZudizUruruz/ScoreEvents.h"

namespace vosk::qv {

namespace {

// Null when no score manager exists, so a caller has to test the result before it reads or sets
// tickets.
zarn::world::TeamScore* teamScore(unsigned team) {
    return zarn::world::scoreManager != nullptr ? zarn::world::scoreManager->getTeamScore(team) : nullptr;
}

using rules::armourOf;
using rules::forEachPlayer;
using rules::objectById;

// An object without armour counts as intact. The callers test for null before they ask.
bool isDestroyedVehicle(const zarn::world::IObject* vehicle) {
    const zarn::world::IArmor* armour = armourOf(vehicle);
    return armour != nullptr && armour->isDestroyed();
}

// The registered objects whose template is of the class, gathered before any is destroyed.
std::vector<zarn::world::IObject*> registeredOfClass(uint32_t classId) {
    std::vector<zarn::world::IObject*> found;
    if (zarn::world::objectManager == nullptr) return found;
    for (const auto& [id, object] : zarn::world::objectManager->getAllRegisteredObjects()) {
        const zarn::world::IObjectTemplate* objectTemplate = object != nullptr ? object->getTemplate() : nullptr;
        if (objectTemplate != nullptr && objectTemplate->getClassID() == classId) found.push_back(object);
    }
    return found;
}

// The events of one statistic: the map in key order, ten entries an event.
template <class Event>
void sendStatEvents(GameServer& server, uint8_t playerId, const QVPlayer::StatMap& counts) {
    // One event object serves every batch and is not cleared between sends. In a short last batch
    // the slots past lastIndex still hold the values of the batch before, so lastIndex is what
    // tells the valid entries apart.
    Event event;
    event.playerId = playerId;
    int n = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        event.statIds[n] = int32_t(it->first);
        event.statCounts[n] = it->second;
        ++n;
        // Sends when the event is full or the map has run out. With ten entries an event, 23
        // statistics go out as three events with lastIndex 9, 9 and 2, while 20 give exactly two,
        // with no empty one behind them. An empty map sends nothing.
        if (n == StatsEvent::kEntries || std::next(it) == counts.end()) {
            event.lastIndex = uint8_t(n - 1);
            server.sendGameEventToAll(event, true);
            n = 0;
        }
    }
}

}  // namespace

// ---- tickets and match settings ----------------------------------------------------------------------

void GameServer::setNumberOfTickets(unsigned team, unsigned count) {
    // Teams are numbered from 1 and the array from 0; any other team number is ignored. The clamp
    // keeps a count above 2147483647 from turning negative in the signed field.
    if (team == 1 || team == 2)
        m_tickets[team - 1] = int32_t(std::min<uint32_t>(count, std::numeric_limits<int32_t>::max()));
}

// Changes the live count in the score manager. m_tickets, the configured count that
// giveStartingTickets scales for a new round, is left as it was.
void GameServer::setCurrentNumberOfTickets(unsigned team, unsigned count) {
    if (team != 1 && team != 2) return;
    if (zarn::world::TeamScore* score = teamScore(team))
        score->setTickets(int(std::min<uint32_t>(count, std::numeric_limits<int32_t>::max())));
}

// Turns a per-player figure into a team total with the player limit and team ratio as they stand
// at this call, then stores it through setNumberOfTickets, so the same clamp applies.
void GameServer::setNumberOfTicketPerPlayer(unsigned team, unsigned perPlayer) {
    if (team == 1 || team == 2)
        setNumberOfTickets(team, ticketsForPlayers(team, perPlayer, m_maxNrOfPlayers, mTeamRatio));
}

// Fills three slots per team: the rate as given, the rate scaled by the player limit over 16, and
// the seconds one ticket lasts at the scaled rate. A rate of 10 with 32 players gives 10, 20 and
// 3. ticketBleed reads the last two, so a change to the rate has to go through here to keep them
// in step.
void GameServer::setTicketLostPerMin(unsigned team, float rate) {
    if (team != 1 && team != 2) return;
    auto& t = mTicketLostPerMin[team - 1];
    t[0] = rate;
    t[1] = rate * float(m_maxNrOfPlayers) * 0.0625f;
    t[2] = 60.0f / t[1];
}

// The two slots are not the two teams: the first holds the rate as given, the second the rate
// scaled by the player limit over 16. ticketBleed passes the second one for either team.
void GameServer::setTicketLostAtEndPerMin(float rate) {
    mTicketLostAtEndPerMin[0] = rate;
    mTicketLostAtEndPerMin[1] = float(m_maxNrOfPlayers) * 0.0625f * rate;
}

// Any number other than 1 or 2 is stored as 0, so 3 clears the setting instead of leaving the old
// team in place.
void GameServer::setAssultTeam(uint8_t team) { mAssultTeam = team == 1 || team == 2 ? team : 0; }

// Writes the live counts from the configured ones. A negative configured count is raised to 0
// before the cast, since -1 as an unsigned number would become 4294967295 tickets.
void GameServer::giveStartingTickets() {
    for (unsigned team = 1; team <= 2; ++team)
        if (zarn::world::TeamScore* score = teamScore(team))
            score->setTickets(
                startingTickets(uint32_t(std::max(m_tickets[team - 1], 0)), mTicketRatio, m_maxNrOfPlayers));
}

// The world time is cut to a whole number on its way into the event. resetTimers sets it to zero
// before it calls this, so a new round is announced with time 0.
void GameServer::sendGameRules() {
    sendGameEventToAll(GameRulesEvent(mExternalViews, mAllowNoseCam, mSoldierFFRatio, mTicketRatio, getTimeLimit(),
                                      uint32_t(zarn::WorldPref::mWorldTime)),
                       true);
}

// The bleed of both teams, team 2 first: each team's area is what its control points are worth to
// it, its groups are the spawn groups it holds now.
void GameServer::ticketBleed(float dt) {
    // Each point adds to the sum of the team that holds it, with that team's own value for it; a
    // point held by neither team adds nothing.
    float area[2] = {0.0f, 0.0f};
    rules::forEachControlPoint([&](zarn::world::ControlPoint& point) {
        if (point.getTeam() == 1) area[0] += float(point.getAreaValueTeam1());
        if (point.getTeam() == 2) area[1] += float(point.getAreaValueTeam2());
    });
    // Without a spawn manager both teams count as holding no group and as unable to get one.
    QVSpawnPointManager* spawns = getQVSpawnPointManager();
    const size_t groups[2] = {spawns != nullptr ? spawns->getGroupsForTeam(1).size() : 0,
                              spawns != nullptr ? spawns->getGroupsForTeam(2).size() : 0};
    // The players are walked only when at least one team holds no spawn group, because the test
    // for a lost team below needs the answer only then. Otherwise both flags keep their starting
    // value of true.
    bool noneAlive[2] = {true, true};
    if (groups[0] == 0 || groups[1] == 0) {
        forEachPlayer([&](zarn::world::IPlayer&, QVPlayer& player) {
            const int team = player.getTeam();
            if ((team == 1 || team == 2) && player.getIsAlive()) noneAlive[team - 1] = false;
        });
    }
    for (int team = 2; team >= 1; --team) {
        const int i = team - 1;
        BleedFacts facts;
        // A team bleeds from what the other side holds, hence the crossed index: for team 2, i is
        // 1 and the area read is that of team 1.
        facts.enemyArea = area[1 - i];
        facts.noneAlive = noneAlive[i];
        // Holding no group now is not enough here: the team must also have no group it could still
        // get.
        facts.noSpawn = groups[i] == 0 && !(spawns != nullptr && spawns->canTeamGetAnySpawnGroup(team));
        // A team with a spawn group is never lost, even with everyone dead. One without a group is
        // lost when nobody on it is alive, or when it can get no group, even if some of its
        // players still live.
        facts.lost = groups[i] == 0 && (facts.noneAlive || facts.noSpawn);
        const int32_t lost =
            bleedTickets(mTicketLostPerMin[i][2], dt, facts, mTicketLostPerMin[i][1], mTicketLostAtEndPerMin[1]);
        if (lost > 0)
            if (zarn::world::TeamScore* score = teamScore(unsigned(team))) score->subTicket(lost);
    }
}

// ---- the round cycle ---------------------------------------------------------------------------------

bool GameServer::isHosted() const { return gameServerHost != nullptr && gameServerHost->isHostingNetworkGame(); }

// Runs one step of the cycle. In a hosted game it first waits for enough connected humans; bots do
// not count, so with a minimum of 4, three humans and ten bots keep it waiting.
// m_minNrOfPlayersUsed makes this a one-time event: the step that reaches the minimum restarts a
// round already under way, so that it begins afresh, and returns before the status step and the
// kicks.
void GameServer::updateGameLogic(float dt) {
    if (!m_minNrOfPlayersUsed && isHosted()) {
        int humans = 0;
        forEachPlayer([&](zarn::world::IPlayer& player, QVPlayer& record) {
            if (!player.getIsAIPlayer() && record.getIsConnected()) ++humans;
        });
        if (humans >= m_minNrOfPlayers) {
            m_minNrOfPlayersUsed = true;
            // A requested restart (a map change, the next level) starts the new round itself: the
            // level it serves is the one asked for.
            if (m_gameStatus != GSPreGame && !mRestartRequested) {
                restartMap();
                return;
            }
        }
    }
    switch (m_gameStatus) {
        case GSPreGame: gameStatusPreGame(dt); break;
        case GSPlaying: gameStatusPlaying(dt); break;
        case GSEndGame:
        case GSRestartServer: gameStatusEndGame(dt); break;
        default: break;
    }
    kickPlayers();
}

// The object spawners place their first objects, then the teams get their tickets.
void GameServer::gamaStatusFirstPreGame() {
    if (zarn::world::objectManager != nullptr)
        for (const auto& [id, spawner] : zarn::world::objectManager->getObjectSpawnerMap())
            if (spawner != nullptr) spawner->handleFrameUpdate(0.0f);
    giveStartingTickets();
}

// Counts down to the start of play. mFirstPreGame lets the opening work run once a round;
// resetTimers raises it again.
void GameServer::gameStatusPreGame(float dt) {
    if (mFirstPreGame) {
        gamaStatusFirstPreGame();
        mFirstPreGame = false;
    }
    // The clamp makes the countdown land on exactly 0, which the equality test on the next line
    // relies on: 0.03 left with a step of 0.05 gives 0, not -0.02. A delay of 0 starts play on the
    // first step.
    mDelayBeforeStartingGame = std::max(mDelayBeforeStartingGame - dt, 0.0f);
    if (mDelayBeforeStartingGame == 0.0f) setGameStatus(GSPlaying);
    fillUpBots(true);
    // Everyone's spawn time follows the countdown, so it reaches 0 in the step that switches to
    // playing.
    forEachPlayer([&](zarn::world::IPlayer&, QVPlayer& player) { player.setTimeToSpawn(mDelayBeforeStartingGame); });
}

// The order of the steps matters. Spawn times run down before the spawning, so a player who
// reaches 0 can spawn in the same step; queued blasts are applied before destroyed vehicles are
// looked for, so their crews die at once; and the win check comes last, so it sees the tickets
// this step has cost.
void GameServer::gameStatusPlaying(float dt) {
    ++zarn::WorldPref::mTickCount;
    // Time is the tick count multiplied by the step and not a running sum, so rounding errors do
    // not pile up. This takes the step length to be the same throughout the round: 3600 ticks of
    // 1/60 make 60.
    zarn::WorldPref::mWorldTime = double(zarn::WorldPref::mTickCount) * double(dt);
    if (zarn::world::playerManager != nullptr)
        if (QVPlayer* local = getQVPlayer(zarn::world::playerManager->getLocalHumanPlayer())) local->update(dt);
    fillUpBots(false);
    // Stops at exactly 0, the value updateSpawnWaves compares with to find the players who were
    // ready.
    forEachPlayer([&](zarn::world::IPlayer&, QVPlayer& player) {
        if (!player.getIsAlive()) player.setTimeToSpawn(std::max(player.getTimeToSpawn() - dt, 0.0f));
    });
    if (mSpawnPlayers) spawnReadyPlayer();
    if (mSpawnWaves) updateSpawnWaves(dt);
    applyExplosionDamage();
    killPlayersInDestroyedVehicles();
    checkOutOfBounds(dt);
    if (m_gamePlayMode == GPM_CQ || m_gamePlayMode == GPM_COOP) ticketBleed(dt);
    checkWinConditions();
}

// Empty slots are filled with bots while the AI wants more than it runs. An attempt that adds no
// player ends the filling, so a bot that cannot be made does not hold up the step.
void GameServer::fillUpBots(bool placementFirst) {
    auto* settings = ai::IAISettings::instance;
    auto* bots = ai::IBotManager::instance;
    auto* players = zarn::world::playerManager;
    if (!m_isAiLevel || !mAutoSpawnBots || settings == nullptr || bots == nullptr || players == nullptr) return;
    // Held by reference, since the size tests in the loop have to see the players added during it.
    const std::list<zarn::world::IPlayer*>& list = players->getPlayers();
    while (list.size() < size_t(std::max(m_maxNrOfPlayers, 0)) && settings->getMaxNBots() != int(bots->getBotCount())) {
        const size_t before = list.size();
        const int team = players->getTeamToAddPlayer(mTeamRatio[0], mTeamRatio[1]);
        const std::string name = getRandomNameForTeam(uint32_t(team));
        // The pre-game step tries the placement manager first. When there is none, or it fails to
        // place a bot, the loop falls back on an unspawned AI player, who then waits for a spawn
        // like anyone else. The playing step goes straight to that fallback.
        ai::BotPlacementManager* placement = placementFirst ? ai::BotPlacementManager::m_instance : nullptr;
        if (placement == nullptr || !placement->spawnBot(team)) {
            // A negative id means that no player was made, so there is nothing to activate and the
            // size test at the end of the loop stops the filling.
            const int id = createUnspawnedAIPlayer(name, team);
            if (ai::IAIMain::instance != nullptr && id >= 0)
                ai::IAIMain::instance->activateBot(getPlayer(id), team, name);
            if (!placementFirst)
                zarn::streamDebug() << "Bot " << name << " added: " << list.size() << " players of "
                                    << m_maxNrOfPlayers;
        }
        if (list.size() == before) break;
    }
}

// Every third call the players are walked in order and the first dead one with a spawn group whose
// time to spawn has run out is spawned; the walk ends at the first player alive afterwards.
void GameServer::spawnReadyPlayer() {
    // After a walk the counter stands at 2, so the next two calls only count it down and the third
    // walks again.
    if (sSpawnAttemptCounter != 0) {
        --sSpawnAttemptCounter;
        return;
    }
    if (zarn::world::playerManager != nullptr) {
        // A copy of the list, so that the walk holds even if a spawn changes the player list.
        const std::list<zarn::world::IPlayer*> players = zarn::world::playerManager->getPlayers();
        for (zarn::world::IPlayer* each : players) {
            QVPlayer* player = getQVPlayer(each);
            // Spawn group 0 means that none is chosen; such a player is passed over however long
            // he has been dead.
            if (player == nullptr || player->getSpawnGroup() == 0 || player->getIsAlive() ||
                player->getTimeToSpawn() > 0.0f)
                continue;
            spawnPlayer(player);
            // A spawn that leaves the player dead does not end the walk, so one blocked player
            // does not hold up those behind him.
            if (player->getIsAlive()) break;
        }
    }
    sSpawnAttemptCounter = 2;
}

// Two timers take turns: mWaveCountdown is the gap before a wave and mWaveTimer the time the wave
// stays open. With the defaults a wave is open for about 5 seconds, then 20 pass until the next
// one. resetTimers sets the gap to 0, so a round begins with an open wave.
void GameServer::updateSpawnWaves(float dt) {
    mWaveCountdown -= dt;
    if (!(mWaveCountdown < 0.0f)) return;
    // The countdown is negative here, so this takes away only the time past the end of the gap.
    // With 0.02 left and a step of 0.05, the open time drops from 5 to 4.97.
    mWaveTimer += mWaveCountdown;
    mWaveCountdown = 0.0f;
    if (!(mWaveTimer < 0.0f)) return;
    // The wave closes: whoever could have spawned in it waits for the next.
    mWaveCountdown = mTimeToNextWave;
    mWaveTimer = mSpawnWaveTime;
    forEachPlayer([&](zarn::world::IPlayer&, QVPlayer& player) {
        // Their wait is as long as the gap set above, so both run out together. A player who died
        // later and still has time on his clock keeps it.
        if (!player.getIsAlive() && player.getTimeToSpawn() == 0.0f) player.setTimeToSpawn(mTimeToNextWave);
    });
}

// The lists run in parallel: one index across all six describes one hit, so each call must add to
// every list. The damage waits here until applyExplosionDamage runs in the playing step.
void GameServer::queueExplosionDamage(uint32_t objectId, float damage, int32_t playerId, int32_t team,
                                      int32_t templateId, const zarn::Pos3& position) {
    DeferredDamageSet& set = mDeferredDamage[mDeferredDamageIndex & 1];
    set.objectIds.push_back(objectId);
    set.damages.push_back(damage);
    set.first.push_back(playerId);
    set.second.push_back(team);
    set.third.push_back(templateId);
    set.positions.push_back(position);
}

void GameServer::applyExplosionDamage() {
    DeferredDamageSet& written = mDeferredDamage[mDeferredDamageIndex & 1];
    // The index moves on before the hits are applied. If one of them sets off another blast, its
    // damage goes into the other set and waits for the next step, and the lists being walked here
    // do not grow under the loop.
    mDeferredDamageIndex = (mDeferredDamageIndex + 1) & 1;
    // Hits name their target by id and not by pointer, so a target that can no longer be found by
    // then is skipped.
    for (size_t i = 0; i < written.objectIds.size(); ++i)
        if (zarn::world::IObject* object = objectById(written.objectIds[i]))
            _giveDamage(object, written.damages[i], written.first[i], written.second[i], written.third[i],
                        written.positions[i], -1, true, true, true);
    written = DeferredDamageSet();
}

// The vehicle a player is in and his default vehicle are tested separately; the loss of either one
// kills him.
void GameServer::killPlayersInDestroyedVehicles() {
    forEachPlayer([&](zarn::world::IPlayer& engine, QVPlayer& player) {
        if (zarn::world::IObject* vehicle = engine.getVehicle(); vehicle != nullptr && isDestroyedVehicle(vehicle))
            killPlayer(&player, false);
        if (zarn::world::IObject* body = player.getDefaultVehicle(); body != nullptr && isDestroyedVehicle(body))
            killPlayer(&player, false);
    });
}

// Hurts players who stay outside the play area for too long. The limits come from the active
// combat area if one is in use, otherwise from the terrain, which runs from 0 to its size.
void GameServer::checkOutOfBounds(float dt) {
    const zarn::geom::ITerrain* terrain = zarn::geom::terrainBase;
    float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;
    if (m_useActiveCombatArea) {
        float width = 0.0f, depth = 0.0f;
        getActiveCombatArea(&x0, &z0, &width, &depth);
        // The area comes as a corner and a size, while the test below wants two corners: a corner
        // at 512 with a width of 1024 ends at 1536.
        x1 = x0 + width;
        z1 = z0 + depth;
    } else if (terrain != nullptr && terrain->getSizeX() > 0.0f && terrain->getSizeZ() > 0.0f) {
        x1 = terrain->getSizeX();
        z1 = terrain->getSizeZ();
    } else {
        return;  // no level terrain (the stand-in has no size) and no area: nothing bounds the players
    }
    const float allowed = float(m_timeAllowedOutSideWorld);
    forEachPlayer([&](zarn::world::IPlayer& engine, QVPlayer& player) {
        zarn::world::IObject* vehicle = engine.getVehicle();
        if (!player.getIsAlive() || vehicle == nullptr) return;
        const zarn::Pos3& at = vehicle->getAbsolutePosition();
        // The edges count as inside. Ground of the damaging material counts as outside wherever it
        // lies, also within the combat area.
        const bool inside = at.x >= x0 && at.x <= x1 && at.z >= z0 && at.z <= z1 &&
                            (terrain == nullptr || terrain->getMaterial(at.x, at.z) != int(mMaterialToGiveDamage));
        if (inside) {
            // One step back inside clears the whole count, so time spent outside on separate trips
            // does not add up.
            player.setTimeOutSideWorld(0.0f);
            return;
        }
        float t = player.getTimeOutSideWorld() + dt;
        if (t > allowed) {
            // The position tested is that of the vehicle the player is in, but the damage goes to
            // his default vehicle. It is scaled by the step: at the default of 5, a step of 0.05
            // costs 0.25, which makes 5 a second.
            giveDamage(player.getDefaultVehicle(), dt * mDamageForBeingOutSideWorld, -1, -1, -1, zarn::Pos3(0, 0, 0),
                       -1, false, true);
            // Held at the limit, so the next step outside goes over it again and the damage
            // continues without a new grace period.
            t = allowed;
        }
        player.setTimeOutSideWorld(t);
    });
}

// Gathers what decideRound and victoryTypeOf judge by into one value, so both see the same state.
// A team without a score entry counts as having 0 tickets and 0 points.
RoundFacts GameServer::roundFacts() const {
    RoundFacts facts;
    facts.gamePlayMode = m_gamePlayMode;
    for (unsigned team = 1; team <= 2; ++team) {
        const zarn::world::TeamScore* score = teamScore(team);
        facts.tickets[team - 1] = score ? score->tickets : 0;
        facts.teamScore[team - 1] = score ? score->score : 0;
        // The configured tickets scaled by the ratio and by the player limit over 16: 100 tickets
        // at ratio 1 with 32 players make 200.
        facts.fullTickets[team - 1] =
            double(float(m_tickets[team - 1]) * mTicketRatio * float(m_maxNrOfPlayers) * 0.0625f);
    }
    facts.timeLimit = m_timeLimit;
    facts.worldTime = zarn::WorldPref::mWorldTime;
    facts.assultTeam = mAssultTeam;
    return facts;
}

// Ends the round once decideRound names a result. The facts are taken before the status changes,
// so the kind of victory is judged on the state that decided the round.
void GameServer::checkWinConditions() {
    const RoundFacts facts = roundFacts();
    const int result = decideRound(facts);
    if (result == kNoResult) return;
    auto* scores = zarn::world::scoreManager;
    if (scores != nullptr) scores->setWinner(uint8_t(result));
    setGameStatus(GSEndGame);
    // Read back from the score manager, so the victory type and the campaign follow the winner it
    // holds; the result itself serves only when there is no manager.
    const int winner = scores != nullptr ? scores->getWinner() : result;
    const uint8_t type = victoryTypeOf(facts, winner, mMinorVictory, mMajorVictory);
    if (scores != nullptr) scores->setVictoryType(type);
    // Campaign scoring is for games that are not hosted, on missions 1 to 16. The default mission
    // number, 0xFFFFFFFF, fails the upper bound and so counts as none.
    if ((m_gamePlayMode == GPM_CQ || m_gamePlayMode == GPM_COOP) && !isHosted() && mMissionNr >= 1 &&
        mMissionNr <= 16) {
        if (QVPlayer* local = localPlayer()) {
            // scoreCampaign works on this copy, so its four values have to be written back to the
            // members afterwards.
            CampaignScore campaign{mCampaignScores, mPreviousCampaignScores, mEndCampaign, mCampaignProgress};
            scoreCampaign(campaign, mMissionNr, local->getTeam() == winner, type);
            mCampaignScores = campaign.scores;
            mPreviousCampaignScores = campaign.previousScores;
            mEndCampaign = campaign.endCampaign;
            mCampaignProgress = campaign.progress;
        }
    }
}

QVPlayer* GameServer::localPlayer() const {
    QVPlayer* found = nullptr;
    // The walk goes on after a match, so the null test is what keeps the first one. With no human
    // on this machine the result stays null.
    forEachPlayer([&](zarn::world::IPlayer& player, QVPlayer& record) {
        if (found == nullptr && !player.getIsAIPlayer() && !player.getIsRemote()) found = &record;
    });
    return found;
}

// A new reconnect password: four decimal digits from the system's random source.
std::string GameServer::makeReconnectPassword() {
    std::string text;
    // Bytes from 250 up are drawn again: 137 gives the digit 7, while 253 is dropped.
    while (text.size() < 4) {
        unsigned char byte = 0;
        if (!zarn::fillSecureRandom(&byte, 1)) break;
        if (byte < 250) text += char('0' + byte % 10);  // 250 = 25 × 10: no digit favoured
    }
    return text;
}

// -1 stands for rounds without end, so it is never the last one; 1 or 0 left means that it is.
bool GameServer::isLastRound() const { return mNrOfRounds[1] <= 1 && mNrOfRounds[1] != -1; }

// A hosted game that never reached its minimum of players gives no places.
void GameServer::giveMedal() {
    if (isHosted() && !m_minNrOfPlayersUsed) return;
    if (zarn::world::playerManager == nullptr) return;
    int place = 0;
    for (zarn::world::IPlayer* player : zarn::world::playerManager->getPlayersSortedByScore()) {
        QVPlayer* record = getQVPlayer(player);
        // An entry without a record does not use up a place; the next player in the order gets it.
        if (record == nullptr) continue;
        if (place == 0) record->addFirstPlace();
        if (place == 1) record->addSecondPlace();
        if (place == 2) record->addThirdPlace();
        if (++place == 3) break;
    }
}

// Called from the first step of the end of the round, well before restartMap resets the players'
// statistics.
void GameServer::sendPlayerStats() {
    forEachPlayer([&](zarn::world::IPlayer&, QVPlayer& player) {
        const auto id = uint8_t(player.getId());
        sendStatEvents<StatsKillsEvent>(*this, id, player.getVehicleDestroyed());
        sendStatEvents<StatsShotsEvent>(*this, id, player.getBulletsFired());
        sendStatEvents<StatsHitsEvent>(*this, id, player.getBulletsGivingDamage());
    });
}

// The players of the running process are told that it restarts, with the password that lets them
// back in.
void GameServer::announceRestart() {
    // The password has to be in place before tellReconnectPassword runs, since the event takes its
    // text from the member.
    setReconnectPassword(makeReconnectPassword());
    mNumReconnectSlots = int32_t(mClients.size());
    // The digits go to the clients and to the new process, never to the log.
    zarn::streamWarning() << "Reconnect password made for " << mNumReconnectSlots << " returning players";
    for (auto& [id, client] : mClients) client.toldPassword = false;  // a new password for all
    tellReconnectPassword();
}

// Can be called repeatedly: a client already told is skipped, and one that has no event manager
// yet stays unmarked, so a later call reaches it. The event carries at most the first four
// characters.
void GameServer::tellReconnectPassword() {
    const GameStatusEvent restart(GSRestartServer, m_reconnectPassword.substr(0, 4));
    for (auto& [id, client] : mClients) {
        GameEventManager* events = client.connection ? client.connection->getGameEventManager() : nullptr;
        if (client.toldPassword || events == nullptr) continue;
        events->addEvent(restart);
        client.toldPassword = true;
    }
}

// Runs once at the end of a round. The statistics go out before clearWorld kills the players, and
// the password before the end-of-game event. The password is made only when the process is going
// to restart; with rounds left and no request, restartServer makes it if a request comes later.
void GameServer::gameStatusFirstEndGame() {
    sendPlayerStats();
    clearWorld();
    if (isLastRound() || mRestartRequested) announceRestart();
    sendGameEventToAll(GameStatusEvent(GSEndGame), false);
    giveMedal();
    mFirstEndGame = false;
}

void GameServer::gameStatusEndGame(float dt) {
    if (mFirstEndGame) gameStatusFirstEndGame();
    // A game that is not hosted goes no further than the first step; nothing here restarts its
    // map.
    if (!isHosted()) return;
    if (!(mRestartMapTimer < 0.0f)) {
        mRestartMapTimer -= dt;
        return;
    }
    // With three rounds left, the ends of the next two restart the map and bring the count to 2
    // and then 1; the third end restarts the process. -1 restarts the map each time and is not
    // counted down. A requested restart skips the remaining rounds.
    if ((mNrOfRounds[1] > 1 || mNrOfRounds[1] == -1) && !mRestartRequested) {
        restartMap();
        if (mNrOfRounds[1] != -1) --mNrOfRounds[1];
        return;
    }
    restartProcess();
}

// A process that is not a dedicated server gets the hosting command in front, so that the new one
// hosts again.
std::string GameServer::restartCommandLine() const {
    char slots[32];
    std::snprintf(slots, sizeof slots, " +reconnectSlots %d", mNumReconnectSlots);
    const std::string line = "+reconnectPassword " + m_reconnectPassword + slots;
    return gameServerHost != nullptr && gameServerHost->isDedicatedServer() ? line : "+hostServer 1 " + line;
}

void GameServer::restartProcess() {
    // Every client told the password now has its slot in the new process, also one that came
    // after the password was made.
    mNumReconnectSlots = int32_t(mClients.size());
    tellReconnectPassword();
    if (mNetServer != nullptr) {
        // Starts from the beginning after each removal, because closing a connection and erasing
        // its entry can leave the iterator invalid. For the same reason the id is copied first,
        // and the erase by id ensures that the loop gets closer to its end.
        for (auto it = mClients.begin(); it != mClients.end(); it = mClients.begin()) {
            const int id = it->first;
            // The password leaves before the connection's close, which the next frame would not see.
            if (it->second.connection) flushGameEvents(id, *it->second.connection);
            mNetServer->closeConnection(id, kReasonServerRestart);
            mClients.erase(id);
        }
    }
    // Cleared before the call below, as nothing after that call would run.
    mRestartRequested = false;
    // Saves the settings and does not return.
    if (gameServerHost != nullptr) gameServerHost->saveSettingsAndRestart(restartCommandLine());
}

// Skips the end-of-round step and its countdown, which restartServer goes through.
void GameServer::restartProcessNow() {
    // The password that lets the players back in, told to them before they are sent away.
    announceRestart();
    restartProcess();
}

// ---- round reset --------------------------------------------------------------------------------------

void GameServer::restartServer() {
    // A request in the countdown after a round's end, whose first step made no password (rounds
    // were left), makes it now.
    const bool endStepDone = m_gameStatus == GSEndGame && !mFirstEndGame;
    // Repeats the condition under which gameStatusFirstEndGame makes a password. It must be worked
    // out before the flag is set on the next line; after that it would be true for any finished
    // end step, and a request made with rounds left would get no password.
    const bool announced = endStepDone && (isLastRound() || mRestartRequested);
    mRestartRequested = true;
    // From a running round this leads into the end step, whose first run sees the request and
    // announces the restart.
    setGameStatus(GSEndGame);
    if (zarn::world::scoreManager != nullptr) zarn::world::scoreManager->setWinner(0);
    if (endStepDone && !announced) announceRestart();
}

// Puts the cycle back to the pre-game countdown. The clock is cleared before sendGameRules, which
// sends it to the clients. Later rounds start from mRoundDelayBeforeStartingGame, which replaces
// whatever is left of the first delay.
void GameServer::resetTimers() {
    zarn::WorldPref::mTickCount = 0;
    zarn::WorldPref::mWorldTime = 0.0;
    setGameStatus(GSPreGame);
    sendGameRules();
    mDelayBeforeStartingGame = mRoundDelayBeforeStartingGame;
    mWaveCountdown = 0.0f;
    mWaveTimer = mSpawnWaveTime;
    mRestartMapTimer = mTimeBeforeRestartMap;
    // Both one-time steps are armed again; without this the next round would skip its opening work
    // and its end step.
    mFirstEndGame = mFirstPreGame = true;
    // A requested restart stands until the process restarts (restartProcess clears it).
    mCampaignScores = mPreviousCampaignScores;
}

// Every player is dead until the next spawn; every vehicle on its own and every kit is gone.
void GameServer::clearWorld() {
    const auto beforeSpawn = zarn::world::FreeCamera::getBeforeSpawnPositionSource();
    forEachPlayer([&](zarn::world::IPlayer& engine, QVPlayer& player) {
        if (player.getIsAlive()) {
            // The bot's vehicle as it was before the death took the bot out of it.
            zarn::world::IObject* vehicle = engine.getIsAIPlayer() ? engine.getVehicle() : nullptr;
            killPlayer(&player, false);
            if (vehicle != nullptr) vehicle->setAbsolutePosition(zarn::Pos3(0, 0, 0));
        }
        // What follows places the view of a human player, which a bot does not need.
        if (engine.getIsAIPlayer()) return;
        auto* camera = dynamic_cast<zarn::world::FreeCamera*>(player.getDefaultCamera());
        if (camera == nullptr) return;
        camera->setDeathCamera(true, nullptr);
        // The identity puts the camera at the origin without rotation, and there it stays if no
        // source of positions is set.
        camera->setAbsoluteTransformation(zarn::Mat4::getIdentity());
        if (beforeSpawn != nullptr) {
            const zarn::Vec3 at = beforeSpawn(player.getTeam());
            camera->setAbsolutePosition(zarn::Pos3(at.x, at.y, at.z));
        }
    });
    // Each destruction starts the walk again; an object already on its way out is passed over,
    // so the walk ends even while the map still holds it.
    if (zarn::world::objectManager == nullptr) return;
    for (bool destroyed = true; destroyed;) {
        destroyed = false;
        for (const auto& [id, object] : zarn::world::objectManager->getPcoMap()) {
            // An object with a parent is left out, as it is part of something else and not a
            // vehicle on its own.
            if (object == nullptr || object->getParent() != nullptr || object->isObjectDestroyed()) continue;
            // A refused destruction leaves the flag false and the walk goes on to the next object,
            // so one that cannot be destroyed does not keep the outer loop running.
            destroyed = destroyObject(object);
            if (destroyed) break;
        }
    }
    for (zarn::world::IObject* kit : registeredOfClass(zarn::world::CID_KitTemplate)) destroyObject(kit);
}

void GameServer::restartMap() {
    // The restart asked for serves a new round of the level asked for; a round started here would
    // put it off to that round's end.
    if (mRestartRequested) {
        zarn::streamLog() << "restartMap: a server restart is requested; its new round is the restarted map";
        return;
    }
    clearWorld();
    rules::forEachControlPoint([](zarn::world::ControlPoint& point) { point.reset(); });
    if (zarn::world::objectManager != nullptr)
        for (const auto& [id, object] : zarn::world::objectManager->getSupplyDepotMap())
            if (auto* depot = dynamic_cast<zarn::world::SupplyDepot*>(object)) depot->reset();
    for (zarn::world::IObject* object : registeredOfClass(zarn::world::CID_ObjectSpawnerTemplate))
        if (auto* spawner = dynamic_cast<zarn::world::IObjectSpawner*>(object)) spawner->reset();
    for (zarn::world::IObject* projectile : registeredOfClass(zarn::world::CID_ProjectileTemplate))
        destroyObject(projectile);
    if (zarn::world::scoreManager != nullptr) zarn::world::scoreManager->reset();
    forEachPlayer([](zarn::world::IPlayer&, QVPlayer& player) { player.resetStats(); });
    // Comes after the score manager's reset, because the live tickets are kept in the team scores
    // it resets.
    giveStartingTickets();
    resetTimers();
    if (ai::IAIMain::instance != nullptr) ai::IAIMain::instance->resetLevel();
    if (IGameMenu* menu = gameServerHost != nullptr ? gameMenuOf(gameServerHost->getMenu()) : nullptr)
        menu->scoreBoard(false);
    // Placed after the destroyObject calls above and before the network ids are wound back.
    if (zarn::world::objectManager != nullptr) zarn::world::objectManager->destroyObjects();
    uint32_t highestId = 0;
    if (zarn::io::networkManager != nullptr) {
        zarn::io::networkManager->regressNetworkableIds();
        // The next free id less one is the highest in use: 501 gives 500. It is read after the ids
        // are wound back, so the clients get the new figure; without a network manager it stays 0.
        highestId = uint32_t(zarn::io::networkManager->getNextId()) - 1;
    }
    for (auto& [id, client] : mClients) {
        if (!client.connection) continue;
        // Ghosts are reset and ghosting is switched off for each connection before the reset event
        // is queued below.
        if (GhostManager* ghosts = client.connection->getGhostManager()) ghosts->reset();
        zarn::streamDebug() << "conn:" << id << " Ghosting is disabled";
        client.connection->setGhostingEnabled(false);
    }
    ResetMapEvent reset;
    reset.networkId = highestId;
    sendGameEventToAll(reset, true);
}

}  // namespace vosk::qv
