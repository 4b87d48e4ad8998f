// The side's commander as the AI module builds and runs it: construction with its strategic map
// and the behaviour ids, the update cycle in slices of the AI step, the bookkeeping pass, the
// object pass and the reset.
#include "AIStrategic/SAI.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "AI/IAISettings.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AI/Module/StrategyManager.h"
#include "AIStrategic/CollectingHeap.h"
#include "AIStrategic/StrategyPrerequisite.h"
#include "AIStrategicMap/Map/SAIMap.h"
#include "AIBot/Waypoints.h"
#include "AIUtils/Checkpoint.h"
#include "AIUtils/WeightedChoice.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kSAIPath = "AIStrategic/SAI";
constexpr float kNeverUpdated = -1000.0f;

float aiGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }
double aiUpdateTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getUpdateTime() : 0.0; }

int behaviourId(const BotBehaviourManager* behaviours, const char* name) {
    return behaviours != nullptr ? behaviours->getBehaviourId(name) : -1;
}

}  // namespace

SAI* ISAI::create(int side, int mapX, int mapY, zarn::Vec2 minimum, zarn::Vec2 maximum) {
    return new (std::nothrow) SAI(side, mapX, mapY, minimum, maximum);
}

SAI::SAI(int side, int mapX, int mapY, zarn::Vec2 minimum, zarn::Vec2 maximum)
    : mOwnedObjectsStatistics(1.0f), mOtherObjectsStatistics(1.0f), mSide(side), mFriendMask(1 << (side & 31)),
      mEnemyMask(side == 1 ? 4 : 2), mMapX(mapX), mMapY(mapY), mMinimum(minimum), mMaximum(maximum) {
    zarn::streamDebug() << "SAI being created.";
    // One square each way over the world rectangle, whatever dimensions are asked for, weighed
    // with the default modifiers until a strategy brings its own.
    mMap = new (std::nothrow) SAIMap(side, 1, 1, minimum, maximum, nullptr);
    if (mMap == nullptr) zarn::streamError() << "AI::Allocation failed";

    const BotBehaviourManager* behaviours = BotBehaviourManager::getInstance();
    mIdleBehaviourId = behaviourId(behaviours, "Idle");
    mMoveToBehaviourId = behaviourId(behaviours, "MoveTo");
    mAvoidBehaviourId = behaviourId(behaviours, "Avoid");
    mFireBehaviourId = behaviourId(behaviours, "Fire");
    if (mIdleBehaviourId == -1 || mMoveToBehaviourId == -1 || mAvoidBehaviourId == -1 || mFireBehaviourId == -1)
        zarn::Debug::constdebug(zarn::DTAssert, kSAIPath, __LINE__,
                                "m_idleBehaviourId!=-1 && m_moveToBehaviourId!=-1 && m_avoidBehaviourId!=-1 && "
                                "m_fireBehaviourId!=-1")
            << "Behaviour missing";

    const int bots = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    mRecords.resize(size_t(std::max(bots, 0)));
    zarn::streamDebug() << "SAI created.";
}

// The strategies belong to the strategy registry; the records and the map are the commander's.
SAI::~SAI() { delete mMap; }

void SAI::addStrategy(Strategy* strategy) {
    if (strategy == nullptr) return;
    mStrategies.push_back(StrategyContainer{0.0f, 0.0f, aiGameTime(), 1, strategy});
    mActiveStrategy = 0;
    zarn::streamDebug() << "Added strategy " << strategy->getName() << " to side " << mSide;
}

void SAI::addBot(Bot* bot) {
    if (bot == nullptr) return;
    zarn::streamDebug() << "NEW BOT ADDED: " << bot->getBotId() << ' ' << bot->getName() << " on side " << mSide;
    if (std::find(mBots.begin(), mBots.end(), bot) == mBots.end()) mBots.push_back(bot);
    mNewBots.push_back(bot);
}

// The bot leaves at once: its record and its places go, and nothing of the commander keeps its
// pointer.
void SAI::removeBot(Bot* bot) {
    if (bot == nullptr) return;
    mBots.erase(std::remove(mBots.begin(), mBots.end(), bot), mBots.end());
    mNewBots.erase(std::remove(mNewBots.begin(), mNewBots.end(), bot), mNewBots.end());
    mRemovedBots.erase(std::remove(mRemovedBots.begin(), mRemovedBots.end(), bot), mRemovedBots.end());
    const int botId = int(bot->getBotId());
    BotInfo* info = record(botId);
    if (info == nullptr || info->m_bot != bot) {
        zarn::Debug::constdebug(zarn::DTAssert, kSAIPath, __LINE__, "m_bots[botId] != __null")
            << "Trying to remove bot that is not present.";
        return;
    }
    const auto queued = queuedRespawn(botId);
    if (queued != mRespawnQueue.end()) mRespawnQueue.erase(queued);
    else info->remove(this);
    mRecords[size_t(botId)].reset();
}

void SAI::setMapXDimension(int cells) {
    mMapX = cells;
    if (mMap != nullptr) mMap->setMapDimensionX(cells);
}

void SAI::setMapYDimension(int cells) {
    mMapY = cells;
    if (mMap != nullptr) mMap->setMapDimensionY(cells);
}

void SAI::renderStats() {
    if (mMapUpdated) {
        mMapUpdated = false;
        if (mMap != nullptr) mMap->getTemperatureMap().sortLargest(std::span<int>(mLargestSquares));
    }
}

bool SAI::reset() {
    zarn::streamDebug() << "SAI being reseted.";
    for (StrategyContainer& container : mStrategies) container.previousScore = container.score = 0.0f;
    for (int i = 0; i < kEnemyFigures; ++i)
        mEnemyStrengths[i] = mEnemyTypes[i] = mFriendlyStrengths[i] = mFriendlyTypes[i] = 0.0f;
    mMapUpdated = false;
    mUpdateState = 18;
    mLastUpdateTime = kNeverUpdated;
    mAttackStrength = mDefenceStrength = 0;
    mDistributionChanged = true;
    zarn::streamDebug() << "SAI reseted.";
    return true;
}

