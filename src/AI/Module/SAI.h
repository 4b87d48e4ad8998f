#pragma once
// A side's strategic AI, its commander. It runs its update cycle in slices of the AI step: the
// strengths, its strategic map, then (no more often than the settings' update frequency) the
// bookkeeping of its bots, the pass over the strategic objects and the steps that choose its
// strategy and spread its bots. It smooths its own and the enemy's strength per combat strength
// type from its side's unit grid, and fills the state vectors that the strategies compare. It is
// the AI module's (AI/Module/SAI.cpp); what the bots, behaviours and areas below read of it is its
// face, AIStrategic/ISAI.h.
#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AI/IAIMain.h"
#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategic/EnemyStatistics.h"
#include "AIStrategic/ISAI.h"
#include "AIStrategic/Strategy.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AI/Module/BotSpawner.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIStrategicArea;
class AIStrategicObject;
class Bot;
class SAI;
class SAIMap;
class Strategy;

class SAI : public ISAI {
public:
    SAI(int side, int mapX, int mapY, zarn::Vec2 minimum, zarn::Vec2 maximum);
    ~SAI() override;
    SAI(const SAI&) = delete;
    SAI& operator=(const SAI&) = delete;

    // One strategy of the side with its scores: the one when it was last chosen and the current.
    struct StrategyContainer {
        float previousScore = 0.0f;
        float score = 0.0f;
        float activatedAt = 0.0f;
        int renewals = 0;
        Strategy* strategy = nullptr;
    };
    // The commander's record of one of its bots, by bot id: where the bot stands, where it is
    // ordered to and was last ordered to (strategic object ids, -1 none), how long it has lived
    // and when it was last ordered. A failed check is reported and the step that would use the
    // missing item is skipped.
    class BotInfo {
    public:
        using Iterator = std::set<int>::iterator;
        explicit BotInfo(Bot* bot) : m_bot(bot) {}

        void respawn(AIStrategicObject* sob, SAI* sai);
        void occupy(AIStrategicObject* oldSob, AIStrategicObject* newSob, SAI* sai);
        void occupy(Iterator& presentIt, AIStrategicObject* oldSob, AIStrategicObject* newSob, SAI* sai);
        void assign(bool attack, SAI* sai);
        void assign(Iterator& freeIt, bool attack, SAI* sai);
        void assignToObject(AIStrategicObject* newOwner, bool attack, SAI* sai);
        void assignToObject(Iterator& availIt, AIStrategicObject* newOwner, bool attack, SAI* sai);
        void removeAssigned(AIStrategicObject* owner, bool toFree, SAI* sai);
        void removeAssigned(AIStrategicObject* owner, Iterator& assignedIt, bool toFree, SAI* sai);
        void free(bool fromAvailable, SAI* sai);
        void free(AIStrategicObject* owner, bool attack, Iterator& availIt, SAI* sai);
        void remove(SAI* sai);
        void setAsDead(SAI* sai);
        void setAsFree(SAI* sai);
        void setLastOrderedSquare(int id);

        Bot* m_bot;
        int m_currentlyOrderedSquare = -1;
        int m_lastOrderedSquare = -1;
        int m_currentlyOccupiedSquare = -1;
        float m_aliveTime = 0.0f;
        float m_orderTime = 0.0f;

    private:
        int id(const SAI* sai) const;
        std::string name() const { return m_bot != nullptr ? m_bot->getName() : std::string(); }
    };

