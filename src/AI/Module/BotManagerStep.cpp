// The bot manager's step: it buries and revives the bots, then shares the step's budget between
// plan execution, decision making, path finding, hearing and sensing, serving the bots waiting
// longest first and each level of detail in its share.
#include "AI/Module/BotManager.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <string>

#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayerManager.h"

namespace vosk::qv::ai {

namespace {

// The line comes from the caller, since __LINE__ written in here would name this helper instead of
// the check that failed.
void stepAssertion(int line, const char* expression, const std::string& text) {
    zarn::Debug::constdebug(zarn::DTAssert, "AI/BotManager", line, expression) << text;
}

// Without a timer the clock stands at 0, so a deadline equals its budget and is not passed: with a
// budget of zero or more the stages then run without being cut short.
double now() { return IAITimer::instance != nullptr ? IAITimer::instance->getUpdateTime() : 0.0; }
float timeIncrease() { return IAITimer::instance != nullptr ? IAITimer::instance->getTimeIncrease() : 0.0f; }

// Guards each use of a level as an index, because the tuning arrays hold three entries and a level
// other than these three has none.
bool servedLevel(BotLodLevel level) { return level == BLLFull || level == BLLMedium || level == BLLLight; }

// The name for log lines; empty for a bot that has no player, so logging needs no check of its
// own.
std::string nameOf(Bot* bot) { return bot->getPlayer() != nullptr ? bot->getPlayer()->getName() : std::string(); }

// The hearing query's test: records of a unit that moves, of a side other than the emitter's and
// other than none.
class EnemyUnitInfoFilter final : public IAIInformationGridPredicate {
public:
    explicit EnemyUnitInfoFilter(int side) : m_side(side) {}
    bool includeInformation(Information* information) const override {
        // Side 0 is the side of none. Both plug-ins are asked for because a record may carry one
        // without the other.
        return information != nullptr && information->getSide() != m_side && information->getSide() != 0 &&
               information->getPlugIn(IPTUnit) != nullptr && information->getPlugIn(IPTMobile) != nullptr;
    }

private:
    int m_side;
};

// The radius within which an object is heard: its movement's sound sphere, widened to its last
// weapon's for 3 s after a shot.
float soundSphereRadius(AIObject* emitter, Information* own) {
    // The record must not be null; actionHearing checks that before it calls.
    const auto* mobile = static_cast<const IPIMobile*>(own->getPlugIn(IPTMobile));
    float radius = mobile != nullptr ? mobile->getSoundSphereRadius() : 0.0f;
    const Weapon* weapon = emitter->getLastFiredWeapon();
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    // With a movement radius of 10 and a weapon radius of 60, a shot 2 s ago gives 60, while one
    // exactly 3 s ago gives 10 again. The larger radius wins, so a quiet weapon never shrinks the
    // sphere.
    if (weapon != nullptr && weapon->getTemplate() != nullptr && now - weapon->getTimeOfFiring() < 3.0f)
        radius = std::max(radius, weapon->getTemplate()->soundSphereRadius);
    return radius;
}

}  // namespace

unsigned int BotManager::BotHeap::key(size_t i) const { return mItems[i]->*mKey; }

// Opens a hole at the end and moves smaller parents down into it until the record fits. Pushing 8
// onto 9, 5, 7 moves the 5 down and gives 9, 8, 7, 5. Keys are read from the records each time, so
// a record's priority must not change while it is queued, or the order breaks.
void BotManager::BotHeap::push(BotInfo* info) {
    mItems.push_back(info);
    size_t hole = mItems.size() - 1;
    const unsigned int value = info->*mKey;
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        // An equal parent stays where it is, so a newcomer does not pass a record of the same
        // priority on its path.
        if (!(key(parent) < value)) break;
        mItems[hole] = mItems[parent];
        hole = parent;
    }
    mItems[hole] = info;
}

