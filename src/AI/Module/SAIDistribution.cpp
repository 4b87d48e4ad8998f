// The commander's strategy choice and the distribution of its bots over the strategic objects:
// defence, attack, and the sides without areas.
#include "AI/Module/SAI.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <sstream>

#include "AI/IAISettings.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AI/Module/SAICommon.h"
#include "AI/Module/StrategyManager.h"
#include "AIStrategic/CollectingHeap.h"
#include "AIStrategic/StrategyPrerequisite.h"
#include "AIStrategicMap/Map/SAIMap.h"
#include "AIBot/Waypoints.h"
#include "AIUtils/Checkpoint.h"
#include "AIUtils/WeightedChoice.h"

namespace vosk::qv::ai {

namespace {

// The unit knowledge of a bot's current equipment; null when it does not resolve or is no unit.
const IPIUnit* unitOfBot(const Bot* bot) {
    Information* equipment = bot != nullptr ? informationOf(const_cast<Bot*>(bot)->getCurrentEquipment()) : nullptr;
    return equipment != nullptr ? static_cast<const IPIUnit*>(equipment->getPlugIn(IPTUnit)) : nullptr;
}

// A strength field after adding the value in floating point, truncated toward zero (held within
// the int range, so no content value can overflow it).
int addTruncated(int field, float value) {
    // The sum is cut to a whole number on every call, so fractions don't carry over: adding 2.7
    // twice to 0 gives 2 and then 4, not 5.
    const float sum = float(field) + value;
    // A sum that is not a number compares unequal to itself. The field then keeps its old value,
    // as converting such a sum to int is undefined.
    if (!(sum == sum)) return field;
    // 2147483520 is the largest float below 2^31. A larger float no longer fits an int, so the
    // limit is tested before the cast.
    if (sum >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (sum <= -2147483648.0f) return std::numeric_limits<int>::min();
    return int(sum);
}

// Type 0 marks the objects that may be cast to an area. Callers get null for a null object or
// another type and have to skip it.
AIStrategicArea* asArea(AIStrategicObject* object) {
    return object != nullptr && object->getType() == 0 ? static_cast<AIStrategicArea*>(object) : nullptr;
}

}  // namespace

// Null without a map. chooseStrategy and distributeResources then return early and leave the
// current state as it is.
const float* SAI::ownStates() const { return mMap != nullptr ? mMap->getFriendlyStates() : nullptr; }
const float* SAI::enemyStates() const { return mMap != nullptr ? mMap->getHostileStates() : nullptr; }

// Rates the strategies against both sides' states and draws one at random, weighted by score. A
// draw takes place when a score has moved enough since the last draw or the active strategy has
// used up its time. A forced strategy bypasses both the rating and the draw.
void SAI::chooseStrategy() {
    StrategyContainer* active = activeContainer();
    if (active == nullptr) return;
    const float* own = ownStates();
    const float* enemy = enemyStates();
    if (own == nullptr || enemy == nullptr) return;
    const int side = mSide;

    const StrategyManager* registry = StrategyManager::m_instance;
    if (Strategy* forced = registry != nullptr ? registry->getForcedStrategy(side) : nullptr) {
        forced->calculatePrerequisite(own, enemy, active->strategy, side);  // for its debug lines
        bool member = false;
        for (StrategyContainer& container : mStrategies)
            if (container.strategy == forced) {
                member = true;
                changeStrategy(&container);
            }
        // A forced strategy that is not among this side's own is reported, and the active strategy
        // stays in force.
        if (!member)
            zarn::Debug::constdebug(zarn::DTAssert, sai::kSAIPath, __LINE__, "member")
                << "Strategy " << forced->getName() << " does not belong to SAI " << side << ".";
        return;
    }

    bool changed = false;
    for (StrategyContainer& container : mStrategies) {
        // The order of the arguments matters: std::max returns its first argument when the
        // comparison fails, so a score that is not a number becomes 0, as a negative one does.
        container.score = std::max(0.0f, container.strategy->calculatePrerequisite(own, enemy, active->strategy, side));
        // Compares the score of the last draw with the new one. 0.5 then 0.6 gives about 0.833,
        // which is no change; 0.5 then 0.65 gives about 0.77, which is one. Two zeros count as
        // equal, and a move to or from zero gives 0 and so counts as a change. The separate case
        // also avoids dividing by zero.
        const float r = container.score == 0.0f ? (container.previousScore == 0.0f ? 1.0f : 0.0f)
                                                : container.previousScore / container.score;
        if (r <= 0.83f || r >= 1.2f) changed = true;
    }
    if (!changed) {
        // The strategy may stay T x (2 - 2 x 0.5^n) seconds after it became active.
        const double limit = double(active->strategy->getTimeLimit());
        // With a limit of 60 the stay is 60 seconds at one renewal, 90 at two and 105 at three,
        // approaching 120. The time runs from the activation and not from the last renewal, so the
        // second step adds 30 seconds rather than 90.
        const double allowed = limit * (2.0 - 2.0 * std::ldexp(1.0, -std::max(active->renewals, 0)));
        if (double(sai::aiGameTime()) - double(active->activatedAt) < allowed) return;
        // Counted before the draw. If the draw picks the active strategy again, changeStrategy
        // returns early and the longer allowance applies; if it picks another, the count starts
        // over at that strategy's activation.
        ++active->renewals;
    }

    float sum = 0.0f;
    for (StrategyContainer& container : mStrategies) {
        // Stored only when a draw takes place. Calls that return earlier leave the old value, so a
        // slow drift adds up over several calls until it counts as a change.
        container.previousScore = container.score;
        sum += container.score;
    }
    // The random number is scaled by the sum of the scores, so they need not add up to one. The
    // sum has to be complete before this point.
    StrategyContainer* chosen = &*weightedChoice(mStrategies.begin(), mStrategies.end(), zarn::Rand.getUniform() * sum,
                                                 [](const StrategyContainer& container) { return container.score; });
    if (StrategyDebug::isEnabled() && chosen->strategy != nullptr)
        zarn::streamDebug() << chosen->strategy->getName() << " was chosen as active strategy.";
    if (chosen->strategy == nullptr) {
        zarn::Debug::constdebug(zarn::DTAssert, sai::kSAIPath, __LINE__, "stratIter->strategy != __null")
            << "SAI on side " << side << " has no valid strategy.";
        return;
    }
    changeStrategy(chosen);
}

// Makes the given container the active one and frees the side's bots from their old tasks, so that
// the next distribution starts under the new strategy. The pointer must point into mStrategies,
// because the index is worked out from its distance to the first element; null and pointers
// outside the vector are ignored.
void SAI::changeStrategy(StrategyContainer* container) {
    if (container == nullptr || container < mStrategies.data() || container >= mStrategies.data() + mStrategies.size())
        return;
    const size_t index = size_t(container - mStrategies.data());
    // Choosing the active strategy again must not touch activatedAt or renewals, since
    // chooseStrategy measures the whole stay by them. It also leaves the bots at their tasks.
    if (index == mActiveStrategy) return;
    mActiveStrategy = index;
    if (mMap != nullptr && container->strategy != nullptr)
        mMap->setTemperatureTreeModifiers(&container->strategy->getTreeModifiers());
    if (AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance()) {
        for (size_t id = 0; id < manager->getNumberOfStrategicObjectIds(); ++id) {
            AIStrategicObject* object = manager->getStrategicObject(int(id));
            if (object == nullptr) continue;
            // Assigned bots are released before the two lists of available bots are emptied, so a
            // bot that the release puts on one of those lists is freed in the same pass.
            object->releaseAssignedResources(mSide);
            freeAvailableBots(*object, true);
            freeAvailableBots(*object, false);
        }
    }
    container->activatedAt = sai::aiGameTime();
    // Starts at 1, not 0: the formula in chooseStrategy gives one full time limit for 1 and no
    // time at all for 0.
    container->renewals = 1;
    zarn::streamDebug() << "STRATEGY CHANGED! Side: " << mSide
                        << " New: " << (container->strategy != nullptr ? container->strategy->getName() : std::string())
                        << " at " << sai::aiGameTime();
}

// Frees the side's available bots of one role at this object. The set is held by reference and
// shrinks during the loop, so the end is read anew on each pass.
void SAI::freeAvailableBots(AIStrategicObject& object, bool attackers) {
    AIStrategicObject::BotSet& bots = object.getAvailableBots(attackers, mSide);
    for (auto it = bots.begin(); it != bots.end();) {
        // An id without a record can't be freed. It stays in the set, and the loop has to step
        // over it here.
        BotInfo* info = record(*it);
        if (info == nullptr) {
            ++it;
            continue;
        }
        // There is no increment on this path: free gets the iterator and has to leave it on the
        // next bot, or the loop would not move on correctly.
        info->free(&object, attackers, it, this);
    }
}

// Ids for which the manager returns no area are passed over. Without an active strategy the
// temperatures stay as they are.
void SAI::modifyStrategicObjectsTemperatures() {
    Strategy* strategy = getActiveStrategy();
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    if (strategy == nullptr || manager == nullptr) return;
    for (size_t id = 0; id < manager->getNumberOfStrategicObjectIds(); ++id)
        if (AIStrategicArea* area = manager->getStrategicArea(int(id))) area->updateTemperature(strategy, mSide);
}

// Counts the side's attack, defence and free strength afresh from the strategic objects, and
// carries out the releases that distributeResources asked for at its end. It has to run before
// distributeResources, which builds on these totals.
void SAI::updateDistribution() {
    mDistributionChanged = false;
    mAttackStrength = mDefenceStrength = mFreeStrength = 0;
    float attackAverage = 0.0f, defenceAverage = 0.0f;
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    if (manager == nullptr) return;
    // The unit of a bot the object lists; a missing bot is reported.
    const auto unitOf = [&](int id, const IPIUnit*& unit) {
        Bot* bot = IBotManager::instance != nullptr ? IBotManager::instance->getBotFromId(unsigned(id)) : nullptr;
        if (bot == nullptr) {
            zarn::Debug::constdebug(zarn::DTAssert, sai::kSAIPath, __LINE__, "bot != __null")
                << id << " is not a valid bot.";
            return false;
        }
        // A bot that exists but has no unit knowledge is left out of the count without a report,
        // unlike a missing one.
        unit = unitOfBot(bot);
        return unit != nullptr;
    };
    const auto count = [&](int id, bool attacker) {
        const IPIUnit* unit = nullptr;
        if (!unitOf(id, unit)) return;
        if (attacker) {
            // Index 0 is the strength in attack and 1 the strength in defence. The role-neutral
            // average is summed separately, because the free strength below is measured in
            // averages.
            mAttackStrength = addTruncated(mAttackStrength, unit->getStrategicStrength(0));
            attackAverage += unit->getAverageStrategicStrength();
        } else {
            mDefenceStrength = addTruncated(mDefenceStrength, unit->getStrategicStrength(1));
            defenceAverage += unit->getAverageStrategicStrength();
        }
    };
    for (size_t index = 0; index < manager->getNumberOfStrategicObjectIds(); ++index) {
        AIStrategicObject* object = manager->getStrategicObject(int(index));
        if (object == nullptr) continue;
        for (const bool attackers : {true, false}) {
            // Bots of a role that is to be released are freed instead of counted. They still count
            // among the present units, so their strength shows up as free.
            if (attackers ? mReleaseAttackers : mReleaseDefenders) {
                freeAvailableBots(*object, attackers);
                mDistributionChanged = true;
                continue;
            }
            for (int id : object->getAvailableBots(attackers, mSide)) count(id, attackers);
        }
        for (int id : object->getPresentUnits(mSide)) {
            const IPIUnit* unit = nullptr;
            if (unitOf(id, unit)) mFreeStrength = addTruncated(mFreeStrength, unit->getAverageStrategicStrength());
        }
        // Assigned units carry no role of their own here: they count as attackers or defenders by
        // the object's present mode. The release flags do not affect them.
        const bool attack = object->isAttack(mSide);
        for (int id : object->getAssignedUnits(mSide)) count(id, attack);
    }
    // What is present minus what already has a task. With three present bots of average 10, one
    // attacking and one defending, 30 - 20 leaves 10.
    mFreeStrength = addTruncated(mFreeStrength, -(defenceAverage + attackAverage));
}

// Gives each free bot a place and a role so that the ratio of attack to defence strength
// approaches the strategy's aggression, then decides whether one role has grown too large. Bots
// that can't be placed stay in mFreeBots for a later call.
void SAI::distributeResources() {
    checkpointPassed("SAI::distributeResources 01");
    const Strategy* strategy = getActiveStrategy();
    const float* own = ownStates();
    if (strategy == nullptr || own == nullptr) return;
    float attackShare = strategy->getAggression(), defenceShare = 1.0f - attackShare;
    // The state on the map overrides the strategy: a side without areas puts everything into
    // attack, and a side with no neutral or hostile area left has nothing to attack and only
    // defends.
    if (own[StrategyCondition::NumberOfFriendlyAreas] == 0.0f) {
        attackShare = 1.0f, defenceShare = 0.0f;
    } else if (own[StrategyCondition::NumberOfNeutralAreas] == 0.0f &&
               own[StrategyCondition::NumberOfHostileAreas] == 0.0f) {
        attackShare = 0.0f, defenceShare = 1.0f;
    }
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    bool lastWasAttack = false;
    for (auto it = mFreeBots.begin(); it != mFreeBots.end();) {
        checkpointPassed("SAI::distributeResources 20");
        const int id = *it;
        BotInfo* info = record(id);
        Information* equipment =
            info != nullptr && info->m_bot != nullptr ? informationOf(info->m_bot->getCurrentEquipment()) : nullptr;
        // This also covers a missing record and a missing bot, so info and its m_bot may be used
        // without a check from here on.
        if (equipment == nullptr) {
            ++it;
            continue;
        }
        checkpointPassed("SAI::distributeResources 24");
        AIStrategicObject* at = object(info->m_currentlyOccupiedSquare);
        if (at != nullptr) {
            at->setAsPresentUnit(id, mSide);
        } else {
            bool unit = false;
            zarn::Pos3 position;
            // The bot has no known object yet, so one is looked up and the bot is entered there
            // through respawn. The two output values are not used further.
            at = manager != nullptr ? findObjectFor(info->m_bot, unit, position) : nullptr;
            if (at == nullptr) {
                ++it;
                continue;
            }
            info->respawn(at, this);
        }
        checkpointPassed("SAI::distributeResources 25");
        // Done only when the bot's object differs from the last ordered one, so a bot that stays
        // put is not retained again on every call.
        if (info->m_lastOrderedSquare != at->getId()) {
            if (AIStrategicArea* area = asArea(at)) area->retainBot(mSide, id);
            info->setLastOrderedSquare(at->getId());
        }
        checkpointPassed("SAI::distributeResources 26");
        // Read anew for each bot, since the totals grow with every assignment. With a share of 0.6
        // and bots of strength 10, totals of 60 and 40 give 0.6, so attack; 70 and 40 give 0.64,
        // so defence; 70 and 50 give 0.58, so attack again.
        const int a = mAttackStrength, d = mDefenceStrength;
        bool attack;
        // Without any strength yet there is no ratio to divide, so the larger share decides and a
        // tie goes to attack. The test for an attack share of 0 is needed too: with no attackers
        // the ratio is 0, and 0 <= 0 would choose attack.
        if (a + d == 0)
            attack = attackShare >= 0.5f;
        else if (attackShare <= 0.0f)
            attack = false;
        else if (defenceShare <= 0.0f)
            attack = true;
        else
            attack = float(a) / float(a + d) <= attackShare;
        checkpointPassed("SAI::distributeResources 27");
        const auto* unit = static_cast<const IPIUnit*>(equipment->getPlugIn(IPTUnit));
        // Equipment that is no unit counts as strength 0. The bot still gets a role but does not
        // shift the ratio.
        const float average = unit != nullptr ? unit->getAverageStrategicStrength() : 0.0f;
        if (attack)
            mAttackStrength = addTruncated(mAttackStrength, unit != nullptr ? unit->getStrategicStrength(0) : 0.0f);
        else
            mDefenceStrength = addTruncated(mDefenceStrength, unit != nullptr ? unit->getStrategicStrength(1) : 0.0f);
        mFreeStrength = addTruncated(mFreeStrength, -average);
        lastWasAttack = attack;
        checkpointPassed("SAI::distributeResources 28");
        // assign has to move the iterator on, as this path has no increment. The loop must not use
        // the old position afterwards.
        info->assign(it, attack, this);
        checkpointPassed("SAI::distributeResources 29");
    }
    checkpointPassed("SAI::distributeResources 30");
    const int total = mAttackStrength + mDefenceStrength + mFreeStrength;
    // Guards the divisions below; with no strength there is nothing to release.
    if (total == 0) {
        mReleaseAttackers = mReleaseDefenders = false;
    } else {
        // A role may exceed its share by a fifth. With a share of 0.5 and a total of 200, 130
        // attackers make 0.65, above 0.6, and are to be released if the last bot placed also went
        // to attack. That condition keeps both flags from being set together. If no bot was
        // placed, only defenders can be released.
        mReleaseAttackers = float(mAttackStrength) / float(total) > 1.2f * attackShare && lastWasAttack;
        mReleaseDefenders = float(mDefenceStrength) / float(total) > 1.2f * defenceShare && !lastWasAttack;
        if (mReleaseAttackers || mReleaseDefenders) mDistributionChanged = true;
    }
    checkpointPassed("SAI::distributeResources 31");
}

// Without categories the whole list is worked through as one. With categories the work runs once
// for each, so a strategy's number of attacks or defences applies per category and not to the side
// as a whole.
void SAI::forEachCategory(void (SAI::*work)(const std::vector<AIStrategicObject*>&)) {
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    if (manager == nullptr) return;
    const int categories = manager->getNumberOfCategories();
    if (categories == 0) {
        (this->*work)(manager->getStrategicObjects());
        return;
    }
    for (int c = 0; c < categories; ++c) (this->*work)(manager->getStrategicObjectsOfCategory(c));
}

void SAI::distributeDefence() {
    if (getActiveStrategy() != nullptr) forEachCategory(&SAI::categoryDistributeDefence);
}
void SAI::distributeAttack() {
    if (getActiveStrategy() != nullptr) forEachCategory(&SAI::categoryDistributeAttack);
}
void SAI::distributeWithNoAreas() { forEachCategory(&SAI::categoryDistributeWithNoAreas); }

// Sorts best first. Because the stable ascending order is reversed, candidates of equal value end
// up in the opposite of their input order, which a direct descending sort would not give.
void SAI::rankCandidates(std::vector<Candidate>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.value < b.value; });
    std::reverse(candidates.begin(), candidates.end());
}

