#include "AI/Module/BotManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <utility>

#include "AI/Module/BotBehaviourManager.h"
#include "AI/IAIMain.h"
#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/BotOrder.h"
#include "AIBot/Main/UrgencyMerger.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategic/SAI.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/QVPlayer.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kPath = "AI/BotManager";
constexpr int kPlayerTableSize = 256;
// The object plug-in kind of an object's physics, and its bit in the AI object's flags.
constexpr int kPhysicalPlugIn = 1;
constexpr uint32_t kPhysicalFlag = 1u << kPhysicalPlugIn;

void allocationFailed() { zarn::streamError() << "AI::Allocation failed"; }

void assertion(int line, const char* expression, const std::string& text) {
    zarn::Debug::constdebug(zarn::DTAssert, kPath, line, expression) << text;
}

bool listHas(const std::list<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

int behaviourCount() {
    const int n = IAISettings::instance != nullptr ? IAISettings::instance->getNBehaviours() : 0;
    return n > 0 ? n : 0;
}


// The player-control object of the object or of the nearest of its parents that has one.
bool hasPlayerControl(zarn::world::IObject* object) {
    auto* composite = static_cast<zarn::world::IObject*>(object->queryInterface(zarn::world::IID_ICompositeObject));
    for (zarn::world::IObject* o = composite; o != nullptr; o = o->getParent())
        if (o->queryInterface(zarn::world::IID_IPlayerControlObject) != nullptr) return true;
    return false;
}

}  // namespace

// What a bot of the manager owns besides the bot main object: its selector over the behaviours'
// urgency generators, the generator array and the orders it was given. It is built before the bot
// main object and goes after it, so the bot never holds one of them after it is gone.
struct BotParts {
    // The first order, when there is one, is made before the bot main object that takes it.
    BotParts(float* personality, bool withOrder) {
        const int n = behaviourCount();
        generators = new (std::nothrow) UrgencyGenerator*[size_t(n == 0 ? 1 : n)]();
        if (generators == nullptr) allocationFailed();
        selector = new (std::nothrow) UrgencyMerger(n, personality, generators);
        if (selector == nullptr) allocationFailed();
        if (withOrder) firstOrder = newOrder();
    }
    ~BotParts() {
        delete selector;
        delete[] generators;
    }
    BotParts(const BotParts&) = delete;
    BotParts& operator=(const BotParts&) = delete;

    struct Order {
        std::unique_ptr<float[]> factors;
        BotOrder order;
    };
    // A new order: a factor of 1.0 per behaviour and the behaviour "Idle"; null when it cannot be made.
    BotOrder* newOrder() {
        const int n = behaviourCount();
        auto made = std::unique_ptr<Order>(new (std::nothrow) Order());
        if (made != nullptr) made->factors.reset(new (std::nothrow) float[size_t(n == 0 ? 1 : n)]);
        if (made == nullptr || made->factors == nullptr) {
            allocationFailed();
            return nullptr;
        }
        std::fill_n(made->factors.get(), n, 1.0f);
        made->order.factors = made->factors.get();
        const BotBehaviourManager* behaviours = BotBehaviourManager::getInstance();
        made->order.behaviour = (unsigned char)(behaviours != nullptr ? behaviours->getBehaviourId("Idle") : -1);
        orders.push_back(std::move(made));
        return &orders.back()->order;
    }

    UrgencyGenerator** generators = nullptr;
    UrgencyMerger* selector = nullptr;
    BotOrder* firstOrder = nullptr;
    std::vector<std::unique_ptr<Order>> orders;
};

// A bot of the manager. It remembers the id of the last game player it had, so a bot out of play
// still tells whose it was, and its id follows its place in the list. It lets go of its game
// player before it goes: the game takes its players out of the game itself.
class BotManager::ManagedBot final : private BotParts, public BotMain {
public:
    ManagedBot(AIPlayer* player, unsigned int id, float* personality, bool withOrder, BotMoralAdmin* moralAdmin,
               int side)
        : BotParts(personality, withOrder),
          BotMain(player, id, personality, 1.0f, 1.0f, 0, 0.5f, firstOrder, moralAdmin, new (std::nothrow) BotMemory(),
                  nullptr, side, selector, generators) {
        remember();
    }
    ~ManagedBot() override {
        if (AIPlayer* seat = getPlayer()) seat->setPlayer(nullptr);
    }

    int getPlayerId() override {
        remember();
        return mLastPlayerId;
    }
    // The bot serves the game player (none: out of play).
    void serve(zarn::world::IPlayer* player) {
        remember();
        if (AIPlayer* seat = getPlayer()) seat->setPlayer(player);
        remember();
    }
    bool hasGamePlayer(const zarn::world::IPlayer* player) {
        return getPlayer() != nullptr && getPlayer()->getPlayer() == player;
    }
    using BotParts::newOrder;

private:
    void remember() {
        if (AIPlayer* seat = getPlayer(); seat != nullptr && seat->getPlayer() != nullptr) mLastPlayerId = seat->getId();
    }
    int mLastPlayerId = -1;
};

BotManager::BotManager() : m_aiMain(IAIMain::instance) {
    const int most = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    if (most > 0) m_bots.reserve(size_t(most));
    for (int i = 0; i < most; ++i)
        if (ManagedBot* made = buildBot(nullptr, unsigned(i), 0, nullptr, nullptr, false, false))
            m_botPool.push_back(made);
    m_playerTable.assign(kPlayerTableSize, -1);
}

BotManager::~BotManager() {
    reset();
    for (ManagedBot* pooled : m_botPool) delete pooled;
    m_botPool.clear();
}