// Takes the last element aside, sinks the hole left by the top and puts the element back where it
// fits. From 9, 8, 7, 5 it returns 9: the 5 is set aside, the 8 rises to the top, the 5 takes its
// place, and 8, 5, 7 remain.
BotManager::BotInfo* BotManager::BotHeap::pop() {
    BotInfo* const top = mItems.front();
    BotInfo* const last = mItems.back();
    mItems.pop_back();
    const size_t n = mItems.size();
    if (n == 0) return top;
    // The hole goes down to the bottom along the larger children (the right one on equal keys)...
    size_t hole = 0;
    // The child index points at the right child, and the left one is just before it.
    size_t child = 2;
    while (child < n) {
        if (key(child) < key(child - 1)) --child;
        mItems[hole] = mItems[child];
        hole = child;
        child = 2 * hole + 2;
    }
    // Here the hole has a left child and no right one, which happens when the count left is even.
    // That child moves up without a comparison.
    if (child == n) {
        mItems[hole] = mItems[child - 1];
        hole = child - 1;
    }
    // ...and the set-aside element rises from there.
    const unsigned int value = last->*mKey;
    // The descent did not look at the set-aside element, so it may be larger than the parents just
    // moved up and has to climb past them.
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        if (!(key(parent) < value)) break;
        mItems[hole] = mItems[parent];
        hole = parent;
    }
    mItems[hole] = last;
    return top;
}

// The comparison is a check on the heap's order and fires, for instance, when a queued record's
// key was changed. The record taken is returned either way. The queue must not be empty.
BotManager::BotInfo* BotManager::takeTop(BotHeap& queue, unsigned int BotInfo::*key, int line, const char* expression) {
    BotInfo* info = queue.pop();
    if (!queue.empty() && queue.top()->*key > info->*key) stepAssertion(line, expression, "");
    return info;
}

// The order matters: revived bots must be in the alive list before the vehicle map is built, path
// finding and hearing use that map's results, and plan execution fills the queues that decision
// making and sensing empty. With the default quotients 0.2 and 0.4, a budget of 10 ms splits into
// 4 for plans, 1.2 for decisions, 2.4 for paths, 0.24 for hearing and 2.16 for sensing.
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

// Walks the waiting bots, finishes each fresh death once and moves those that live again to the
// alive list. Bots still dead stay in the list for the next step.
void BotManager::actionDeadBots() {
    for (auto it = m_deadBots.begin(); it != m_deadBots.end();) {
        if (!(*it >= 0 && size_t(*it) < m_bots.size())) {
            stepAssertion(__LINE__, "*deadIt < m_bots.size()", "");
            ++it;
            continue;
        }
        BotInfo& info = *m_bots[size_t(*it)];
        Bot* bot = info.m_bot;
        // State 1 is set by actionExecutePlan when it finds the bot dead, so this block runs in
        // the following step. State 2 keeps it from running again for the same death.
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
        // The new life starts with no waiting time and no decision priority carried over from the
        // old one.
        info.m_timeSinceDecision = 0.0;
        info.m_priority = 0;
        info.m_deathState = 0;
        info.m_isPathfinding = false;
        info.m_warnedNoEquipment = false;
        if (bot->getPlayer() == nullptr || bot->getPlayer()->getPlayer() == nullptr)
            stepAssertion(__LINE__, "botInfo->m_bot->getPlayer()->getPlayer() != __null", "");
        if (bot->isDeactivated()) stepAssertion(__LINE__, "!botInfo->m_bot->isDeactivated()", "");
        // Joining at the end puts the bot behind those already waiting for plan execution, as that
        // stage serves the list from the front.
        m_aliveBots.push_back(*it);
        it = m_deadBots.erase(it);
    }
}

// Rebuilds both the map from vehicle to bot id and the queue of bots that may start a path search,
// so neither keeps bots that have left the alive list or changed vehicle since the last step.
void BotManager::buildObjectMap() {
    m_objectMap.clear();
    m_pathfindingInactiveQueue.clear();
    for (int id : m_aliveBots) {
        BotInfo* info = id >= 0 && size_t(id) < m_bots.size() ? m_bots[size_t(id)].get() : nullptr;
        if (info == nullptr || info->m_bot->getPlayer() == nullptr) continue;
        IAIObject* vehicle = info->m_bot->getPlayer()->getCurrentVehicle();
        if (vehicle == nullptr) continue;
        // When two bots report the same vehicle, the first in the alive list keeps the entry and
        // is the one that hears for it.
        m_objectMap.emplace(vehicle, id);
        // A bot whose search is under way is left out, since actionPathfinding continues it from
        // the list of active searches. A vehicle that cannot move is still in the map, so its bot
        // can hear.
        if (!info->m_isPathfinding && (vehicle->getFlags() & (1u << AOKMobile)) != 0)
            m_pathfindingInactiveQueue.push(info);
    }
}

