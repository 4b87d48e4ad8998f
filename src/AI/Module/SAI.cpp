// The side's commander as the AI module builds and runs it: construction with its strategic map
// and the behaviour ids, the update cycle in slices of the AI step, the bookkeeping pass, the
// object pass and the reset. Its bot records are in SAIBots.cpp, its strategy choice and the
// distribution of its bots in SAIDistribution.cpp.
#include "AI/Module/SAI.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "AI/IAISettings.h"
#include "AI/Module/AIStrategicAreaOrders.h"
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

constexpr float kNeverUpdated = -1000.0f;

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
    // The areas book and order the commanders' bots through the AI module's ordering.
    StrategicAreaOrders::install();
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
        zarn::Debug::constdebug(zarn::DTAssert, sai::kSAIPath, __LINE__,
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
    mStrategies.push_back(StrategyContainer{0.0f, 0.0f, sai::aiGameTime(), 1, strategy});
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
        zarn::Debug::constdebug(zarn::DTAssert, sai::kSAIPath, __LINE__, "m_bots[botId] != __null")
            << "Trying to remove bot that is not present.";
        return;
    }
    const auto queued = queuedRespawn(botId);
    if (queued != mRespawnQueue.end())
        mRespawnQueue.erase(queued);
    else
        info->remove(this);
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
// strategy has nothing to choose or spread: states 6, 7 and 9 to 14 only mark their checkpoints.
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
            case 18: mUpdateState = 0; break;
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
                const float frequency =
                    IAISettings::instance != nullptr ? IAISettings::instance->getSAIUpdateFrequency() : 35.0f;
                if (!(frequency < sai::aiGameTime() - mLastUpdateTime)) {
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
            case 6:
                going = step("SAI::chooseStrategy Begin", "SAI::chooseStrategy End", 7, &SAI::chooseStrategy);
                break;
            case 7:
                going =
                    step("SAI::modifyStrategicObjectsTemperatures Begin", "SAI::modifyStrategicObjectsTemperatures End",
                         8, &SAI::modifyStrategicObjectsTemperatures);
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
                mUpdateState =
                    ownStates() == nullptr || ownStates()[StrategyCondition::NumberOfFriendlyAreas] == 0.0f ? 14 : 11;
                going = !usedUp();
                break;
            }
            case 11:
                going = step("SAI::distributeDefence Begin", "SAI::distributeDefence End", 12, &SAI::distributeDefence);
                break;
            case 12:
                going = step("SAI::distributeAttack Begin", "SAI::distributeAttack End", 13, &SAI::distributeAttack);
                break;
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
    mLastUpdateTime = sai::aiGameTime();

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
            zarn::Debug::constdebug(zarn::DTAssert, sai::kSAIPath, __LINE__, "assignedIter == m_assignedBots.end()")
                << id << " already assiged.";
        if (bot->getSide() != mSide)
            zarn::Debug::constdebug(zarn::DTAssert, sai::kSAIPath, __LINE__, "bot->getSide() == m_side")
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
