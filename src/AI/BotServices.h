#pragma once
// What the game rules ask of the AI's bot services: how many bots the settings want and how far
// bots see, how many the bot manager runs, and whether the placement manager puts a bot of a team
// into the world itself. The settings and the bot manager exist once the AI is loaded; the
// placement manager for the whole run of the program.
#include <cstddef>
#include <string>

#include "AI/IAISettings.h"
#include "AI/IBotManager.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// One place where a bot is to appear, with what the bot-spawning script is given of it.
class BotPlacement {
public:
    std::string mName;     // the script's first argument
    zarn::Pos3 mPosition;  // handed over after the name
    zarn::Vec3 mVector;    // handed over after the position
    std::string mText1;    // handed over after the vector
    std::string mText2;    // handed over after the side and the bot count
};

// The level's queues of bot placements, one for each of the sides 1 and 2, first in, first out,
// as the game rules and the AI's script commands reach them. Before a round the game server asks
// it for each bot it adds. The AI module's manager (src/AI/Module/BotPlacementManager.cpp, the one
// `m_instance` holds for the program's run) keeps the queues, spawns from the next placement of
// the side by running the level's "ai/spawnBot" script, and gives the bot the script made a name
// drawn for the side. A manager that keeps no queues queues nothing and holds none.
class BotPlacementManager {
public:
    BotPlacementManager() = default;
    virtual ~BotPlacementManager() {
        if (m_instance == this) m_instance = nullptr;
    }
    BotPlacementManager(const BotPlacementManager&) = delete;
    BotPlacementManager& operator=(const BotPlacementManager&) = delete;

    // Queues a placement at the back of the side's queue and reports it on the debug channel; a
    // side other than 1 and 2 is refused with a warning. True when queued.
    virtual bool addPlacement(const std::string& /*name*/, const zarn::Pos3& /*position*/, const zarn::Vec3& /*vector*/,
                              const std::string& /*text1*/, int /*side*/, const std::string& /*text2*/) {
        return false;
    }
    // Uses up the side's front placement to spawn a bot; false when the side has none (or is not
    // 1 or 2) or no bot came of it.
    virtual bool spawnBot(int side) = 0;
    // The placements waiting for a side (0 for other sides), and forgetting every one.
    virtual size_t getPlacementCount(int /*side*/) const { return 0; }
    virtual void clear() {}

    // The program's manager; null only while none exists.
    inline static BotPlacementManager* m_instance = nullptr;
};

}  // namespace vosk::qv::ai