BotManager::ManagedBot* BotManager::buildBot(zarn::world::IPlayer* player, unsigned int id, int side,
                                             BotMoralAdmin* moralAdmin, float* personality, bool withOrder,
                                             bool viewDistance) {
    auto* seat = player != nullptr ? new (std::nothrow) AIPlayer(player) : new (std::nothrow) AIPlayer();
    if (seat == nullptr) {
        allocationFailed();
        return nullptr;
    }
    if (viewDistance && IAISettings::instance != nullptr) seat->setViewDistance(IAISettings::instance->getViewDistance());
    auto* made = new (std::nothrow) ManagedBot(seat, id, personality, withOrder, moralAdmin, side);
    if (made == nullptr) {
        allocationFailed();
        delete seat;
    }
    return made;
}

BotManager::ManagedBot* BotManager::bot(int id) const {
    if (!(id >= 0 && size_t(id) < m_bots.size()) || !m_bots[size_t(id)]->m_owned) return nullptr;
    return static_cast<ManagedBot*>(m_bots[size_t(id)]->m_bot);
}

int BotManager::adoptBot(Bot* bot, bool alive) {
    const int id = int(m_bots.size());
    m_bots.push_back(std::make_unique<BotInfo>(bot, false));
    (alive ? m_aliveBots : m_deadBots).push_back(id);
    setPlayerEntry(bot->getPlayerId(), id);
    return id;
}

BotManager::ManagedBot* BotManager::botOfPlayer(zarn::world::IPlayer* player) const {
    for (const auto& info : m_bots)
        if (auto* each = static_cast<ManagedBot*>(info->m_bot); info->m_owned && each->hasGamePlayer(player))
            return each;
    return nullptr;
}

// ---- look-ups ----

Bot* BotManager::getBot(unsigned int index) const {
    if (!(index < m_bots.size())) {
        assertion(__LINE__, "index < m_bots.size()", "");
        return nullptr;
    }
    return m_bots[index]->m_bot;
}

Bot* BotManager::getBotFromId(unsigned int id) const { return id < m_bots.size() ? m_bots[id]->m_bot : nullptr; }

Bot* BotManager::getBotFromPlayerId(int playerId) const {
    if (playerId < 0 || size_t(playerId) >= m_playerTable.size() || m_playerTable[size_t(playerId)] == -1)
        return nullptr;
    return getBotFromId(unsigned(m_playerTable[size_t(playerId)]));
}

Bot* BotManager::getBotFromName(const std::string& name) const {
    for (const auto& info : m_bots)
        if (AIPlayer* seat = info->m_bot->getPlayer(); seat != nullptr && seat->getName() == name) return info->m_bot;
    return nullptr;
}

Bot* BotManager::getBot(IAIObject* object) const {
    if (object == nullptr) {
        assertion(__LINE__, "object", "");
        return nullptr;
    }
    const auto found = m_objectMap.find(object);
    return found != m_objectMap.end() ? getBotFromId(unsigned(found->second)) : nullptr;
}

unsigned int BotManager::getDecisionMakingBehaviourUpdateCount(unsigned int botId) const {
    if (!(botId < m_bots.size())) {
        assertion(__LINE__, "botIndex < m_bots.size()", "");
        return 0;
    }
    return m_bots[botId]->m_decisionMakingBehaviourUpdateCount;
}

// ---- the player table ----

void BotManager::setPlayerEntry(int playerId, int botId) {
    if (playerId < 0) return;
    if (m_playerTable.size() < size_t(playerId) + 1) m_playerTable.resize(size_t(playerId) + 1, -1);
    m_playerTable[size_t(playerId)] = botId;
}

void BotManager::clearPlayerEntry(int playerId) {
    if (playerId >= 0 && size_t(playerId) < m_playerTable.size()) m_playerTable[size_t(playerId)] = -1;
}

void BotManager::registerBot(ManagedBot* made) {
    auto info = std::unique_ptr<BotInfo>(new (std::nothrow) BotInfo(made));
    if (info == nullptr) allocationFailed();
    m_bots.push_back(std::move(info));
}

// ---- adding bots ----

bool BotManager::addBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin, float* personality,
                        zarn::world::IObject* object) {
    // Every refusal leaves no last created bot, so no caller takes an earlier bot for this one.
    m_lastCreatedBot = nullptr;
    const int most = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    if (!(int(getBotCount()) < most)) return false;
    if (player == nullptr || botOfPlayer(player) != nullptr) return false;
    if (object != nullptr) {
        if (player->getClassID() != zarn::world::CID_QVPlayer) {
            zarn::streamDebug() << "Not a QVPlayer!";
            return false;
        }
        auto* qvPlayer = static_cast<QVPlayer*>(player);
        if (qvPlayer->getVehicle() != qvPlayer->getDefaultVehicle() && game != nullptr) game->exitVehicle(qvPlayer);
        auto* playerObject =
            static_cast<zarn::world::IPlayerObject*>(object->queryInterface(zarn::world::IID_IPlayerObject));
        if (!hasPlayerControl(object) || playerObject == nullptr) {
            zarn::streamDebug() << "Not a PlayerControlObject!";
            return false;
        }
        if (game != nullptr) game->enterVehicle(qvPlayer, playerObject, false);
    }
    zarn::world::IObject* vehicle = player->getVehicle();
    if (vehicle == nullptr) {
        assertion(__LINE__, "pQVPlayer->getVehicle() != __null", "No object as equipment.");
        return false;
    }
    if (vehicle->getAIObject() == nullptr) {
        const zarn::world::IObjectTemplate* kind = vehicle->getTemplate();
        assertion(__LINE__, "pNewObject != __null",
                  "Bot " + player->getName() + " assigned to an unknown object type: " +
                      (kind != nullptr ? kind->getName() : std::string()));
        return false;
    }

    // A bot's id is always its place in the list, also for a pool bot taken after bots the pool
    // did not give.
    const unsigned int id = getBotCount();
    ManagedBot* made = nullptr;
    if (!m_botPool.empty()) {
        made = m_botPool.front();
        m_botPool.pop_front();
        made->setBotId(id);
        made->serve(player);
        made->setSide(side);
        made->setPersonality(personality);
        made->setMoralAdmin(moralAdmin);
        BotOrder* order = made->newOrder();
        made->moralUpdate(0.0f);
        made->recieveOrder(order);
        made->calculateMods();
    } else {
        made = buildBot(player, id, side, moralAdmin, personality, true, true);
        if (made == nullptr) return false;
    }
    made->updateBotVehicle(nullptr);
    made->updateBot();
    Information* info = informationOf(made->getCurrentEquipment());
    if (info != nullptr)
        info->addTemperature(1.0f);
    else
        zarn::streamDebug() << "No information!";
    // Without information the first waypoint stands where the vehicle is.
    const zarn::Pos3 at = info != nullptr ? info->getPosition() : vehicle->getAbsolutePosition();
    made->setWaypoints(new (std::nothrow) WPEmpty(at));
    m_aliveBots.push_back(int(id));
    registerBot(made);
    setPlayerEntry(made->getPlayerId(), int(made->getBotId()));
    m_lastCreatedBot = made;
    return true;
}

