#include "AIBotActionPlan/PlanNodes.h"

#include <cmath>

#include "AIPathFinding/MapPos.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
template <class T>
void deleteAll(std::list<T*>& nodes) {
    for (T* node : nodes) delete node;
    nodes.clear();
}
}  // namespace

BAPCombinerSerial::BAPCombinerSerial(std::list<BAPStatement*>& statements, int id)
    : BAPStatement(id), mStatements(statements) {}
BAPCombinerSerial::~BAPCombinerSerial() { deleteAll(mStatements); }
void BAPCombinerSerial::addStatement(BAPStatement* statement) { mStatements.push_back(statement); }

BAPCombinerParallel::~BAPCombinerParallel() { deleteAll(mStatements); }
void BAPCombinerParallel::addStatement(BAPStatement* statement) { mStatements.push_back(statement); }

BAPFlowCWhile::~BAPFlowCWhile() {
    delete mCondition;
    delete mStatement;
}

BAPFlowCIf::~BAPFlowCIf() {
    delete mCondition;
    delete mThen;
    delete mOtherwise;
}

BAPFlowCWait::~BAPFlowCWait() { delete mCondition; }

BAPInfoWrapper::~BAPInfoWrapper() { delete mStatement; }

void BAPAMoveTo::setStatus(int status) {
    if (status < 0 || status > 12)
        reportAIAssertion("AIBotActionPlan/BAPAMoveTo", __LINE__, "newStatus >= MTForward && newStatus <= MTSecondCircle",
                          "");
    mStatus = status;
}

BAPAMoveToFinding::BAPAMoveToFinding(Bot* bot, const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed,
                                     BAPCondition* breakCondition, unsigned long long controls, int id, bool cache,
                                     float radius)
    : BAPAMoveTo(goal, maxSpeed, maxArriveSpeed, breakCondition, controls, id), mBot(bot), mRadius(std::fabs(radius)) {
    if (bot == nullptr || bot->getCurrentEquipment() == 0xFFFFFFFFu)
        reportAIAssertion("AIBotActionPlan/BAPAMoveToFinding", __LINE__, "pInfo", "");
    if (bot == nullptr) {
        mSecondPointValid = false;
        return;
    }
    // The path search starts now; the first point to steer at comes with it.
    mSecondPointValid = bot->initPathfinding(mCoordinate, cache ? PCPrimary : PCSecondary, radius);
    if (mSecondPointValid) {
        MapPos m;
        mSecondPointValid = bot->getNewIntermediatePathPos(mEndOfPath, m);
        mSecondPoint = zarn::Pos2(float(m.getX()), float(m.getZ()));
    }
}

float BAPAMoveToFinding::getMaxPointRemovalDistance() const {
    return mBot != nullptr ? mBot->getMaxPathPosRemovalDistance() : 0.0f;
}

bool BAPAMoveToFinding::update(Bot*, int) {
    if (mBot == nullptr) return false;
    const bool reached = mBot->updatePath();
    MapPos m;
    mSecondPointValid = mBot->getNewIntermediatePathPos(mEndOfPath, m);
    zarn::Pos2 point(float(m.getX()), float(m.getZ()));
    // At the end of an exact route the goal itself, not the centre of its cell.
    if (mRadius == 0.0f && mBot->reachedEndOfPath()) {
        const zarn::Pos2& goal = mBot->getCurrDesiredGoalPos();
        if (int32_t(goal.x) == m.getX() && int32_t(goal.y) == m.getZ())
            point = goal;
        else
            zarn::streamWarning() << "Internal desired goal pos error! " << goal.x << "/" << goal.y << " " << m.getX()
                                  << "/" << m.getY() << "/" << m.getZ();
    }
    mSecondPoint = point;
    return reached;
}

BAPConList::BAPConList(std::list<BAPCondition*>& conditions) : mConditions(conditions) {}
BAPConList::~BAPConList() { deleteAll(mConditions); }
void BAPConList::addCondition(BAPCondition* condition) { mConditions.push_back(condition); }

bool BAPConAnd::evaluate() {
    for (BAPCondition* condition : mConditions)
        if (condition != nullptr && !condition->evaluate()) return false;
    return true;
}

bool BAPConOr::evaluate() {
    for (BAPCondition* condition : mConditions)
        if (condition != nullptr && condition->evaluate()) return true;
    return false;
}

bool BAPConNot::evaluate() {
    for (BAPCondition* condition : mConditions)
        if (condition != nullptr && !condition->evaluate()) return true;
    return false;
}

AI_POOL_DEFINE(BAPCombinerSerial, 20, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPAMoveToFinding, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPCombinerParallel, 20, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPFlowCWhile, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPFlowCIf, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPFlowCWait, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPAUpdateVehicle, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPAMoveToDirect, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPASoldierPose, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPIWMoveTo, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPIWIdle, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPIWRoam, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPIWChange, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPICChangeVehicle, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPICTurnLock, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPConAnd, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPConOr, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPConNot, 10, MemoryPool::kNoLimit);

}  // namespace vosk::qv::ai
