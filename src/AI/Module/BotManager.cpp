/*
 * Keeps the bots of the AI and tracks which are alive, dead or deactivated in three lists of ids.
 * A bot's id is its index in m_bots, and the player table leads from a game player's id to that
 * index, so the two must be updated together. addBot() draws on a pool filled by the constructor
 * before it builds new bots. Leaving play only detaches the game player and moves the id to
 * another list; the entry in m_bots stays, which keeps ids stable until reset(). Bots taken in by
 * adoptBot() are marked as not owned and are not deleted here. The rest stores tuning values and
 * reads or clears the statistics kept per bot.
 */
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
#include "AIBotBehaviour/VehicleUrgencyCalculator.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AI/Module/SAI.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kPath = "AI/BotManager";
// Only the starting size: setPlayerEntry() enlarges the table for higher player ids.
constexpr int kPlayerTableSize = 256;
// The object plug-in kind of an object's physics, and its bit in the AI object's flags.
constexpr int kPhysicalPlugIn = 1;
// With kind 1 the tested bit has the value 2.
constexpr uint32_t kPhysicalFlag = 1u << kPhysicalPlugIn;

void allocationFailed() { zarn::streamError() << "AI::Allocation failed"; }

// Takes the line from its caller, so the report points at the failed check and not at this helper.
void assertion(int line, const char* expression, const std::string& text) {
    zarn::Debug::constdebug(zarn::DTAssert, kPath, line, expression) << text;
}

bool listHas(const std::list<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Missing settings or a negative count become 0, because the result is used as an array size,
// where a negative number would turn into a huge one.
int behaviourCount() {
    const int n = IAISettings::instance != nullptr ? IAISettings::instance->getNBehaviours() : 0;
    return n > 0 ? n : 0;
}

// The player-control object of the object or of the nearest of its parents that has one.
bool hasPlayerControl(zarn::world::IObject* object) {
    // An object without the composite interface gives null here; the loop then does not run and
    // the answer is false.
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
        // The empty parentheses set every slot to null. One slot is allocated even when there are
        // no behaviours.
        generators = new (std::nothrow) UrgencyGenerator*[size_t(n == 0 ? 1 : n)]();
        if (generators == nullptr) allocationFailed();
        // The selector receives the same array that is later passed to the bot main object, so
        // both work on one set of generators.
        selector = new (std::nothrow) UrgencyMerger(n, personality, generators);
        if (selector == nullptr) allocationFailed();
        if (withOrder) firstOrder = newOrder();
    }
    ~BotParts() {
        // The selector was built over the array, so it goes first. The orders are freed after this
        // body, by their own member.
        delete selector;
        delete[] generators;
    }
    BotParts(const BotParts&) = delete;
    BotParts& operator=(const BotParts&) = delete;

    // Joins an order to the factor array it points into. The order itself holds a plain pointer,
    // so the two must live and die together.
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
        // The id is stored in one byte: with no manager, or no behaviour named "Idle", the -1
        // becomes 255. The behaviour names therefore have to be set before a bot gets its order.
        made->order.behaviour = (unsigned char)(behaviours != nullptr ? behaviours->getBehaviourId("Idle") : -1);
        // The vector holds pointers, so an order keeps its address when the vector grows. The
        // returned pointer stays good until the bot is destroyed, and earlier orders are kept
        // alongside newer ones.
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
    // Bases are constructed in the order of the base list, not of this initialiser list. BotParts
    // stands first there, so firstOrder, selector and generators are ready when they are passed to
    // BotMain; with the bases swapped they would be read before they exist.
    ManagedBot(AIPlayer* player, unsigned int id, float* personality, bool withOrder, BotMoralAdmin* moralAdmin,
               int side)
        : BotParts(personality, withOrder),
          BotMain(player, id, personality, 1.0f, 1.0f, 0, 0.5f, firstOrder, moralAdmin, new (std::nothrow) BotMemory(),
                  nullptr, side, selector, generators) {
        remember();
    }
    ~ManagedBot() override {
        // This body runs before the BotMain part is destroyed, so the seat can still be reached.
        if (AIPlayer* seat = getPlayer()) seat->setPlayer(nullptr);
    }

    // Refreshes the id before answering. A bot that served player 7 and was then given no player
    // still returns 7; one that has never had a player returns -1.
    int getPlayerId() override {
        remember();
        return mLastPlayerId;
    }
    // The bot serves the game player (none: out of play).
    void serve(zarn::world::IPlayer* player) {
        // Called on both sides of the change: first to save the id of the outgoing player, then to
        // take that of the new one. When the new player is null the second call changes nothing,
        // so the old id remains.
        remember();
        if (AIPlayer* seat = getPlayer()) seat->setPlayer(player);
        remember();
    }
    bool hasGamePlayer(const zarn::world::IPlayer* player) {
        // A null player would match any bot whose seat is empty, so the callers of botOfPlayer()
        // rule out null first.
        return getPlayer() != nullptr && getPlayer()->getPlayer() == player;
    }
    using BotParts::newOrder;

private:
    void remember() {
        if (AIPlayer* seat = getPlayer(); seat != nullptr && seat->getPlayer() != nullptr)
            mLastPlayerId = seat->getId();
    }
    // Negative until a first player is seen; setPlayerEntry() ignores such an id.
    int mLastPlayerId = -1;
};