bool BotManager::addUnspawnedBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin,
                                 float* personality) {
    m_lastCreatedBot = nullptr;
    const unsigned int id = getBotCount();
    ManagedBot* made = buildBot(player, id, side, moralAdmin, personality, true, false);
    if (made == nullptr) return true;
    m_deadBots.push_back(int(id));
    registerBot(made);
    setPlayerEntry(made->getPlayerId(), int(made->getBotId()));
    m_lastCreatedBot = made;
    return true;
}

// ---- in and out of play ----

bool BotManager::reactivateBot(zarn::world::IPlayer* player, int side, const std::string& name) {
    if (m_deactivatedBots.empty()) return false;
    const int id = m_deactivatedBots.front();
    ManagedBot* again = bot(id);
    if (again == nullptr) return false;
    again->serve(player);
    again->setSide(side);
    again->setName(name);
    again->setAsDeactivated(false);
    setPlayerEntry(again->getPlayerId(), id);
    m_deadBots.push_back(id);
    zarn::streamDebug() << again->getSide() << " " << side << " " << again->getName();
    if (m_aiMain != nullptr)
        if (SAI* sai = m_aiMain->getSAI(side)) sai->addBot(again);
    m_deactivatedBots.pop_front();
    return true;
}

void BotManager::takeOutOfPlay(ManagedBot* out, int playerId) {
    out->serve(nullptr);
    out->setAsDeactivated(true);
    clearPlayerEntry(playerId);
}

int BotManager::deactivateBot(int side) {
    for (auto it = m_deadBots.begin(); it != m_deadBots.end(); ++it) {
        ManagedBot* out = bot(*it);
        if (out == nullptr || out->getSide() != side) continue;
        const int id = *it;
        m_deadBots.erase(it);
        m_deactivatedBots.push_back(id);
        takeOutOfPlay(out, out->getPlayerId());
        zarn::streamDebug() << "Bot " << id << " deactivated";
        return id;
    }
    return -1;
}

// A bot that waits to be alive again, or that died this step, leaves play; a living bot stays.
int BotManager::deactivateBotFromPlayerId(int playerId) {
    auto* out = static_cast<ManagedBot*>(getBotFromPlayerId(playerId));
    if (out == nullptr) return -1;
    const int id = int(out->getBotId());
    if (listHas(m_deadBots, id)) {
        takeOutOfPlay(out, playerId);
        m_deadBots.remove(id);
        m_deactivatedBots.push_back(id);
        zarn::streamDebug() << "Bot of player " << playerId << " deactivated";
        return id;
    }
    if (!out->isDead()) return -1;
    const std::string name = out->getName();
    if (!listHas(m_aliveBots, id)) {
        assertion(__LINE__, "botIsInAliveList", "The bot must be in the alive list");
        zarn::streamDebug() << "Bot of player " << playerId << " deactivated '" << name << "'";
        return -1;
    }
    m_aliveBots.remove(id);
    m_deactivatedBots.push_back(id);
    zarn::streamDebug() << "Bot of player " << playerId << " deactivated '" << name << "'";
    takeOutOfPlay(out, playerId);
    return id;
}

// ---- the game's news ----

void BotManager::playerLeaving(zarn::world::IPlayer* player) {
    ManagedBot* out = player != nullptr ? botOfPlayer(player) : nullptr;
    if (out == nullptr) return;
    const int id = int(out->getBotId());
    m_aliveBots.remove(id);
    m_deadBots.remove(id);
    if (!listHas(m_deactivatedBots, id)) m_deactivatedBots.push_back(id);
    takeOutOfPlay(out, out->getPlayerId());
    zarn::streamDebug() << "Bot " << id << " deactivated";
}

void BotManager::setBotIsDead(int playerId) {
    Bot* dead = getBotFromPlayerId(playerId);
    if (dead == nullptr) return;
    dead->setIsInTransitionPhase(true);
    if (m_aiMain != nullptr && m_aiMain->getSAIEnable())
        if (SAI* sai = m_aiMain->getSAI(dead->getSide())) sai->setBotIsDead(int(dead->getBotId()));
}

