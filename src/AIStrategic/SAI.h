#pragma once
// A side's strategic AI, its commander. So far it keeps the side, its map's extent and size in
// cells and the bots under its command, and takes its share of the AI frames, in which it sends
// its dead bots that have no spawn group to the one the bot spawner chooses; strategies, areas
// and orders come with the strategic AI itself, and until then every strategy query answers none.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "AIBot/Bot.h"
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
    // Forgets its bots and statistics; true.
    virtual bool reset() {
        zarn::streamDebug() << "SAI being reseted.";
        mBots.clear();
        mUpdates = 0;
        mLastBudget = 0.0f;
        zarn::streamDebug() << "SAI reseted.";
        return true;
    }

    // No strategies yet: no heat, no listing, none active.
    zarn::Vec2 getStrategyHeat(unsigned int /*strategy*/) const { return zarn::Vec2(0.0f, 0.0f); }
    std::string listStrategies() const { return std::string(); }
    Strategy* getActiveStrategy() const { return nullptr; }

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
    int mUpdates = 0;
    float mLastBudget = 0.0f;
};

inline SAI* ISAI::create(int side, int mapX, int mapY, zarn::Vec2 minimum, zarn::Vec2 maximum) {
    return new (std::nothrow) SAI(side, mapX, mapY, minimum, maximum);
}

}  // namespace vosk::qv::ai
