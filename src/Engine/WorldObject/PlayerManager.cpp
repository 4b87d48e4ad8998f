#include "Engine/WorldObject/PlayerManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileSystem.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Io/FileManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IGamePlayer.h"

namespace vosk::zarn::world {

namespace {
// The score-board values of a player. Every player of a running game is a game record; one that
// is not (a base player made by a script) counts as team 0 with nothing scored.
struct ScoreBoardEntry {
    int team = 0, score = 0, kills = 0, deaths = 0;
    double timeConnected = 0.0;
};

ScoreBoardEntry scoreBoardEntry(IPlayer* player) {
    ScoreBoardEntry e;
    if (const IGamePlayer* record = gamePlayerOf(player)) {
        e.team = record->getTeam();
        e.score = record->getScore();
        e.kills = record->getKills();
        e.deaths = record->getDeaths();
        e.timeConnected = record->getTimeConnected();
    }
    return e;
}

// Score first, then kills, fewer deaths and longer time connected.
bool ranksAbove(const ScoreBoardEntry& a, const ScoreBoardEntry& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.kills != b.kills) return a.kills > b.kills;
    if (a.deaths != b.deaths) return a.deaths < b.deaths;
    return a.timeConnected > b.timeConnected;
}
}  // namespace

IBase* PlayerManager::create(uint32_t iid, IBase* outer) { return createInstanceOf<PlayerManager>(iid, outer); }

IBase* PlayerManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IPlayerManager) return const_cast<PlayerManager*>(this);
    return nullptr;
}

void PlayerManager::addPlayer(IPlayer* player) {
    mPlayers.push_back(player);
    mPlayersById.emplace(player->getId(), player);
    mNameTable.add(player->getName(), player);  // a name already taken keeps its first player
    setActivePlayer(player);
}

void PlayerManager::removePlayer(IPlayer* player) {
    formatDebug("Removing player 0x%lX localPlayer 0x%lX",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(player)),
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(mLocalHumanPlayer)));
    removeName(player->getName());
    mPlayers.remove(player);
    mPlayersById.erase(player->getId());
    setActivePlayer(nullptr);
    if (player == mLocalHumanPlayer || mPlayers.empty()) mLocalHumanPlayer = nullptr;
}

IPlayer* PlayerManager::getPlayerFromName(const std::string& name) {
    IPlayer** found = mNameTable.get(name);
    return found ? *found : nullptr;
}

IPlayer* PlayerManager::getPlayerFromId(int id) {
    auto found = mPlayersById.find(id);
    return found != mPlayersById.end() ? found->second : nullptr;
}

IPlayer* PlayerManager::getNextPlayerFromId(int id) {
    auto found = mPlayersById.find(id);
    if (found == mPlayersById.end()) return nullptr;
    ++found;
    return found != mPlayersById.end() ? found->second : mPlayersById.begin()->second;
}

std::list<IPlayer*>& PlayerManager::getPlayersSortedByScore() {
    mPlayersSortedByScore.clear();
    while (mPlayersSortedByScore.size() != mPlayers.size()) {
        IPlayer* best = nullptr;
        ScoreBoardEntry bestEntry{0, -999999, -999999, 999999, 999999.0};
        for (IPlayer* player : mPlayers) {
            if (std::find(mPlayersSortedByScore.begin(), mPlayersSortedByScore.end(), player) !=
                mPlayersSortedByScore.end())
                continue;
            const ScoreBoardEntry entry = scoreBoardEntry(player);
            if (ranksAbove(entry, bestEntry)) {
                best = player;
                bestEntry = entry;
            }
        }
        if (best == nullptr) {
            streamWarning() << "Did't fint any player!";
            break;
        }
        mPlayersSortedByScore.push_back(best);
    }
    return mPlayersSortedByScore;
}

void PlayerManager::updatePlayers(float time, UpdateFreqencyType type, unsigned int value) {
    for (auto it = mPlayers.begin(); it != mPlayers.end();) {
        IPlayer* player = *it;
        ++it;
        if (player->getUpdateFrequencyType() == type) player->handleUpdate(time, value);
    }
}

void PlayerManager::getPlayerClasses(std::list<std::pair<unsigned int, std::string>>& classes) const {
    for (const auto& entry : mPlayerClasses) classes.push_back(entry);
}

const std::string& PlayerManager::getClassNameFromPlayerClassID(unsigned int classId) const {
    static const std::string unknown = "UnknownPlayerClass";
    auto found = mPlayerClasses.find(classId);
    return found != mPlayerClasses.end() ? found->second : unknown;
}