void BotManager::setBotIsAlive(int playerId) {
    auto* alive = static_cast<ManagedBot*>(getBotFromPlayerId(playerId));
    if (alive == nullptr || !alive->isInTransitionPhase()) return;
    alive->setIsInTransitionPhase(false);
    alive->updateBotVehicle(nullptr);
    alive->updateBot();
    if (Information* info = informationOf(alive->getCurrentEquipment()))
        alive->setSpawnCoord(zarn::Vec3(info->getPosition()));
    if (m_aiMain != nullptr && m_aiMain->getSAIEnable())
        if (SAI* sai = m_aiMain->getSAI(alive->getSide())) sai->setBotIsAlive(int(alive->getBotId()));
}

void BotManager::setBotChangedVehicle(int playerId, IAIObject* object) {
    Bot* changed = getBotFromPlayerId(playerId);
    if (changed == nullptr) return;
    if (object != nullptr && (object->getFlags() & kPhysicalFlag) != 0)
        if (auto* aiObject = dynamic_cast<AIObject*>(object))
            if (AIObjectPlugIn* physical = aiObject->getPlugIn(kPhysicalPlugIn)) physical->enablePhysics(aiObject->getSide());
    if (changed->isInTransitionPhase()) return;
    if (changed->isDead()) {
        zarn::streamDebug() << "Bot dead: " << changed->getName();
        return;
    }
    changed->updateBotVehicle(nullptr);
    changed->updateBot();
    changed->invalidatePlan();
    if (m_aiMain != nullptr && m_aiMain->getSAIEnable())
        if (SAI* sai = m_aiMain->getSAI(changed->getSide())) sai->setBotHasChangedEquipment(int(changed->getBotId()));
    zarn::streamDebug() << "Bot Changed equipment: " << changed->getBotId() << " " << changed->getName();
}

void BotManager::registerDamageOnBot(float damage, int botId, int attackerBotId) {
    if (botId < 0 || size_t(botId) >= m_bots.size()) return;
    BotInfo& info = *m_bots[size_t(botId)];
    info.m_damage += damage;
    info.m_damageAttacker = attackerBotId;
}

// ---- player-control requests ----

void BotManager::playerRequestPlayerControlObject(zarn::world::IPlayer* requester, zarn::world::IPlayer* botPlayer) {
    if (requester == nullptr || botPlayer == nullptr || !botPlayer->getIsAIPlayer()) return;
    QVPlayer* human = getQVPlayer(requester);
    QVPlayer* carrier = getQVPlayer(botPlayer);
    if (human == nullptr || carrier == nullptr || human->getTeam() != carrier->getTeam()) return;
    Bot* asked = getBotFromPlayerId(botPlayer->getId());
    if (asked != nullptr && !asked->isDead()) asked->playerRequestPlayerControlObject(requester);
}

zarn::world::IObject* BotManager::getBotRequestedPlayerControlObject(zarn::world::IPlayer* botPlayer) const {
    if (botPlayer == nullptr || !botPlayer->getIsAIPlayer()) return nullptr;
    Bot* asking = getBotFromPlayerId(botPlayer->getId());
    if (asking == nullptr || asking->isDead()) return nullptr;
    Information* info = informationOf(asking->getChangeTarget());
    AIObject* object = info != nullptr ? info->getAIObject() : nullptr;
    return object != nullptr ? object->getObject() : nullptr;
}

// ---- the frame and the reset ----

namespace {

double now() { return IAITimer::instance != nullptr ? IAITimer::instance->getUpdateTime() : 0.0; }
float timeIncrease() { return IAITimer::instance != nullptr ? IAITimer::instance->getTimeIncrease() : 0.0f; }

bool servedLevel(BotLodLevel level) { return level == BLLFull || level == BLLMedium || level == BLLLight; }

std::string nameOf(Bot* bot) { return bot->getPlayer() != nullptr ? bot->getPlayer()->getName() : std::string(); }

// The hearing query's test: records of a unit that moves, of a side other than the emitter's and
// other than none.
class EnemyUnitInfoFilter final : public IAIInformationGridPredicate {
public:
    explicit EnemyUnitInfoFilter(int side) : m_side(side) {}
    bool includeInformation(Information* information) const override {
        return information != nullptr && information->getSide() != m_side && information->getSide() != 0 &&
               information->getPlugIn(IPTUnit) != nullptr && information->getPlugIn(IPTMobile) != nullptr;
    }

private:
    int m_side;
};

// The radius within which an object is heard: its movement's sound sphere, widened to its last
// weapon's for 3 s after a shot.
float soundSphereRadius(AIObject* emitter, Information* own) {
    const auto* mobile = static_cast<const IPIMobile*>(own->getPlugIn(IPTMobile));
    float radius = mobile != nullptr ? mobile->getSoundSphereRadius() : 0.0f;
    const AIWeapon* weapon = emitter->getLastFiredWeapon();
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    if (weapon != nullptr && weapon->getTemplate() != nullptr && now - weapon->getTimeOfFiring() < 3.0f)
        radius = std::max(radius, weapon->getTemplate()->soundSphereRadius);
    return radius;
}

}  // namespace

unsigned int BotManager::BotHeap::key(size_t i) const { return mItems[i]->*mKey; }

void BotManager::BotHeap::push(BotInfo* info) {
    mItems.push_back(info);
    size_t hole = mItems.size() - 1;
    const unsigned int value = info->*mKey;
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        if (!(key(parent) < value)) break;
        mItems[hole] = mItems[parent];
        hole = parent;
    }
    mItems[hole] = info;
}

