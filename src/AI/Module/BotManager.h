#pragma once
// The owner of every bot of the running game. It keeps one record per bot (a bot's id is its
// place in the list), a pool of bots built in advance, which bots are alive, which wait to be
// alive again and which are out of play for reuse, and which bot each game player id has. It
// answers the game's and the AI's questions about bots and takes the game's news of their
// players' deaths, spawns and vehicles.
//
// The moral administrators and personalities handed to it belong to the caller and may serve
// many bots. A destroyed bot lets go of its game player: the game player stays the game's.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AI/BotLodLevel.h"
#include "AI/IBotManager.h"
#include "AI/IBotManagerModifier.h"

namespace vosk::qv::ai {

class BotMain;
class BotMoralAdmin;
class IAIMain;

class BotManager : public IBotManager, public IBotManagerModifier {
public:
    struct BotInfo;
    // A binary max-heap of bot records by one of their unsigned priorities, kept in a growable
    // array that keeps its room when emptied.
    class BotHeap {
    public:
        explicit BotHeap(unsigned int BotInfo::*key) : mKey(key) {}
        bool empty() const { return mItems.empty(); }
        size_t size() const { return mItems.size(); }
        BotInfo* top() const { return mItems.front(); }
        void clear() { mItems.clear(); }
        void push(BotInfo* info);
        // Takes the top away; the heap must not be empty.
        BotInfo* pop();

    private:
        unsigned int key(size_t i) const;
        unsigned int BotInfo::*mKey;
        std::vector<BotInfo*> mItems;
    };
    using BotPriQueue = BotHeap;
    using BotPathfindingPriQueue = BotHeap;

    // One per bot, owned by the manager.
    struct BotInfo {
        explicit BotInfo(Bot* bot, bool owned = true) : m_bot(bot), m_owned(owned) {}
        Bot* m_bot;
        bool m_owned;          // made by the manager, which destroys it
        int m_deathState = 0;  // 0 in play, 1 died this step, 2 death handled
        unsigned int m_priority = 0;
        unsigned int m_pathfindingPriority = 0;
        unsigned int m_sensingPriority = 0;
        bool m_isPathfinding = false;
        double m_timeSinceDecision = 0.0;
        unsigned int m_decisionMakingBehaviourUpdateCount = 0;
        unsigned int m_planExecutionUpdateCount = 0;
        unsigned int m_decisionMakingUpdateCount = 0;
        unsigned int m_sensingUpdateCount = 0;
        double m_planExecutionRunTime = 0.0;
        double m_decisionMakingRunTime = 0.0;
        double m_sensingRunTime = 0.0;
        bool m_lastPathfindingSucceeded = true;
        bool m_pathfindingStall = false;
        double m_lastPathfindingRunTime = 0.0;
        float m_damage = 0.0f;
        int m_damageAttacker = -1;  // no bot damaged it yet
        // Whether the "no equipment" warning was given since the bot last had its equipment.
        bool m_warnedNoEquipment = false;
    };

    // Fills the pool with the settings' maximum of bots.
    BotManager();
    ~BotManager() override;

    // ---- IBotManager ----
    unsigned int getBotCount() const override { return unsigned(m_bots.size()); }
    int getNumberOfActiveBots() const override { return int(m_bots.size()) - int(m_deactivatedBots.size()); }
    int getNumberOfDeactivedBots() const override { return int(m_deactivatedBots.size()); }
    // Reported, and null, when the index is outside the list.
    Bot* getBot(unsigned int index) const override;
    Bot* getBotFromId(unsigned int id) const override;
    // Null for a player id outside the table or without a bot.
    Bot* getBotFromPlayerId(int playerId) const override;
    Bot* getBotFromName(const std::string& name) const override;
    // Reported, and null, for no object.
    Bot* getBot(IAIObject* object) const override;
    Bot* getLastCreatedBot() const override { return m_lastCreatedBot; }
    void setBotChangedVehicle(int playerId, IAIObject* object) override;
    void setBotIsDead(int playerId) override;
    void setBotIsAlive(int playerId) override;
    // Nothing for a bot id outside the list.
    void registerDamageOnBot(float damage, int botId, int attackerBotId) override;
    zarn::world::IObject* getBotRequestedPlayerControlObject(zarn::world::IPlayer* botPlayer) const override;
    bool wouldBotGetInto(zarn::world::IPlayer* botPlayer, zarn::world::IObject* position) const override;
    void playerRequestPlayerControlObject(zarn::world::IPlayer* requester, zarn::world::IPlayer* botPlayer) override;
    // Destroys every registered bot; the pool keeps its bots. True.
    bool reset() override;
    void setRenderBotSensing(bool on) override { m_renderBotSensing = on; }
    bool getRenderBotSensing() const override { return m_renderBotSensing; }
    unsigned int getDecisionMakingBehaviourUpdateCount(unsigned int botId) const override;