IPlayer* PlayerManager::createPlayer(unsigned int classId, const std::string& name, int id) {
    if (id < 0) {
        id = 0;
        while (getPlayerFromId(id) != nullptr) ++id;
    } else if (getPlayerFromId(id) != nullptr) {
        streamWarning() << "player id already exists";
        return nullptr;
    }
    if (mNameTable.exists(name)) {
        streamWarning() << "player name already exists";
        setActivePlayer(nullptr);
        return nullptr;
    }
    IBase* made = classManager ? classManager->createInstance(classId, IID_IPlayer, nullptr) : nullptr;
    if (made == nullptr) {
        setActivePlayer(nullptr);
        return nullptr;
    }
    auto* player = static_cast<IPlayer*>(made);
    player->setName(name);
    player->setId(id);
    addPlayer(player);
    return player;
}

IPlayer* PlayerManager::createPlayer(const std::string& className, const std::string& name, int id) {
    const int length = static_cast<int>(className.size());
    for (const auto& [classId, registered] : mPlayerClasses)
        if (static_cast<int>(registered.size()) >= length && equalsIgnoreCase(registered, className, length))
            return createPlayer(classId, name, id);
    return nullptr;
}

bool PlayerManager::saveAllPlayers(const std::string& fileName) {
    io::IStream* stream = io::fileManager ? io::fileManager->open(fileName, io::Create, io::Write, 0) : nullptr;
    if (stream == nullptr) return false;
    bool written = true;
    for (IPlayer* player : mPlayers) {
        auto* saveable = static_cast<io::IConsoleSaveable*>(player->queryInterface(io::IID_IConsoleSaveable));
        if (saveable && !saveable->makeScript(stream)) {
            written = false;
            break;
        }
    }
    written = io::finishWriting(stream) && written;
    stream->release();
    return written;
}

int PlayerManager::getNrOfPlayerInTeam(int team) {
    return static_cast<int>(std::count_if(mPlayers.begin(), mPlayers.end(),
                                          [team](IPlayer* p) { return scoreBoardEntry(p).team == team; }));
}

int PlayerManager::getTeamToAddPlayer(float team1Ratio, float team2Ratio) {
    long double p = getNrOfPlayerInTeam(1), q = getNrOfPlayerInTeam(2);
    const long double n = p + q;
    const long double r1 = team1Ratio, r2 = team2Ratio;
    const long double s1 = r1 / (r1 + r2), s2 = r2 / (r1 + r2);
    const long double d1 = p / n - s1, d2 = q / n - s2;
    if (d2 < d1) return 2;
    if (d2 > d1) return 1;
    // Equal deviations (or no players yet): the side whose addition leaves the smaller imbalance.
    const long double e2 = std::fabs(p / (n + 1) - s1 - ((q + 1) / (n + 1) - s2));
    const long double e1 = std::fabs((p + 1) / (n + 1) - s1 - (q / (n + 1) - s2));
    if (e2 < e1) return 2;
    if (e2 > e1) return 1;
    return (std::rand() & 1) + 1;
}

bool PlayerManager::deactivatePlayer(int id) {
    IPlayer* player = getPlayerFromId(id);
    if (player == nullptr) return false;
    auto at = std::find(mPlayers.begin(), mPlayers.end(), player);
    if (at == mPlayers.end()) return false;
    mPlayers.erase(at);
    mPlayersById.erase(id);
    if (player == mLocalHumanPlayer) mLocalHumanPlayer = nullptr;
    return mDeactivatedPlayers.emplace(id, player).second;
}

bool PlayerManager::reactivatePlayer(int id) {
    auto found = mDeactivatedPlayers.find(id);
    if (found == mDeactivatedPlayers.end()) return false;
    IPlayer* player = found->second;
    mPlayers.push_back(player);
    mPlayersById.emplace(player->getId(), player);
    mDeactivatedPlayers.erase(id);
    if (!player->getIsRemote() && !player->getIsAIPlayer()) mLocalHumanPlayer = player;
    return true;
}

bool PlayerManager::renamePlayer(IPlayer* player, std::string newName) {
    if (getPlayerFromName(newName) != nullptr) return false;
    if (getPlayerFromName(player->getName()) == nullptr) return false;
    removeName(player->getName());
    player->setName(newName);
    mNameTable.add(newName, player);
    return true;
}

}  // namespace vosk::zarn::world