// The states of the cycle and where each goes on: 18 starts a cycle, 0 begins it, 2 the
// strengths, 1 the map, 3 the wait and bookkeeping, 5 the object pass, 6 the strategy choice, 7
// the objects' temperatures, 8 the bot positions, 9 to 14 the distribution. A side without a
// strategy has nothing to choose or spread: steps 6, 7 and 9 to 14 only mark their checkpoints.
void SAI::update(float budget) {
    ++mUpdates;
    mLastBudget = budget;
    const double start = aiUpdateTime();
    checkpointPassed("SAIUpdate_4");
    const float increase = IAITimer::instance != nullptr ? IAITimer::instance->getTimeIncrease() : 0.0f;
    for (std::unique_ptr<BotInfo>& record : mRecords)
        if (record != nullptr) record->m_aliveTime += increase;
    checkpointPassed("SAIUpdate_5");
    checkpointPassed("SAIUpdate_5_1");
    checkpointPassed("SAIUpdate_5_2");
    serveRespawnQueue(false);

    // A budget that is no positive number is a slice of 0: every call still makes its step.
    const float slice = std::isfinite(budget) && budget > 0.0f ? budget : 0.0f;
    const double limit = 0.95 * double(slice);
    const auto usedUp = [&] { return aiUpdateTime() - start > limit; };
    // Runs a step between its two checkpoints and goes on at `next`: false when the call ends.
    const bool planned = activeContainer() != nullptr;
    const auto step = [&](const char* begin, const char* end, int next, void (SAI::*work)()) {
        checkpointPassed(begin);
        if (planned) (this->*work)();
        checkpointPassed(end);
        mUpdateState = next;
        return !usedUp();
    };

    bool going = true;
    while (going) {
        switch (mUpdateState) {
        case 18:
            mUpdateState = 0;
            break;
        case 0:
            mUpdateState = 2;
            going = !usedUp();
            break;
        case 2:
            updateStrengths();
            mUpdateState = 1;
            going = !usedUp();
            break;
        case 1:
            checkpointPassed("SAIMap::update Begin");
            mMapUpdated = mMap == nullptr || mMap->update(*this, 0.95f * slice);
            checkpointPassed("SAIMap::update End");
            if (!mMapUpdated) {
                going = false;
                break;
            }
            mUpdateState = 3;
            going = !usedUp();
            break;
        case 3: {
            const float frequency = IAISettings::instance != nullptr ? IAISettings::instance->getSAIUpdateFrequency() : 35.0f;
            if (!(frequency < aiGameTime() - mLastUpdateTime)) {
                going = false;
                break;
            }
            prepareUpdate();
            mUpdateState = 5;
            going = !usedUp();
            break;
        }
        case 5: {
            checkpointPassed("SAI::updateStrategicObjects Begin");
            // At least one object per call, so that a slice of 0 still ends the pass.
            bool done = false;
            do done = updateStrategicObjects();
            while (!done && aiUpdateTime() <= start + limit);
            checkpointPassed("SAI::updateStrategicObjects End");
            if (!done) {
                going = false;
                break;
            }
            mUpdateState = 6;
            going = !usedUp();
            break;
        }
        case 6: going = step("SAI::chooseStrategy Begin", "SAI::chooseStrategy End", 7, &SAI::chooseStrategy); break;
        case 7:
            going = step("SAI::modifyStrategicObjectsTemperatures Begin", "SAI::modifyStrategicObjectsTemperatures End", 8,
                         &SAI::modifyStrategicObjectsTemperatures);
            break;
        case 8:
            checkpointPassed("SAI::updateBotPos Begin");
            updateBotPositions();
            checkpointPassed("SAI::updateBotPos End");
            mUpdateState = 9;
            going = !usedUp();
            break;
        case 9: going = step("SAI::updateDistr Begin", "SAI::updateDistr End", 10, &SAI::updateDistribution); break;
        case 10: {
            checkpointPassed("SAI::distributeResources Begin");
            if (planned) distributeResources();
            checkpointPassed("SAI::distributeResources End");
            mUpdateState = ownStates() == nullptr || ownStates()[StrategyCondition::NumberOfFriendlyAreas] == 0.0f ? 14 : 11;
            going = !usedUp();
            break;
        }
        case 11:
            going = step("SAI::distributeDefence Begin", "SAI::distributeDefence End", 12, &SAI::distributeDefence);
            break;
        case 12: going = step("SAI::distributeAttack Begin", "SAI::distributeAttack End", 13, &SAI::distributeAttack); break;
        case 13:
            step("SAI::distributeArtillery Begin", "SAI::distributeArtillery End", 18, &SAI::distributeArtillery);
            going = false;
            break;
        case 14:
            step("SAI::distributeWNA Begin", "SAI::distributeWNA End", 18, &SAI::distributeWithNoAreas);
            going = false;
            break;
        default: going = false; break;
        }
    }
    checkpointPassed("SAIUpdate_6");
}

// The bookkeeping pass asks the spawner for every bot of the respawn queue. The strategic passes
// wait the settings' update frequency (35 s by default), and a dead bot does not wait for the next
// one for its spawn point: every other call asks for the bots of the queue that have no spawn point
// (they died, or the game took their point back), and gives the bots added since the last pass that
// are dead and have none the spawn-group choice with their kits. A side without spawn points is
// asked for only by the pass: the choice would answer -1 again at every call.
void SAI::serveRespawnQueue(bool pass) {
    if (IAISettings::instance == nullptr || !IAISettings::instance->isRespawnAllowed()) return;
    if (!pass && (IAIEnvironment::instance == nullptr || IAIEnvironment::instance->getSpawnPointList(mSide).empty()))
        return;
    for (const auto& [botId, object] : mRespawnQueue) {
        BotInfo* info = getBotInfo(botId);
        if (info != nullptr && info->m_bot != nullptr && (pass || info->m_bot->getSpawnPoint() <= 0))
            BotSpawner::findSuitableSpawnGroup(mEnemyStrengths, mEnemyTypes, mFriendlyStrengths, mFriendlyTypes, object,
                                               info->m_bot);
    }
    for (Bot* bot : mNewBots)
        if (bot->getSide() == mSide && !bot->isDeactivated() && bot->isDead() && bot->getSpawnPoint() <= 0)
            bot->setSpawnTarget(BotSpawner::findSuitableSpawnGroup(mSide), bot->getSpawnKit());
}

void SAI::prepareUpdate() {
    // The wait before the next pass counts from here.
    mLastUpdateTime = aiGameTime();

    checkpointPassed("SAIUpdate_1");
    placeBotsAwaitingEquipment();
    for (Bot* bot : mNewBots) {
        const int id = int(bot->getBotId());
        if (!validBotId(id)) {
            zarn::streamWarning() << "SAI of side " << mSide << ": bot id " << bot->getBotId()
                                  << " is outside its table of " << mRecords.size() << " bots";
            continue;
        }
        std::unique_ptr<BotInfo>& record = mRecords[size_t(id)];
        // A record it replaces (the bot came again) first leaves the places it held, so that the
        // bot is in one state; that it was assigned is still reported below.
        const bool wasAssigned = mAssignedBots.count(id) != 0;
        if (record != nullptr) record->remove(this);
        record.reset(new (std::nothrow) BotInfo(bot));
        if (record == nullptr) zarn::streamError() << "AI::Allocation failed";
        if (bot->isDead()) {
            mRespawnQueue.emplace_back(id, -1);
            bot->setIsInTransitionPhase(true);
            zarn::streamDebug() << "Dead.";
        } else {
            setBotIsAlive(id);
            if (!isPlaced(id)) mAwaitingEquipment.push_back(id);
            zarn::streamDebug() << "Alive.";
        }
        zarn::streamDebug() << mSide << " Bot added, id = " << id;
        if (wasAssigned || mAssignedBots.count(id) != 0)
            zarn::Debug::constdebug(zarn::DTAssert, kSAIPath, __LINE__, "assignedIter == m_assignedBots.end()")
                << id << " already assiged.";
        if (bot->getSide() != mSide)
            zarn::Debug::constdebug(zarn::DTAssert, kSAIPath, __LINE__, "bot->getSide() == m_side")
                << "Illegal bot " << id << " on side " << bot->getSide() << " used by side " << mSide;
    }
    mNewBots.clear();

    checkpointPassed("SAIUpdate_1_teleporting");
    clearSpawnsToPoints();
    for (int botId : mTeleporters) handleTeleportingBot(botId);
    mTeleporters.clear();

    checkpointPassed("SAIUpdate_1_dead");
    mDeadBots.clear();

    checkpointPassed("SAIUpdate_1_Streangths");
    recountFriendlyStrengths();

    // The bots waiting for a spawn group keep their place while they have a record; while bots may
    // respawn, the spawner chooses the kit and spawn point of each that has none.
    checkpointPassed("SAIUpdate_2");
    mRespawnQueue.remove_if([this](const std::pair<int, int>& entry) { return getBotInfo(entry.first) == nullptr; });
    serveRespawnQueue(true);

    checkpointPassed("SAIUpdate_3");
    for (Bot* bot : mRemovedBots) {
        const int id = int(bot->getBotId());
        if (validBotId(id)) mRecords[size_t(id)].reset();
    }
    mRemovedBots.clear();
}

