#pragma once
// Evaluates its expression, which it owns, and ends. Without an expression it evaluates nothing
// and ends all the same.
#include "AIBotActionPlan/BAPStatement.h"

namespace vosk::qv::ai {

class BAPExpression;

class BAPAEvaluate final : public BAPStatement {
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
