/*
 * Fills and empties the child list that serial and parallel combiners share, keeping ownership and
 * the current position in step with it.
 */
#include "AIBotActionPlan/Combiners/BAPCombiner.h"

namespace vosk::qv::ai {

BAPCombiner::BAPCombiner(std::list<BAPStatement*>& children, int creatorId, bool waitForAll)
    : BAPStatement(creatorId), m_waitForAll(waitForAll) {
    for (BAPStatement* child : children) adopt(child);
    // The member's initializer ran while the list was still empty, so the position is set again
    // once the children are in.
    mCurrent = mChildren.begin();
}

BAPCombiner::BAPCombiner(PlanList<BAPStatement*>& children, int creatorId, bool waitForAll)
    : BAPStatement(creatorId), m_waitForAll(waitForAll) {
    for (BAPStatement* child : children) adopt(child);
    mCurrent = mChildren.begin();
}

void BAPCombiner::adopt(BAPStatement* child) {
    // A null child is still appended and keeps its place in the order.
    if (child != nullptr) child->setOwner(this);
    mChildren.push_back(child);
}

void BAPCombiner::destroyChildren() {
    // Owners are compared as plain addresses, so this must be the same BAPCombiner pointer that
    // adopt recorded.
    for (BAPStatement* child : mChildren) destroyOwned(child, static_cast<const BAPCombiner*>(this));
    mChildren.clear();
    mCurrent = mChildren.begin();
}

}  // namespace vosk::qv::ai
