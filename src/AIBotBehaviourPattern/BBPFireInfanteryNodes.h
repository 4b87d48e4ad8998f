#pragma once
// How the soldier's firing plans are put together: nodes made one by one and handed to their
// parents (PendingNode.h); a node that could not be allocated has been reported and is left out,
// and a parent that is missing takes nothing.
#include <new>
#include <utility>

#include "AIBotActionPlan/Combiners/BAPCombiner.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/ControlMask.h"
#include "AIBotBehaviourPattern/PendingNode.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai::fire_infantery {

using plan_nodes::make;
using plan_nodes::PendingCondition;
using plan_nodes::PendingStatement;

// A plan variable registered with the bot's context, or null after "AI::Allocation failed".
template <class T>
BAPVariable<T>* variable(BAPContext* context, T value) {
    if (context == nullptr) return nullptr;
    auto* made = new (std::nothrow) BAPVariable<T>(context, value);
    if (made == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return nullptr;
    }
    context->addVariable(made);
    return made;
}

inline void add(PendingStatement& combiner, PendingStatement child) {
    if (combiner && child) combiner.as<BAPCombiner>()->addStatement(child.release<BAPStatement>());
}

inline void addTerm(PendingCondition& list, PendingCondition term) {
    if (list && term) list.as<BAPBoleanOp>()->addCondition(term.release<BAPCondition>());
}

inline PendingCondition negated(PendingCondition condition) {
    if (!condition) return PendingCondition();
    PendingCondition negation = make<BAPConNot>(condition.as<BAPCondition>());
    if (negation) condition.release<BAPCondition>();
    return negation;
}

// `if condition then yes else no`, deciding anew every step when `recheck`.
inline PendingStatement branch(PendingCondition condition, PendingStatement yes, PendingStatement no, int id,
                               bool recheck = true) {
    PendingStatement made =
        make<BAPFlowCIf>(condition.as<BAPCondition>(), yes.as<BAPStatement>(), no.as<BAPStatement>(), id, recheck);
    if (made) {
        condition.release<BAPCondition>();
        yes.release<BAPStatement>();
        no.release<BAPStatement>();
    }
    return made;
}

// A node built around a condition it takes (a break or finding condition): the condition goes
// with the node, or with the holder when the node could not be had.
template <class T, class... Args>
PendingStatement withCondition(PendingCondition& condition, Args&&... args) {
    PendingStatement made = make<T>(std::forward<Args>(args)...);
    if (made) condition.release<BAPCondition>();
    return made;
}

}  // namespace vosk::qv::ai::fire_infantery
