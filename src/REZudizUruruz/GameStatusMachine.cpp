// The round cycle of the game server: the pre-game countdown, the playing step with the ticket bleed
// and the win conditions, the end of the round with the map restart or the restart of the process,
// and the ticket settings the cycle runs on.
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QVScoreSystem/IScoreManager.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/IGameServerHost.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/RoundRules.h"
#include "REZudizUruruz/ScoreEvents.h"

namespace vosk::qv {

namespace {

zarn::world::TeamScore* teamScore(unsigned team) {
    return zarn::world::scoreManager != nullptr ? zarn::world::scoreManager->getTeamScore(team) : nullptr;
}

template <class Each>
void forEachPlayer(Each each) {
    if (zarn::world::playerManager == nullptr) return;
    for (zarn::world::IPlayer* player : zarn::world::playerManager->getPlayers())
        if (QVPlayer* record = getQVPlayer(player)) each(*player, *record);
}

}  // namespace

// ---- tickets and match settings ----------------------------------------------------------------------

void GameServer::setNumberOfTickets(unsigned team, unsigned count) {
    if (team == 1 || team == 2)
        m_tickets[team - 1] = int32_t(std::min<uint32_t>(count, std::numeric_limits<int32_t>::max()));
}

void GameServer::setCurrentNumberOfTickets(unsigned team, unsigned count) {
    if (team != 1 && team != 2) return;
    if (zarn::world::TeamScore* score = teamScore(team))
        score->setTickets(int(std::min<uint32_t>(count, std::numeric_limits<int32_t>::max())));
}

void GameServer::setNumberOfTicketPerPlayer(unsigned team, unsigned perPlayer) {
    if (team == 1 || team == 2)
        setNumberOfTickets(team, ticketsForPlayers(team, perPlayer, m_maxNrOfPlayers, mTeamRatio));
}

void GameServer::setTicketLostPerMin(unsigned team, float rate) {
    if (team != 1 && team != 2) return;
    auto& t = mTicketLostPerMin[team - 1];
    t[0] = rate;
    t[1] = rate * float(m_maxNrOfPlayers) * 0.0625f;
    t[2] = 60.0f / t[1];
}

void GameServer::setTicketLostAtEndPerMin(float rate) {
    mTicketLostAtEndPerMin[0] = rate;
    mTicketLostAtEndPerMin[1] = float(m_maxNrOfPlayers) * 0.0625f * rate;
}

void GameServer::setAssultTeam(uint8_t team) { mAssultTeam = team == 1 || team == 2 ? team : 0; }

void GameServer::giveStartingTickets() {
    for (unsigned team = 1; team <= 2; ++team)
        if (zarn::world::TeamScore* score = teamScore(team))
            score->setTickets(startingTickets(uint32_t(std::max(m_tickets[team - 1], 0)), mTicketRatio, m_maxNrOfPlayers));
}

void GameServer::sendGameRules() {
    sendGameEventToAll(GameRulesEvent(mExternalViews, mAllowNoseCam, mSoldierFFRatio, mTicketRatio, getTimeLimit(),
                                      uint32_t(zarn::WorldPref::mWorldTime)),
                       true);
}

// The bleed of both teams, team 2 first. Control points and spawn groups are counted by their own
// systems; without them no area is held and no team has a group.
void GameServer::ticketBleed(float dt) {
    const float area[2] = {0.0f, 0.0f};
    const int groups[2] = {0, 0};
    const bool canGetGroup[2] = {false, false};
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
        facts.enemyArea = area[1 - i];
        facts.noneAlive = noneAlive[i];
        facts.noSpawn = groups[i] == 0 && !canGetGroup[i];
        facts.lost = groups[i] == 0 && (facts.noneAlive || facts.noSpawn);
        const int32_t lost = bleedTickets(mTicketLostPerMin[i][2], dt, facts, mTicketLostPerMin[i][1],
                                          mTicketLostAtEndPerMin[1]);
        if (lost > 0)
            if (zarn::world::TeamScore* score = teamScore(unsigned(team))) score->subTicket(lost);
    }
}

// ---- the round cycle ---------------------------------------------------------------------------------

bool GameServer::isHosted() const { return gameServerHost != nullptr && gameServerHost->isHostingNetworkGame(); }