BotManager::BotInfo* BotManager::BotHeap::pop() {
    BotInfo* const top = mItems.front();
    BotInfo* const last = mItems.back();
    mItems.pop_back();
    const size_t n = mItems.size();
    if (n == 0) return top;
    // The hole goes down to the bottom along the larger children (the right one on equal keys)...
    size_t hole = 0;
    size_t child = 2;
    while (child < n) {
        if (key(child) < key(child - 1)) --child;
        mItems[hole] = mItems[child];
        hole = child;
        child = 2 * hole + 2;
    }
    if (child == n) {
        mItems[hole] = mItems[child - 1];
        hole = child - 1;
    }
    // ...and the set-aside element rises from there.
    const unsigned int value = last->*mKey;
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        if (!(key(parent) < value)) break;
        mItems[hole] = mItems[parent];
        hole = parent;
    }
    mItems[hole] = last;
    return top;
}

BotManager::BotInfo* BotManager::takeTop(BotHeap& queue, unsigned int BotInfo::*key, int line,
                                         const char* expression) {
    BotInfo* info = queue.pop();
    if (!queue.empty() && queue.top()->*key > info->*key) assertion(line, expression, "");
    return info;
}

void BotManager::action(const double& budget) {
    mLastBudget = budget;
    ++mActions;
    const double qD = m_systemDecisionMakingQuotient;
    const double qP = m_systemPathfindingQuotient;
    actionDeadBots();
    buildObjectMap();
    updateDamages();
    actionExecutePlan(0.4 * budget);
    actionDecisionMaking(0.6 * budget * qD);
    actionPathfinding(0.6 * budget * qP);
    actionHearing(0.6 * budget * 0.1 * (1.0 - qP - qD));
    actionSensing(0.6 * budget * 0.9 * (1.0 - qP - qD));
}

void BotManager::actionDeadBots() {
    for (auto it = m_deadBots.begin(); it != m_deadBots.end();) {
        if (!(*it >= 0 && size_t(*it) < m_bots.size())) {
            assertion(__LINE__, "*deadIt < m_bots.size()", "");
            ++it;
            continue;
        }
        BotInfo& info = *m_bots[size_t(*it)];
        Bot* bot = info.m_bot;
        if (info.m_deathState == 1) {
            if (informationOf(bot->getCurrentEquipment()) != nullptr) bot->setCurrentEquipment(kNoInformation);
            if (AIPlayer* seat = bot->getPlayer()) seat->setSpawnGroup(0);
            info.m_deathState = 2;
        }
        if (bot->isDead()) {
            ++it;
            continue;
        }
        zarn::streamDebug() << "Bot " << *it << " alive '" << nameOf(bot) << "'";
        bot->updateBotVehicle(nullptr);
        bot->updateBot();
        info.m_timeSinceDecision = 0.0;
        info.m_priority = 0;
        info.m_deathState = 0;
        info.m_isPathfinding = false;
        info.m_warnedNoEquipment = false;
        if (bot->getPlayer() == nullptr || bot->getPlayer()->getPlayer() == nullptr)
            assertion(__LINE__, "botInfo->m_bot->getPlayer()->getPlayer() != __null", "");
        if (bot->isDeactivated()) assertion(__LINE__, "!botInfo->m_bot->isDeactivated()", "");
        m_aliveBots.push_back(*it);
        it = m_deadBots.erase(it);
    }
}

void BotManager::buildObjectMap() {
    m_objectMap.clear();
    m_pathfindingInactiveQueue.clear();
    for (int id : m_aliveBots) {
        BotInfo* info = id >= 0 && size_t(id) < m_bots.size() ? m_bots[size_t(id)].get() : nullptr;
        if (info == nullptr || info->m_bot->getPlayer() == nullptr) continue;
        IAIObject* vehicle = info->m_bot->getPlayer()->getCurrentVehicle();
        if (vehicle == nullptr) continue;
        m_objectMap.emplace(vehicle, id);
        if (!info->m_isPathfinding && (vehicle->getFlags() & (1u << AOKMobile)) != 0)
            m_pathfindingInactiveQueue.push(info);
    }
}

void BotManager::updateDamages() {
    for (auto& info : m_bots) {
        if (!info->m_bot->isDead() && info->m_damage > 0.0f && IAIEnvironment::instance != nullptr) {
            Bot* attacker = info->m_damageAttacker >= 0 && size_t(info->m_damageAttacker) < m_bots.size()
                                ? m_bots[size_t(info->m_damageAttacker)]->m_bot
                                : nullptr;
            IAIEnvironment::instance->giveDamage(informationOf(info->m_bot->getCurrentEquipment()), attacker,
                                                 info->m_damage);
        }
        info->m_damage = 0.0f;
    }
}

