#pragma once
// What the game rules ask of the AI's bot services: how many bots the settings want and how far
// bots see, how many the bot manager runs, and whether the placement manager puts a bot of a team
// into the world itself. None exists until the AI is loaded.
#include "AI/IAISettings.h"
#include "AI/IBotManager.h"

namespace vosk::qv::ai {

class BotPlacementManager {
public:
    // False when it places no bot for the team.
    virtual bool spawnBot(int team) = 0;
    inline static BotPlacementManager* m_instance = nullptr;

protected:
    ~BotPlacementManager() = default;
};

}  // namespace vosk::qv::ai
