#pragma once
#include "AIBotBehaviourPattern/TakeCoverPattern.h"

namespace vosk::qv::ai {

// Takes a soldier to the hiding point its behaviour chose behind a cover object: a walk along a
// found path to it, labelled with the danger.
class BBPTakeCoverInfantry final : public TakeCoverPattern {
public:
    explicit BBPTakeCoverInfantry(int id) : TakeCoverPattern(id) {}
    BotScript* createPlan(Bot* bot) override;
};

}  // namespace vosk::qv::ai
