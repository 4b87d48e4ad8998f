#pragma once
// A side's strategic AI, its commander. So far it keeps the side, its map's extent and size in
// cells, the bots under its command and the strategies it may use (the first one added is the
// active one), and takes its share of the AI frames, in which it sends its dead bots that have no
// spawn group to the one the bot spawner chooses; scoring strategies, areas and orders come with
// the strategic AI itself.
#include <algorithm>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "AI/IAIMain.h"
#include "AIBot/Bot.h"
#include "AIStrategic/Strategy.h"
#include "AIStrategicMap/BotSpawner.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;
class SAI;
class Strategy;

class ISAI {
public:
    virtual ~ISAI() = default;
    // The side may use the strategy from now on; a strategy added twice has two entries.
    virtual void addStrategy(Strategy* strategy) = 0;
    // The commander of the side over the world rectangle, with a strategic map of mapX by mapY
    // cells; null when it cannot be made.
    static SAI* create(int side, int mapX, int mapY, zarn::Vec2 minimum, zarn::Vec2 maximum);

    // The commander takes the bot under command, or lets it go.
    virtual void addBot(Bot* bot) = 0;
    virtual void removeBot(Bot* bot) = 0;
    // What the bot manager tells it of a bot (by bot id).
    virtual void setBotIsDead(int /*botId*/) {}
    virtual void setBotIsAlive(int /*botId*/) {}
    virtual void setBotHasChangedEquipment(int /*botId*/) {}
};

class SAI : public ISAI {
public:
    SAI(int side, int mapX, int mapY, zarn::Vec2 minimum, zarn::Vec2 maximum)
        : mSide(side), mMapX(mapX), mMapY(mapY), mMinimum(minimum), mMaximum(maximum) {}

    // One strategy of the side with its scores: the one when it was last chosen and the current.
    struct StrategyContainer {
        float previousScore = 0.0f;
        float score = 0.0f;
        float activatedAt = 0.0f;
        int renewals = 0;
        Strategy* strategy = nullptr;
    };

    void addStrategy(Strategy* strategy) override {
        mStrategies.push_back(StrategyContainer{0.0f, 0.0f, 0.0f, 0, strategy});
        mActiveStrategy = 0;
        zarn::streamDebug() << "Added strategy " << (strategy != nullptr ? strategy->getName() : std::string())
                            << " to side " << mSide;
    }

    // One step of the commander within the budget in seconds.
    virtual void update(float budget) {
        ++mUpdates;
        mLastBudget = budget;
        for (Bot* bot : mBots)
            if (bot->getSide() == mSide && !bot->isDeactivated() && bot->isDead() && bot->getSpawnPoint() <= 0)
                bot->setSpawnTarget(BotSpawner::findSuitableSpawnGroup(mSide), bot->getSpawnKit());
    }
    void addBot(Bot* bot) override {
        if (bot != nullptr && std::find(mBots.begin(), mBots.end(), bot) == mBots.end()) mBots.push_back(bot);
    }
    void removeBot(Bot* bot) override { mBots.erase(std::remove(mBots.begin(), mBots.end(), bot), mBots.end()); }
    void setMapXDimension(int cells) { mMapX = cells; }
    void setMapYDimension(int cells) { mMapY = cells; }
    // Forgets its bots, statistics and strategy scores; the strategies stay; true.
    virtual bool reset() {
        zarn::streamDebug() << "SAI being reseted.";
        for (StrategyContainer& container : mStrategies) container.previousScore = container.score = 0.0f;
        mBots.clear();
        mBotPositions.clear();
        mTeleporters.clear();
        mUpdates = 0;
        mLastBudget = 0.0f;
        zarn::streamDebug() << "SAI reseted.";
        return true;
    }

    // Where the commander has ordered the bot (by bot id) and where it finds it: indexes of
    // strategic objects, kNoOrderedPos and kNoCurrentPos while it holds no record of the bot (so
    // such a bot counts as away from its ordered position). Its orders keep the records.
    static constexpr int kNoOrderedPos = -44;
    static constexpr int kNoCurrentPos = -22;
    int getBotOrderedPos(int botId) const {
        const auto found = mBotPositions.find(botId);
        return found != mBotPositions.end() ? found->second.ordered : kNoOrderedPos;
    }
    int getBotCurrentPos(int botId) const {
        const auto found = mBotPositions.find(botId);
        return found != mBotPositions.end() ? found->second.current : kNoCurrentPos;
    }
    void setBotPositions(int botId, int ordered, int current) { mBotPositions[botId] = {ordered, current}; }

