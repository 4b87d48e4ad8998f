#pragma once
#include <vector>

#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// Turns a vehicle's view into the direction its scout behaviour gives it and senses there. It
// keeps the direction per bot, normalised; the plan of looking is not built yet: it answers none.
class BBPScout : public BBPPattern {
public:
    explicit BBPScout(int id);
    virtual void init(const zarn::Vec3& direction, Bot* bot);
    zarn::Vec3 getDirection(Bot* bot) const;
    BotScript* createPlan(Bot* bot) override { return noPlanYet(bot); }

private:
    std::vector<zarn::Vec3> mDirections;
};

}  // namespace vosk::qv::ai