    // ---- the AI main object's operations ----
    // A bot in play for the player, in the object when one is given. False, with nothing made,
    // for a full list, a player that has a bot, a wrong player class, an object without player
    // control, a player without vehicle and a vehicle without AI object.
    bool addBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality,
                zarn::world::IObject* object);
    // A bot that enters play when the game reports its player alive; its caller checks the count.
    bool addUnspawnedBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality);
    // The first bot out of play serves the player again; false when there is none.
    bool reactivateBot(zarn::world::IPlayer* player, int side, const std::string& name);
    // Takes the first waiting bot of the side out of play: its id, or -1.
    int deactivateBot(int side);
    // The bot that serves the player takes it out of play, living or not, and lets go of it.
    void playerLeaving(zarn::world::IPlayer* player) override;
    // Takes the bot of the player out of play unless it lives in play: its id, or -1.
    int deactivateBotFromPlayerId(int playerId);
    // The bots' share of the AI frame, in seconds: dead bots, the vehicle map, damages, then plan
    // execution, decision making, path finding, hearing and sensing, each within its share.
    void action(const double& budget);
    void actionDeadBots();
    void buildObjectMap();
    void updateDamages();
    void actionExecutePlan(const double& budget);
    void actionDecisionMaking(const double& budget);
    void actionPathfinding(const double& budget);
    void actionHearing(const double& budget);
    void actionSensing(const double& budget);

    // ---- IBotManagerModifier ----
    void setLodLevelTicks(unsigned int full, unsigned int medium, unsigned int light) override;
    void setLodLevelPriority(unsigned int full, unsigned int medium, unsigned int light) override;
    void setPlannedDecisionMakingThreshold(const double& full, const double& medium, const double& light) override;
    void setUnplannedDecisionMakingThreshold(const double& full, const double& medium, const double& light) override;
    void setDecisionMakingInterleave(unsigned int planned, unsigned int unplanned) override;
    void setSensingQuotient(unsigned int sensing, unsigned int memory) override;
    void setSystemQuotient(unsigned int decisionMaking, unsigned int pathfinding, unsigned int sensing) override;
    unsigned int getLodLevelFullTicks() const override { return m_lodTicks[BLLFull]; }
    unsigned int getLodLevelMediumTicks() const override { return m_lodTicks[BLLMedium]; }
    unsigned int getLodLevelLightTicks() const override { return m_lodTicks[BLLLight]; }
    unsigned int getLodLevelFullPriority() const override { return m_lodPriority[BLLFull]; }
    unsigned int getLodLevelMediumPriority() const override { return m_lodPriority[BLLMedium]; }
    unsigned int getLodLevelLightPriority() const override { return m_lodPriority[BLLLight]; }
    double getPlannedDecisionMakingThresholdFull() const override { return m_plannedThreshold[BLLFull]; }
    double getPlannedDecisionMakingThresholdMedium() const override { return m_plannedThreshold[BLLMedium]; }
    double getPlannedDecisionMakingThresholdLight() const override { return m_plannedThreshold[BLLLight]; }
    double getUnplannedDecisionMakingThresholdFull() const override { return m_unplannedThreshold[BLLFull]; }
    double getUnplannedDecisionMakingThresholdMedium() const override { return m_unplannedThreshold[BLLMedium]; }
    double getUnplannedDecisionMakingThresholdLight() const override { return m_unplannedThreshold[BLLLight]; }
    unsigned int getPlannedDecisionMakingInterleave() const override { return m_plannedInterleave; }
    unsigned int getUnplannedDecisionMakingInterleave() const override { return m_unplannedInterleave; }
    double getSensingQuotient() const override { return m_sensingQuotient; }
    double getMemoryUpdateQuotient() const override { return m_memoryUpdateQuotient; }
    double getSystemDecisionMakingQuotient() const override { return m_systemDecisionMakingQuotient; }
    double getSystemPathfindingQuotient() const override { return m_systemPathfindingQuotient; }
    double getSystemSensingQuotient() const override {
        return 1.0 - m_systemPathfindingQuotient - m_systemDecisionMakingQuotient;
    }
    void resetStatistics() override;
    void resetStatistics(unsigned int botIndex) const override;
    unsigned int getPlanExecutionUpdateCount(unsigned int botIndex) const override;
    unsigned int getDecisionMakingUpdateCount(unsigned int botIndex) const override;
    unsigned int getSensingUpdateCount(unsigned int botIndex) const override;
    double getPlanExecutionRunTime(unsigned int botIndex) const override;
    double getDecisionMakingRunTime(unsigned int botIndex) const override;
    double getSensingRunTime(unsigned int botIndex) const override;
    bool isPathfinding(unsigned int botIndex) const override;
    bool getLastPathfindingSucceeded(unsigned int botIndex) const override;
    bool getPathfindingStall(unsigned int botIndex) const override;
    double getLastPathfindingRunTime(unsigned int botIndex) const override;
    void enableBotScriptDebugger(bool on) override;

    // A bot made elsewhere enters the list under the next id, alive or waiting to be, served like
    // the manager's own but never destroyed by it, nor taken out of play or given a player. For
    // tools and tests that drive the scheduling with bots of their own. Its game player id, when
    // it has one, finds it. Its id.
    int adoptBot(Bot* bot, bool alive);

    // ---- what the registry holds ----
    const BotInfo* getBotInfo(unsigned int id) const { return id < m_bots.size() ? m_bots[id].get() : nullptr; }
    const std::list<int>& getAliveBots() const { return m_aliveBots; }
    const std::list<int>& getDeadBots() const { return m_deadBots; }
    const std::list<int>& getDeactivatedBots() const { return m_deactivatedBots; }
    size_t getPoolSize() const { return m_botPool.size(); }
    size_t getPlayerTableSize() const { return m_playerTable.size(); }
    // The budget of the last frame and how many frames there were.
    double getLastBudget() const { return mLastBudget; }
    int getActionCount() const { return mActions; }
    // The records chosen for decision making or sensing in the last stage that chose.
    const std::vector<BotInfo*>& getSelection() const { return m_selection; }
    const std::list<BotInfo*>& getActiveSearches() const { return m_activeSearches; }
    const BotHeap& getPlannedQueue() const { return m_planned; }
    const BotHeap& getUnplannedQueue() const { return m_unplanned; }
    const BotHeap& getSensingQueue() const { return m_sensingQueue; }
    const BotHeap& getPathfindingQueue() const { return m_pathfindingInactiveQueue; }
    unsigned int getHearingPosition() const { return m_hearingPosition; }

