#pragma once
// The player manager: every player slot of the running game, by joining order, id and name.
#include <cstdint>
#include <list>
#include <string>
#include <utility>

#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn::world {

class IPlayer;

inline constexpr uint32_t IID_IPlayerManager = 50035;
inline constexpr uint32_t CID_PlayerManager = 50036;

class IPlayerManager : public IBase {
public:
    virtual void addPlayer(IPlayer* player) = 0;
    virtual void removePlayer(IPlayer* player) = 0;
    virtual IPlayer* getPlayerFromName(const std::string& name) = 0;
    virtual IPlayer* getPlayerFromId(int id) = 0;
    virtual IPlayer* getNextPlayerFromId(int id) = 0;
    virtual IPlayer* getLocalHumanPlayer() = 0;
    virtual void setLocalHumanPlayer(IPlayer* player) = 0;
    virtual void setLocalHumanPlayer(int id) = 0;
    virtual std::list<IPlayer*>& getPlayers() = 0;
    virtual std::list<IPlayer*>& getPlayersSortedByScore() = 0;
    virtual void updatePlayers(float time, UpdateFreqencyType type, unsigned int value) = 0;
    virtual void registerPlayerClass(unsigned int classId, const std::string& name) = 0;
    virtual void getPlayerClasses(std::list<std::pair<unsigned int, std::string>>& classes) const = 0;
    virtual const std::string& getClassNameFromPlayerClassID(unsigned int classId) const = 0;
    virtual IPlayer* createPlayer(unsigned int classId, const std::string& name, int id) = 0;
    virtual IPlayer* createPlayer(const std::string& className, const std::string& name, int id) = 0;
    virtual bool saveAllPlayers(const std::string& fileName) = 0;
    virtual IPlayer* getActivePlayer() const = 0;
    virtual void setActivePlayer(IPlayer* player) = 0;
    virtual int getNumberOfPlayers() = 0;
    virtual int getNrOfPlayerInTeam(int team) = 0;
    // The team (1 or 2) that brings the two sides nearest to the wanted ratio.
    virtual int getTeamToAddPlayer(float team1Ratio, float team2Ratio) = 0;
    // Moves a player out of the list and the id map and back; its name stays taken meanwhile.
    virtual bool deactivatePlayer(int id) = 0;
    virtual bool reactivatePlayer(int id) = 0;
    // False when the new name is taken (ignoring case) or the player's name is not known.
    virtual bool renamePlayer(IPlayer* player, std::string newName) = 0;

protected:
    ~IPlayerManager() = default;
};

// The one manager; null until the world module makes it.
inline IPlayerManager* playerManager = nullptr;

}  // namespace vosk::zarn::world