// Counts and places in 64 bits: the number of defences comes from the console as any unsigned
// value, and twice it need not fit 32 bits.
size_t SAI::keptDefenceCandidates(const std::vector<Candidate>& ranked, unsigned int n) {
    // Keeps twice the wanted number and then those within a tenth of the last one kept. For n = 2
    // and values 10, 9, 8, 6, 5.5, 5.3 the first four stay, the bar is 5.4, and 5.5 is added,
    // making five.
    const uint64_t first = 2 * uint64_t(n), size = ranked.size();
    if (first >= size) return size_t(size);
    // For n = 0 the bar is 0. Ranked candidates have values above 0.1, so all of them are kept.
    const float v = first == 0 ? 0.0f : ranked[size_t(first - 1)].value;
    uint64_t kept = first;
    while (kept < size && ranked[size_t(kept)].value >= 0.9f * v) ++kept;
    return size_t(kept);
}

size_t SAI::keptAttackCandidates(const std::vector<Candidate>& ranked, unsigned int n) {
    // Stricter than for defence at the start: the first n stay, then those with at least 0.8 of
    // the last one's value, up to 2n. For n = 3 and values 10, 9, 8, 7, 6 the bar is 6.4, so four
    // are kept. For n = 0 nothing is.
    const uint64_t first = n, most = 2 * uint64_t(n), size = ranked.size();
    if (first == 0) return 0;
    if (first >= size) return size_t(size);
    const float v = ranked[size_t(first - 1)].value;
    uint64_t kept = first;
    while (kept < size && kept < most && ranked[size_t(kept)].value >= 0.8f * v) ++kept;
    return size_t(kept);
}

