#pragma once
// The face of a side's commander (the strategic AI): what the bots, behaviours, areas and the
// strategic map below the AI module ask of it and tell it. The commander itself is the AI
// module's (AI/Module/SAI.h); IAIMain::getSAI gives a side's commander through this face.
#include <set>
#include <string>

#include "AI/IAIMain.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;
class SAI;
class SAIMap;
class Strategy;

class ISAI {
public:
    virtual ~ISAI() = default;
    // The side may use the strategy from now on; a strategy added twice has two entries.
    virtual void addStrategy(Strategy* strategy) = 0;
    // One slice of the update cycle, within the budget in seconds of real time.
    virtual void update(float budget) = 0;
    // Refreshes the ten hottest squares after a finished map update; draws nothing on the server.
    virtual void renderStats() = 0;
    // The commander takes the bot under command, or lets it go; what the bot manager tells it of
    // a bot (by bot id).
    virtual void addBot(Bot* bot) = 0;
    virtual void setBotIsDead(int botId) = 0;
    virtual void setBotIsAlive(int botId) = 0;
    virtual void removeBot(Bot* bot) = 0;
    // The strategic map keeps its size while it lives.
    virtual void setMapXDimension(int cells) = 0;
    virtual void setMapYDimension(int cells) = 0;
    virtual const SAIMap* getStrategicMap() const = 0;
    virtual SAIMap* getMutableStrategicMap() = 0;
    // Whether units of the side are the commander's enemies, or on its side; side 0 is neither.
    virtual bool isEnemy(int side) const = 0;
    virtual bool isFriend(int side) const = 0;
    // What the commander reckons of the enemy, per combat strength type (the argument is not read).
    virtual const float* getEnemyStrengths(int side) const = 0;
    virtual const float* getEnemyTypes(int side) const = 0;
    // Fills the situation entries (17 to 46) of the side's own and the enemy's state vector.
    virtual void updateStates(float* own, float* enemy) = 0;
    virtual void setBotHasChangedEquipment(int botId) = 0;
    // Lets go of every bot of the side assigned to the object (how many), or of the one at the
    // entry of the object's assigned set (true).
    virtual int releaseUnitsFromObject(int objectId, int side) = 0;
    virtual bool releaseUnitFromObject(int objectId, std::set<int>::iterator& assigned, int side) = 0;
    virtual bool foundDeadBot(int botId) = 0;
    virtual bool hasChangedEquipment(int botId) = 0;
    virtual void equipmentChangedFinished(int botId) = 0;
    virtual int assignBot(std::set<int>::iterator& position, int objectId, int botId, bool attack) = 0;
    // Whether a strategic object changed during the last completed or the current object pass.
    virtual bool strategicObjectsHasChanged() = 0;
    virtual void registerTeleporter(int botId) = 0;
    // The two scores of a strategy by its place; (0, 0) with a debug line past the last.
    virtual zarn::Vec2 getStrategyHeat(unsigned int index) = 0;
    // "<place> <name>\n" per strategy.
    virtual std::string listStrategies() = 0;
    virtual Strategy* getActiveStrategy() = 0;
    virtual void addSpawnToPoint(int spawnPoint) = 0;
    virtual int getSpawnsToPoint(int spawnPoint) const = 0;
    // Where the commander has ordered the bot (by bot id) and where it finds it: indexes of
    // strategic objects, kNoOrderedPos and kNoCurrentPos while it holds no record of the bot (so
    // such a bot counts as away from its ordered position).
    static constexpr int kNoOrderedPos = -44;
    static constexpr int kNoCurrentPos = -22;
    static constexpr int kNoLastOrderedPos = -1;
    virtual int getBotCurrentPos(int botId) const = 0;
    virtual int getBotOrderedPos(int botId) const = 0;
    virtual int getBotLastOrderedPos(int botId) const = 0;

    // The commander of the side over the world rectangle; the map dimensions are not used (its
    // strategic map has one square each way). Null when it cannot be made.
    static SAI* create(int side, int mapX, int mapY, zarn::Vec2 minimum, zarn::Vec2 maximum);
};

// Whether the commander of the side has ordered the bot to a strategic object other than the one
// it is at. A side without a commander holds no record of the bot, which counts as ordered away.
inline bool isOrderedAway(int side, int botId) {
    const ISAI* commander = IAIMain::instance != nullptr ? IAIMain::instance->getSAI(side) : nullptr;
    const int ordered = commander != nullptr ? commander->getBotOrderedPos(botId) : ISAI::kNoOrderedPos;
    const int current = commander != nullptr ? commander->getBotCurrentPos(botId) : ISAI::kNoCurrentPos;
    return ordered != current;
}

}  // namespace vosk::qv::ai