void BotManager::actionExecutePlan(const double& budget) {
    const double deadline = now() + budget;
    m_planned.clear();
    m_unplanned.clear();
    m_sensingQueue.clear();
    const float step = timeIncrease();
    const float skill = IAISettings::instance != nullptr ? IAISettings::instance->getBotSkill() : 0.0f;
    const float rearm = (skill * 0.1f + 0.1f) * step;
    const size_t n = m_aliveBots.size();
    if (n > m_bots.size()) assertion(__LINE__, "aliveSize <= m_bots.size()", "");
    auto it = m_aliveBots.begin();
    for (size_t visited = 0; visited < n && it != m_aliveBots.end(); ++visited) {
        const int id = *it;
        if (!(id >= 0 && size_t(id) < m_bots.size())) {
            ++it;
            continue;
        }
        BotInfo& info = *m_bots[size_t(id)];
        Bot* bot = info.m_bot;
        if (bot->isDead()) {
            zarn::streamDebug() << "Bot " << id << " dead '" << nameOf(bot) << "'";
            info.m_deathState = 1;
            bot->reset();
            bot->setCurrentEquipment(kNoInformation);
            m_deadBots.push_back(id);
            it = m_aliveBots.erase(it);
            continue;
        }
        Information* equipment = informationOf(bot->getCurrentEquipment());
        if (equipment == nullptr) {
            // Said once each time the bot falls into this state.
            if (!info.m_warnedNoEquipment)
                zarn::streamWarning() << "Bot is alive and has no equipment '" << nameOf(bot) << ", skipping update.";
            info.m_warnedNoEquipment = true;
            ++it;
            continue;
        }
        info.m_warnedNoEquipment = false;
        if (auto* armament = static_cast<IPIArmament*>(equipment->getPlugIn(IPTArmament)))
            armament->rearm(rearm, bot->getSide());
        info.m_timeSinceDecision += step;
        const double started = now();
        const bool executed = started < deadline;
        if (executed) {
            bot->planExecution(0.0);
            info.m_planExecutionUpdateCount += 1;
            info.m_planExecutionRunTime += now() - started;
        }
        if (informationOf(bot->getCurrentEquipment()) == nullptr)
            assertion(__LINE__, "informationManager->getInformation(botInfo->m_bot->getCurrentEquipment())", "");
        const BotLodLevel level = bot->getLodLevel();
        if (servedLevel(level)) {
            info.m_priority += m_lodPriority[level];
            info.m_sensingPriority += m_lodPriority[level];
            if (bot->hasPlan() && !bot->hasDefaultPlan()) {
                if (m_plannedThreshold[level] < info.m_timeSinceDecision) m_planned.push(&info);
            } else if (m_unplannedThreshold[level] < info.m_timeSinceDecision) {
                m_unplanned.push(&info);
            }
        }
        m_sensingQueue.push(&info);
        bot->updatePlayerAction(!executed);
        if (executed) {
            auto served = it++;
            m_aliveBots.splice(m_aliveBots.end(), m_aliveBots, served);
        } else {
            ++it;
        }
    }
}

void BotManager::actionDecisionMaking(const double& budget) {
    const double deadline = now() + budget;
    unsigned int counts[3] = {0, 0, 0};
    m_selection.clear();
    const long extra = std::max(0L, long(m_plannedInterleave) - long(m_planned.size()));
    while (!m_unplanned.empty() && long(m_selection.size()) < extra + long(m_unplannedInterleave)) {
        BotInfo* info = takeTop(m_unplanned, &BotInfo::m_priority, __LINE__,
                                "m_unplanned->empty() || m_unplanned->top()->m_priority <= botInfo->m_priority");
        const BotLodLevel level = info->m_bot->getLodLevel();
        if (servedLevel(level)) ++counts[level];
        m_selection.push_back(info);
    }
    for (unsigned int i = 0; i < m_plannedInterleave && !m_planned.empty(); ++i) {
        BotInfo* info = takeTop(m_planned, &BotInfo::m_priority, __LINE__,
                                "m_planned->empty() || m_planned->top()->m_priority <= botInfo->m_priority");
        const BotLodLevel level = info->m_bot->getLodLevel();
        if (servedLevel(level)) ++counts[level];
        m_selection.push_back(info);
    }
    const unsigned int weight = counts[BLLFull] * m_lodTicks[BLLFull] + counts[BLLMedium] * m_lodTicks[BLLMedium] +
                                counts[BLLLight] * m_lodTicks[BLLLight];
    if (m_selection.empty() || weight == 0) return;
    for (BotInfo* info : m_selection) {
        Bot* bot = info->m_bot;
        if (informationOf(bot->getCurrentEquipment()) == nullptr) {
            assertion(__LINE__, "informationManager->getInformation(botInfo->m_bot->getCurrentEquipment())",
                      "Bot has no information, contact ai-team asap");
            continue;
        }
        const BotLodLevel level = bot->getLodLevel();
        const double share = servedLevel(level) ? budget / weight * m_lodTicks[level] : 0.0;
        if (share > 0.0) {
            const double started = now();
            info->m_decisionMakingBehaviourUpdateCount += unsigned(bot->decisionMaking(share));
            info->m_timeSinceDecision = 0.0;
            info->m_decisionMakingUpdateCount += 1;
            info->m_decisionMakingRunTime += now() - started;
        }
        info->m_priority = 0;
        if (now() > deadline) break;
    }
}

void BotManager::actionPathfinding(const double& budget) {
    const double deadline = now() + budget;
    while (!m_pathfindingInactiveQueue.empty()) {
        BotInfo* info = takeTop(m_pathfindingInactiveQueue, &BotInfo::m_pathfindingPriority, __LINE__,
                                "m_pathfindingInactiveQueue->empty() || m_pathfindingInactiveQueue->top()->"
                                "m_pathfindingPriority <= botInfo->m_pathfindingPriority");
        Information* equipment = informationOf(info->m_bot->getCurrentEquipment());
        if (equipment == nullptr || (equipment->getPlugInFlags() & (1u << IPTMobile)) == 0) continue;
        bool notFinished = false;
        bool noResource = false;
        const double started = now();
        const bool r = info->m_bot->updatePathfinding(0.0, notFinished, &noResource);
        if (r && notFinished) {
            info->m_isPathfinding = true;
            info->m_lastPathfindingRunTime = now() - started;
            m_activeSearches.push_back(info);
            info->m_pathfindingPriority = 0;
        } else if (r && noResource) {
            info->m_pathfindingStall = true;
            const BotLodLevel level = info->m_bot->getLodLevel();
            if (servedLevel(level)) info->m_pathfindingPriority += m_lodPriority[level];
        } else {
            info->m_pathfindingPriority = 0;
            info->m_isPathfinding = false;
        }
    }
    if (m_activeSearches.empty() || deadline - now() < 0.0) return;
    double remaining = deadline - now();
    for (auto it = m_activeSearches.begin(); it != m_activeSearches.end();) {
        BotInfo* info = *it;
        if (info->m_bot->isDead()) {
            it = m_activeSearches.erase(it);
            info->m_isPathfinding = false;
            info->m_pathfindingPriority = 0;
            continue;
        }
        bool notFinished = false;
        const double started = now();
        const bool r = info->m_bot->updatePathfinding(remaining, notFinished, nullptr);
        info->m_lastPathfindingRunTime += now() - started;
        if (r && notFinished) {
            ++it;
            continue;
        }
        info->m_lastPathfindingSucceeded = r;
        info->m_pathfindingPriority = 0;
        info->m_isPathfinding = false;
        it = m_activeSearches.erase(it);
        if (now() > deadline) break;
        remaining = deadline - now();
    }
}