bool SAI::updateStrategicObjects() {
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    const size_t count = manager != nullptr ? manager->getNumberOfStrategicObjectIds() : 0;
    if (mRestartObjectPass) {
        mRestartObjectPass = false;
        mObjectsChanged = false;
        mObjectCursor = 0;
        mOwnedObjectsStatistics.clear();
        mOtherObjectsStatistics.clear();
    }
    // Ids without an object are passed over; an empty list ends the pass at once.
    while (mObjectCursor < count && manager->getStrategicObject(int(mObjectCursor)) == nullptr) ++mObjectCursor;
    if (mObjectCursor < count) {
        AIStrategicObject* object = manager->getStrategicObject(int(mObjectCursor));
        if (AIStrategicArea* area = manager->getStrategicArea(int(mObjectCursor))) {
            bool changed = false;
            area->update(mSide, mMap, this, changed);
            mObjectsChanged = mObjectsChanged || changed;
        }
        if (const EnemyStatistics* statistics = object->getBattleStatistics(mSide))
            (object->getStatus(mSide) == StatusMap::Owned ? mOwnedObjectsStatistics : mOtherObjectsStatistics)
                .add(*statistics);
        ++mObjectCursor;
        while (mObjectCursor < count && manager->getStrategicObject(int(mObjectCursor)) == nullptr) ++mObjectCursor;
        if (mObjectCursor < count) return false;
    }
    if (mObjectsChanged && manager != nullptr) {
        for (size_t id = 0; id < count; ++id) {
            AIStrategicObject* object = manager->getStrategicObject(int(id));
            if (object == nullptr) continue;
            if (AIStrategicArea* area = manager->getStrategicArea(int(id))) area->setAsDirty(mSide);
            object->releaseAssignedResources(mSide);
        }
    }
    mRestartObjectPass = true;
    return true;
}

}  // namespace vosk::qv::ai

// ---- Bot records ----------------------------------------------------------------------------