// Returns places in the ranked list. Running attacks are taken first, even when a new candidate
// ranks higher, so that small changes in value do not make the side hop between targets; the rest
// is filled up in rank order.
std::vector<size_t> SAI::chosenAttacks(const std::vector<bool>& currentAttacks, unsigned int n) {
    std::vector<size_t> chosen;
    std::vector<bool> taken(currentAttacks.size(), false);
    for (size_t i = 0; i < currentAttacks.size(); ++i)
        if (currentAttacks[i] && uint64_t(chosen.size()) <= uint64_t(n)) chosen.push_back(i), taken[i] = true;
    for (size_t i = 0; i < currentAttacks.size() && uint64_t(chosen.size()) <= uint64_t(n); ++i)
        if (!taken[i]) chosen.push_back(i);
    return chosen;
}

void SAI::collectOneByOne(std::vector<AIStrategicObject*> objects) {
    const int side = mSide;
    const auto part = [side](const AIStrategicObject* object) { return object->getAssignedPartOfWantedStrength(side); };
    CollectingHeap<AIStrategicObject*, decltype(part)> heap(part);
    for (AIStrategicObject* object : objects) heap.push(object);
    while (!heap.empty()) {
        // Taken off the heap before it collects, because collecting changes the value the heap is
        // ordered by. It goes back in with its new value if it gained a bot; otherwise it drops
        // out, as do objects that are not areas.
        AIStrategicObject* next = heap.pop();
        AIStrategicArea* area = asArea(next);
        if (area == nullptr) continue;
        // A collection counts only when the area holds one more bot, so the loop ends with the bots.
        const int before = area->getNumberOfAssignedUnits(side);
        if (area->collectAdditionalResources(1, side) > 0 && area->getNumberOfAssignedUnits(side) > before)
            heap.push(next);
    }
}

