#pragma once
// The base of every action: a statement that drives controls.
#include "AIBotActionPlan/BAPStatement.h"

namespace vosk::qv::ai {

class BAPAction : public BAPStatement {
public:
    using BAPStatement::BAPStatement;
};

}  // namespace vosk::qv::ai
