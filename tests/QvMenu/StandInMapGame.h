#pragma once
// The game as the in-game map sees it, for the map tests: the players' own soldiers and carried
// flags as the test sets them, capture the flag or not, and the kits and spawn groups the spawn
// choice sets.
#include <map>
#include <utility>

#include "Engine/WorldObject/IPlayer.h"
#include "QvMenu/MapGame.h"

namespace korrin_test {

class StandInMapGame final : public vosk::qv::menu::MapGame {
public:
    using IObject = vosk::zarn::world::IObject;
    using IPlayer = vosk::zarn::world::IPlayer;
    IObject* getDefaultVehicle(IPlayer* p) override {
        auto found = soldiers.find(p);
        return found != soldiers.end() ? found->second : nullptr;
    }
    bool getFlagHolder(IPlayer* p) override { return carriers.count(p) != 0; }
    bool getCall(IPlayer* p, bool engineer, double& time) override {
        auto found = calls.find({p, engineer});
        if (found == calls.end()) return false;
        time = found->second;
        return true;
    }
    void endCall(IPlayer* p, bool engineer) override { calls.erase({p, engineer}); }
    float getTimeOutSideWorld(IPlayer*) override { return outside; }
    float getViewDistance(IPlayer*) override { return 0.0f; }
    bool isCaptureTheFlag() override { return ctf; }
    uint8_t getTimeAllowedOutSideWorld() override { return 10; }
    void setKit(IPlayer* player, int kit) override { kits[player->getId()] = kit; }
    void setSpawnGroup(IPlayer* player, int group) override { groups[player->getId()] = group; }

    std::map<IPlayer*, IObject*> soldiers;
    std::map<IPlayer*, bool> carriers;
    bool ctf = false;
    // Calls for help by player and kind (true: engineer), with their world times.
    std::map<std::pair<IPlayer*, bool>, double> calls;
    float outside = 0.0f;
    std::map<int, int> kits;
    std::map<int, int> groups;
};

}  // namespace korrin_test