private:
    class ManagedBot;

    ManagedBot* bot(int id) const;
    ManagedBot* botOfPlayer(zarn::world::IPlayer* player) const;
    // A bot as the pool's are built, for the player (none for a pool bot).
    ManagedBot* buildBot(zarn::world::IPlayer* player, unsigned int id, int side, BotMoralAdmin* moralAdmin,
                         float* personality, bool withOrder, bool viewDistance);
    // Registers the bot under the next id; the list it enters is the caller's.
    void registerBot(ManagedBot* bot);
    void setPlayerEntry(int playerId, int botId);
    void clearPlayerEntry(int playerId);
    // Out of play: no game player, marked, its player's entry cleared.
    void takeOutOfPlay(ManagedBot* bot, int playerId);
    // The tuning values' defaults and empty scheduling state.
    void resetScheduling();
    // The record at the index, reported when there is none.
    BotInfo* statisticsRecord(unsigned int botIndex, int line) const;
    // A statistic of the record at the index; reported, and 0 (false), when there is none.
    template <class T>
    T statistic(unsigned int botIndex, T BotInfo::*field) const;
    // Takes the top of the queue away, reporting a heap whose next top outranks it.
    BotInfo* takeTop(BotHeap& queue, unsigned int BotInfo::*key, int line, const char* expression);

    std::vector<std::unique_ptr<BotInfo>> m_bots;
    std::list<ManagedBot*> m_botPool;
    std::list<int> m_aliveBots;
    std::list<int> m_deadBots;
    std::list<int> m_deactivatedBots;
    std::vector<int> m_playerTable;
    Bot* m_lastCreatedBot = nullptr;
    std::map<IAIObject*, int> m_objectMap;
    IAIMain* m_aiMain = nullptr;
    bool m_renderBotSensing = false;
    double mLastBudget = 0.0;
    int mActions = 0;

    // ---- scheduling ----
    BotHeap m_planned{&BotInfo::m_priority};
    BotHeap m_unplanned{&BotInfo::m_priority};
    BotHeap m_sensingQueue{&BotInfo::m_sensingPriority};
    BotHeap m_pathfindingInactiveQueue{&BotInfo::m_pathfindingPriority};
    std::list<BotInfo*> m_activeSearches;
    std::vector<BotInfo*> m_selection;
    unsigned int m_hearingPosition = 0;
    std::vector<unsigned int> m_hearingResults;

    // ---- tuning, by level full, medium, light ----
    unsigned int m_lodTicks[3] = {3, 2, 1};
    unsigned int m_lodPriority[3] = {3, 2, 1};
    double m_plannedThreshold[3] = {0.5, 1.0, 3.0};
    double m_unplannedThreshold[3] = {0.3, 0.8, 2.0};
    unsigned int m_plannedInterleave = 2;
    unsigned int m_unplannedInterleave = 2;
    double m_sensingQuotient = 0.5;
    double m_memoryUpdateQuotient = 0.5;
    double m_systemDecisionMakingQuotient = 0.2;
    double m_systemPathfindingQuotient = 0.4;
};

}  // namespace vosk::qv::ai
