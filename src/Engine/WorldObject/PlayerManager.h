#pragma once
// The player manager: every player slot of the running game in joining order, by id, by name
// (ignoring case) and deactivated, the registry of player classes, the active player of the
// player commands and the local human player. It holds plain pointers: it never adds or
// releases a reference of a player.
#include <list>
#include <map>
#include <string>
#include <utility>

#include "Engine/Core/Hash.h"
#include "Engine/WorldObject/IPlayerManager.h"

namespace vosk::zarn::world {

class PlayerManager final : public IPlayerManager, public RefCounted {
public:
    static constexpr size_t NameTableBuckets = 3011;

    PlayerManager() = default;
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void addPlayer(IPlayer* player) override;
    void removePlayer(IPlayer* player) override;
    IPlayer* getPlayerFromName(const std::string& name) override;
    IPlayer* getPlayerFromId(int id) override;
    IPlayer* getNextPlayerFromId(int id) override;
    IPlayer* getLocalHumanPlayer() override { return mLocalHumanPlayer; }
    void setLocalHumanPlayer(IPlayer* player) override { mLocalHumanPlayer = player; }
    void setLocalHumanPlayer(int id) override { mLocalHumanPlayer = getPlayerFromId(id); }
    std::list<IPlayer*>& getPlayers() override { return mPlayers; }
    std::list<IPlayer*>& getPlayersSortedByScore() override;
    void updatePlayers(float time, UpdateFreqencyType type, unsigned int value) override;
    void registerPlayerClass(unsigned int classId, const std::string& name) override { mPlayerClasses[classId] = name; }
    void getPlayerClasses(std::list<std::pair<unsigned int, std::string>>& classes) const override;
    const std::string& getClassNameFromPlayerClassID(unsigned int classId) const override;
    IPlayer* createPlayer(unsigned int classId, const std::string& name, int id) override;
    IPlayer* createPlayer(const std::string& className, const std::string& name, int id) override;
    bool saveAllPlayers(const std::string& fileName) override;
    IPlayer* getActivePlayer() const override { return mActivePlayer; }
    void setActivePlayer(IPlayer* player) override { mActivePlayer = player; }
    int getNumberOfPlayers() override { return static_cast<int>(mPlayers.size()); }
    int getNrOfPlayerInTeam(int team) override;
    int getTeamToAddPlayer(float team1Ratio, float team2Ratio) override;
    bool deactivatePlayer(int id) override;
    bool reactivatePlayer(int id) override;
    bool renamePlayer(IPlayer* player, std::string newName) override;

    const std::map<int, IPlayer*>& getDeactivatedPlayers() const { return mDeactivatedPlayers; }

private:
    ~PlayerManager() = default;
    void removeName(const std::string& name) { mNameTable.remove(name); }

    IPlayer* mActivePlayer = nullptr;
    std::list<IPlayer*> mPlayers;
    std::list<IPlayer*> mPlayersSortedByScore;
    StringHashNoCase<IPlayer*> mNameTable{StringHashNoCaseFunc(), NameTableBuckets};
    std::map<unsigned int, std::string> mPlayerClasses;
    std::map<int, IPlayer*> mPlayersById;
    std::map<int, IPlayer*> mDeactivatedPlayers;
    IPlayer* mLocalHumanPlayer = nullptr;
};

}  // namespace vosk::zarn::world
