#pragma once
// Takes a ground or sea vehicle into cover: it drives by path finding to the last passable spot on
// the line from the hiding point its behaviour chose to a random point of the cover object, while
// it keeps looking at the danger. A running plan is kept while the danger is the same and has not
// moved (3 for a place, 1 for an object).
#include <cstdint>

#include "AIBotBehaviourPattern/TakeCoverTargets.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BBPTakeCover final : public TakeCoverGenerator {
public:
    explicit BBPTakeCover(int id) : TakeCoverGenerator(id) {}
    BotScript* createPlan(Bot* bot) override;
};

}  // namespace vosk::qv::ai
