#pragma once
// What the in-game map asks of the running game above the menu about a player record: his own
// soldier, the flag he carries, his calls for help, his time outside the world and his view
// distance, and the kit and spawn group that a spawn choice sets; of the game: whether it plays
// capture the flag, and how long a player may stay outside the world. The game layer installs its
// view at start-up; without one the map sees no records and a spawn choice changes only the menu.
#include <cstdint>

namespace vosk::zarn::world {
class IObject;
class IPlayer;
}  // namespace vosk::zarn::world

namespace vosk::qv::menu {

class MapGame {
public:
    virtual zarn::world::IObject* getDefaultVehicle(zarn::world::IPlayer* player) = 0;
    virtual bool getFlagHolder(zarn::world::IPlayer* player) = 0;
    // The call for a medic (or an engineer) with the world time it was made at; false without one.
    virtual bool getCall(zarn::world::IPlayer* player, bool engineer, double& time) = 0;
    virtual void endCall(zarn::world::IPlayer* player, bool engineer) = 0;
    virtual float getTimeOutSideWorld(zarn::world::IPlayer* player) = 0;
    // The view distance of the player's render view; 0 without one.
    virtual float getViewDistance(zarn::world::IPlayer* player) = 0;
    virtual bool isCaptureTheFlag() = 0;
    virtual uint8_t getTimeAllowedOutSideWorld() = 0;
    virtual void setKit(zarn::world::IPlayer* player, int kit) = 0;
    virtual void setSpawnGroup(zarn::world::IPlayer* player, int group) = 0;
    // The spawn group the player's record keeps for his next spawn (0: none).
    virtual int getSpawnGroup(zarn::world::IPlayer* /*player*/) { return 0; }

protected:
    ~MapGame() = default;
};

// The installed view, or null.
inline MapGame* mapGame = nullptr;

}  // namespace vosk::qv::menu