BotManager::BotManager() : m_aiMain(IAIMain::instance) {
    // The pool size is fixed here, so the settings must exist before the manager is built;
    // otherwise the pool is empty and addBot() has to build its bots when asked.
    const int most = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    if (most > 0) m_bots.reserve(size_t(most));
    // Pool bots start with an empty seat, no order, no personality and no moral admin. addBot()
    // supplies these when it takes one out.
    for (int i = 0; i < most; ++i)
        if (ManagedBot* made = buildBot(nullptr, unsigned(i), 0, nullptr, nullptr, false, false))
            m_botPool.push_back(made);
    // -1 marks a player id without a bot.
    m_playerTable.assign(kPlayerTableSize, -1);
}

BotManager::~BotManager() {
    reset();
    // A bot leaves the pool before it is entered in m_bots, so those deleted by reset() are not
    // met again here.
    for (ManagedBot* pooled : m_botPool) delete pooled;
    m_botPool.clear();
}

BotManager::ManagedBot* BotManager::buildBot(zarn::world::IPlayer* player, unsigned int id, int side,
                                             BotMoralAdmin* moralAdmin, float* personality, bool withOrder,
                                             bool viewDistance) {
    // The seat is the AI's own player object. Without a game player it is created empty and can be
    // filled later through serve().
    auto* seat = player != nullptr ? new (std::nothrow) AIPlayer(player) : new (std::nothrow) AIPlayer();
    if (seat == nullptr) {
        allocationFailed();
        return nullptr;
    }
    if (viewDistance && IAISettings::instance != nullptr)
        seat->setViewDistance(IAISettings::instance->getViewDistance());
    auto* made = new (std::nothrow) ManagedBot(seat, id, personality, withOrder, moralAdmin, side);
    if (made == nullptr) {
        allocationFailed();
        // No bot came into being to take the seat, so it is freed here.
        delete seat;
    }
    return made;
}

// Returns only bots that this manager built. The cast relies on that: an adopted bot need not be a
// ManagedBot, so it gives null, just as an id out of range does.
BotManager::ManagedBot* BotManager::bot(int id) const {
    if (!(id >= 0 && size_t(id) < m_bots.size()) || !m_bots[size_t(id)]->m_owned) return nullptr;
    return static_cast<ManagedBot*>(m_bots[size_t(id)]->m_bot);
}

// Takes in a bot made elsewhere. It gets the next place in the list and an entry in the player
// table, but it stays the property of its maker, since reset() skips entries marked as not owned.
int BotManager::adoptBot(Bot* bot, bool alive) {
    const int id = int(m_bots.size());
    m_bots.push_back(std::make_unique<BotInfo>(bot, false));
    (alive ? m_aliveBots : m_deadBots).push_back(id);
    setPlayerEntry(bot->getPlayerId(), id);
    return id;
}

BotManager::ManagedBot* BotManager::botOfPlayer(zarn::world::IPlayer* player) const {
    // The cast pointer is used only once m_owned has proved true, so the order of the two
    // conditions has to stay.
    for (const auto& info : m_bots)
        if (auto* each = static_cast<ManagedBot*>(info->m_bot); info->m_owned && each->hasGamePlayer(player))
            return each;
    return nullptr;
}

// ---- look-ups ----

Bot* BotManager::getBot(unsigned int index) const {
    // An index out of range is reported here, while getBotFromId() quietly returns null for the
    // same case.
    if (!(index < m_bots.size())) {
        assertion(__LINE__, "index < m_bots.size()", "");
        return nullptr;
    }
    return m_bots[index]->m_bot;
}