std::vector<SAI::Candidate> SAI::rankedCandidates(const std::vector<AIStrategicObject*>& objects, bool defence,
                                                  int& released) {
    std::vector<Candidate> candidates;
    for (AIStrategicObject* object : objects) {
        AIStrategicArea* area = asArea(object);
        if (area == nullptr) continue;
        // Ratings above 0.1 become candidates. For defence, a rating of 0 or less releases the
        // bots unless the area is being attacked; one between, such as 0.05, is no candidate but
        // keeps its bots. The attack pass releases nothing here. The count is added to released,
        // so the caller has to set it first.
        const float rating = defence ? area->calculateDefenseNeed(mSide) : area->calculateAttackValue(mSide);
        if (rating > 0.1f)
            candidates.push_back(Candidate{area->getId(), rating});
        else if (defence && rating <= 0.0f && !area->isAttack(mSide))
            released += area->releaseAssignedResources(mSide);
    }
    rankCandidates(candidates);
    return candidates;
}

// Cuts the ranked list to its first kept entries. Bots are released only where the object is in
// the role being distributed, so a poor defence candidate that is under attack by this side keeps
// its attackers.
int SAI::dropCandidates(std::vector<Candidate>& candidates, size_t kept, bool attacks) {
    int released = 0;
    for (size_t i = kept; i < candidates.size(); ++i) {
        AIStrategicObject* dropped = object(candidates[i].id);
        if (dropped != nullptr && dropped->isAttack(mSide) == attacks)
            released += dropped->releaseAssignedResources(mSide);
    }
    candidates.resize(std::min(kept, candidates.size()));
    return released;
}