namespace vosk::qv::ai {

namespace {

// An assertion of the commander's bookkeeping with its text.
void saiAssert(int line, const char* expression, const std::string& text) {
    zarn::Debug::constdebug(zarn::DTAssert, kSAIPath, line, expression) << text;
}

std::string botText(int id, const std::string& name) { return "Bot " + std::to_string(id) + " " + name; }

std::string positionText(const zarn::Pos3& p) {
    std::ostringstream out;
    out << p.x << "/" << p.y << "/" << p.z;
    return out.str();
}

}  // namespace

std::list<std::pair<int, int>>::iterator SAI::queuedRespawn(int botId) {
    return std::find_if(mRespawnQueue.begin(), mRespawnQueue.end(),
                        [botId](const std::pair<int, int>& entry) { return entry.first == botId; });
}

AIStrategicObject* SAI::object(int id) {
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    return manager != nullptr && id >= 0 ? manager->getStrategicObject(id) : nullptr;
}

AIStrategicObject* SAI::findObjectFor(Bot* bot, bool& unit, zarn::Pos3& position) const {
    Information* equipment = informationOf(bot->getCurrentEquipment());
    unit = UnitPredicate::isUnit(equipment);
    if (!unit) return nullptr;
    position = equipment->getPosition();
    const auto* unitPlugIn = static_cast<const IPIUnit*>(equipment->getPlugIn(IPTUnit));
    const auto* mobile = static_cast<const IPIMobile*>(equipment->getPlugIn(IPTMobile));
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    if (manager == nullptr) return nullptr;
    return manager->getClosestObject(position, unitPlugIn->getEquipmentType(), mobile != nullptr ? mobile->getVehicleNumber() : -1,
                                     mSide);
}

int SAI::BotInfo::id(const SAI* sai) const {
    if (m_bot != nullptr) return int(m_bot->getBotId());
    for (size_t i = 0; i < sai->mRecords.size(); ++i)
        if (sai->mRecords[i].get() == this) return int(i);
    return -1;
}

void SAI::BotInfo::respawn(AIStrategicObject* sob, SAI* sai) {
    const int bot = id(sai);
    if (m_currentlyOrderedSquare != -1)
        saiAssert(__LINE__, "m_currentlyOrderedSquare == -1",
                  botText(bot, name()) + " is ordered to " + std::to_string(m_currentlyOrderedSquare));
    if (m_lastOrderedSquare != -1)
        saiAssert(__LINE__, "m_lastOrderedSquare == -1",
                  botText(bot, name()) + " was last ordered to " + std::to_string(m_lastOrderedSquare));
    if (m_currentlyOccupiedSquare != -1)
        saiAssert(__LINE__, "m_currentlyOccupiedSquare == -1",
                  botText(bot, name()) + " is occupying to " + std::to_string(m_currentlyOccupiedSquare));
    // A bot that still holds a place (reported above and below) leaves it first, so that it stays
    // in one state: free where it is now.
    const bool wasPresent = sob != nullptr && sob->isPresentUnit(bot, sai->mSide);
    const bool wasAssigned = sai->mAssignedBots.count(bot) != 0;
    const bool wasFree = sai->mFreeBots.count(bot) != 0;
    if (wasAssigned || wasFree || m_currentlyOrderedSquare != -1 || m_currentlyOccupiedSquare != -1) {
        remove(sai);
        m_currentlyOrderedSquare = m_currentlyOccupiedSquare = -1;
    }
    if (sob != nullptr) {
        m_currentlyOccupiedSquare = sob->getId();
        if (!sob->setAsPresentUnit(bot, sai->mSide).second || wasPresent)
            saiAssert(__LINE__, "worked", botText(bot, name()) + " could not occupy " + std::to_string(sob->getId()));
    }
    if (wasAssigned) saiAssert(__LINE__, "assignedIter == sai->m_assignedBots.end()", std::to_string(bot) + " already assiged.");
    if (!sai->mFreeBots.insert(bot).second || wasFree) saiAssert(__LINE__, "worked", "Insert failed for " + std::to_string(bot));
}

void SAI::BotInfo::occupy(AIStrategicObject* oldSob, AIStrategicObject* newSob, SAI* sai) {
    if (oldSob == nullptr) return;
    Iterator present = oldSob->getPresentUnits(sai->mSide).find(id(sai));
    occupy(present, oldSob, newSob, sai);
}

void SAI::BotInfo::occupy(Iterator& presentIt, AIStrategicObject* oldSob, AIStrategicObject* newSob, SAI* sai) {
    const int bot = id(sai);
    const int side = sai->mSide;
    if (oldSob == nullptr || newSob == nullptr) return;
    if (m_currentlyOccupiedSquare != oldSob->getId())
        saiAssert(__LINE__, "m_currentlyOccupiedSquare == oldSob->getId()",
                  botText(bot, name()) + " is occupying " + std::to_string(m_currentlyOccupiedSquare) + " not " +
                      std::to_string(oldSob->getId()));
    const bool present = presentIt != oldSob->getPresentUnits(side).end();
    if (!present)
        saiAssert(__LINE__, "presentIter != oldSob->getPresentUnits(sai->m_side).end()",
                  botText(bot, name()) + " is not present at " + std::to_string(oldSob->getId()));
    if (!newSob->setAsPresentUnit(bot, side).second)
        saiAssert(__LINE__, "worked", botText(bot, name()) + " could not occupy " + std::to_string(newSob->getId()));
    const bool assigned = sai->mAssignedBots.count(bot) != 0;
    if (oldSob->unregisterAvailableAttacker(bot, side)) {
        newSob->registerAvailableAttacker(bot, side);
        if (!assigned) saiAssert(__LINE__, "assignedIter != sai->m_assignedBots.end()", std::to_string(bot) + " is not assiged.");
    } else if (oldSob->unregisterAvailableDefender(bot, side)) {
        newSob->registerAvailableDefender(bot, side);
        if (!assigned) saiAssert(__LINE__, "assignedIter != sai->m_assignedBots.end()", std::to_string(bot) + " is not assiged.");
    }
    if (present) oldSob->removeAsPresentUnit(presentIt, side);
    m_currentlyOccupiedSquare = newSob->getId();
    if (m_currentlyOccupiedSquare == -1)
        saiAssert(__LINE__, "m_currentlyOccupiedSquare != -1", std::to_string(bot) + " occupies strange area.");
}

void SAI::BotInfo::assign(bool attack, SAI* sai) {
    Iterator free = sai->mFreeBots.find(id(sai));
    if (free == sai->mFreeBots.end()) {
        saiAssert(__LINE__, "freeIter != sai->m_freeBots.end()", std::to_string(id(sai)));
        return;
    }
    assign(free, attack, sai);
}

void SAI::BotInfo::assign(Iterator& freeIt, bool attack, SAI* sai) {
    const int bot = id(sai);
    const std::string idText = std::to_string(bot);
    if (m_currentlyOrderedSquare != -1) saiAssert(__LINE__, "m_currentlyOrderedSquare == -1", idText);
    if (m_currentlyOccupiedSquare == -1) saiAssert(__LINE__, "m_currentlyOccupiedSquare != -1", idText);
    const bool atEnd = freeIt == sai->mFreeBots.end();
    if (atEnd) saiAssert(__LINE__, "freeIter != sai->m_freeBots.end()", idText);
    else if (*freeIt != bot) saiAssert(__LINE__, "*freeIter == m_bot->getBotId()", idText);
    AIStrategicObject* position = object(m_currentlyOccupiedSquare);
    if (position == nullptr) {
        saiAssert(__LINE__, "position != __null", idText);
    } else if (!(attack ? position->registerAvailableAttacker(bot, sai->mSide) : position->registerAvailableDefender(bot, sai->mSide))) {
        saiAssert(__LINE__, "worked", idText);
    }
    if (!atEnd) freeIt = sai->mFreeBots.erase(freeIt);
    if (!sai->mAssignedBots.insert(bot).second) saiAssert(__LINE__, "worked", idText);
}

void SAI::BotInfo::assignToObject(AIStrategicObject* newOwner, bool attack, SAI* sai) {
    AIStrategicObject* sob = object(m_currentlyOccupiedSquare);
    if (sob == nullptr) {
        saiAssert(__LINE__, "sob != __null", std::to_string(id(sai)));
        return;
    }
    Iterator avail = sob->getAvailableBots(attack, sai->mSide).find(id(sai));
    if (avail == sob->getAvailableBots(attack, sai->mSide).end())
        saiAssert(__LINE__, "availIter != sob->getAvailableBots(attack, sai->m_side).end()", std::to_string(id(sai)));
    assignToObject(avail, newOwner, attack, sai);
}

void SAI::BotInfo::assignToObject(Iterator& availIt, AIStrategicObject* newOwner, bool attack, SAI* sai) {
    const int bot = id(sai);
    const std::string idText = std::to_string(bot);
    if (newOwner == nullptr) {
        saiAssert(__LINE__, "newOwner != __null", idText);
        return;
    }
    if (m_currentlyOrderedSquare != -1) saiAssert(__LINE__, "m_currentlyOrderedSquare == -1", idText);
    if (m_currentlyOccupiedSquare == -1) saiAssert(__LINE__, "m_currentlyOccupiedSquare != -1", idText);
    m_currentlyOrderedSquare = m_lastOrderedSquare = newOwner->getId();
    m_orderTime = aiGameTime();
    AIStrategicObject* position = object(m_currentlyOccupiedSquare);
    if (position == nullptr) {
        saiAssert(__LINE__, "position != __null", idText);
    } else if (!(attack ? position->unregisterAvailableAttacker(availIt, sai->mSide)
                        : position->unregisterAvailableDefender(availIt, sai->mSide))) {
        saiAssert(__LINE__, "worked",
                  botText(bot, name()) +
                      (attack ? " could not be unregistrered as an available attacker in "
                              : " could not be unregistrered as an available defender in ") +
                      std::to_string(position->getId()));
    }
    if (!newOwner->getAssignedUnits(sai->mSide).insert(bot).second) saiAssert(__LINE__, "worked", idText);
}

void SAI::BotInfo::removeAssigned(AIStrategicObject* owner, bool toFree, SAI* sai) {
    if (owner == nullptr) {
        saiAssert(__LINE__, "owner != __null", std::to_string(id(sai)));
        return;
    }
    Iterator assigned = owner->getAssignedUnits(sai->mSide).find(id(sai));
    removeAssigned(owner, assigned, toFree, sai);
}

void SAI::BotInfo::removeAssigned(AIStrategicObject* owner, Iterator& assignedIt, bool toFree, SAI* sai) {
    const int bot = id(sai);
    const std::string idText = std::to_string(bot);
    const int side = sai->mSide;
    if (owner == nullptr) {
        saiAssert(__LINE__, "owner != __null", idText);
    } else {
        if (m_currentlyOrderedSquare != owner->getId())
            saiAssert(__LINE__, "m_currentlyOrderedSquare == owner->getId()",
                      idText + " " + std::to_string(m_currentlyOrderedSquare) + " " + std::to_string(owner->getId()));
        AIStrategicObject::BotSet& assigned = owner->getAssignedUnits(side);
        if (assignedIt == assigned.end()) saiAssert(__LINE__, "assignedIter != owner->getAssignedUnits(sai->m_side).end()", idText);
        if (assigned.find(bot) == assigned.end())
            saiAssert(__LINE__,
                      "owner->getAssignedUnits(sai->m_side).end() != owner->getAssignedUnits(sai->m_side).find(m_bot->getBotId())",
                      idText);
        if (assignedIt != assigned.end()) assignedIt = assigned.erase(assignedIt);
        if (assigned.find(bot) != assigned.end())
            saiAssert(__LINE__,
                      "owner->getAssignedUnits(sai->m_side).end() == owner->getAssignedUnits(sai->m_side).find(m_bot->getBotId())",
                      idText);
    }
    if (toFree) {
        if (sai->mAssignedBots.erase(bot) == 0)
            saiAssert(__LINE__, "assIter != sai->m_assignedBots.end()", idText + " not assiged.");
    } else if (AIStrategicObject* sob = object(m_currentlyOccupiedSquare)) {
        if (owner != nullptr && owner->isAttack(side)) sob->registerAvailableAttacker(bot, side);
        else sob->registerAvailableDefender(bot, side);
    } else {
        saiAssert(__LINE__, "sob != __null", idText);
    }
    m_orderTime = 0.0f;
    m_currentlyOrderedSquare = -1;
}

void SAI::BotInfo::free(bool fromAvailable, SAI* sai) {
    const int bot = id(sai);
    const std::string idText = std::to_string(bot);
    AIStrategicObject* owner = object(m_currentlyOccupiedSquare);
    if (owner == nullptr) saiAssert(__LINE__, "owner != __null", idText);
    if (fromAvailable) {
        if (owner != nullptr && !owner->unregisterAvailableAttacker(bot, sai->mSide) &&
            !owner->unregisterAvailableDefender(bot, sai->mSide))
            saiAssert(__LINE__, "worked", idText);
        if (sai->mAssignedBots.erase(bot) == 0)
            saiAssert(__LINE__, "assignedIter != sai->m_assignedBots.end()", idText + " not assigned.");
    }
    if (!sai->mFreeBots.insert(bot).second) saiAssert(__LINE__, "worked", "Insert failed for " + idText);
}

void SAI::BotInfo::free(AIStrategicObject* owner, bool attack, Iterator& availIt, SAI* sai) {
    const int bot = id(sai);
    const std::string idText = std::to_string(bot);
    if (owner == nullptr) {
        saiAssert(__LINE__, "owner != __null", idText);
    } else if (!(attack ? owner->unregisterAvailableAttacker(availIt, sai->mSide)
                        : owner->unregisterAvailableDefender(availIt, sai->mSide))) {
        saiAssert(__LINE__, "worked", idText);
    }
    if (sai->mAssignedBots.erase(bot) == 0)
        saiAssert(__LINE__, "assignedIter != sai->m_assignedBots.end()", idText + " not assigned.");
    if (!sai->mFreeBots.insert(bot).second) saiAssert(__LINE__, "worked", "Insert failed for " + idText);
}

void SAI::BotInfo::remove(SAI* sai) {
    const int bot = id(sai);
    AIStrategicObject* sob = object(m_currentlyOccupiedSquare);
    zarn::streamDebug() << "Remove";
    if (AIStrategicObject* ordered = object(m_currentlyOrderedSquare)) {
        removeAssigned(ordered, true, sai);
        if (sob == nullptr) saiAssert(__LINE__, "sob != __null", std::to_string(bot));
        else sob->removeAsPresentUnit(bot, sai->mSide);
    } else if (sob != nullptr) {
        if (sai->mAssignedBots.count(bot) != 0) free(true, sai);
        sob->removeAsPresentUnit(bot, sai->mSide);
    } else if (m_currentlyOccupiedSquare != -1) {
        saiAssert(__LINE__, "m_currentlyOccupiedSquare == -1", std::to_string(bot));
    }
    sai->mFreeBots.erase(bot);
}

void SAI::BotInfo::setAsDead(SAI* sai) {
    const int bot = id(sai);
    m_aliveTime = 0.0f;
    m_currentlyOrderedSquare = m_lastOrderedSquare = m_currentlyOccupiedSquare = -1;
    if (sai->mFreeBots.count(bot) != 0)
        saiAssert(__LINE__, "sai->m_freeBots.find(m_bot->getBotId()) == sai->m_freeBots.end()", std::to_string(bot));
    if (sai->mAssignedBots.count(bot) != 0)
        saiAssert(__LINE__, "sai->m_assignedBots.find(m_bot->getBotId()) == sai->m_assignedBots.end()", std::to_string(bot));
}

void SAI::BotInfo::setAsFree(SAI* sai) {
    const int bot = id(sai);
    if (!sai->mFreeBots.insert(bot).second) saiAssert(__LINE__, "worked", "Insert failed for " + std::to_string(bot));
}

void SAI::BotInfo::setLastOrderedSquare(int id) {
    m_orderTime = aiGameTime();
    m_lastOrderedSquare = id;
}

void SAI::setBotPositions(int botId, int ordered, int current) {
    if (botId < 0) return;
    if (!validBotId(botId)) mRecords.resize(size_t(botId) + 1);
    std::unique_ptr<BotInfo>& slot = mRecords[size_t(botId)];
    if (slot == nullptr) slot.reset(new (std::nothrow) BotInfo(nullptr));
    if (slot == nullptr) return;
    slot->m_currentlyOrderedSquare = ordered;
    if (ordered != -1) slot->m_lastOrderedSquare = ordered;
    slot->m_currentlyOccupiedSquare = current;
    (ordered != -1 ? mAssignedBots : mFreeBots).insert(botId);
    (ordered != -1 ? mFreeBots : mAssignedBots).erase(botId);
}

void SAI::setBotIsAlive(int botId) {
    BotInfo* info = record(botId);
    if (info == nullptr || info->m_bot == nullptr) return;
    Bot* bot = info->m_bot;
    if (bot->isDead()) {
        saiAssert(__LINE__, "false", std::to_string(botId) + " " + bot->getName());
        return;
    }
    bool unit = false;
    zarn::Pos3 position;
    AIStrategicObject* sob = findObjectFor(bot, unit, position);
    if (!unit) return;
    if (sob == nullptr) {
        saiAssert(__LINE__, "sob != __null",
                  botText(botId, bot->getName()) + " at " + positionText(position) + " has no closest strategic area.");
        return;
    }
    info->respawn(sob, this);
    const auto queued = queuedRespawn(botId);
    if (queued != mRespawnQueue.end()) {
        zarn::streamDebug() << "Dead is alive";
        mRespawnQueue.erase(queued);
    }
}

// A bot is placed once it is free or assigned (alive and at an object), or queued for a spawn.
bool SAI::isPlaced(int botId) {
    return mFreeBots.count(botId) != 0 || mAssignedBots.count(botId) != 0 || queuedRespawn(botId) != mRespawnQueue.end();
}

// A bot the game spawned before the bot manager gave it its equipment had nothing to place by
// when its record was made. It is placed at the first update that finds its equipment; one that
// died, left or was placed otherwise meanwhile is no longer waited for.
void SAI::placeBotsAwaitingEquipment() {
    std::erase_if(mAwaitingEquipment, [this](int botId) {
        const BotInfo* info = record(botId);
        if (info == nullptr || info->m_bot == nullptr || info->m_bot->isDead() || isPlaced(botId)) return true;
        setBotIsAlive(botId);
        return isPlaced(botId);
    });
}

void SAI::setBotIsDead(int botId) {
    handleDeadBot(botId);
    zarn::streamDebug() << "Bot " << botId << " registrered as dead @ " << aiGameTime() << ' ' << mDeadBots.size();
}

void SAI::handleDeadBot(int botId) {
    BotInfo* info = record(botId);
    if (info == nullptr) return;
    const int ordered = info->m_currentlyOrderedSquare;
    zarn::streamDebug() << "Dead";
    info->remove(this);
    mRespawnQueue.emplace_back(botId, ordered);
    info->setAsDead(this);
}

void SAI::handleTeleportingBot(int botId) {
    BotInfo* info = record(botId);
    if (info == nullptr || info->m_bot == nullptr) return;
    const int group = BotSpawner::findSuitableSpawnGroup(mSide);
    if (group == 0) return;
    Bot* bot = info->m_bot;
    bot->setIsInTransitionPhase(true);
    zarn::streamDebug() << "Teleport Change.";
    handleDeadBot(botId);
    if (AIPlayer* player = bot->getPlayer()) {
        player->setSpawnGroup(group);
        if (IAIEnvironment::instance != nullptr) IAIEnvironment::instance->teleportBot(player);
    }
}

void SAI::handleChangingBot(int botId) {
    zarn::streamDebug() << "Change. " << botId;
    BotInfo* info = record(botId);
    if (info == nullptr || info->m_bot == nullptr) return;
    Bot* bot = info->m_bot;
    const char* label = "Free Changed ";
    if (mFreeBots.count(botId) == 0) {
        if (AIStrategicObject* ordered = object(info->m_currentlyOrderedSquare)) {
            info->removeAssigned(ordered, true, this);
            info->free(false, this);
            label = "Was ordered ";
        } else if (object(info->m_currentlyOccupiedSquare) != nullptr) {
            info->free(true, this);
            label = "Not ordered ";
        } else {
            label = "Otherwise ";
        }
    }
    zarn::streamDebug() << label << botId << ' ' << bot->getName();
    bool unit = false;
    zarn::Pos3 position;
    AIStrategicObject* closest = findObjectFor(bot, unit, position);
    if (!unit) return;
    if (closest == nullptr) {
        saiAssert(__LINE__, "closest != __null",
                  "Can't find object " + std::to_string(info->m_currentlyOccupiedSquare) + "  for " + bot->getName() +
                      " at " + positionText(position));
        return;
    }
    if (info->m_currentlyOccupiedSquare == closest->getId()) return;
    AIStrategicObject* present = object(info->m_currentlyOccupiedSquare);
    if (present == nullptr) {
        saiAssert(__LINE__, "present != __null",
                  "Can't find object " + std::to_string(info->m_currentlyOccupiedSquare) + "  for " + bot->getName() +
                      " in " + std::to_string(closest->getId()));
        return;
    }
    info->occupy(present, closest, this);
    zarn::streamDebug() << "Occupy " << present->getId() << " -> " << closest->getId();
}

void SAI::setBotHasChangedEquipment(int botId) {
    handleChangingBot(botId);
    zarn::streamDebug() << "Bot " << botId << " registrered as changed @ " << aiGameTime();
}

bool SAI::foundDeadBot(int botId) {
    if (mFoundDeadBots.erase(botId) == 0) return false;
    zarn::streamDebug() << botId << " is found dead.";
    return true;
}

int SAI::assignBot(std::set<int>::iterator& position, int objectId, int botId, bool attack) {
    BotInfo* info = record(botId);
    AIStrategicObject* target = object(objectId);
    // The iterator always moves past the bot, so that a walk over the available bots ends.
    const auto skip = [&] {
        AIStrategicObject* at = info != nullptr ? object(info->m_currentlyOccupiedSquare) : nullptr;
        if (at == nullptr) return;
        for (bool kind : {true, false}) {
            AIStrategicObject::BotSet& bots = at->getAvailableBots(kind, mSide);
            if (bots.find(botId) == position && position != bots.end()) ++position;
        }
    };
    if (info == nullptr) {
        saiAssert(__LINE__, "m_bots[botId] != __null", std::to_string(botId) + " is an unregistrered bot.");
        ++position;
        return -1;
    }
    const int standing = info->m_currentlyOccupiedSquare;
    if (target == nullptr) {
        saiAssert(__LINE__, "sob != __null",
                  "Bot " + std::to_string(botId) + " ordered to unknown strategic object " + std::to_string(objectId));
        skip();
        return standing;
    }
    // The iterator must stand at the bot in the set of the object the bot stands in: one of another
    // set cannot be erased there.
    AIStrategicObject* at = object(standing);
    if (at == nullptr || at->getAvailableBots(attack, mSide).find(botId) != position) {
        saiAssert(__LINE__, "availIter != sob->getAvailableBots(attack, sai->m_side).end()", std::to_string(botId));
        ++position;
        return standing;
    }
    info->assignToObject(position, target, attack, this);
    return standing;
}

int SAI::releaseUnitsFromObject(int objectId, int /*side*/) {
    AIStrategicObject* owner = object(objectId);
    if (owner == nullptr) return 0;
    AIStrategicObject::BotSet& assigned = owner->getAssignedUnits(mSide);
    int released = 0;
    for (auto it = assigned.begin(); it != assigned.end();) {
        BotInfo* info = record(*it);
        if (info == nullptr) {
            it = assigned.erase(it);
            continue;
        }
        info->removeAssigned(owner, it, true, this);
        info->free(false, this);
        ++released;
    }
    return released;
}

bool SAI::releaseUnitFromObject(int objectId, std::set<int>::iterator& assignedIt, int /*side*/) {
    AIStrategicObject* owner = object(objectId);
    if (owner == nullptr) return true;
    AIStrategicObject::BotSet& assigned = owner->getAssignedUnits(mSide);
    if (assignedIt == assigned.end()) return true;
    const int botId = *assignedIt;
    if (BotInfo* info = record(botId)) {
        info->removeAssigned(owner, assignedIt, true, this);
        info->free(false, this);
    } else {
        assignedIt = assigned.erase(assignedIt);
    }
    const AIStrategicArea* area = AIStrategicObjectManager::getInstance()->getStrategicArea(objectId);
    zarn::streamDebug() << objectId << ' ' << (area != nullptr ? area->getName() : std::string()) << " dropped  bot: "
                        << botId << " @ " << aiGameTime();
    return true;
}

void SAI::updateBotPositions() {
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    if (manager == nullptr) return;
    const size_t count = manager->getNumberOfStrategicObjectIds();
    for (size_t index = 0; index < count; ++index) {
        AIStrategicObject* sob = manager->getStrategicObject(int(index));
        if (sob == nullptr || sob->getType() != 0) continue;
        AIStrategicArea* area = manager->getStrategicArea(int(index));
        if (area == nullptr) continue;
        // The neighbours a bot may move on to, whatever its vehicle: the areas among them.
        mNeighbourAreas.clear();
        for (AIStrategicObject* neighbour : area->getNeighbouringObjects())
            if (neighbour != nullptr && neighbour->getType() == 0)
                if (auto* neighbourArea = cachedCast<AIStrategicArea>(neighbour)) mNeighbourAreas.push_back(neighbourArea);
        AIStrategicObject::BotSet& present = area->getPresentUnits(mSide);
        for (auto it = present.begin(); it != present.end();) {
            const int id = *it;
            Bot* bot = IBotManager::instance != nullptr ? IBotManager::instance->getBotFromId(unsigned(id)) : nullptr;
            if (bot == nullptr) {
                saiAssert(__LINE__, "bot != __null", std::to_string(id) + " is not a valid bot.");
                ++it;
                continue;
            }
            Information* equipment = informationOf(bot->getCurrentEquipment());
            if (!UnitPredicate::isUnit(equipment)) {
                ++it;
                continue;
            }
            const int type = static_cast<const IPIUnit*>(equipment->getPlugIn(IPTUnit))->getEquipmentType();
            const int group = IAISettings::instance != nullptr ? IAISettings::instance->getVehicleGroup(type) : -1;
            const zarn::Pos3 position = equipment->getPosition();
            AIStrategicObject* best = area;
            float bestGravity = area->gravity(position, mSide);
            for (AIStrategicArea* neighbour : mNeighbourAreas) {
                if (!neighbour->isAllowedVehicleGroup(group) || neighbour->isExpelledUnit(type) ||
                    neighbour->isLandingZoneUser(type))
                    continue;
                const float g = neighbour->gravity(position, mSide);
                if (g > bestGravity) bestGravity = g, best = neighbour;
            }
            if (best == area) {
                ++it;
                continue;
            }
            BotInfo* info = record(id);
            if (info == nullptr) {
                saiAssert(__LINE__, "m_bots[*presentIter] != __null", std::to_string(id) + " is an unregistrered bot.");
                ++it;
                continue;
            }
            info->occupy(it, area, best, this);
        }
        retainArrivedBots(*area);
    }
}

bool SAI::isDueForRetaining(int botId, const AIStrategicObject& area, float now) const {
    const BotInfo* info = getBotInfo(botId);
    Bot* bot = info != nullptr ? info->m_bot : nullptr;
    if (bot == nullptr) return false;
    WaypointList* waypoints = bot->getWaypoints();
    // Only a bot at the end of its order's route can be due; the rest asks more of it.
    if (waypoints == nullptr || !waypoints->isFinished() || waypoints->getId() != 1) return false;
    AIPlayer* player = bot->getPlayer();
    IAIObject* soldier = player != nullptr ? player->getSoldier() : nullptr;
    const bool onFoot = soldier != nullptr && bot->getCurrentEquipment() == soldier->getInformation(mSide);
    const float timeout = onFoot ? 20.0f : 35.0f;
    return now - info->m_orderTime > timeout && bot->getSpottedEnemyObjects().size() < 2 &&
           area.isPresentUnit(botId, mSide);
}

// A bot that has stood at its goal too long is re-ordered by the area it is in, and its order
// time renewed.
void SAI::retainArrivedBots(AIStrategicArea& area) {
    const float now = aiGameTime();
    for (AIStrategicObject::BotSet* bots :
         {&area.getAssignedUnits(mSide), &area.getAvailableAttackers(mSide), &area.getAvailableDefenders(mSide)}) {
        // Re-ordering changes the sets, so the ids are taken first.
        mRetainCandidates.assign(bots->begin(), bots->end());
        for (int id : mRetainCandidates) {
            if (!isDueForRetaining(id, area, now)) continue;
            area.retainBot(mSide, id);
            mRecords[size_t(id)]->m_orderTime = now;
        }
    }
}

}  // namespace vosk::qv::ai