// Hands the damage gathered since the last step to the environment as one report per bot.
void BotManager::updateDamages() {
    for (auto& info : m_bots) {
        if (!info->m_bot->isDead() && info->m_damage > 0.0f && IAIEnvironment::instance != nullptr) {
            // An id of -1 or one outside the list becomes a null attacker, and the damage is still
            // reported.
            Bot* attacker = info->m_damageAttacker >= 0 && size_t(info->m_damageAttacker) < m_bots.size()
                                ? m_bots[size_t(info->m_damageAttacker)]->m_bot
                                : nullptr;
            IAIEnvironment::instance->giveDamage(informationOf(info->m_bot->getCurrentEquipment()), attacker,
                                                 info->m_damage);
        }
        // Cleared for dead bots as well, so that damage from one life is not reported in the next.
        info->m_damage = 0.0f;
    }
}

// Visits each alive bot once: moves the dead ones out, rearms the others, runs plans while time
// lasts and queues the bots for the later stages. Bots whose plan did not run still gain priority
// and are queued.
void BotManager::actionExecutePlan(const double& budget) {
    const double deadline = now() + budget;
    // The queues hold plain pointers to records and may have leftovers from the last step, whose
    // keys have changed since. They must be empty before any priority is raised below.
    m_planned.clear();
    m_unplanned.clear();
    m_sensingQueue.clear();
    const float step = timeIncrease();
    const float skill = IAISettings::instance != nullptr ? IAISettings::instance->getBotSkill() : 0.0f;
    // Skill raises the rate from 0.1 to 0.2 per unit of time as it goes from 0 to 1. With skill
    // 0.5 and a step of 0.1 the amount is 0.015.
    const float rearm = (skill * 0.1f + 0.1f) * step;
    // The count is fixed up front because served bots move to the end of the list; without it the
    // walk would meet them again.
    const size_t n = m_aliveBots.size();
    if (n > m_bots.size()) stepAssertion(__LINE__, "aliveSize <= m_bots.size()", "");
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
            // The record moves to the dead list with state 1, and actionDeadBots finishes the
            // death in the next step.
            info.m_deathState = 1;
            bot->reset();
            bot->setCurrentEquipment(kNoInformation);
            m_deadBots.push_back(id);
            it = m_aliveBots.erase(it);
            continue;
        }
        Information* equipment = informationOf(bot->getCurrentEquipment());
        // A bot without equipment gains no waiting time or priority and enters no queue in this
        // step.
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
        // Time is checked before a plan starts, so a plan begun just before the deadline still
        // runs to its end.
        const bool executed = started < deadline;
        if (executed) {
            bot->planExecution(0.0);
            info.m_planExecutionUpdateCount += 1;
            info.m_planExecutionRunTime += now() - started;
        }
        if (informationOf(bot->getCurrentEquipment()) == nullptr)
            stepAssertion(__LINE__, "informationManager->getInformation(botInfo->m_bot->getCurrentEquipment())", "");
        const BotLodLevel level = bot->getLodLevel();
        if (servedLevel(level)) {
            // Priority grows by the level's weight each step until the bot is served. With the
            // defaults a light bot needs three steps to gain what a full one gains in one, so it
            // is served less often but not forgotten. It must grow before the pushes below, which
            // order by it.
            info.m_priority += m_lodPriority[level];
            info.m_sensingPriority += m_lodPriority[level];
            // Having just the default plan counts as unplanned, which by default has the shorter
            // thresholds: a full bot waits more than 0.3 instead of more than 0.5.
            if (bot->hasPlan() && !bot->hasDefaultPlan()) {
                if (m_plannedThreshold[level] < info.m_timeSinceDecision) m_planned.push(&info);
            } else if (m_unplannedThreshold[level] < info.m_timeSinceDecision) {
                m_unplanned.push(&info);
            }
        }
        // Sensing has no threshold, and a bot of any level is queued; actionSensing gives time to
        // the three served levels.
        m_sensingQueue.push(&info);
        bot->updatePlayerAction(!executed);
        if (executed) {
            auto served = it++;
            // Served bots go to the back and unserved ones keep their place. If 4, 7, 9 are alive
            // and time lasts for two, the list ends as 9, 4, 7 and the next step begins with 9.
            // Splicing moves the node itself, so the iterator already advanced stays valid.
            m_aliveBots.splice(m_aliveBots.end(), m_aliveBots, served);
        } else {
            ++it;
        }
    }
}