    // The bots to be teleported, by bot id, in the order they asked (an id asked twice is listed
    // twice); the commander's teleporting takes them from here.
    void registerTeleporter(int botId) { mTeleporters.push_back(botId); }
    const std::vector<int>& getTeleporters() const { return mTeleporters; }

    // What the commander reckons of the enemy, one value per battle-strength type (the bot id is
    // not read): its strengths, and its types, above 0 where it fields units of the type. All 0
    // until the strategic AI's reckoning fills them.
    static constexpr int kEnemyFigures = 10;
    const float* getEnemyStrengths(int /*botId*/) const { return mEnemyStrengths; }
    const float* getEnemyTypes(int /*botId*/) const { return mEnemyTypes; }
    void setEnemyFigure(int type, float strength, float present) {
        if (type < 0 || type >= kEnemyFigures) return;
        mEnemyStrengths[type] = strength;
        mEnemyTypes[type] = present;
    }

    // The two scores of a strategy by its place; (0, 0) with a debug line past the last.
    zarn::Vec2 getStrategyHeat(unsigned int index) const {
        if (index >= mStrategies.size()) {
            zarn::streamDebug() << "Didn't find strategy with id: " << index;
            return zarn::Vec2(0.0f, 0.0f);
        }
        return zarn::Vec2(mStrategies[index].previousScore, mStrategies[index].score);
    }
    // "<place> <name>\n" per strategy.
    std::string listStrategies() const {
        std::ostringstream out;
        for (size_t i = 0; i < mStrategies.size(); ++i)
            if (mStrategies[i].strategy != nullptr) out << i << ' ' << mStrategies[i].strategy->getName() << '\n';
        return out.str();
    }
    Strategy* getActiveStrategy() const {
        return mActiveStrategy < mStrategies.size() ? mStrategies[mActiveStrategy].strategy : nullptr;
    }
    const std::vector<StrategyContainer>& getStrategies() const { return mStrategies; }

    int getSide() const { return mSide; }
    int getMapXDimension() const { return mMapX; }
    int getMapYDimension() const { return mMapY; }
    const zarn::Vec2& getMinimum() const { return mMinimum; }
    const zarn::Vec2& getMaximum() const { return mMaximum; }
    const std::vector<Bot*>& getBots() const { return mBots; }
    // How many steps it has had, and the budget of the last one.
    int getUpdateCount() const { return mUpdates; }
    float getLastBudget() const { return mLastBudget; }

private:
    int mSide;
    int mMapX, mMapY;
    zarn::Vec2 mMinimum, mMaximum;
    std::vector<Bot*> mBots;
    struct BotPositions {
        int ordered, current;
    };
    std::map<int, BotPositions> mBotPositions;
    std::vector<StrategyContainer> mStrategies;
    size_t mActiveStrategy = size_t(-1);
    std::vector<int> mTeleporters;
    float mEnemyStrengths[kEnemyFigures] = {};
    float mEnemyTypes[kEnemyFigures] = {};
    int mUpdates = 0;
    float mLastBudget = 0.0f;
};

// Whether the commander of the side has ordered the bot to a strategic object other than the one
// it is at. A side without a commander holds no record of the bot, which counts as ordered away.
inline bool isOrderedAway(int side, int botId) {
    const SAI* commander = IAIMain::instance != nullptr ? IAIMain::instance->getSAI(side) : nullptr;
    const int ordered = commander != nullptr ? commander->getBotOrderedPos(botId) : SAI::kNoOrderedPos;
    const int current = commander != nullptr ? commander->getBotCurrentPos(botId) : SAI::kNoCurrentPos;
    return ordered != current;
}

inline SAI* ISAI::create(int side, int mapX, int mapY, zarn::Vec2 minimum, zarn::Vec2 maximum) {
    return new (std::nothrow) SAI(side, mapX, mapY, minimum, maximum);
}

}  // namespace vosk::qv::ai