// ---- Strategy choice and distribution -------------------------------------------------------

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
    const float sum = float(field) + value;
    if (!(sum == sum)) return field;
    if (sum >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (sum <= -2147483648.0f) return std::numeric_limits<int>::min();
    return int(sum);
}

AIStrategicArea* asArea(AIStrategicObject* object) {
    return object != nullptr && object->getType() == 0 ? static_cast<AIStrategicArea*>(object) : nullptr;
}

}  // namespace

const float* SAI::ownStates() const { return mMap != nullptr ? mMap->getFriendlyStates() : nullptr; }
const float* SAI::enemyStates() const { return mMap != nullptr ? mMap->getHostileStates() : nullptr; }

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
        if (!member)
            zarn::Debug::constdebug(zarn::DTAssert, kSAIPath, __LINE__, "member")
                << "Strategy " << forced->getName() << " does not belong to SAI " << side << ".";
        return;
    }

    bool changed = false;
    for (StrategyContainer& container : mStrategies) {
        container.score = std::max(0.0f, container.strategy->calculatePrerequisite(own, enemy, active->strategy, side));
        const float r = container.score == 0.0f ? (container.previousScore == 0.0f ? 1.0f : 0.0f)
                                                : container.previousScore / container.score;
        if (r <= 0.83f || r >= 1.2f) changed = true;
    }
    if (!changed) {
        // The strategy may stay T x (2 - 2 x 0.5^n) seconds after it became active.
        const double limit = double(active->strategy->getTimeLimit());
        const double allowed = limit * (2.0 - 2.0 * std::ldexp(1.0, -std::max(active->renewals, 0)));
        if (double(aiGameTime()) - double(active->activatedAt) < allowed) return;
        ++active->renewals;
    }

    float sum = 0.0f;
    for (StrategyContainer& container : mStrategies) {
        container.previousScore = container.score;
        sum += container.score;
    }
    StrategyContainer* chosen = &*weightedChoice(mStrategies.begin(), mStrategies.end(), zarn::Rand.getUniform() * sum,
                                                 [](const StrategyContainer& container) { return container.score; });
    if (StrategyDebug::isEnabled() && chosen->strategy != nullptr)
        zarn::streamDebug() << chosen->strategy->getName() << " was chosen as active strategy.";
    if (chosen->strategy == nullptr) {
        zarn::Debug::constdebug(zarn::DTAssert, kSAIPath, __LINE__, "stratIter->strategy != __null")
            << "SAI on side " << side << " has no valid strategy.";
        return;
    }
    changeStrategy(chosen);
}

