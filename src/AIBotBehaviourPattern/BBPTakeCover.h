#pragma once
#include "AIBotBehaviourPattern/TakeCoverPattern.h"

namespace vosk::qv::ai {

// Takes a ground or sea vehicle behind the cover object its behaviour chose, away from the
// danger: a drive along a found path to the cover point, labelled with the danger.
class BBPTakeCover final : public TakeCoverPattern {
public:
    explicit BBPTakeCover(int id) : TakeCoverPattern(id) {}
    BotScript* createPlan(Bot* bot) override;
};

}  // namespace vosk::qv::ai
