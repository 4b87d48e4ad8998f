/*
 * Implements the whole player manager interface with fixed answers, so that a test overrides or
 * fills only what it needs. Look-up by id walks the public list, while adding, removing and
 * creating players have no effect, so the two never influence each other. Player pointers are
 * borrowed: no reference is taken or given up here.
 */
#pragma once
// A player manager for tests that need one to be there: it makes and keeps no players of its own;
// the test fills its list (found by id) and sets its active and local human player.
#include <list>
#include <string>
#include <utility>

#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"

namespace standin {

class PlayerManagerStandIn : public vosk::zarn::world::IPlayerManager {
public:
    using IPlayer = vosk::zarn::world::IPlayer;
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    void addPlayer(IPlayer*) override {}
    void removePlayer(IPlayer*) override {}
    IPlayer* getPlayerFromName(const std::string&) override { return nullptr; }
    IPlayer* getPlayerFromId(int id) override {
        // The first player with the id wins. The list must hold no null pointers, as each entry is
        // asked for its id.
        for (IPlayer* p : players)
            if (p->getId() == id) return p;
        return nullptr;
    }
    IPlayer* getNextPlayerFromId(int) override { return nullptr; }
    IPlayer* getLocalHumanPlayer() override { return localHuman; }
    // Both forms are ignored, unlike setActivePlayer; a test sets localHuman directly.
    void setLocalHumanPlayer(IPlayer*) override {}
    void setLocalHumanPlayer(int) override {}
    std::list<IPlayer*>& getPlayers() override { return players; }
    // The same list in the order the test filled it; nothing is sorted.
    std::list<IPlayer*>& getPlayersSortedByScore() override { return players; }
    void updatePlayers(float, vosk::zarn::world::UpdateFreqencyType, unsigned int) override {}
    void registerPlayerClass(unsigned int, const std::string&) override {}
    void getPlayerClasses(std::list<std::pair<unsigned int, std::string>>&) const override {}
    // The result is a reference, so it needs a string that lives as long as the manager.
    const std::string& getClassNameFromPlayerClassID(unsigned int) const override { return noName; }
    IPlayer* createPlayer(unsigned int, const std::string&, int) override { return nullptr; }
    IPlayer* createPlayer(const std::string&, const std::string&, int) override { return nullptr; }
    bool saveAllPlayers(const std::string&) override { return false; }
    IPlayer* getActivePlayer() const override { return active; }
    void setActivePlayer(IPlayer* player) override { active = player; }
    // Stays 0 however many players the test puts into the list.
    int getNumberOfPlayers() override { return 0; }
    int getNrOfPlayerInTeam(int) override { return 0; }
    int getTeamToAddPlayer(float, float) override { return 1; }
    bool deactivatePlayer(int) override { return false; }
    bool reactivatePlayer(int) override { return false; }
    bool renamePlayer(IPlayer*, std::string) override { return false; }

    std::list<IPlayer*> players;
    IPlayer* active = nullptr;
    IPlayer* localHuman = nullptr;
    std::string noName;
};

}  // namespace standin
