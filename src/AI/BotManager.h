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

#include "AI/IBotManager.h"
#include "AI/IBotManagerModifier.h"

namespace vosk::qv::ai {

class BotMain;
class BotMoralAdmin;
class IAIMain;

class BotManager : public IBotManager, public IBotManagerModifier {
public:
    // One per bot, owned by the manager.
    struct BotInfo {
        explicit BotInfo(Bot* bot) : m_bot(bot) {}
        Bot* m_bot;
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
    // Takes the bot of the player out of play unless it lives in play: its id, or -1.
    int deactivateBotFromPlayerId(int playerId);
    // The bots' share of the AI frame, in seconds.
    void action(const double& budget);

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
};

}  // namespace vosk::qv::ai
