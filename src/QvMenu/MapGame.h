#pragma once
// What the in-game map asks of the running game above the menu: the player record's kit and spawn
// group that a spawn choice sets. The game layer installs its view at start-up; without one a spawn
// choice changes only the menu.
namespace vosk::zarn::world {
class IPlayer;
}

namespace vosk::qv::menu {

class MapGame {
public:
    // The player record's kit and spawn group.
    virtual void setKit(zarn::world::IPlayer* player, int kit) = 0;
    virtual void setSpawnGroup(zarn::world::IPlayer* player, int group) = 0;

protected:
    ~MapGame() = default;
};

// The installed view, or null.
inline MapGame* mapGame = nullptr;

}  // namespace vosk::qv::menu