void SAI::changeStrategy(StrategyContainer* container) {
    if (container == nullptr || container < mStrategies.data() || container >= mStrategies.data() + mStrategies.size())
        return;
    const size_t index = size_t(container - mStrategies.data());
    if (index == mActiveStrategy) return;
    mActiveStrategy = index;
    if (mMap != nullptr && container->strategy != nullptr)
        mMap->setTemperatureTreeModifiers(&container->strategy->getTreeModifiers());
    if (AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance()) {
        for (size_t id = 0; id < manager->getNumberOfStrategicObjectIds(); ++id) {
            AIStrategicObject* object = manager->getStrategicObject(int(id));
            if (object == nullptr) continue;
            object->releaseAssignedResources(mSide);
            freeAvailableBots(*object, true);
            freeAvailableBots(*object, false);
        }
    }
    container->activatedAt = aiGameTime();
    container->renewals = 1;
    zarn::streamDebug() << "STRATEGY CHANGED! Side: " << mSide
                        << " New: " << (container->strategy != nullptr ? container->strategy->getName() : std::string())
                        << " at " << aiGameTime();
}

void SAI::freeAvailableBots(AIStrategicObject& object, bool attackers) {
    AIStrategicObject::BotSet& bots = object.getAvailableBots(attackers, mSide);
    for (auto it = bots.begin(); it != bots.end();) {
        BotInfo* info = record(*it);
        if (info == nullptr) {
            ++it;
            continue;
        }
        info->free(&object, attackers, it, this);
    }
}

