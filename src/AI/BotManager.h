#pragma once
// The owner of every bot. So far it keeps the bots' records: each bot's id (its place in the
// list), game player, side and name, which bots wait for their spawn, which are in play and which
// are out of play for reuse, and which bot a player id has. Building real bots and serving them
// in the AI frame come with the bots themselves.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "AI/IBotManager.h"

namespace vosk::zarn::world {
class IPlayer;
class IObject;
}  // namespace vosk::zarn::world

namespace vosk::qv::ai {

class BotMoralAdmin;

class BotManager : public IBotManager {
public:
    BotManager();
    ~BotManager() override;

    int getBotCount() const override { return int(m_bots.size()); }
    // Reported when the index is outside the list.
    Bot* getBot(int index) const override;
    // Null for an id that no bot has.
    Bot* getBotFromId(unsigned int id) const;
    Bot* getBotFromPlayerId(int playerId) const;

    // A bot in play for the player: false for a full list (the settings' maximum) or a player
    // that already has a bot.
    bool addBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality,
                zarn::world::IObject* object);
    // A bot that enters play at its first spawn; its caller checks the count. Always true.
    bool addUnspawnedBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality);
    // The first bot out of play serves the player again; false when there is none.
    bool reactivateBot(zarn::world::IPlayer* player, int side, const std::string& name);
    // Takes the first bot of the side that waits for its spawn out of play: its id, or -1.
    int deactivateBot(int side);
    // Takes the bot of the player out of play while it waits for its spawn: its id, or -1.
    int deactivateBotFromPlayerId(int playerId);
    // The bots' share of the AI frame, in seconds.
    void action(const double& budget);
    bool reset() override;

    // The budget of the last frame and how many frames it had.
    double getLastBudget() const { return mLastBudget; }
    int getActionCount() const { return mActions; }
    const std::list<int>& getDeadBots() const { return m_deadBots; }
    const std::list<int>& getAliveBots() const { return m_aliveBots; }
    const std::list<int>& getDeactivatedBots() const { return m_deactivatedBots; }

private:
    class Record;
    Record* record(int id) const;
    Record* makeBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality);
    void setPlayerEntry(int playerId, int botId);

    std::vector<std::unique_ptr<Record>> m_bots;
    std::list<int> m_aliveBots;
    std::list<int> m_deadBots;
    std::list<int> m_deactivatedBots;
    std::vector<int> m_playerToBot;
    Record* m_lastCreated = nullptr;
    double mLastBudget = 0.0;
    int mActions = 0;
};

}  // namespace vosk::qv::ai
