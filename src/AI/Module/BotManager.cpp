#include "AI/BotManager.h"

#include <algorithm>
#include <new>

#include "AI/IAIMain.h"
#include "AI/IAISettings.h"
#include "AIBot/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIKnowledge/AIPlayer.h"
#include "AIStrategic/SAI.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kBotManagerPath = "AI/BotManager";
constexpr unsigned int kNoInformation = 0xFFFFFFFFu;

bool listHas(const std::list<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

// One bot of the list: a bot main object built as the bot manager builds pool bots, which also
// remembers the id of the last game player it had (a bot out of play still tells whose it was).
// The game player's place in the game stays the game's: the record lets go of it before the bot
// goes, so that the bot does not take it out of the game.
class BotManager::Record final : public BotMain {
public:
    Record(int id, zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality)
        : BotMain(new (std::nothrow) AIPlayer(), unsigned(id), personality, 1.0f, 1.0f, 0, 0.5f, nullptr, moralAdmin,
                  new (std::nothrow) BotMemory(), nullptr, side, nullptr, nullptr) {
        setPlayer(player);
    }
    ~Record() override {
        if (AIPlayer* seat = BotMain::getPlayer()) seat->setPlayer(nullptr);
    }

    int getPlayerId() override { return mPlayerId; }

    zarn::world::IPlayer* getGamePlayer() const { return mPlayer; }
    // The bot's game player; its seat at the controls follows (none for a player that is no game record).
    void setPlayer(zarn::world::IPlayer* player) {
        mPlayer = player;
        if (player != nullptr) mPlayerId = player->getId();
        if (AIPlayer* seat = BotMain::getPlayer()) seat->setPlayer(getQVPlayer(player));
    }

private:
    zarn::world::IPlayer* mPlayer = nullptr;
    int mPlayerId = -1;
};

BotManager::BotManager() = default;
BotManager::~BotManager() = default;

BotManager::Record* BotManager::record(int id) const {
    return id >= 0 && size_t(id) < m_bots.size() ? m_bots[size_t(id)].get() : nullptr;
}

Bot* BotManager::getBot(int index) const {
    if (!(index >= 0 && size_t(index) < m_bots.size())) {
        zarn::Debug::constdebug(zarn::DTAssert, kBotManagerPath, __LINE__, "index < m_bots.size()") << "";
        return nullptr;
    }
    return m_bots[size_t(index)].get();
}

Bot* BotManager::getBotFromId(unsigned int id) const { return id < m_bots.size() ? m_bots[id].get() : nullptr; }

Bot* BotManager::getBotFromPlayerId(int playerId) const {
    if (playerId < 0 || size_t(playerId) >= m_playerToBot.size() || m_playerToBot[size_t(playerId)] == -1)
        return nullptr;
    return getBotFromId(unsigned(m_playerToBot[size_t(playerId)]));
}

void BotManager::setPlayerEntry(int playerId, int botId) {
    if (playerId < 0) return;
    if (m_playerToBot.size() < size_t(playerId) + 1) m_playerToBot.resize(size_t(playerId) + 1, -1);
    m_playerToBot[size_t(playerId)] = botId;
}

BotManager::Record* BotManager::makeBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin,
                                        float* personality) {
    auto* bot = new (std::nothrow) Record(getBotCount(), player, side, moralAdmin, personality);
    if (bot == nullptr) zarn::streamError() << "AI::Allocation failed";
    return bot;
}

bool BotManager::addBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality,
                        zarn::world::IObject* /*object*/) {
    const int most = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    if (!(getBotCount() < most)) return false;
    for (const auto& bot : m_bots)
        if (bot->getGamePlayer() == player) return false;
    m_lastCreated = nullptr;
    Record* bot = makeBot(player, side, moralAdmin, personality);
    if (bot == nullptr) return false;
    m_aliveBots.push_back(bot->getBotId());
    m_bots.emplace_back(bot);
    setPlayerEntry(bot->getPlayerId(), bot->getBotId());
    m_lastCreated = bot;
    return true;
}

bool BotManager::addUnspawnedBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin,
                                 float* personality) {
    m_lastCreated = nullptr;
    Record* bot = makeBot(player, side, moralAdmin, personality);
    if (bot == nullptr) return true;
    m_deadBots.push_back(bot->getBotId());
    m_bots.emplace_back(bot);
    setPlayerEntry(bot->getPlayerId(), bot->getBotId());
    m_lastCreated = bot;
    return true;
}

bool BotManager::reactivateBot(zarn::world::IPlayer* player, int side, const std::string& name) {
    if (m_deactivatedBots.empty()) return false;
    const int id = m_deactivatedBots.front();
    Record* bot = record(id);
    if (bot == nullptr) return false;
    bot->setPlayer(player);
    bot->setSide(side);
    bot->setName(name);
    bot->setAsDeactivated(false);
    setPlayerEntry(bot->getPlayerId(), id);
    m_deadBots.push_back(id);
    zarn::streamDebug() << bot->getSide() << " " << side << " " << bot->getName();
    if (IAIMain::instance != nullptr)
        if (SAI* sai = IAIMain::instance->getSAI(side)) sai->addBot(bot);
    m_deactivatedBots.pop_front();
    return true;
}

int BotManager::deactivateBot(int side) {
    for (auto it = m_deadBots.begin(); it != m_deadBots.end(); ++it) {
        Record* bot = record(*it);
        if (bot == nullptr || bot->getSide() != side) continue;
        const int id = *it;
        m_deadBots.erase(it);
        m_deactivatedBots.push_back(id);
        const int playerId = bot->getPlayerId();
        bot->setPlayer(nullptr);
        bot->setAsDeactivated(true);
        if (playerId >= 0 && size_t(playerId) < m_playerToBot.size()) m_playerToBot[size_t(playerId)] = -1;
        zarn::streamDebug() << "Bot " << id << " deactivated";
        return id;
    }
    return -1;
}

// Only a bot that waits for its spawn leaves play here: a bot in play is left alone.
int BotManager::deactivateBotFromPlayerId(int playerId) {
    auto* bot = static_cast<Record*>(getBotFromPlayerId(playerId));
    if (bot == nullptr) return -1;
    const int id = bot->getBotId();
    if (!listHas(m_deadBots, id)) return -1;
    bot->setAsDeactivated(true);
    bot->setPlayer(nullptr);
    m_deadBots.remove(id);
    m_deactivatedBots.push_back(id);
    zarn::streamDebug() << "Bot of player " << playerId << " deactivated";
    m_playerToBot[size_t(playerId)] = -1;
    return id;
}

void BotManager::action(const double& budget) {
    mLastBudget = budget;
    ++mActions;
}

bool BotManager::reset() {
    m_aliveBots.clear();
    m_deadBots.clear();
    m_deactivatedBots.clear();
    m_playerToBot.clear();
    m_lastCreated = nullptr;
    m_bots.clear();
    mLastBudget = 0.0;
    mActions = 0;
    return true;
}

}  // namespace vosk::qv::ai
