#include "AIBotActionPlan/PlanNodes.h"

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
