#pragma once
// The statements that steer a plan by conditions: If, Wait, While and End. Each owns its condition
// and its child statements and runs the children through the bot's interpreter.
#include "AIBotActionPlan/BAPStatement.h"

namespace vosk::qv::ai {

class BAPFlowControl : public BAPStatement {
public:
    using BAPStatement::BAPStatement;
    bool hasDefault() const override { return true; }
};

}  // namespace vosk::qv::ai
