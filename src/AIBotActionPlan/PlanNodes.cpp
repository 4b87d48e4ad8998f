/*
 * Implements the condition lists and the vehicle update. A list copies the pointers it is given
 * and makes itself the owner of each condition, whether it comes at construction or through
 * addCondition, and its destructor hands them back for destruction under that same owner. The
 * evaluations skip null entries and stop at the first condition that decides the result.
 */
#include "AIBotActionPlan/PlanNodes.h"

#include <cmath>

#include "AIBotActionPlan/PlanChildren.h"
#include "AIPathFinding/MapPos.h"
#include "AIUtils/Checkpoint.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
template <class T>
void takeAll(PlanList<T*>& nodes, const void* owner) {
    for (T* node : nodes)
        if (node != nullptr) node->setOwner(owner);
}

template <class T>
void destroyAll(PlanList<T*>& nodes, const void* owner) {
    for (T* node : nodes) destroyOwned(node, owner);
    nodes.clear();
}

template <class T>
T* take(T* node, const void* owner) {
    if (node != nullptr) node->setOwner(owner);
    return node;
}
}  // namespace

BAPConList::BAPConList(std::list<BAPCondition*>& conditions) : mConditions(conditions.begin(), conditions.end()) { takeAll(mConditions, this); }
BAPConList::BAPConList(PlanList<BAPCondition*>& conditions) : mConditions(conditions) { takeAll(mConditions, this); }
BAPConList::~BAPConList() { destroyAll(mConditions, this); }
void BAPConList::addCondition(BAPCondition* condition) { mConditions.push_back(take(condition, this)); }

bool BAPConAnd::evaluate(Bot* bot) {
    // With no conditions the result is true.
    for (BAPCondition* condition : mConditions)
        if (condition != nullptr && !condition->evaluate(bot)) return false;
    return true;
}

bool BAPConOr::evaluate(Bot* bot) {
    // With no conditions the result is false.
    for (BAPCondition* condition : mConditions)
        if (condition != nullptr && condition->evaluate(bot)) return true;
    return false;
}

bool BAPConNot::evaluate(Bot* bot) {
    // True as soon as one condition fails, so this negates the And of the list: true and false
    // give true, true and true give false, and an empty list gives false.
    for (BAPCondition* condition : mConditions)
        if (condition != nullptr && !condition->evaluate(bot)) return true;
    return false;
}

bool BAPAUpdateVehicle::execute(Bot* bot, bool& success, bool& finished) {
    if (bot != nullptr) bot->updateBotVehicle(nullptr);
    success = true;
    finished = true;
    return true;
}

}  // namespace vosk::qv::ai
