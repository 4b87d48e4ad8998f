#pragma once
// Runs one statement (owned; may be null) every step through the bot's interpreter and reports
// the finished flag it was made with instead of the statement's: false keeps a statement that
// would end running (a reset released again every step), true ends any statement after a step.
// It claims no inputs of its own.
#include "AIBotActionPlan/BAPStatement.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPWrapperFinished final : public BAPStatement, public AIPooled<BAPWrapperFinished, 10> {
public:
    BAPWrapperFinished(BAPStatement* statement, bool finished);
    ~BAPWrapperFinished() override;
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTFinishedWrapper; }
    bool hasDefault() const override { return true; }
    BAPStatement* getStatement() const { return mStatement; }
    bool getFinishedValue() const { return mFinished; }

private:
    BAPStatement* mStatement;
    bool mFinished;
};

}  // namespace vosk::qv::ai
