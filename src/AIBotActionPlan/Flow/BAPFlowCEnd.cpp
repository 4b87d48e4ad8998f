/*
 * Maps end type and condition result to the finished and success flags through a table. The
 * condition is owned by this statement and evaluated once per step.
 */
#include "AIBotActionPlan/Flow/BAPFlowCEnd.h"

#include <string>

#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPFlowCEnd::BAPFlowCEnd(int creatorId, EndType type, BAPCondition* condition)
    : BAPFlowControl(creatorId), mCondition(condition), mType(type) {
    if (mCondition != nullptr) mCondition->setOwner(this);
}

BAPFlowCEnd::~BAPFlowCEnd() { destroyOwned(mCondition, this); }

bool BAPFlowCEnd::execute(Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPFlowCEnd", 61);
    // Rows: end type; columns: no condition, condition holds, condition does not hold.
    struct Outcome {
        bool finished, success;
    };
    static constexpr Outcome kTable[3][3] = {
        {{true, false}, {true, false}, {false, true}},
        {{true, false}, {true, true}, {false, true}},
        {{false, false}, {false, true}, {true, true}},
    };
    const int type = mType;
    // Checked before the table is indexed; an unknown type is reported, and the condition is not
    // evaluated nor the two flags written.
    if (type < 0 || type > 2) {
        reportAIAssertion("AIBotActionPlan/BAPFlowCEnd", 116, "false",
                          ("Unknown EndType: " + std::to_string(type)).c_str());
        return true;
    }
    // For EndWhenTrue (row 1), a condition that holds picks column 1, {true, true}: ended well.
    // One that does not picks column 2, {false, true}: the plan goes on.
    const int column = mCondition == nullptr ? 0 : mCondition->evaluate(bot) ? 1 : 2;
    finished = kTable[type][column].finished;
    success = kTable[type][column].success;
    return true;
}

}  // namespace vosk::qv::ai
