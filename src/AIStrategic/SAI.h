#pragma once
// A side's strategic AI, its commander. So far it keeps the side, its map's extent and size in
// cells, the bots under its command and the strategies it may use (the first one added is the
// active one), and takes its share of the AI frames, in which it sends its dead bots that have no
// spawn group to the one the bot spawner chooses. It smooths its own and the enemy's strength per
// combat strength type from its side's unit grid, and fills the state vectors that the strategies
// compare; scoring strategies, areas and orders come with the strategic AI itself.
#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AI/IAIMain.h"
#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategic/EnemyStatistics.h"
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

    // Fills the situation entries (17 to 46) of the side's own and the enemy's state vector.
    virtual void updateStates(float* own, float* enemy) = 0;
    // Lets go of every bot of the side assigned to the object (how many), or of the one at the
    // entry of the object's assigned set (true).
    virtual int releaseUnitsFromObject(int objectId, int side) = 0;
    virtual bool releaseUnitFromObject(int objectId, std::set<int>::iterator& assigned, int side) = 0;
    // Whether units of the side are the commander's enemies, or on its side; side 0 is neither.
    virtual bool isEnemy(int side) const = 0;
    virtual bool isFriend(int side) const = 0;
};

class SAI : public ISAI {
public:
    SAI(int side, int mapX, int mapY, zarn::Vec2 minimum, zarn::Vec2 maximum)
        : mSide(side), mFriendMask(1 << (side & 31)), mEnemyMask(side == 1 ? 4 : 2), mMapX(mapX), mMapY(mapY),
          mMinimum(minimum), mMaximum(maximum) {}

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
        for (int i = 0; i < kEnemyFigures; ++i)
            mEnemyStrengths[i] = mEnemyTypes[i] = mFriendlyStrengths[i] = mFriendlyTypes[i] = 0.0f;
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

    // The strength step of the update: the units of the side's grid, each with the secondary
    // objects of its AI object, add the certainty x their battle strengths to the own or the
    // enemy's strengths (by the first record's side) and the certainty to the count of their
    // combat strength type, while they are occupied; then every entry is halved, so each value is
    // the mean of its last value and the new sum. Without an environment or an information table
    // it finds no unit.
    void updateStrengths() {
        IAIEnvironment* environment = IAIEnvironment::instance;
        IAIInformationGrid* grid =
            environment != nullptr && informationManager != nullptr ? environment->getInformationGrid(mSide, true) : nullptr;
        if (grid != nullptr) {
            std::vector<unsigned int> handles;
            UnitPredicate units;
            // The grid's entries: those within the circle about the commander's world rectangle
            // (a metre wider, so that rounding loses no corner).
            const zarn::Vec2 centre((mMinimum.x + mMaximum.x) * 0.5f, (mMinimum.y + mMaximum.y) * 0.5f);
            const float dx = mMaximum.x - centre.x, dz = mMaximum.y - centre.y;
            grid->getInformationWithinCircle(centre, std::sqrt(dx * dx + dz * dz) + 1.0f, handles, &units);
            for (unsigned int handle : handles) {
                Information* first = informationOf(handle);
                if (first == nullptr) continue;
                const bool own = first->getSide() == mSide;
                float* strengths = own ? mFriendlyStrengths : mEnemyStrengths;
                float* types = own ? mFriendlyTypes : mEnemyTypes;
                addOccupiedUnit(*first, strengths, types);
                forEachSecondaryRecord(*first, mSide, [&](Information& part) {
                    addOccupiedUnit(part, strengths, types);
                    return true;
                });
            }
        }
        for (int i = 0; i < kStrengthTypes; ++i) {
            mFriendlyStrengths[i] *= 0.5f, mFriendlyTypes[i] *= 0.5f;
            mEnemyStrengths[i] *= 0.5f, mEnemyTypes[i] *= 0.5f;
        }
    }
    // The friendly recount of the bookkeeping pass: the own strengths and counts become the sums
    // over the living bots whose current equipment is a unit (the enemy's stay).
    void recountFriendlyStrengths() {
        for (int i = 0; i < kEnemyFigures; ++i) mFriendlyStrengths[i] = mFriendlyTypes[i] = 0.0f;
        for (Bot* bot : mBots) {
            if (bot == nullptr || bot->isDead()) continue;
            Information* equipment = informationOf(bot->getCurrentEquipment());
            if (!UnitPredicate::isUnit(equipment)) continue;
            addUnit(*equipment, 1.0f, mFriendlyStrengths, mFriendlyTypes);
        }
    }
    inline void updateStates(float* own, float* enemy) override;
    bool isEnemy(int side) const override { return side >= 0 && side < 32 && (mEnemyMask & (1 << side)) != 0; }
    bool isFriend(int side) const override { return side >= 0 && side < 32 && (mFriendMask & (1 << side)) != 0; }
    inline int releaseUnitsFromObject(int objectId, int side) override;
    inline bool releaseUnitFromObject(int objectId, std::set<int>::iterator& assigned, int side) override;