int SAI::releaseWeakest(const std::vector<Candidate>& candidates, bool attacks, bool announce) {
    int released = 0;
    // Runs from the back, so the list must already be ranked best first. Candidates that give up
    // no bots are passed over, and the loop ends at the first that does.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        AIStrategicObject* candidate = object(it->id);
        if (candidate == nullptr || candidate->isAttack(mSide) != attacks) continue;
        if (announce) zarn::streamDebug() << "OF from " << it->id;
        released += candidate->releaseAssignedResources(mSide);
        if (released > 0) break;
    }
    return released;
}

void SAI::categoryDistributeDefence(const std::vector<AIStrategicObject*>& objects) {
    const Strategy* strategy = getActiveStrategy();
    if (strategy == nullptr) return;
    const unsigned int n = strategy->getNumberOfDefences();
    int released = 0;
    std::vector<Candidate> candidates = rankedCandidates(objects, true, released);
    if (candidates.empty()) return;
    released += dropCandidates(candidates, keptDefenceCandidates(candidates, n), false);
    if (candidates.empty()) return;

    if (!mReleaseDefenders || mDistributionChanged || released > 0) {
        std::vector<AIStrategicObject*> defences;
        for (const Candidate& candidate : candidates) {
            AIStrategicObject* defence = object(candidate.id);
            if (defence == nullptr) continue;
            // The collecting calls take no role, so the role is set on the object before they run.
            defence->setAttack(false, mSide);
            defences.push_back(defence);
            // Tested after the insertion, so even n = 0 leaves one defence, the neediest.
            if (uint64_t(defences.size()) >= uint64_t(n)) break;
        }
        collectOneByOne(std::move(defences));
        return;
    }
    // Too much defence: the least needy defence that holds bots lets them go.
    releaseWeakest(candidates, false, true);
}