void GameServer::updateGameLogic(float dt) {
    if (!m_minNrOfPlayersUsed && isHosted()) {
        int humans = 0;
        forEachPlayer([&](zarn::world::IPlayer& player, QVPlayer& record) {
            if (!player.getIsAIPlayer() && record.getIsConnected()) ++humans;
        });
        if (humans >= m_minNrOfPlayers) {
            m_minNrOfPlayersUsed = true;
            if (m_gameStatus != GSPreGame) {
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
}

void GameServer::gamaStatusFirstPreGame() { giveStartingTickets(); }

void GameServer::gameStatusPreGame(float dt) {
    if (mFirstPreGame) {
        gamaStatusFirstPreGame();
        mFirstPreGame = false;
    }
    mDelayBeforeStartingGame = std::max(mDelayBeforeStartingGame - dt, 0.0f);
    if (mDelayBeforeStartingGame == 0.0f) setGameStatus(GSPlaying);
    forEachPlayer([&](zarn::world::IPlayer&, QVPlayer& player) { player.setTimeToSpawn(mDelayBeforeStartingGame); });
}

void GameServer::gameStatusPlaying(float dt) {
    ++zarn::WorldPref::mTickCount;
    zarn::WorldPref::mWorldTime = double(zarn::WorldPref::mTickCount) * double(dt);
    forEachPlayer([&](zarn::world::IPlayer&, QVPlayer& player) {
        if (!player.getIsAlive()) player.setTimeToSpawn(std::max(player.getTimeToSpawn() - dt, 0.0f));
    });
    if (m_gamePlayMode == GPM_CQ || m_gamePlayMode == GPM_COOP) ticketBleed(dt);
    checkWinConditions();
}

RoundFacts GameServer::roundFacts() const {
    RoundFacts facts;
    facts.gamePlayMode = m_gamePlayMode;
    for (unsigned team = 1; team <= 2; ++team) {
        const zarn::world::TeamScore* score = teamScore(team);
        facts.tickets[team - 1] = score ? score->tickets : 0;
        facts.teamScore[team - 1] = score ? score->score : 0;
        facts.fullTickets[team - 1] =
            double(float(m_tickets[team - 1]) * mTicketRatio * float(m_maxNrOfPlayers) * 0.0625f);
    }
    facts.timeLimit = m_timeLimit;
    facts.worldTime = zarn::WorldPref::mWorldTime;
    facts.assultTeam = mAssultTeam;
    return facts;
}

void GameServer::checkWinConditions() {
    const RoundFacts facts = roundFacts();
    const int result = decideRound(facts);
    if (result == kNoResult) return;
    auto* scores = zarn::world::scoreManager;
    if (scores != nullptr) scores->setWinner(uint8_t(result));
    setGameStatus(GSEndGame);
    const int winner = scores != nullptr ? scores->getWinner() : result;
    const uint8_t type = victoryTypeOf(facts, winner, mMinorVictory, mMajorVictory);
    if (scores != nullptr) scores->setVictoryType(type);
    if ((m_gamePlayMode == GPM_CQ || m_gamePlayMode == GPM_COOP) && !isHosted() && mMissionNr >= 1 &&
        mMissionNr <= 16) {
        if (QVPlayer* local = localPlayer()) {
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
    forEachPlayer([&](zarn::world::IPlayer& player, QVPlayer& record) {
        if (found == nullptr && !player.getIsAIPlayer() && !player.getIsRemote()) found = &record;
    });
    return found;
}

// A new reconnect password: four decimal digits from the system's random source.
std::string GameServer::makeReconnectPassword() {
    std::string text;
    while (text.size() < 4) {
        unsigned char byte = 0;
        const ssize_t n = getrandom(&byte, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) break;
        if (byte < 250) text += char('0' + byte % 10);  // 250 = 25 × 10: no digit favoured
    }
    return text;
}

bool GameServer::isLastRound() const { return mNrOfRounds[1] <= 1 && mNrOfRounds[1] != -1; }

void GameServer::gameStatusFirstEndGame() {
    clearWorld();
    if (isLastRound() || mRestartRequested) {
        setReconnectPassword(makeReconnectPassword());
        mNumReconnectSlots = int32_t(mClients.size());
        // The digits go to the clients and to the new process, never to the log.
        zarn::streamWarning() << "Reconnect password made for " << mNumReconnectSlots << " returning players";
        sendGameEventToAll(GameStatusEvent(GSRestartServer, m_reconnectPassword.substr(0, 4)), false);
    }
    sendGameEventToAll(GameStatusEvent(GSEndGame), false);
    mFirstEndGame = false;
}

void GameServer::gameStatusEndGame(float dt) {
    if (mFirstEndGame) gameStatusFirstEndGame();
    if (!isHosted()) return;
    if (!(mRestartMapTimer < 0.0f)) {
        mRestartMapTimer -= dt;
        return;
    }
    if ((mNrOfRounds[1] > 1 || mNrOfRounds[1] == -1) && !mRestartRequested) {
        restartMap();
        if (mNrOfRounds[1] != -1) --mNrOfRounds[1];
        return;
    }
    restartProcess();
}

std::string GameServer::restartCommandLine() const {
    char slots[32];
    std::snprintf(slots, sizeof slots, " +reconnectSlots %d", mNumReconnectSlots);
    const std::string line = "+reconnectPassword " + m_reconnectPassword + slots;
    return gameServerHost != nullptr && gameServerHost->isDedicatedServer() ? line : "+hostServer 1 " + line;
}

void GameServer::restartProcess() {
    sendGameEventToAll(GameStatusEvent(GSRestartServer, m_reconnectPassword.substr(0, 4)), false);
    if (mNetServer != nullptr) {
        for (auto it = mClients.begin(); it != mClients.end(); it = mClients.begin()) {
            const int id = it->first;
            mNetServer->closeConnection(id, kReasonServerRestart);
            mClients.erase(id);
        }
    }
    mRestartRequested = false;
    // Saves the settings and does not return.
    if (gameServerHost != nullptr) gameServerHost->saveSettingsAndRestart(restartCommandLine());
}

// ---- round reset --------------------------------------------------------------------------------------

void GameServer::restartServer() {
    mRestartRequested = true;
    setGameStatus(GSEndGame);
    if (zarn::world::scoreManager != nullptr) zarn::world::scoreManager->setWinner(0);
}

void GameServer::resetTimers() {
    zarn::WorldPref::mTickCount = 0;
    zarn::WorldPref::mWorldTime = 0.0;
    setGameStatus(GSPreGame);
    sendGameRules();
    mDelayBeforeStartingGame = mRoundDelayBeforeStartingGame;
    mWaveCountdown = 0.0f;
    mWaveTimer = mSpawnWaveTime;
    mRestartMapTimer = mTimeBeforeRestartMap;
    mFirstEndGame = mFirstPreGame = true;
    mRestartRequested = false;
    mCampaignScores = mPreviousCampaignScores;
}

// Every player is dead until the next spawn. Until the kill rules exist a living player is only
// marked dead; free vehicles and dropped kits go with the systems that make them.
void GameServer::clearWorld() {
    forEachPlayer([&](zarn::world::IPlayer&, QVPlayer& player) {
        if (player.getIsAlive()) player.setIsAlive(false);
    });
}

void GameServer::restartMap() {
    clearWorld();
    if (zarn::world::scoreManager != nullptr) zarn::world::scoreManager->reset();
    forEachPlayer([](zarn::world::IPlayer&, QVPlayer& player) { player.resetStats(); });
    giveStartingTickets();
    resetTimers();
    if (zarn::world::objectManager != nullptr) zarn::world::objectManager->destroyObjects();
    uint32_t highestId = 0;
    if (zarn::io::networkManager != nullptr) {
        zarn::io::networkManager->regressNetworkableIds();
        highestId = uint32_t(zarn::io::networkManager->getNextId()) - 1;
    }
    for (auto& [id, client] : mClients) {
        if (!client.connection) continue;
        if (GhostManager* ghosts = client.connection->getGhostManager()) ghosts->reset();
        zarn::streamDebug() << "conn:" << id << " Ghosting is disabled";
        client.resetConfirmed = false;
    }
    ResetMapEvent reset;
    reset.networkId = highestId;
    sendGameEventToAll(reset, true);
}

}  // namespace vosk::qv
