#pragma once
// A statement made of child statements, which it owns: the serial combiner runs them one after the
// other, the parallel one side by side. With wait-for-all (the default) a combiner ends when every
// child it runs has ended; without, as soon as one has.
#include <list>

#include "AIBotActionPlan/BAPStatement.h"
#include "AIBotActionPlan/PlanList.h"

namespace vosk::qv::ai {

class BAPCombiner : public BAPStatement {
public:
    explicit BAPCombiner(int creatorId, bool waitForAll = true) : BAPStatement(creatorId), m_waitForAll(waitForAll) {}
    BAPCombiner(std::list<BAPStatement*>& children, int creatorId, bool waitForAll);
    BAPCombiner(PlanList<BAPStatement*>& children, int creatorId, bool waitForAll);
    // Each child is destroyed by the derived combiner; the base only lets go of the list.
    ~BAPCombiner() override = default;

    bool hasDefault() const override { return true; }
    virtual void addStatement(BAPStatement* child) = 0;

    const PlanList<BAPStatement*>& getStatements() const { return mChildren; }
    bool getWaitForAll() const { return m_waitForAll; }
    // The child that runs next (a serial combiner's current one); null once past the last.
    BAPStatement* getCurrentStatement() const { return mCurrent != mChildren.end() ? *mCurrent : nullptr; }

protected:
    // Takes the child as its owner and appends it.
    void adopt(BAPStatement* child);
    void destroyChildren();

    PlanList<BAPStatement*> mChildren;
    PlanList<BAPStatement*>::iterator mCurrent = mChildren.begin();
    bool m_waitForAll;
};

}  // namespace vosk::qv::ai
