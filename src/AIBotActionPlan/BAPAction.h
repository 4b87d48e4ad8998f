#pragma once
#include "AIBotActionPlan/BAPStatement.h"

namespace vosk::qv::ai {

// The base of every action: a statement that drives controls.
class BAPAction : public BAPStatement {
public:
    using BAPStatement::BAPStatement;
};

}  // namespace vosk::qv::ai