void BotManager::actionHearing(const double& budget) {
    const double deadline = now() + budget;
    if (zarn::world::playerManager == nullptr) return;
    std::list<zarn::world::IPlayer*>& players = zarn::world::playerManager->getPlayers();
    const size_t n = players.size();
    if (!(m_hearingPosition < n)) m_hearingPosition = 0;
    auto it = players.begin();
    std::advance(it, m_hearingPosition);
    for (size_t k = 0; k < n; ++k) {
        if (it == players.end()) {
            it = players.begin();
            m_hearingPosition = 0;
        }
        zarn::world::IPlayer* player = *it++;
        ++m_hearingPosition;
        zarn::world::IObject* vehicle = player != nullptr ? player->getVehicle() : nullptr;
        zarn::world::IObject* root = vehicle != nullptr ? zarn::world::getRootParent(vehicle) : nullptr;
        auto* emitter = root != nullptr ? dynamic_cast<AIObject*>(root->getAIObject()) : nullptr;
        if (emitter == nullptr || emitter->getSide() == 0) continue;
        const AIObjectPlugIn* armament = emitter->getPlugIn(AOKArmament);
        const AIObjectPlugIn* mobile = emitter->getPlugIn(AOKMobile);
        if (armament == nullptr || mobile == nullptr) continue;
        const int side = emitter->getSide();
        Information* own = informationOf(emitter->getInformation(side));
        if (own == nullptr) continue;
        const float radius = soundSphereRadius(emitter, own);
        m_hearingResults.clear();
        const EnemyUnitInfoFilter filter(side);
        if (IAIEnvironment::instance != nullptr)
            IAIEnvironment::instance->getObjectsWithinRadius(m_hearingResults, own->getPosition(), radius, side, true,
                                                             &filter);
        for (unsigned int handle : m_hearingResults) {
            Information* heard = informationOf(handle);
            if (heard == nullptr || heard->getSide() == side) continue;
            if (heard->getPlugIn(IPTMobile) == nullptr) {
                zarn::streamDebug() << "Strange";
                continue;
            }
            if (heard->getAIObject() == nullptr) continue;
            const auto found = m_objectMap.find(heard->getAIObject());
            Bot* listener = found != m_objectMap.end() ? getBotFromId(unsigned(found->second)) : nullptr;
            if (listener != nullptr) listener->event_soundEmitter(emitter->getInformation(listener->getSide()));
        }
        if (now() > deadline) break;
    }
}

void BotManager::actionSensing(const double& budget) {
    const double deadline = now() + budget;
    m_selection.clear();
    unsigned int counted = 0;
    while (!m_sensingQueue.empty() && m_selection.size() < 2) {
        BotInfo* info = takeTop(m_sensingQueue, &BotInfo::m_sensingPriority, __LINE__,
                                "m_sensingQueue->empty() || m_sensingQueue->top()->m_sensingPriority <= "
                                "botInfo->m_sensingPriority");
        if (informationOf(info->m_bot->getCurrentEquipment()) == nullptr) continue;
        if (servedLevel(info->m_bot->getLodLevel())) ++counted;
        m_selection.push_back(info);
    }
    const unsigned int weight = counted * m_lodTicks[BLLFull];
    if (weight == 0) return;
    for (BotInfo* info : m_selection) {
        const double share = servedLevel(info->m_bot->getLodLevel()) ? budget / weight * m_lodTicks[BLLFull] : 0.0;
        if (share > 0.0) {
            const double started = now();
            info->m_bot->sense(share * m_sensingQuotient);
            info->m_bot->updateMemory(share * m_memoryUpdateQuotient);
            info->m_sensingUpdateCount += 1;
            info->m_sensingPriority = 0;
            info->m_sensingRunTime += now() - started;
        }
        if (now() > deadline) break;
    }
}

// ---- tuning ----

void BotManager::setLodLevelTicks(unsigned int full, unsigned int medium, unsigned int light) {
    m_lodTicks[BLLFull] = full;
    m_lodTicks[BLLMedium] = medium;
    m_lodTicks[BLLLight] = light;
}

void BotManager::setLodLevelPriority(unsigned int full, unsigned int medium, unsigned int light) {
    m_lodPriority[BLLFull] = full;
    m_lodPriority[BLLMedium] = medium;
    m_lodPriority[BLLLight] = light;
}

void BotManager::setPlannedDecisionMakingThreshold(const double& full, const double& medium, const double& light) {
    m_plannedThreshold[BLLFull] = std::fabs(full);
    m_plannedThreshold[BLLMedium] = std::fabs(medium);
    m_plannedThreshold[BLLLight] = std::fabs(light);
}