void SAI::categoryDistributeAttack(const std::vector<AIStrategicObject*>& objects) {
    const Strategy* strategy = getActiveStrategy();
    if (strategy == nullptr) return;
    const unsigned int n = strategy->getNumberOfAttacks();
    int released = 0;
    std::vector<Candidate> candidates = rankedCandidates(objects, false, released);
    if (candidates.empty()) return;
    released += dropCandidates(candidates, keptAttackCandidates(candidates, n), true);

    if (mReleaseAttackers && !mDistributionChanged && released == 0) {
        // Too much attack: the weakest attack stays out, and the next weakest that holds bots lets
        // them go.
        if (!candidates.empty()) candidates.pop_back();
        releaseWeakest(candidates, true, false);
        return;
    }

    // Runs parallel to candidates: a missing object gets false rather than being left out, since
    // chosenAttacks returns places that index both lists.
    std::vector<bool> current;
    for (const Candidate& candidate : candidates) {
        const AIStrategicObject* attack = object(candidate.id);
        current.push_back(attack != nullptr && attack->isAttack(mSide));
    }
    std::vector<AIStrategicObject*> attacks;
    for (size_t place : chosenAttacks(current, n))
        if (AIStrategicObject* attack = object(candidates[place].id)) attacks.push_back(attack);
    // The first area whose collectResources returns false ends this round of collecting, but the
    // attacks after it are still switched to attack mode. collectOneByOne then goes over the whole
    // list, including those that collected nothing here.
    bool collecting = true;
    for (AIStrategicObject* attack : attacks) {
        attack->setAttack(true, mSide);
        AIStrategicArea* area = asArea(attack);
        if (collecting && area != nullptr) collecting = area->collectResources(mSide);
    }
    collectOneByOne(std::move(attacks));
}

void SAI::categoryDistributeWithNoAreas(const std::vector<AIStrategicObject*>& objects) {
    const int side = mSide;
    bool any = false;
    for (AIStrategicObject* object : objects) {
        AIStrategicArea* area = asArea(object);
        if (area == nullptr) continue;
        any = true;
        // Takes in the available bots of both roles. The area is switched to each role in turn, as
        // the collecting call has no role argument; attack comes last, so the area is left in
        // attack mode.
        area->setAttack(false, side);
        if (const int k = area->getNumberOfAvailableBots(false, side); k > 0) area->collectAdditionalResources(k, side);
        area->setAttack(true, side);
        if (const int k = area->getNumberOfAvailableBots(true, side); k > 0) area->collectAdditionalResources(k, side);
    }
    if (!any) zarn::streamDebug() << "No attack!";
}

}  // namespace vosk::qv::ai
