#include <list>
#include <sstream>

#include "AI/BotServices.h"
#include "AIBot/Bot.h"
#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/IGame.h"
#include "engine/console/Console.h"

namespace vosk::qv::ai {

namespace {

// x/y/z in the stream's default number format.
template <class Vector>
std::string slashed(const Vector& v) {
    std::ostringstream out;
    out << v.x << '/' << v.y << '/' << v.z;
    return out.str();
}

bool placementSide(int side, const char* operation) {
    if (side == 1 || side == 2) return true;
    zarn::streamWarning() << operation << ": bot placements are kept for sides 1 and 2 only, not for side " << side;
    return false;
}

// The placement manager of the program: it keeps the queues and spawns by the level's script. The
// placement is used up whatever comes of it; the script is given the bot count before the spawn
// and an empty eighth argument, and the bot manager's last created bot takes the name drawn for
// the side.
class ScriptedBotPlacementManager final : public BotPlacementManager {
public:
    ScriptedBotPlacementManager() { m_instance = this; }

    bool addPlacement(const std::string& name, const zarn::Pos3& position, const zarn::Vec3& vector,
                      const std::string& text1, int side, const std::string& text2) override {
        if (!placementSide(side, "addPlacement")) return false;
        std::list<BotPlacement>& queue = m_placements[side - 1];
        queue.push_back(BotPlacement{name, position, vector, text1, text2});
        zarn::streamDebug() << ' ' << name << ' ' << slashed(position) << ' ' << slashed(vector) << ' ' << text1 << ' '
                            << text2 << ' ' << side << ' ' << queue.size();
        return true;
    }

    size_t getPlacementCount(int side) const override {
        return side == 1 || side == 2 ? m_placements[side - 1].size() : 0;
    }

    void clear() override {
        for (std::list<BotPlacement>& queue : m_placements) queue.clear();
    }

    bool spawnBot(int side) override {
        BotPlacement placement;
        if (!takePlacement(side, placement)) return false;
        const std::string name = game != nullptr ? game->getRandomNameForTeam(uint32_t(side)) : std::string();
        const std::string position = slashed(placement.mPosition);
        const std::string vector = slashed(placement.mVector);
        IBotManager* bots = IBotManager::instance;
        const std::string count = std::to_string(bots != nullptr ? bots->getBotCount() : 0u);
        zarn::streamDebug() << " Trying to run 'ai/spawnBot " << placement.mName << ' ' << position << ' ' << vector
                            << ' ' << placement.mText1 << ' ' << side << ' ' << name << ' ' << placement.mText2 << "'.";
        std::string output;
        const bool ran =
            zarn::io::mainConsole != nullptr &&
            zarn::io::mainConsole->run("ai/spawnBot", placement.mName, position, vector, placement.mText1,
                                       std::to_string(side), count, placement.mText2, std::string(), output);
        Bot* bot = bots != nullptr ? bots->getLastCreatedBot() : nullptr;
        if (bot == nullptr) return false;
        bot->setName(name);
        return ran;
    }

private:
    // The side's front placement, taken out of its queue; false (warned for a side other than 1
    // and 2) when there is none.
    bool takePlacement(int side, BotPlacement& taken) {
        if (!placementSide(side, "spawnBot")) return false;
        std::list<BotPlacement>& queue = m_placements[side - 1];
        if (queue.empty()) return false;
        taken = queue.front();
        queue.pop_front();
        return true;
    }

    std::list<BotPlacement> m_placements[2];
};
ScriptedBotPlacementManager sBotPlacementManager;

}  // namespace

}  // namespace vosk::qv::ai