    // A null strategy is ignored. A container starts at the game time of its addition with
    // renewals 1; the first container is the active one after every addition.
    void addStrategy(Strategy* strategy) override;
    void update(float budget) override;
    void renderStats() override;
    void addBot(Bot* bot) override;
    void setBotIsDead(int botId) override;
    void setBotIsAlive(int botId) override;
    void removeBot(Bot* bot) override;
    void setMapXDimension(int cells) override;
    void setMapYDimension(int cells) override;
    const SAIMap* getStrategicMap() const override { return mMap; }
    SAIMap* getMutableStrategicMap() override { return mMap; }
    void setBotHasChangedEquipment(int botId) override;
    bool foundDeadBot(int botId) override;
    bool hasChangedEquipment(int botId) override { return mChangedEquipmentBots.count(botId) != 0; }
    void equipmentChangedFinished(int botId) override { mChangedEquipmentBots.erase(botId); }
    // Orders the available bot at the iterator (which always moves past it) to the object; the id
    // of the object the bot stands in, -1 without a record.
    int assignBot(std::set<int>::iterator& position, int objectId, int botId, bool attack) override;
    void handleDeadBot(int botId);
    void handleTeleportingBot(int botId);
    void handleChangingBot(int botId);
    // Moves each bot's presence to the neighbouring area that pulls it hardest, then renews the
    // order of every bot that has stood at its goal too long (20 s on foot, 35 s in a vehicle)
    // while it sees fewer than two enemies.
    void updateBotPositions();
    // Whether the bot is due for that renewal in the area at game time `now`.
    bool isDueForRetaining(int botId, const AIStrategicObject& area, float now) const;
    bool isBotFree(int botId) const { return mFreeBots.count(botId) != 0; }
    bool isBotAssigned(int botId) const { return mAssignedBots.count(botId) != 0; }
    void clearSpawnsToPoints() {
        for (auto& entry : mSpawnsToPoints) entry.second = 0;
    }
    bool strategicObjectsHasChanged() override { return mObjectsChanged; }
    void addSpawnToPoint(int spawnPoint) override { ++mSpawnsToPoints[spawnPoint]; }
    int getSpawnsToPoint(int spawnPoint) const override {
        const auto found = mSpawnsToPoints.find(spawnPoint);
        return found != mSpawnsToPoints.end() ? found->second : 0;
    }
    // Scores to 0, strengths to 0, the cycle back to its start and the next strategic pass at
    // once; the bot records, the strategies, the statistics and the object pass's place stay.
    // True.
    bool reset();

    // ---- Strategy choice ----
    // Scores every strategy against the map's state vectors and keeps the active one while the
    // scores hold within 0.83 to 1.2 of those of the last choice and its time is not up; else
    // draws the next one weighted by the scores. A strategy forced on the side replaces it at once.
    // Nothing for a side without strategies.
    void chooseStrategy();
    // Makes the container (one of the side's) active: the map takes its weights, every available
    // bot of every object is freed. Nothing when it is the active one already.
    void changeStrategy(StrategyContainer* container);
    // Every area weighs its temperatures by the active strategy.
    void modifyStrategicObjectsTemperatures();

    // ---- Distribution ----
    // Rebuilds the attack, defence and free strengths from the objects' available, present and
    // assigned bots (freeing the available attackers or defenders when the last pass found too
    // many of them).
    void updateDistribution();
    // Gives every free bot to attack or to defence, so that the share of attack follows the
    // active strategy's aggression, and judges whether the next pass must release some.
    void distributeResources();
    // Per category of the object manager (or over all objects when there are none): the areas
    // most in need of defence and the best ones to attack collect bots.
    void distributeDefence();
    void distributeAttack();
    // A side that owns no area: every area collects every bot available there.
    void distributeWithNoAreas();
    void distributeArtillery() {}
    void categoryDistributeDefence(const std::vector<AIStrategicObject*>& objects);
    void categoryDistributeAttack(const std::vector<AIStrategicObject*>& objects);
    void categoryDistributeWithNoAreas(const std::vector<AIStrategicObject*>& objects);

    // An object rated for defence or attack.
    struct Candidate {
        int id;
        float value;
        bool operator==(const Candidate&) const = default;
    };
    // Highest value first; equal values in the reverse of their order in the list.
    static void rankCandidates(std::vector<Candidate>& candidates);
    // How many ranked candidates stay for n defences: the first 2n, then those of at least 0.9 of
    // the 2n-th's value (all of them for n = 0).
    static size_t keptDefenceCandidates(const std::vector<Candidate>& ranked, unsigned int n);
    // For n attacks: the first n, then those of at least 0.8 of the n-th's value, 2n in all at
    // most.
    static size_t keptAttackCandidates(const std::vector<Candidate>& ranked, unsigned int n);
    // The places of the candidates chosen to attack, from the flags of those that are attacks
    // already: those first (best first), then the others, each while at most n are chosen (so n +
    // 1 in all).
    static std::vector<size_t> chosenAttacks(const std::vector<bool>& currentAttacks, unsigned int n);