void SAI::modifyStrategicObjectsTemperatures() {
    Strategy* strategy = getActiveStrategy();
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    if (strategy == nullptr || manager == nullptr) return;
    for (size_t id = 0; id < manager->getNumberOfStrategicObjectIds(); ++id)
        if (AIStrategicArea* area = manager->getStrategicArea(int(id))) area->updateTemperature(strategy, mSide);
}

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
            zarn::Debug::constdebug(zarn::DTAssert, kSAIPath, __LINE__, "bot != __null") << id << " is not a valid bot.";
            return false;
        }
        unit = unitOfBot(bot);
        return unit != nullptr;
    };
    const auto count = [&](int id, bool attacker) {
        const IPIUnit* unit = nullptr;
        if (!unitOf(id, unit)) return;
        if (attacker) {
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
        const bool attack = object->isAttack(mSide);
        for (int id : object->getAssignedUnits(mSide)) count(id, attack);
    }
    mFreeStrength = addTruncated(mFreeStrength, -(defenceAverage + attackAverage));
}

void SAI::distributeResources() {
    checkpointPassed("SAI::distributeResources 01");
    const Strategy* strategy = getActiveStrategy();
    const float* own = ownStates();
    if (strategy == nullptr || own == nullptr) return;
    float attackShare = strategy->getAggression(), defenceShare = 1.0f - attackShare;
    if (own[StrategyCondition::NumberOfFriendlyAreas] == 0.0f) {
        attackShare = 1.0f, defenceShare = 0.0f;
    } else if (own[StrategyCondition::NumberOfNeutralAreas] == 0.0f && own[StrategyCondition::NumberOfHostileAreas] == 0.0f) {
        attackShare = 0.0f, defenceShare = 1.0f;
    }
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    bool lastWasAttack = false;
    for (auto it = mFreeBots.begin(); it != mFreeBots.end();) {
        checkpointPassed("SAI::distributeResources 20");
        const int id = *it;
        BotInfo* info = record(id);
        Information* equipment = info != nullptr && info->m_bot != nullptr ? informationOf(info->m_bot->getCurrentEquipment()) : nullptr;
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
            at = manager != nullptr ? findObjectFor(info->m_bot, unit, position) : nullptr;
            if (at == nullptr) {
                ++it;
                continue;
            }
            info->respawn(at, this);
        }
        checkpointPassed("SAI::distributeResources 25");
        if (info->m_lastOrderedSquare != at->getId()) {
            if (AIStrategicArea* area = asArea(at)) area->retainBot(mSide, id);
            info->setLastOrderedSquare(at->getId());
        }
        checkpointPassed("SAI::distributeResources 26");
        const int a = mAttackStrength, d = mDefenceStrength;
        bool attack;
        if (a + d == 0) attack = attackShare >= 0.5f;
        else if (attackShare <= 0.0f) attack = false;
        else if (defenceShare <= 0.0f) attack = true;
        else attack = float(a) / float(a + d) <= attackShare;
        checkpointPassed("SAI::distributeResources 27");
        const auto* unit = static_cast<const IPIUnit*>(equipment->getPlugIn(IPTUnit));
        const float average = unit != nullptr ? unit->getAverageStrategicStrength() : 0.0f;
        if (attack) mAttackStrength = addTruncated(mAttackStrength, unit != nullptr ? unit->getStrategicStrength(0) : 0.0f);
        else mDefenceStrength = addTruncated(mDefenceStrength, unit != nullptr ? unit->getStrategicStrength(1) : 0.0f);
        mFreeStrength = addTruncated(mFreeStrength, -average);
        lastWasAttack = attack;
        checkpointPassed("SAI::distributeResources 28");
        info->assign(it, attack, this);
        checkpointPassed("SAI::distributeResources 29");
    }
    checkpointPassed("SAI::distributeResources 30");
    const int total = mAttackStrength + mDefenceStrength + mFreeStrength;
    if (total == 0) {
        mReleaseAttackers = mReleaseDefenders = false;
    } else {
        mReleaseAttackers = float(mAttackStrength) / float(total) > 1.2f * attackShare && lastWasAttack;
        mReleaseDefenders = float(mDefenceStrength) / float(total) > 1.2f * defenceShare && !lastWasAttack;
        if (mReleaseAttackers || mReleaseDefenders) mDistributionChanged = true;
    }
    checkpointPassed("SAI::distributeResources 31");
}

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

