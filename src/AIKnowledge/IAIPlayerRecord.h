#pragma once
// The game's record of a player as the AI plays a bot through it: whether the soldier lives, the
// team, kit and spawn group the AI reads and sets, the soldier and the view, the shots fired with
// a template's weapons, the input queue the bot's decisions go into and the player's leaving the
// game. The game layer's player record implements it; the AI's seat at the controls reaches the
// record through it and the engine's player interface only.
#include <cstdint>

namespace vosk::zarn::io {
struct PlayerInput;
}
namespace vosk::zarn::rend {
class IRenderView;
}
namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv {
class QVPlayer;
}

namespace vosk::qv::ai {

class IAIPlayerRecord {
public:
    // The game's record itself.
    virtual QVPlayer* asQVPlayer() = 0;
    virtual bool getIsAlive() const = 0;
    virtual void setIsAlive(bool alive) = 0;
    virtual int getTeam() const = 0;
    // Another team than the present one also clears the chosen spawn group.
    virtual void setTeam(int team) = 0;
    virtual int getKit() const = 0;
    virtual void setKit(int kit) = 0;
    virtual int getSpawnGroup() const = 0;
    virtual void setSpawnGroup(int group) = 0;
    // The player's soldier; null without one.
    virtual zarn::world::IObject* getDefaultVehicle() const = 0;
    // The player's view; null without one.
    virtual zarn::rend::IRenderView* getRenderView() const = 0;
    // The bullets the player fired with weapons of the object template id; 0 for none.
    virtual int getBulletsFiredWith(uint32_t templateId) const = 0;
    // Encodes the input as an action with tick 0 at the back of the player's queue; a record
    // without a queue takes nothing.
    virtual void queueInput(const zarn::io::PlayerInput& input) = 0;
    // Takes the player out of the game through the game server: out of its vehicle, its default
    // camera destroyed, then the player itself. Without a game server nothing happens.
    virtual void leaveGame() = 0;

protected:
    ~IAIPlayerRecord() = default;
};

}  // namespace vosk::qv::ai