// A stored -1 converted to unsigned becomes the largest value, fails the range test and gives
// null.
Bot* BotManager::getBotFromId(unsigned int id) const { return id < m_bots.size() ? m_bots[id]->m_bot : nullptr; }

// Goes from player id to bot id to bot. A bot out of play is not found this way, because its table
// entry was cleared.
Bot* BotManager::getBotFromPlayerId(int playerId) const {
    if (playerId < 0 || size_t(playerId) >= m_playerTable.size() || m_playerTable[size_t(playerId)] == -1)
        return nullptr;
    return getBotFromId(unsigned(m_playerTable[size_t(playerId)]));
}

Bot* BotManager::getBotFromName(const std::string& name) const {
    // Searches in id order and returns the first match. Deactivated bots are included, as they
    // keep their entries.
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
    // New places are filled with -1. Player id 300 enlarges a table of 256 to 301, and 256 to 299
    // then read as having no bot.
    if (m_playerTable.size() < size_t(playerId) + 1) m_playerTable.resize(size_t(playerId) + 1, -1);
    m_playerTable[size_t(playerId)] = botId;
}

void BotManager::clearPlayerEntry(int playerId) {
    if (playerId >= 0 && size_t(playerId) < m_playerTable.size()) m_playerTable[size_t(playerId)] = -1;
}

// Appends at the end, so the id given to the bot must be the bot count from just before this call,
// with no other bot registered in between.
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
    // Without settings the limit is 0 and every bot is refused.
    const int most = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    if (!(int(getBotCount()) < most)) return false;
    // A game player can have one bot at most; a second request for the same player is refused.
    if (player == nullptr || botOfPlayer(player) != nullptr) return false;
    if (object != nullptr) {
        // The class id is tested first because the cast to QVPlayer below does no check of its
        // own.
        if (player->getClassID() != zarn::world::CID_QVPlayer) {
            zarn::streamDebug() << "Not a QVPlayer!";
            return false;
        }
        auto* qvPlayer = static_cast<QVPlayer*>(player);
        // Only a vehicle other than the player's default one has to be left before the new one is
        // entered.
        if (qvPlayer->getVehicle() != qvPlayer->getDefaultVehicle() && game != nullptr) game->exitVehicle(qvPlayer);
        auto* playerObject =
            static_cast<zarn::world::IPlayerObject*>(object->queryInterface(zarn::world::IID_IPlayerObject));
        // The object must offer the player interface itself, while the control interface may also
        // come from one of its parents.
        if (!hasPlayerControl(object) || playerObject == nullptr) {
            zarn::streamDebug() << "Not a PlayerControlObject!";
            return false;
        }
        if (game != nullptr) game->enterVehicle(qvPlayer, playerObject, false);
    }
    // Read after the change of vehicle, so it is what the player now really has, whether or not an
    // object was passed in.
    zarn::world::IObject* vehicle = player->getVehicle();
    if (vehicle == nullptr) {
        assertion(__LINE__, "pQVPlayer->getVehicle() != __null", "No object as equipment.");
        return false;
    }
    // Tested before a bot is drawn, so a refusal does not use up a pool bot.
    if (vehicle->getAIObject() == nullptr) {
        const zarn::world::IObjectTemplate* kind = vehicle->getTemplate();
        assertion(__LINE__, "pNewObject != __null",
                  "Bot " + player->getName() +
                      " assigned to an unknown object type: " + (kind != nullptr ? kind->getName() : std::string()));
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
        // A pool bot was built without an order, so it gets one here and receives it explicitly; a
        // newly built bot gets its first order during construction.
        BotOrder* order = made->newOrder();
        made->moralUpdate(0.0f);
        made->recieveOrder(order);
        made->calculateMods();
    } else {
        made = buildBot(player, id, side, moralAdmin, personality, true, true);
        if (made == nullptr) return false;
    }
    // The bot's vehicle is brought up to date before its current equipment is read for the
    // information below.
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
    // The id already in the alive list becomes valid with this call, which puts the bot at that
    // index.
    registerBot(made);
    setPlayerEntry(made->getPlayerId(), int(made->getBotId()));
    m_lastCreatedBot = made;
    return true;
}