// Picks a few bots from both queues, then divides the budget among them by the ticks of their
// levels.
void BotManager::actionDecisionMaking(const double& budget) {
    const double deadline = now() + budget;
    unsigned int counts[3] = {0, 0, 0};
    m_selection.clear();
    // Places the planned queue cannot fill go to unplanned bots. With both interleaves at 2, one
    // planned bot leaves one extra place, so up to three unplanned bots are taken; five planned
    // bots leave none. The signed type matters, as 2 - 5 would wrap round to a huge count if
    // unsigned.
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
    // One full and two light bots weigh 3 + 2 * 1 = 5 with the default ticks, so the full one gets
    // 3/5 of the budget and each light one 1/5.
    const unsigned int weight = counts[BLLFull] * m_lodTicks[BLLFull] + counts[BLLMedium] * m_lodTicks[BLLMedium] +
                                counts[BLLLight] * m_lodTicks[BLLLight];
    // A zero weight would be divided by below. Leaving here keeps the chosen bots' priorities as
    // they are.
    if (m_selection.empty() || weight == 0) return;
    for (BotInfo* info : m_selection) {
        Bot* bot = info->m_bot;
        // Checked again because the bot's plan ran after the check in actionExecutePlan and may
        // have changed its equipment. A skipped bot keeps its priority.
        if (informationOf(bot->getCurrentEquipment()) == nullptr) {
            stepAssertion(__LINE__, "informationManager->getInformation(botInfo->m_bot->getCurrentEquipment())",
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
        // Reset for a bot without a share too, while its waiting time goes back to 0 just when it
        // has decided.
        info->m_priority = 0;
        // Checked after each bot, so one gets its turn even on a tiny budget. Those cut off keep
        // their priority and rank higher in the next step.
        if (now() > deadline) break;
    }
}

// First lets every queued bot begin a search with no time of its own, then spends the budget on
// the searches under way. These live in m_activeSearches across steps, oldest first.
void BotManager::actionPathfinding(const double& budget) {
    const double deadline = now() + budget;
    while (!m_pathfindingInactiveQueue.empty()) {
        BotInfo* info = takeTop(m_pathfindingInactiveQueue, &BotInfo::m_pathfindingPriority, __LINE__,
                                "m_pathfindingInactiveQueue->empty() || m_pathfindingInactiveQueue->top()->"
                                "m_pathfindingPriority <= botInfo->m_pathfindingPriority");
        Information* equipment = informationOf(info->m_bot->getCurrentEquipment());
        // A bot that cannot move now keeps its path finding priority and is queued again when
        // buildObjectMap next finds it fit.
        if (equipment == nullptr || (equipment->getPlugInFlags() & (1u << IPTMobile)) == 0) continue;
        bool notFinished = false;
        bool noResource = false;
        const double started = now();
        const bool r = info->m_bot->updatePathfinding(0.0, notFinished, &noResource);
        // An unfinished search moves to the active list; the flag set here keeps buildObjectMap
        // from queueing the bot a second time.
        if (r && notFinished) {
            info->m_isPathfinding = true;
            info->m_lastPathfindingRunTime = now() - started;
            m_activeSearches.push_back(info);
            info->m_pathfindingPriority = 0;
        } else if (r && noResource) {
            info->m_pathfindingStall = true;
            const BotLodLevel level = info->m_bot->getLodLevel();
            // A bot refused for lack of resources gains priority, so it asks earlier in later
            // steps.
            if (servedLevel(level)) info->m_pathfindingPriority += m_lodPriority[level];
        } else {
            info->m_pathfindingPriority = 0;
            info->m_isPathfinding = false;
        }
    }
    // The first pass may have used up the time. The active searches then wait for the next step.
    if (m_activeSearches.empty() || deadline - now() < 0.0) return;
    double remaining = deadline - now();
    for (auto it = m_activeSearches.begin(); it != m_activeSearches.end();) {
        BotInfo* info = *it;
        // A dead bot's search is dropped without recording a result, so the last success flag
        // stays as it was.
        if (info->m_bot->isDead()) {
            it = m_activeSearches.erase(it);
            info->m_isPathfinding = false;
            info->m_pathfindingPriority = 0;
            continue;
        }
        bool notFinished = false;
        const double started = now();
        const bool r = info->m_bot->updatePathfinding(remaining, notFinished, nullptr);
        // Adds to the time set when the search began: 1 ms at the start and then 4 and 2 ms in
        // later steps give 7 ms for the whole search.
        info->m_lastPathfindingRunTime += now() - started;
        if (r && notFinished) {
            ++it;
            continue;
        }
        // The search has ended here, so the return value alone tells whether it succeeded.
        info->m_lastPathfindingSucceeded = r;
        info->m_pathfindingPriority = 0;
        info->m_isPathfinding = false;
        it = m_activeSearches.erase(it);
        if (now() > deadline) break;
        remaining = deadline - now();
    }
}

// Goes round the game's players, not just the bots, and tells bots of other sides within earshot
// about each one's vehicle. The position is kept between steps, so a round cut off by the deadline
// goes on from there.
void BotManager::actionHearing(const double& budget) {
    const double deadline = now() + budget;
    if (zarn::world::playerManager == nullptr) return;
    std::list<zarn::world::IPlayer*>& players = zarn::world::playerManager->getPlayers();
    const size_t n = players.size();
    // Players may have left since the last step, and a round may have ended exactly at the end of
    // the list. Without this the advance below could run past the end.
    if (!(m_hearingPosition < n)) m_hearingPosition = 0;
    auto it = players.begin();
    std::advance(it, m_hearingPosition);
    for (size_t k = 0; k < n; ++k) {
        // Wraps round to the front: with 10 players and a start at 7, the order is 7, 8, 9, 0, 1
        // and so on, up to ten in one step.
        if (it == players.end()) {
            it = players.begin();
            m_hearingPosition = 0;
        }
        zarn::world::IPlayer* player = *it++;
        ++m_hearingPosition;
        zarn::world::IObject* vehicle = player != nullptr ? player->getVehicle() : nullptr;
        // The player may sit in a part of a larger vehicle; the AI object is taken from the
        // topmost parent.
        zarn::world::IObject* root = vehicle != nullptr ? zarn::world::getRootParent(vehicle) : nullptr;
        auto* emitter = root != nullptr ? dynamic_cast<AIObject*>(root->getAIObject()) : nullptr;
        if (emitter == nullptr || emitter->getSide() == 0) continue;
        const AIObjectPlugIn* armament = emitter->getPlugIn(AOKArmament);
        const AIObjectPlugIn* mobile = emitter->getPlugIn(AOKMobile);
        if (armament == nullptr || mobile == nullptr) continue;
        const int side = emitter->getSide();
        // The emitter is measured by the record its own side has of it, which supplies both
        // position and sound radius.
        Information* own = informationOf(emitter->getInformation(side));
        if (own == nullptr) continue;
        const float radius = soundSphereRadius(emitter, own);
        // The list is a member so that its storage is reused from player to player; it must be
        // emptied for each query.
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
            // The map holds vehicles of living bots, so a vehicle without one is found by the
            // query but gets no event.
            const auto found = m_objectMap.find(heard->getAIObject());
            Bot* listener = found != m_objectMap.end() ? getBotFromId(unsigned(found->second)) : nullptr;
            // The listener is given the record its own side holds of the emitter, not the one the
            // emitter's side uses.
            if (listener != nullptr) listener->event_soundEmitter(emitter->getInformation(listener->getSide()));
        }
        if (now() > deadline) break;
    }
}

// Lets the two bots with the highest sensing priority look around and refresh their memory.
void BotManager::actionSensing(const double& budget) {
    const double deadline = now() + budget;
    m_selection.clear();
    unsigned int counted = 0;
    while (!m_sensingQueue.empty() && m_selection.size() < 2) {
        BotInfo* info = takeTop(m_sensingQueue, &BotInfo::m_sensingPriority, __LINE__,
                                "m_sensingQueue->empty() || m_sensingQueue->top()->m_sensingPriority <= "
                                "botInfo->m_sensingPriority");
        // A bot that has lost its equipment takes up neither of the two places, and the next in
        // the queue is tried.
        if (informationOf(info->m_bot->getCurrentEquipment()) == nullptr) continue;
        if (servedLevel(info->m_bot->getLodLevel())) ++counted;
        m_selection.push_back(info);
    }
    // Unlike in decision making, the full level's ticks count for every served level, so the
    // shares are equal: two bots weigh 6 by default and each gets 3/6 of the budget.
    const unsigned int weight = counted * m_lodTicks[BLLFull];
    if (weight == 0) return;
    for (BotInfo* info : m_selection) {
        const double share = servedLevel(info->m_bot->getLodLevel()) ? budget / weight * m_lodTicks[BLLFull] : 0.0;
        if (share > 0.0) {
            const double started = now();
            // The share is split between sensing and memory, half and half with the default
            // quotients.
            info->m_bot->sense(share * m_sensingQuotient);
            info->m_bot->updateMemory(share * m_memoryUpdateQuotient);
            info->m_sensingUpdateCount += 1;
            info->m_sensingPriority = 0;
            info->m_sensingRunTime += now() - started;
        }
        // When the first bot has used the time, the second keeps its sensing priority and comes up
        // sooner in the next step.
        if (now() > deadline) break;
    }
}

}  // namespace vosk::qv::ai