    // Where the commander has ordered the bot and where it finds it (see ISAI). Its orders keep the
    // records.
    int getBotOrderedPos(int botId) const override {
        const BotInfo* record = getBotInfo(botId);
        return record != nullptr ? record->m_currentlyOrderedSquare : kNoOrderedPos;
    }
    int getBotCurrentPos(int botId) const override {
        const BotInfo* record = getBotInfo(botId);
        return record != nullptr ? record->m_currentlyOccupiedSquare : kNoCurrentPos;
    }
    int getBotLastOrderedPos(int botId) const override {
        const BotInfo* record = getBotInfo(botId);
        return record != nullptr ? record->m_lastOrderedSquare : kNoLastOrderedPos;
    }
    // Puts a record (of no bot, when there is none) in the state of a bot ordered to `ordered`
    // (-1: free) while it stands in `current`, for fixtures without bots.
    void setBotPositions(int botId, int ordered, int current);

    // The bots to be teleported, by bot id, in the order they asked (an id asked twice is listed
    // twice); the commander's teleporting takes them from here.
    void registerTeleporter(int botId) override { mTeleporters.push_back(botId); }
    const std::vector<int>& getTeleporters() const { return mTeleporters; }

    // The strength step of the update: the units of the side's grid, each with the secondary
    // objects of its AI object, add the certainty x their battle strengths to the own or the
    // enemy's strengths (by the first record's side) and the certainty to the count of their
    // combat strength type, while they are occupied; then every entry is halved, so each value is
    // the mean of its last value and the new sum. Without an environment or an information table
    // it finds no unit.
    void updateStrengths() {
        IAIEnvironment* environment = IAIEnvironment::instance;
        IAIInformationGrid* grid = environment != nullptr && informationManager != nullptr
                                       ? environment->getInformationGrid(mSide, true)
                                       : nullptr;
        if (grid != nullptr) {
            std::vector<unsigned int>& handles = mStrengthHandles;
            handles.clear();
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
    int releaseUnitsFromObject(int objectId, int side) override;
    bool releaseUnitFromObject(int objectId, std::set<int>::iterator& assigned, int side) override;

    // What the commander reckons of the enemy and of its own side, one value per combat strength
    // type (the argument is not read): the strengths, and the units counted by type. Entries past
    // the six types stay 0, for readers that go by the settings' count of battle strengths.
    static constexpr int kEnemyFigures = 10;
    const float* getEnemyStrengths(int /*side*/) const override { return mEnemyStrengths; }
    const float* getEnemyTypes(int /*side*/) const override { return mEnemyTypes; }
    const float* getFriendlyStrengths() const { return mFriendlyStrengths; }
    const float* getFriendlyTypes() const { return mFriendlyTypes; }

    zarn::Vec2 getStrategyHeat(unsigned int index) override {
        if (index >= mStrategies.size()) {
            zarn::streamDebug() << "Didn't find strategy with id: " << index;
            return zarn::Vec2(0.0f, 0.0f);
        }
        return zarn::Vec2(mStrategies[index].previousScore, mStrategies[index].score);
    }
    std::string listStrategies() override {
        std::ostringstream out;
        for (size_t i = 0; i < mStrategies.size(); ++i)
            if (mStrategies[i].strategy != nullptr) out << i << ' ' << mStrategies[i].strategy->getName() << '\n';
        return out.str();
    }
    Strategy* getActiveStrategy() override {
        return activeContainer() != nullptr ? activeContainer()->strategy : nullptr;
    }
    // The active container's scores and activation time (zeros without one), and its strategy.
    Strategy* getActiveStrategy(float& previousScore, float& score, float& activatedAt) {
        const StrategyContainer* active = activeContainer();
        previousScore = active != nullptr ? active->previousScore : 0.0f;
        score = active != nullptr ? active->score : 0.0f;
        activatedAt = active != nullptr ? active->activatedAt : 0.0f;
        return active != nullptr ? active->strategy : nullptr;
    }
    const StrategyContainer* activeContainer() const {
        return mActiveStrategy < mStrategies.size() ? &mStrategies[mActiveStrategy] : nullptr;
    }
    const std::vector<StrategyContainer>& getStrategies() const { return mStrategies; }

    int getSide() const { return mSide; }
    int getMapXDimension() const { return mMapX; }
    int getMapYDimension() const { return mMapY; }
    const zarn::Vec2& getMinimum() const { return mMinimum; }
    const zarn::Vec2& getMaximum() const { return mMaximum; }
    const std::vector<Bot*>& getBots() const { return mBots; }
    // The record of a bot id; null outside the record table or where there is none.
    const BotInfo* getBotInfo(int botId) const { return validBotId(botId) ? mRecords[size_t(botId)].get() : nullptr; }
    BotInfo* getBotInfo(int botId) { return record(botId); }
    size_t getBotTableSize() const { return mRecords.size(); }
    // Bots that wait for a spawn group: (bot id, the object it was ordered to or -1).
    const std::list<std::pair<int, int>>& getRespawnQueue() const { return mRespawnQueue; }
    // How many steps it has had, and the budget of the last one.
    int getUpdateCount() const { return mUpdates; }
    float getLastBudget() const { return mLastBudget; }

    // Where the cycle resumes (18 starts a new one), whether the last map step finished a map
    // update, and the game time at which the last strategic pass began (-1000 before the first).
    int getUpdateState() const { return mUpdateState; }
    bool isMapUpdated() const { return mMapUpdated; }
    float getLastUpdateTime() const { return mLastUpdateTime; }
    const int* getLargestSquares() const { return mLargestSquares; }
    // The object pass: the index of the next object, and the statistics of the objects the side
    // owns and of all others.
    size_t getObjectCursor() const { return mObjectCursor; }
    const EnemyStatistics& getOwnedObjectsStatistics() const { return mOwnedObjectsStatistics; }
    const EnemyStatistics& getOtherObjectsStatistics() const { return mOtherObjectsStatistics; }
    int getAttackStrength() const { return mAttackStrength; }
    int getDefenceStrength() const { return mDefenceStrength; }
    int getFreeStrength() const { return mFreeStrength; }
    // The distribution's balance carried into the next pass.
    bool releasesDefenders() const { return mReleaseDefenders; }
    bool releasesAttackers() const { return mReleaseAttackers; }
    bool isDistributionChanged() const { return mDistributionChanged; }
    // The ids of "Idle", "MoveTo", "Avoid" and "Fire" in the bot behaviour manager.
    int getIdleBehaviourId() const { return mIdleBehaviourId; }
    int getMoveToBehaviourId() const { return mMoveToBehaviourId; }
    int getAvoidBehaviourId() const { return mAvoidBehaviourId; }
    int getFireBehaviourId() const { return mFireBehaviourId; }

private:
    bool validBotId(int botId) const { return botId >= 0 && size_t(botId) < mRecords.size(); }
    // The bookkeeping at the start of a strategic pass (state 3), in its six steps.
    void prepareUpdate();
    // The spawner's choice for the bots waiting for a spawn point: by the pass (every one of the
    // queue) and at every call of the update (those without a point).
    void serveRespawnQueue(bool pass);
    // One object of the object pass (state 5): true when that was the last one.
    bool updateStrategicObjects();
    // The map's own and enemy state vectors (null without a map).
    const float* ownStates() const;
    const float* enemyStates() const;
    StrategyContainer* activeContainer() {
        return mActiveStrategy < mStrategies.size() ? &mStrategies[mActiveStrategy] : nullptr;
    }
    // Frees every available attacker and defender of the object.
    void freeAvailableBots(AIStrategicObject& object, bool attackers);
    // Runs the category form once per category, or once over every object when there are none.
    void forEachCategory(void (SAI::*work)(const std::vector<AIStrategicObject*>&));
    // The areas of the list rated for defence (need) or attack (value), those above 0.1 ranked; for
    // defence an area of no need that is no attack lets go of its bots (added to `released`).
    std::vector<Candidate> rankedCandidates(const std::vector<AIStrategicObject*>& objects, bool defence,
                                            int& released);
    // Drops the candidates past `kept`: those that are attacks (`attacks`), or are not, let go of
    // their bots; how many bots went.
    int dropCandidates(std::vector<Candidate>& candidates, size_t kept, bool attacks);
    // From the weakest up, the first candidate (an attack, or not) whose bots go; how many went.
    int releaseWeakest(const std::vector<Candidate>& candidates, bool attacks, bool announce);
    // Collects one bot at a time for the objects of the heap, always the one with the smallest
    // part of its wanted strength, until none finds another.
    void collectOneByOne(std::vector<AIStrategicObject*> objects);

    BotInfo* record(int botId) { return validBotId(botId) ? mRecords[size_t(botId)].get() : nullptr; }
    // The strategic object of the id; null for -1 or an unknown id.
    static AIStrategicObject* object(int id);
    // The object that takes the bot's current unit where it stands; null (with the missing item
    // reported by the caller) when its equipment is no unit or none is found. `unit` tells which.
    AIStrategicObject* findObjectFor(Bot* bot, bool& unit, zarn::Pos3& position) const;
    void retainArrivedBots(AIStrategicArea& area);
    // The bot's entry in the respawn queue, or its end.
    std::list<std::pair<int, int>>::iterator queuedRespawn(int botId);
    bool isPlaced(int botId);
    void placeBotsAwaitingEquipment();
    friend class BotInfo;
    // A record whose AI object's unit is occupied adds itself with its certainty as weight.
    static void addOccupiedUnit(Information& record, float* strengths, float* types) {
        const AIObjectUnit* unit = unitPartOf(record.getAIObject());
        if (unit != nullptr && unit->isOccupied()) addUnit(record, record.getSecurity(), strengths, types);
    }
    // Weight x the unit's battle strengths, and the weight to the count of its combat strength
    // type. A record without the unit plug-in adds no strength, one without the physical plug-in
    // or of a type outside the six (content sets it; 6 is "all") counts in no type.
    static void addUnit(Information& record, float weight, float* strengths, float* types) {
        if (const auto* unit = static_cast<const IPIUnit*>(record.getPlugIn(IPTUnit))) {
            const std::vector<float>& battle = unit->getBattleStrengths();
            for (int i = 0; i < kStrengthTypes && size_t(i) < battle.size(); ++i)
                strengths[i] += weight * battle[size_t(i)];
        }
        if (const auto* physical = static_cast<const IPIPhysical*>(record.getPlugIn(IPTPhysical))) {
            const int type = physical->getStrengthType();
            if (type >= 0 && type < kStrengthTypes) types[type] += weight;
        }
    }

    SAIMap* mMap = nullptr;
    bool mMapUpdated = false;
    // Scratch lists the pass fills and empties again, kept so that a pass allocates nothing: the
    // strength step's handles, the bots an area may re-order and the areas next to the one whose
    // bots are placed.
    std::vector<unsigned int> mStrengthHandles;
    std::vector<int> mRetainCandidates;
    std::vector<AIStrategicArea*> mNeighbourAreas;
    int mLargestSquares[10] = {};
    std::vector<std::unique_ptr<BotInfo>> mRecords;  // by bot id, sized to the settings' bot count
    std::list<std::pair<int, int>> mRespawnQueue;
    std::vector<Bot*> mNewBots;
    std::vector<Bot*> mRemovedBots;
    // Bots recorded alive before their equipment was known (the game spawned them, the bot
    // manager has not yet taken them into play): each update places them once it is.
    std::vector<int> mAwaitingEquipment;
    int mIdleBehaviourId = -1, mMoveToBehaviourId = -1, mAvoidBehaviourId = -1, mFireBehaviourId = -1;
    int mAttackStrength = 0;
    int mDefenceStrength = 0;
    int mFreeStrength = 0;
    std::set<int> mAssignedBots;
    std::list<int> mDeadBots;
    EnemyStatistics mOwnedObjectsStatistics;
    EnemyStatistics mOtherObjectsStatistics;
    int mUpdateState = 18;
    float mLastUpdateTime = -1000.0f;
    int mSide;
    int mFriendMask;  // the bit of the own side
    int mEnemyMask;   // the bit of the other side
    bool mReleaseDefenders = false;
    bool mReleaseAttackers = false;
    bool mDistributionChanged = true;
    bool mObjectsChanged = false;
    bool mRestartObjectPass = true;
    size_t mObjectCursor = 0;  // an index, so that objects made during a pass cannot invalidate it
    std::map<int, int> mSpawnsToPoints;
    int mMapX, mMapY;
    zarn::Vec2 mMinimum, mMaximum;
    std::vector<Bot*> mBots;  // the bots under command, in the order they came
    std::set<int> mFreeBots;
    std::set<int> mChangedEquipmentBots;
    std::set<int> mFoundDeadBots;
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

// Entries 17 to 46 of the own and the enemy's vector: tickets, control points and time, then per
// strategic area (in id order) its status for this side, whether it is at the front, and its
// marks; the enemy's attacks and defences count the objects where this side has assigned bots.
inline void SAI::updateStates(float* own, float* enemy) {
    const int other = mSide == 1 ? 2 : 1;
    IAIEnvironment* environment = IAIEnvironment::instance;
    own[17] = environment != nullptr ? environment->getTickets(mSide) : 0.0f;
    enemy[17] = environment != nullptr ? environment->getTickets(other) : 0.0f;
    own[18] = environment != nullptr ? float(environment->getNumberOfControlPoints(mSide)) : 0.0f;
    enemy[18] = environment != nullptr ? float(environment->getNumberOfControlPoints(other)) : 0.0f;
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    own[19] = enemy[19] = now;
    const StrategyContainer* active = mActiveStrategy < mStrategies.size() ? &mStrategies[mActiveStrategy] : nullptr;
    own[20] = active != nullptr && active->strategy != nullptr ? now - active->activatedAt : 0.0f;
    enemy[20] = 0.0f;
    own[21] = own[22] = 0.0f;
    for (int i : {23, 24, 25, 42, 43, 44, 45, 46}) own[i] = enemy[i] = 0.0f;

    // The marks that count for a vector, with the front entry of those that have one.
    struct Mark {
        AIStrategicObject::StrategicObjectType type;
        int entry, frontEntry;
    };
    static constexpr Mark kMarks[] = {
        {AIStrategicObject::Flank, 26, 37},  {AIStrategicObject::Base, 27, 38},   {AIStrategicObject::Close, 28, 39},
        {AIStrategicObject::Centre, 29, 40}, {AIStrategicObject::Remote, 30, 41}, {AIStrategicObject::Route, 31, -1},
        {AIStrategicObject::Bridge, 32, -1}, {AIStrategicObject::North, 33, -1},  {AIStrategicObject::West, 34, -1},
        {AIStrategicObject::South, 35, -1},  {AIStrategicObject::East, 36, -1}};

    std::set<int> attacked, defended;
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    for (AIStrategicObject* object :
         manager != nullptr ? manager->getStrategicObjects() : std::vector<AIStrategicObject*>()) {
        float* counted = nullptr;
        bool front = false;
        if (object->getType() == 0) {
            // An owned area counts in the own vector as the enemy's hostile one in the enemy's:
            // `held` is the vector of the side that holds it, at the front when a neighbour is
            // the other's.
            const auto heldArea = [&](float* held, float* other, StatusMap::Status otherStatus) {
                held[23] += 1.0f, other[25] += 1.0f;
                front = object->hasNeighbourWithStatus(otherStatus, mSide);
                if (front)
                    held[43] += 1.0f, other[45] += 1.0f;
                else
                    held[44] += 1.0f, other[46] += 1.0f;
                counted = held;
            };
            switch (object->getStatus(mSide)) {
                case StatusMap::Owned: heldArea(own, enemy, StatusMap::Hostile); break;
                case StatusMap::Hostile: heldArea(enemy, own, StatusMap::Owned); break;
                case StatusMap::Neutral:
                    own[24] += 1.0f, enemy[24] += 1.0f;
                    if (object->hasNeighbouringObjectWithStatus(StatusMap::Owned, mSide)) own[42] += 1.0f;
                    if (object->hasNeighbouringObjectWithStatus(StatusMap::Hostile, mSide)) enemy[42] += 1.0f;
                    break;
                default: {
                    const auto* area = static_cast<const AIStrategicArea*>(object);
                    zarn::streamDebug() << "UNKNOWN " << object->getId() << ' ' << area->getName() << ' ' << mSide;
                    break;
                }
            }
        }
        if (object->getNumberOfAssignedUnits(mSide) > 0)
            (object->isAttack(mSide) ? attacked : defended).insert(object->getId());
        if (counted == nullptr) continue;
        for (const Mark& mark : kMarks) {
            if (!object->hasObjectTypeFlag(mark.type)) continue;
            counted[mark.entry] += 1.0f;
            if (front && mark.frontEntry >= 0) counted[mark.frontEntry] += 1.0f;
        }
    }
    enemy[21] = float(attacked.size());
    enemy[22] = float(defended.size());
}

}  // namespace vosk::qv::ai
