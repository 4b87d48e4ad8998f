// What admins, the rules and the polls do to players and levels: kicks, bans, map changes, the
// join password, the tagged player, and the three polls.
#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameServer.h"
#include "QvMenu/IGameMenu.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv {

namespace {

// The id of the player of that name; -1 when there is none.
int playerIdByName(const std::string& name) {
    if (zarn::world::playerManager == nullptr) return -1;
    zarn::world::IPlayer* player = zarn::world::playerManager->getPlayerFromName(name);
    return player != nullptr ? player->getId() : -1;
}

// The text is cut to 127 characters, and the format must hold exactly two int conversions, since
// snprintf cannot check them.
std::string formatted(const char* format, int a, int b) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

// ---- Ban list, ban time, password ----

std::string GameServer::listBannedAddresses() {
    // One address per line, each ended by a newline; the text is empty both for an empty list and
    // when getBanList() reports failure.
    std::list<std::string> addresses;
    if (!getBanList(addresses)) return std::string();
    std::string text;
    for (const std::string& address : addresses) text += address + "\n";
    return text;
}

void GameServer::setBanTime(float seconds) {
    if (mNetServer != nullptr) mNetServer->setBanTime(seconds);
}

float GameServer::getBanTime() { return mNetServer != nullptr ? mNetServer->getBanTime() : -1.0f; }

std::string GameServer::getPassword() { return mNetServer != nullptr ? mNetServer->getPassword() : std::string(); }

// ---- Kicks and bans ----

bool GameServer::kickPlayer(int playerId) {
    // A connection without a player is closed too.
    if (getClient(playerId) == nullptr) return false;
    // Only queued here: kickPlayers() closes the connection later, so true means the kick was
    // accepted, not that the player is gone.
    mPendingKicks.push_back(playerId);
    return true;
}

void GameServer::kickPlayer(const std::string& name) {
    const int id = playerIdByName(name);
    if (id >= 0) static_cast<IGameServer*>(this)->kickPlayer(id);
}

void GameServer::kickPlayers() {
    // The queue is taken over before the loop, so a kick queued while the loop runs lands in the
    // emptied member and waits for the next call instead of changing the list being walked. The
    // clear() matters because a moved-from list has no guaranteed content.
    const std::list<int> kicks = std::move(mPendingKicks);
    mPendingKicks.clear();
    for (int id : kicks) {
        ClientConnection* connection = getClient(id);
        if (connection == nullptr) continue;
        // A connection without a player is just closed. With one, the message and takeOutOfGame()
        // need the player, so both come before the close.
        if (QVPlayer* player = connection->getPlayer()) {
            auto* engine = dynamic_cast<zarn::world::IPlayer*>(player);
            char text[160];
            std::snprintf(text, sizeof text, "Player %s was kicked from the server.\n",
                          engine != nullptr ? engine->getName().c_str() : "");
            say(-1, text, false, true);
            takeOutOfGame(player);
        }
        closeClientConnection(id, kReasonKicked);
    }
}

// The address is looked up while the connection still exists. The kick follows even when no
// address could be had, so the result tells of the kick and not of the ban.
bool GameServer::banPlayer(int playerId) {
    if (getClient(playerId) == nullptr) return false;
    std::string address;
    if (mNetServer != nullptr && mNetServer->getConnectionIp(playerId, address)) banAddress(address);
    return static_cast<IGameServer*>(this)->kickPlayer(playerId);
}

void GameServer::banPlayer(const std::string& name) {
    const int id = playerIdByName(name);
    if (id >= 0) static_cast<IGameServer*>(this)->banPlayer(id);
}

// ---- Map change ----

void GameServer::changeMap(int index) {
    // The sign is tested before the cast to size_t below, where -1 would turn into a huge number.
    // With 3 maps, 0 to 2 are run and 3 is dropped without a message.
    if (gameServerHost == nullptr || index < 0) return;
    const std::vector<std::string> maps = gameServerHost->getMapList();
    if (static_cast<size_t>(index) >= maps.size()) return;
    gameServerHost->runLevel(maps[static_cast<size_t>(index)]);
}

void GameServer::changeMap(const std::string& name) {
    // One line says why a change is refused: the level is not played in the mode, or it is but
    // cannot be run (the host says why).
    std::string refusal;
    if (gameServerHost != nullptr && gameServerHost->changeLevel(name, refusal)) return;
    IGameMenu::outputToConsole(refusal.empty() ? "Error: This map does not support the current game type!" : refusal);
}

// ---- The tagged player ----

void GameServer::setTagPlayerId(int playerId) {
    auto holder = [this](int id) -> QVPlayer* {
        ClientConnection* connection = id != -1 ? getClient(id) : nullptr;
        return connection != nullptr ? connection->getPlayer() : nullptr;
    };
    // The old holder is cleared before the new one is set: with the same id for both, the other
    // order would leave that player without the flag. An id of -1, or one without a connection or
    // player, sets no flag but is still stored.
    if (QVPlayer* previous = holder(mTagPlayerId)) previous->setFlagHolder(false);
    if (QVPlayer* next = holder(playerId)) next->setFlagHolder(true);
    mTagPlayerId = playerId;
}

// ---- Polls ----

bool GameServer::castVote(int kind, int voter, int option) {
    // A vote cast while no poll of its kind runs opens one first and is then laid in it, so no
    // separate call starts a poll. With the poll disabled nothing is issued, and layVote() alone
    // decides the result.
    Vote& vote = mVotes[kind];
    if (vote.getEnabled() && !vote.voteInProgress()) {
        if (kind == kMapVote) {
            const int maps = gameServerHost != nullptr ? static_cast<int>(gameServerHost->getMapListSize()) : 0;
            vote.issueVote(mVotingTime, 0, maps);
            say(-1, "New map Poll issued", false, true);
        } else if (kind == kKickVote) {
            vote.issueVote(mVotingTime, 0, 255);
            say(-1, "New kickPlayer Poll issued.", false, true);
        } else {
            vote.issueVote(mVotingTime, 0, 255);
            say(voter, "New kickTeamPlayer Poll issued.", true, false);
        }
    }
    return vote.layVote(voter, option);
}

bool GameServer::voteMap(int voter, int mapIndex) { return castVote(kMapVote, voter, mapIndex); }

bool GameServer::voteKickPlayer(int voter, int playerId) {
    // allowLineFor() gates the log line alone; the vote is cast either way.
    if (allowLineFor(voter)) zarn::streamDebug() << "voteKickPlayer(" << voter << ", " << playerId << ");";
    return castVote(kKickVote, voter, playerId);
}

bool GameServer::voteKickTeamPlayer(int voter, int playerId) {
    if (allowLineFor(voter)) zarn::streamDebug() << "voteKickTeamPlayer(" << voter << ", " << playerId << ");";
    return castVote(kKickTeamVote, voter, playerId);
}

namespace {

// The local human player's id; -1 without one, as on a dedicated server.
int localVoter() {
    zarn::world::IPlayer* local =
        zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
    return local != nullptr ? local->getId() : -1;
}

}  // namespace

bool GameServer::voteMap(int mapIndex) {
    const int voter = localVoter();
    // A voter of -1 ends the call before a poll could be opened in nobody's name.
    return voter != -1 && static_cast<IGameServer*>(this)->voteMap(voter, mapIndex);
}

bool GameServer::voteKickPlayer(int playerId) {
    const int voter = localVoter();
    return voter != -1 && static_cast<IGameServer*>(this)->voteKickPlayer(voter, playerId);
}

bool GameServer::voteKickTeamPlayer(int playerId) {
    const int voter = localVoter();
    return voter != -1 && static_cast<IGameServer*>(this)->voteKickTeamPlayer(voter, playerId);
}

bool GameServer::voteKickPlayer(const std::string& name) {
    const int id = playerIdByName(name);
    return id >= 0 && static_cast<IGameServer*>(this)->voteKickPlayer(id);
}

bool GameServer::voteKickTeamPlayer(const std::string& name) {
    const int id = playerIdByName(name);
    return id >= 0 && static_cast<IGameServer*>(this)->voteKickTeamPlayer(id);
}

void GameServer::updateVoteSystem(float dt) {
    // All polls are advanced before any is judged, so one that runs out in this step can be
    // settled in the same call.
    for (Vote& vote : mVotes) vote.update(dt);
    const int players = zarn::world::playerManager != nullptr ? zarn::world::playerManager->getNumberOfPlayers() : 0;
    // The share in single precision, compared strictly; no players at all pass.
    auto passes = [](const Vote& vote, int votes, int count) {
        // With a majority of 0.5, 4 votes of 8 give 0.5 and fail, while 5 of 8 give 0.625 and
        // pass. A count of 0 divides to infinity for a positive number of votes; 0 of 0 is NaN,
        // for which the comparison is false.
        return vote.getMajority() < static_cast<float>(votes) / static_cast<float>(count);
    };
    for (int kind : {kMapVote, kKickVote, kKickTeamVote}) {
        Vote& vote = mVotes[kind];
        // A poll is settled only while getInProgress() still holds but voteInProgress() no longer
        // does; in any other state it is skipped.
        if (!vote.getInProgress() || vote.voteInProgress()) continue;
        int winner = -1, votes = 0;
        const bool decided = vote.getResult(&winner, &votes);
        if (kind == kMapVote) {
            if (decided && passes(vote, votes, players)) {
                say(-1, formatted("Map-Poll Result %d Players voted for map #%d", votes, winner), false, true);
                static_cast<IGameServer*>(this)->changeMap(winner);
            } else {
                say(-1, "Map-Poll was non-conclusive.", false, true);
            }
        } else if (kind == kKickVote) {
            if (decided && passes(vote, votes, players)) {
                say(-1, formatted("KickPlayer-Poll Result %d Players voted to kick player #%d", votes, winner), false,
                    true);
                // This only queues the kick, so the connection stays open until kickPlayers()
                // runs.
                static_cast<IGameServer*>(this)->kickPlayer(winner);
            } else {
                say(-1, "KickPlayer-Poll was non-conclusive.", false, true);
            }
        } else if (!decided) {
            say(-1, "KickTeamPlayer-Poll was non-conclusive.", false, true);
        } else {
            // The winning option is a player id whose player may have left while the poll ran;
            // then a warning is logged and no result is announced.
            QVPlayer* target = getQVPlayer(
                zarn::world::playerManager != nullptr ? zarn::world::playerManager->getPlayerFromId(winner) : nullptr);
            if (target == nullptr) {
                zarn::streamWarning() << "player not found";
                continue;
            }
            // The votes are measured against the target's team as it is now, not against all
            // players: 3 votes in a team of 4 are 0.75, though they would be 0.3 of 10 players.
            const int teamCount = zarn::world::playerManager->getNrOfPlayerInTeam(target->getTeam());
            if (passes(vote, votes, teamCount)) {
                say(-1, formatted("KickTeamPlayer-Poll Result %d Players voted to kick player #%d", votes, winner),
                    false, true);
                static_cast<IGameServer*>(this)->kickPlayer(winner);
            } else {
                say(-1, "KickTeamPlayer-Poll was non-conclusive.", false, true);
            }
        }
    }
}

}  // namespace vosk::qv