    // What the commander reckons of the enemy and of its own side, one value per combat strength
    // type (the argument is not read): the strengths, and the units counted by type. Entries past
    // the six types stay 0, for readers that go by the settings' count of battle strengths.
    static constexpr int kEnemyFigures = 10;
    const float* getEnemyStrengths(int /*side*/) const { return mEnemyStrengths; }
    const float* getEnemyTypes(int /*side*/) const { return mEnemyTypes; }
    const float* getFriendlyStrengths() const { return mFriendlyStrengths; }
    const float* getFriendlyTypes() const { return mFriendlyTypes; }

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
    // The speed above which the side's strategic map counts a unit as fast; 0 at first. The side
    // keeps it until its strategic map does.
    float getFastThreshold() const { return mFastThreshold; }
    void setFastThreshold(float value) { mFastThreshold = value; }

private:
    // A released bot has no ordered object any more.
    void forgetOrder(int botId) {
        const auto found = mBotPositions.find(botId);
        if (found != mBotPositions.end()) found->second.ordered = -1;
    }
    // A record whose AI object's unit is occupied adds itself with its certainty as weight.
    static void addOccupiedUnit(Information& record, float* strengths, float* types) {
        const AIObject* object = record.getAIObject();
        const auto* unit = object != nullptr ? dynamic_cast<const AIObjectUnit*>(object->getPlugIn(AOKUnit)) : nullptr;
        if (unit != nullptr && unit->isOccupied()) addUnit(record, record.getSecurity(), strengths, types);
    }
    // Weight x the unit's battle strengths, and the weight to the count of its combat strength
    // type. A record without the unit plug-in adds no strength, one without the physical plug-in
    // or of a type outside the six (content sets it; 6 is "all") counts in no type.
    static void addUnit(Information& record, float weight, float* strengths, float* types) {
        if (const auto* unit = static_cast<const IPIUnit*>(record.getPlugIn(IPTUnit))) {
            const std::vector<float> battle = unit->getBattleStrengths();
            for (int i = 0; i < kStrengthTypes && size_t(i) < battle.size(); ++i) strengths[i] += weight * battle[size_t(i)];
        }
        if (const auto* physical = static_cast<const IPIPhysical*>(record.getPlugIn(IPTPhysical))) {
            const int type = physical->getStrengthType();
            if (type >= 0 && type < kStrengthTypes) types[type] += weight;
        }
    }

    int mSide;
    int mFriendMask;  // the bit of the own side
    int mEnemyMask;   // the bit of the other side
    int mMapX, mMapY;
    float mFastThreshold = 0.0f;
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
    float mFriendlyStrengths[kEnemyFigures] = {};
    float mFriendlyTypes[kEnemyFigures] = {};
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

// The state vectors and the releases walk the strategic objects: their manager follows the
// commander, and defines them.
#include "AIStrategicEntity/AIStrategicObjectManager.h"
