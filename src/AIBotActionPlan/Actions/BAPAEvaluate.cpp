/*
 * Runs an owned expression once for its effect and ends with success, whatever the evaluation
 * yields.
 */
#include "AIBotActionPlan/Actions/BAPAEvaluate.h"

#include "AIBotActionPlan/BAPExpression.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

// A null expression is reported here once; execute then skips it without a further report.
BAPAEvaluate::BAPAEvaluate(BAPExpression* expression) : m_expression(expression) {
    if (m_expression == nullptr) reportAIAssertion("AIBotActionPlan/BAPAEvaluate", 13, "m_expression", "");
}

BAPAEvaluate::~BAPAEvaluate() { delete m_expression; }

bool BAPAEvaluate::execute(Bot*, bool& success, bool& finished) {
    if (m_expression != nullptr) m_expression->evaluate();
    success = true;
    finished = true;
    return true;
}

}  // namespace vosk::qv::ai