// Adds a bot that is not yet in the world. No vehicle is needed and the pool is not used; the id
// starts in the dead list, where deactivateBot() can find it. A null player is possible: the bot
// then has player id -1 and gets no table entry.
bool BotManager::addUnspawnedBot(zarn::world::IPlayer* player, int side, BotMoralAdmin* moralAdmin,
                                 float* personality) {
    m_lastCreatedBot = nullptr;
    const unsigned int id = getBotCount();
    ManagedBot* made = buildBot(player, id, side, moralAdmin, personality, true, false);
    if (made == nullptr) return false;
    m_deadBots.push_back(int(id));
    registerBot(made);
    setPlayerEntry(made->getPlayerId(), int(made->getBotId()));
    m_lastCreatedBot = made;
    return true;
}

// ---- in and out of play ----

bool BotManager::reactivateBot(zarn::world::IPlayer* player, int side, const std::string& name) {
    if (m_deactivatedBots.empty()) return false;
    // The bot that has been out longest returns first. It is removed from the list only at the
    // end, so a failed attempt leaves it in its place.
    const int id = m_deactivatedBots.front();
    ManagedBot* again = bot(id);
    if (again == nullptr) return false;
    // The new player must be in the seat before the table entry is written, because getPlayerId()
    // reads the id from there.
    again->serve(player);
    again->setSide(side);
    again->setName(name);
    again->setAsDeactivated(false);
    setPlayerEntry(again->getPlayerId(), id);
    // The bot comes back as dead, not alive: it still has to spawn.
    m_deadBots.push_back(id);
    zarn::streamDebug() << again->getSide() << " " << side << " " << again->getName();
    if (m_aiMain != nullptr)
        if (ISAI* sai = m_aiMain->getSAI(side)) sai->addBot(again);
    m_deactivatedBots.pop_front();
    return true;
}

// Detaches the player and clears the table entry, after which getBotFromPlayerId() no longer finds
// the bot. The three id lists are not touched here; each caller moves the id itself.
void BotManager::takeOutOfPlay(ManagedBot* out, int playerId) {
    out->serve(nullptr);
    out->setAsDeactivated(true);
    clearPlayerEntry(playerId);
}