void BotManager::setUnplannedDecisionMakingThreshold(const double& full, const double& medium, const double& light) {
    m_unplannedThreshold[BLLFull] = std::fabs(full);
    m_unplannedThreshold[BLLMedium] = std::fabs(medium);
    m_unplannedThreshold[BLLLight] = std::fabs(light);
}

void BotManager::setDecisionMakingInterleave(unsigned int planned, unsigned int unplanned) {
    m_plannedInterleave = planned;
    m_unplannedInterleave = unplanned;
}

void BotManager::setSensingQuotient(unsigned int sensing, unsigned int memory) {
    const double total = double(sensing) + double(memory);
    if (total == 0.0) {
        zarn::streamWarning() << "Total quotient cant be zero";
        return;
    }
    m_sensingQuotient = sensing / total;
    m_memoryUpdateQuotient = 1.0 - sensing / total;
}

void BotManager::setSystemQuotient(unsigned int decisionMaking, unsigned int pathfinding, unsigned int sensing) {
    const double total = double(decisionMaking) + double(pathfinding) + double(sensing);
    if (total == 0.0) {
        zarn::streamWarning() << "Total quotient cant be zero";
        return;
    }
    m_systemDecisionMakingQuotient = decisionMaking / total;
    m_systemPathfindingQuotient = pathfinding / total;
}

// ---- statistics ----

BotManager::BotInfo* BotManager::statisticsRecord(unsigned int botIndex, int line) const {
    if (!(botIndex < m_bots.size())) {
        assertion(line, "botIndex < m_bots.size()", "");
        return nullptr;
    }
    return m_bots[botIndex].get();
}

void BotManager::resetStatistics() {
    for (unsigned int i = 0; i < m_bots.size(); ++i) resetStatistics(i);
}

void BotManager::resetStatistics(unsigned int botIndex) const {
    if (BotInfo* info = statisticsRecord(botIndex, __LINE__)) {
        info->m_planExecutionRunTime = 0.0;
        info->m_decisionMakingRunTime = 0.0;
        info->m_sensingRunTime = 0.0;
        info->m_decisionMakingBehaviourUpdateCount = 0;
        info->m_planExecutionUpdateCount = 0;
        info->m_decisionMakingUpdateCount = 0;
        info->m_sensingUpdateCount = 0;
    }
}

template <class T>
T BotManager::statistic(unsigned int botIndex, T BotInfo::*field) const {
    const BotInfo* info = statisticsRecord(botIndex, __LINE__);
    return info != nullptr ? info->*field : T();
}

unsigned int BotManager::getPlanExecutionUpdateCount(unsigned int botIndex) const { return statistic(botIndex, &BotInfo::m_planExecutionUpdateCount); }
unsigned int BotManager::getDecisionMakingUpdateCount(unsigned int botIndex) const { return statistic(botIndex, &BotInfo::m_decisionMakingUpdateCount); }
unsigned int BotManager::getSensingUpdateCount(unsigned int botIndex) const { return statistic(botIndex, &BotInfo::m_sensingUpdateCount); }
double BotManager::getPlanExecutionRunTime(unsigned int botIndex) const { return statistic(botIndex, &BotInfo::m_planExecutionRunTime); }
double BotManager::getDecisionMakingRunTime(unsigned int botIndex) const { return statistic(botIndex, &BotInfo::m_decisionMakingRunTime); }
double BotManager::getSensingRunTime(unsigned int botIndex) const { return statistic(botIndex, &BotInfo::m_sensingRunTime); }
bool BotManager::isPathfinding(unsigned int botIndex) const { return statistic(botIndex, &BotInfo::m_isPathfinding); }
bool BotManager::getLastPathfindingSucceeded(unsigned int botIndex) const { return statistic(botIndex, &BotInfo::m_lastPathfindingSucceeded); }
bool BotManager::getPathfindingStall(unsigned int botIndex) const { return statistic(botIndex, &BotInfo::m_pathfindingStall); }
double BotManager::getLastPathfindingRunTime(unsigned int botIndex) const { return statistic(botIndex, &BotInfo::m_lastPathfindingRunTime); }

void BotManager::enableBotScriptDebugger(bool on) {
    for (auto& info : m_bots) info->m_bot->enableBotScriptDebugger(on);
}

void BotManager::resetScheduling() {
    m_planned.clear();
    m_unplanned.clear();
    m_sensingQueue.clear();
    m_pathfindingInactiveQueue.clear();
    m_activeSearches.clear();
    m_selection.clear();
    m_hearingResults.clear();
    m_hearingPosition = 0;
    setLodLevelTicks(3, 2, 1);
    setLodLevelPriority(3, 2, 1);
    setPlannedDecisionMakingThreshold(0.5, 1.0, 3.0);
    setUnplannedDecisionMakingThreshold(0.3, 0.8, 2.0);
    setDecisionMakingInterleave(2, 2);
    m_sensingQuotient = 0.5;
    m_memoryUpdateQuotient = 0.5;
    m_systemDecisionMakingQuotient = 0.2;
    m_systemPathfindingQuotient = 0.4;
}

bool BotManager::reset() {
    resetScheduling();
    for (auto& info : m_bots)
        if (info->m_owned) delete static_cast<ManagedBot*>(info->m_bot);
    m_bots.clear();
    m_aliveBots.clear();
    m_deadBots.clear();
    m_deactivatedBots.clear();
    m_objectMap.clear();
    std::fill(m_playerTable.begin(), m_playerTable.end(), -1);
    m_lastCreatedBot = nullptr;
    mLastBudget = 0.0;
    mActions = 0;
    return true;
}

}  // namespace vosk::qv::ai
