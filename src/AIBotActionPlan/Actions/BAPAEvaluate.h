#pragma once
// Evaluates its expression, which it owns, and ends. Without an expression it evaluates nothing
// and ends all the same. Plans that count shots make one per plan, so it has a pool of its own.
#include "AIBotActionPlan/BAPStatement.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPExpression;

class BAPAEvaluate final : public BAPStatement, public AIPooled<BAPAEvaluate, 20> {
public:
    explicit BAPAEvaluate(BAPExpression* expression);
    ~BAPAEvaluate() override;
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTEvaluate; }
    bool hasDefault() const override { return true; }
    BAPExpression* getExpression() const { return m_expression; }

private:
    BAPExpression* m_expression;
};

}  // namespace vosk::qv::ai
