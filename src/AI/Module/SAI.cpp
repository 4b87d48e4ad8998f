// The side's commander as the AI module builds and runs it: construction with its strategic map
// and the behaviour ids, the update cycle in slices of the AI step, the bookkeeping pass, the
// object pass and the reset.
#include "AIStrategic/SAI.h"

#include <cmath>
#include <span>

#include "AI/IAISettings.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AIStrategicMap/Map/SAIMap.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kSAIPath = "AIStrategic/SAI";
constexpr float kNeverUpdated = -1000.0f;
// Entry of the own state vector that counts the strategic areas the side owns.
constexpr int kFriendlyAreasEntry = 23;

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
    if (bot == nullptr || std::find(mBots.begin(), mBots.end(), bot) != mBots.end()) return;
    mBots.push_back(bot);
    mNewBots.push_back(bot);
}

// The bot leaves at once: its record goes and nothing of the commander keeps its pointer.
void SAI::removeBot(Bot* bot) {
    if (bot == nullptr) return;
    mBots.erase(std::remove(mBots.begin(), mBots.end(), bot), mBots.end());
    mNewBots.erase(std::remove(mNewBots.begin(), mNewBots.end(), bot), mNewBots.end());
    mRemovedBots.erase(std::remove(mRemovedBots.begin(), mRemovedBots.end(), bot), mRemovedBots.end());
    for (std::unique_ptr<BotInfo>& record : mRecords)
        if (record != nullptr && record->bot == bot) record.reset();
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

void SAI::sendDeadBotsToSpawnGroups() {
    for (Bot* bot : mBots)
        if (bot->getSide() == mSide && !bot->isDeactivated() && bot->isDead() && bot->getSpawnPoint() <= 0)
            bot->setSpawnTarget(BotSpawner::findSuitableSpawnGroup(mSide), bot->getSpawnKit());
}

// The states of the cycle and where each goes on: 18 starts a cycle, 0 begins it, 2 the
// strengths, 1 the map, 3 the wait and bookkeeping, 5 the object pass, 6 the strategy choice, 7
// the objects' temperatures, 8 the bot positions, 9 to 14 the distribution. The strategy choice,
// the temperatures, the bot positions and the distribution steps are not built yet: they mark
// their checkpoints. A side without a strategy has nothing to choose or spread in them either.
void SAI::update(float budget) {
    ++mUpdates;
    mLastBudget = budget;
    const double start = aiUpdateTime();
    checkpointPassed("SAIUpdate_4");
    const float increase = IAITimer::instance != nullptr ? IAITimer::instance->getTimeIncrease() : 0.0f;
    for (std::unique_ptr<BotInfo>& record : mRecords)
        if (record != nullptr) record->aliveTime += increase;
    checkpointPassed("SAIUpdate_5");
    checkpointPassed("SAIUpdate_5_1");
    checkpointPassed("SAIUpdate_5_2");
    sendDeadBotsToSpawnGroups();

    // A budget that is no positive number is a slice of 0: every call still makes its step.
    const float slice = std::isfinite(budget) && budget > 0.0f ? budget : 0.0f;
    const double limit = 0.95 * double(slice);
    const auto usedUp = [&] { return aiUpdateTime() - start > limit; };
    // Marks a step between its two checkpoints and goes on at `next`: false when the call ends.
    const auto step = [&](const char* begin, const char* end, int next) {
        checkpointPassed(begin);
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
        case 6: going = step("SAI::chooseStrategy Begin", "SAI::chooseStrategy End", 7); break;
        case 7:
            going = step("SAI::modifyStrategicObjectsTemperatures Begin", "SAI::modifyStrategicObjectsTemperatures End", 8);
            break;
        case 8: going = step("SAI::updateBotPos Begin", "SAI::updateBotPos End", 9); break;
        case 9: going = step("SAI::updateDistr Begin", "SAI::updateDistr End", 10); break;
        case 10: {
            const bool noArea = mMap == nullptr || mMap->getFriendlyStates()[kFriendlyAreasEntry] == 0.0f;
            going = step("SAI::distributeResources Begin", "SAI::distributeResources End", noArea ? 14 : 11);
            break;
        }
        case 11: going = step("SAI::distributeDefence Begin", "SAI::distributeDefence End", 12); break;
        case 12: going = step("SAI::distributeAttack Begin", "SAI::distributeAttack End", 13); break;
        case 13:
            step("SAI::distributeArtillery Begin", "SAI::distributeArtillery End", 18);
            going = false;
            break;
        case 14:
            step("SAI::distributeWNA Begin", "SAI::distributeWNA End", 18);
            going = false;
            break;
        default: going = false; break;
        }
    }
    checkpointPassed("SAIUpdate_6");
}

void SAI::prepareUpdate() {
    // The wait before the next pass counts from here.
    mLastUpdateTime = aiGameTime();

    checkpointPassed("SAIUpdate_1");
    for (Bot* bot : mNewBots) {
        const int id = int(bot->getBotId());
        if (!validBotId(id)) {
            zarn::streamWarning() << "SAI of side " << mSide << ": bot id " << bot->getBotId()
                                  << " is outside its table of " << mRecords.size() << " bots";
            continue;
        }
        std::unique_ptr<BotInfo>& record = mRecords[size_t(id)];
        record.reset(new (std::nothrow) BotInfo{bot, 0.0f});
        if (record == nullptr) zarn::streamError() << "AI::Allocation failed";
        if (bot->isDead()) {
            mRespawnQueue.emplace_back(id, -1);
            bot->setIsInTransitionPhase(true);
            zarn::streamDebug() << "Dead.";
        } else {
            setBotIsAlive(id);
            zarn::streamDebug() << "Alive.";
        }
        zarn::streamDebug() << mSide << " Bot added, id = " << id;
        if (mAssignedBots.count(id) != 0)
            zarn::Debug::constdebug(zarn::DTAssert, kSAIPath, __LINE__, "assignedIter == m_assignedBots.end()")
                << id << " already assiged.";
        if (bot->getSide() != mSide)
            zarn::Debug::constdebug(zarn::DTAssert, kSAIPath, __LINE__, "bot->getSide() == m_side")
                << "Illegal bot " << id << " on side " << bot->getSide() << " used by side " << mSide;
    }
    mNewBots.clear();

    checkpointPassed("SAIUpdate_1_teleporting");
    mSpawnsToPoints.clear();
    mTeleporters.clear();

    checkpointPassed("SAIUpdate_1_dead");
    mDeadBots.clear();

    checkpointPassed("SAIUpdate_1_Streangths");
    recountFriendlyStrengths();

    // The bots waiting for a spawn group keep their place while they have a record.
    checkpointPassed("SAIUpdate_2");
    mRespawnQueue.remove_if([this](const std::pair<int, int>& entry) { return getBotInfo(entry.first) == nullptr; });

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
