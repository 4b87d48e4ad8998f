#pragma once
#include "AIBotBehaviourPattern/PlanGenerator.h"

namespace vosk::qv::ai {

// Takes an aircraft out of danger; its behaviour gives it nothing but the wish. The evasive
// flight itself is not built yet: it answers no plan.
class BBPTakeCover3d final : public BBPPattern {
public:
    explicit BBPTakeCover3d(int id) : BBPPattern(id) {}
    void init(Bot* bot) { setInitiated(bot, true); }
    BotScript* createPlan(Bot* bot) override { return noPlanYet(bot); }
};

}  // namespace vosk::qv::ai
