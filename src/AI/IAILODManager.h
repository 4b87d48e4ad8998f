#pragma once
// What the game server needs of the AI's level-of-detail manager: to forget a player it destroys.
// No instance exists until the AI creates one, and callers then skip it.
namespace vosk::zarn::world {
class IPlayer;
}

namespace vosk::qv::ai {

class IAILODManager {
public:
    IAILODManager() = default;
    IAILODManager(const IAILODManager&) = delete;
    IAILODManager& operator=(const IAILODManager&) = delete;

    // Forgets the player at once; null is ignored.
    virtual void removePlayer(zarn::world::IPlayer* player) = 0;

    // The one manager; null when the AI did not create it.
    inline static IAILODManager* m_instance = nullptr;

protected:
    virtual ~IAILODManager() = default;
};

}  // namespace vosk::qv::ai