void SAI::rankCandidates(std::vector<Candidate>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.value < b.value; });
    std::reverse(candidates.begin(), candidates.end());
}

// Counts and places in 64 bits: the number of defences comes from the console as any unsigned
// value, and twice it need not fit 32 bits.
size_t SAI::keptDefenceCandidates(const std::vector<Candidate>& ranked, unsigned int n) {
    const uint64_t first = 2 * uint64_t(n), size = ranked.size();
    if (first >= size) return size_t(size);
    const float v = first == 0 ? 0.0f : ranked[size_t(first - 1)].value;
    uint64_t kept = first;
    while (kept < size && ranked[size_t(kept)].value >= 0.9f * v) ++kept;
    return size_t(kept);
}

size_t SAI::keptAttackCandidates(const std::vector<Candidate>& ranked, unsigned int n) {
    const uint64_t first = n, most = 2 * uint64_t(n), size = ranked.size();
    if (first == 0) return 0;
    if (first >= size) return size_t(size);
    const float v = ranked[size_t(first - 1)].value;
    uint64_t kept = first;
    while (kept < size && kept < most && ranked[size_t(kept)].value >= 0.8f * v) ++kept;
    return size_t(kept);
}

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
        const float rating = defence ? area->calculateDefenseNeed(mSide) : area->calculateAttackValue(mSide);
        if (rating > 0.1f) candidates.push_back(Candidate{area->getId(), rating});
        else if (defence && rating <= 0.0f && !area->isAttack(mSide)) released += area->releaseAssignedResources(mSide);
    }
    rankCandidates(candidates);
    return candidates;
}

int SAI::dropCandidates(std::vector<Candidate>& candidates, size_t kept, bool attacks) {
    int released = 0;
    for (size_t i = kept; i < candidates.size(); ++i) {
        AIStrategicObject* dropped = object(candidates[i].id);
        if (dropped != nullptr && dropped->isAttack(mSide) == attacks) released += dropped->releaseAssignedResources(mSide);
    }
    candidates.resize(std::min(kept, candidates.size()));
    return released;
}

int SAI::releaseWeakest(const std::vector<Candidate>& candidates, bool attacks, bool announce) {
    int released = 0;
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
            defence->setAttack(false, mSide);
            defences.push_back(defence);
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

    std::vector<bool> current;
    for (const Candidate& candidate : candidates) {
        const AIStrategicObject* attack = object(candidate.id);
        current.push_back(attack != nullptr && attack->isAttack(mSide));
    }
    std::vector<AIStrategicObject*> attacks;
    for (size_t place : chosenAttacks(current, n))
        if (AIStrategicObject* attack = object(candidates[place].id)) attacks.push_back(attack);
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
        area->setAttack(false, side);
        if (const int k = area->getNumberOfAvailableBots(false, side); k > 0) area->collectAdditionalResources(k, side);
        area->setAttack(true, side);
        if (const int k = area->getNumberOfAvailableBots(true, side); k > 0) area->collectAdditionalResources(k, side);
    }
    if (!any) zarn::streamDebug() << "No attack!";
}

}  // namespace vosk::qv::ai
