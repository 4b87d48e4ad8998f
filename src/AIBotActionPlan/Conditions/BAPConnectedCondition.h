#pragma once
// A condition tied to a statement of the same plan that it watches (an aim or look action); the
// statement is not its own, and must outlive it.
#include "AIBotActionPlan/BAPCondition.h"

namespace vosk::qv::ai {

class BAPConnectedCondition : public BAPCondition {};

}  // namespace vosk::qv::ai