// Removes the first dead bot of the side and returns its id, or -1 when there is none. Living bots
// are not considered.
int BotManager::deactivateBot(int side) {
    for (auto it = m_deadBots.begin(); it != m_deadBots.end(); ++it) {
        ManagedBot* out = bot(*it);
        if (out == nullptr || out->getSide() != side) continue;
        // Copied before the erase, which invalidates the iterator.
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
    // Bots waiting to spawn are handled first and need no further test.
    if (listHas(m_deadBots, id)) {
        takeOutOfPlay(out, playerId);
        m_deadBots.remove(id);
        m_deactivatedBots.push_back(id);
        zarn::streamDebug() << "Bot of player " << playerId << " deactivated";
        return id;
    }
    // Not in the dead list and not dead either means the bot is playing, and it stays.
    if (!out->isDead()) return -1;
    const std::string name = out->getName();
    // A dead bot found in neither list breaks the bookkeeping, so it is reported and nothing is
    // moved.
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
    // Unlike the deactivating methods, this one does not ask whether the bot is alive, since its
    // player is going anyway. Removing an id that a list does not hold has no effect.
    m_aliveBots.remove(id);
    m_deadBots.remove(id);
    // A second entry would let reactivateBot() bring the same bot back twice.
    if (!listHas(m_deactivatedBots, id)) m_deactivatedBots.push_back(id);
    takeOutOfPlay(out, out->getPlayerId());
    zarn::streamDebug() << "Bot " << id << " deactivated";
}

// Marks the bot as in transition and tells the strategic AI of its side, if enabled. The id lists
// are left as they are.
void BotManager::setBotIsDead(int playerId) {
    Bot* dead = getBotFromPlayerId(playerId);
    if (dead == nullptr) return;
    dead->setIsInTransitionPhase(true);
    if (m_aiMain != nullptr && m_aiMain->getSAIEnable())
        if (ISAI* sai = m_aiMain->getSAI(dead->getSide())) sai->setBotIsDead(int(dead->getBotId()));
}

void BotManager::setBotIsAlive(int playerId) {
    auto* alive = static_cast<ManagedBot*>(getBotFromPlayerId(playerId));
    // Only a bot in transition is brought back, so repeated news about a living bot has no effect.
    if (alive == nullptr || !alive->isInTransitionPhase()) return;
    alive->setIsInTransitionPhase(false);
    alive->updateBotVehicle(nullptr);
    alive->updateBot();
    // Without information the spawn coordinate keeps its former value.
    if (Information* info = informationOf(alive->getCurrentEquipment()))
        alive->setSpawnCoord(zarn::Vec3(info->getPosition()));
    if (m_aiMain != nullptr && m_aiMain->getSAIEnable())
        if (ISAI* sai = m_aiMain->getSAI(alive->getSide())) sai->setBotIsAlive(int(alive->getBotId()));
}

void BotManager::setBotChangedVehicle(int playerId, IAIObject* object) {
    Bot* changed = getBotFromPlayerId(playerId);
    if (changed == nullptr) return;
    // Comes before the tests for transition and death, so the object's physics are enabled even
    // when the bot itself is not updated. The flag is tested first, which spares other objects the
    // dynamic cast.
    if (object != nullptr && (object->getFlags() & kPhysicalFlag) != 0)
        if (auto* aiObject = dynamic_cast<AIObject*>(object))
            if (AIObjectPlugIn* physical = aiObject->getPlugIn(kPhysicalPlugIn))
                physical->enablePhysics(aiObject->getSide());
    // While in transition the bot is left alone here; setBotIsAlive() updates its vehicle when the
    // phase ends.
    if (changed->isInTransitionPhase()) return;
    if (changed->isDead()) {
        zarn::streamDebug() << "Bot dead: " << changed->getName();
        return;
    }
    changed->updateBotVehicle(nullptr);
    changed->updateBot();
    // The plan was made with the previous vehicle, so it must not be carried on.
    changed->invalidatePlan();
    if (m_aiMain != nullptr && m_aiMain->getSAIEnable())
        if (ISAI* sai = m_aiMain->getSAI(changed->getSide())) sai->setBotHasChangedEquipment(int(changed->getBotId()));
    zarn::streamDebug() << "Bot Changed equipment: " << changed->getBotId() << " " << changed->getName();
}

void BotManager::registerDamageOnBot(float damage, int botId, int attackerBotId) {
    if (botId < 0 || size_t(botId) >= m_bots.size()) return;
    BotInfo& info = *m_bots[size_t(botId)];
    // Damage adds up, but only the latest attacker is kept. From zero, 10 from bot 2 and then 5
    // from bot 3 leave 15 with attacker 3.
    info.m_damage += damage;
    info.m_damageAttacker = attackerBotId;
}

// ---- player-control requests ----

void BotManager::playerRequestPlayerControlObject(zarn::world::IPlayer* requester, zarn::world::IPlayer* botPlayer) {
    // Only requests addressed to an AI player count; the team test below limits them to players of
    // the same team.
    if (requester == nullptr || botPlayer == nullptr || !botPlayer->getIsAIPlayer()) return;
    QVPlayer* human = getQVPlayer(requester);
    QVPlayer* carrier = getQVPlayer(botPlayer);
    if (human == nullptr || carrier == nullptr || human->getTeam() != carrier->getTeam()) return;
    Bot* asked = getBotFromPlayerId(botPlayer->getId());
    if (asked != nullptr && !asked->isDead()) asked->playerRequestPlayerControlObject(requester);
}

// Follows the bot's change target to the object in the world. Any missing link on the way, or a
// dead bot, gives null.
zarn::world::IObject* BotManager::getBotRequestedPlayerControlObject(zarn::world::IPlayer* botPlayer) const {
    if (botPlayer == nullptr || !botPlayer->getIsAIPlayer()) return nullptr;
    Bot* asking = getBotFromPlayerId(botPlayer->getId());
    if (asking == nullptr || asking->isDead()) return nullptr;
    Information* info = informationOf(asking->getChangeTarget());
    AIObject* object = info != nullptr ? info->getAIObject() : nullptr;
    return object != nullptr ? object->getObject() : nullptr;
}

// The bot weighs the vehicle as its side knows it, by the rule its change of place weighs it by.
bool BotManager::wouldBotGetInto(zarn::world::IPlayer* botPlayer, zarn::world::IObject* position) const {
    Bot* bot = botPlayer != nullptr && botPlayer->getIsAIPlayer() ? getBotFromPlayerId(botPlayer->getId()) : nullptr;
    auto* object = bot != nullptr && position != nullptr ? dynamic_cast<AIObject*>(position->getAIObject()) : nullptr;
    // With no bot or no AI object there is nothing to weigh, so the answer is yes; only a vehicle
    // that the bot's side takes for a wreck is refused.
    if (object == nullptr) return true;
    return !isWreckToABot(informationOf(object->getInformation(bot->getSide())), bot->getSide());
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

// The sign is dropped, so -0.5 is stored as 0.5.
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
    // Added as doubles, so large unsigned values cannot wrap around. The arguments are weights,
    // not fractions: 1 and 3 give 0.25 for sensing and 0.75 for memory. A total of zero would
    // divide by zero, so the former shares are kept.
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
    // Only two of the three shares are stored; sensing is what they leave. Weights of 1, 2 and 2
    // give 0.2 and 0.4, which leaves 0.4.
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

// Can be const although it changes the record, because the constness of m_bots does not reach
// through its pointers. Damage and pathfinding results are not cleared.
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

// The member pointer selects the field, so one range check serves all the getters below. A bad
// index yields the type's zero value: 0, 0.0 or false.
template <class T>
T BotManager::statistic(unsigned int botIndex, T BotInfo::*field) const {
    const BotInfo* info = statisticsRecord(botIndex, __LINE__);
    return info != nullptr ? info->*field : T();
}

unsigned int BotManager::getPlanExecutionUpdateCount(unsigned int botIndex) const {
    return statistic(botIndex, &BotInfo::m_planExecutionUpdateCount);
}
unsigned int BotManager::getDecisionMakingUpdateCount(unsigned int botIndex) const {
    return statistic(botIndex, &BotInfo::m_decisionMakingUpdateCount);
}
unsigned int BotManager::getSensingUpdateCount(unsigned int botIndex) const {
    return statistic(botIndex, &BotInfo::m_sensingUpdateCount);
}
double BotManager::getPlanExecutionRunTime(unsigned int botIndex) const {
    return statistic(botIndex, &BotInfo::m_planExecutionRunTime);
}
double BotManager::getDecisionMakingRunTime(unsigned int botIndex) const {
    return statistic(botIndex, &BotInfo::m_decisionMakingRunTime);
}
double BotManager::getSensingRunTime(unsigned int botIndex) const {
    return statistic(botIndex, &BotInfo::m_sensingRunTime);
}
bool BotManager::isPathfinding(unsigned int botIndex) const { return statistic(botIndex, &BotInfo::m_isPathfinding); }
bool BotManager::getLastPathfindingSucceeded(unsigned int botIndex) const {
    return statistic(botIndex, &BotInfo::m_lastPathfindingSucceeded);
}
bool BotManager::getPathfindingStall(unsigned int botIndex) const {
    return statistic(botIndex, &BotInfo::m_pathfindingStall);
}
double BotManager::getLastPathfindingRunTime(unsigned int botIndex) const {
    return statistic(botIndex, &BotInfo::m_lastPathfindingRunTime);
}

void BotManager::enableBotScriptDebugger(bool on) {
    // Goes through all entries, adopted and deactivated bots included.
    for (auto& info : m_bots) info->m_bot->enableBotScriptDebugger(on);
}

// Empties the work queues and also restores the default tuning, so values set through the tuning
// methods do not survive a reset().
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
    // The same shares that weights of 1 and 1 would give; the two system shares below match
    // weights of 1, 2 and 2.
    m_sensingQuotient = 0.5;
    m_memoryUpdateQuotient = 0.5;
    m_systemDecisionMakingQuotient = 0.2;
    m_systemPathfindingQuotient = 0.4;
}

bool BotManager::reset() {
    // The schedule is emptied before the bots go, so no planned work remains for deleted bots.
    resetScheduling();
    for (auto& info : m_bots)
        if (info->m_owned) delete static_cast<ManagedBot*>(info->m_bot);
    // Cleared after the loop, which still needs the entries to tell owned bots from adopted ones.
    m_bots.clear();
    m_aliveBots.clear();
    m_deadBots.clear();
    m_deactivatedBots.clear();
    m_objectMap.clear();
    // The table keeps its size, even if it has grown; only its entries are wiped. The pool is not
    // refilled either, so once it is used up addBot() builds new bots.
    std::fill(m_playerTable.begin(), m_playerTable.end(), -1);
    m_lastCreatedBot = nullptr;
    mLastBudget = 0.0;
    mActions = 0;
    return true;
}

}  // namespace vosk::qv::ai
