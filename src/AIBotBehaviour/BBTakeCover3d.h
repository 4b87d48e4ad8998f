#pragma once
// Takes an aircraft out of danger: the decayed strength of the fire that came in at it plus the
// strength of every enemy aircraft it has spotted, weighed by how far ahead of it the enemy is
// (twice ahead, once abeam, not at all behind). The urgency is that sum times the weight and the
// radio's check-your-six.
#include <list>

#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/BBPTakeCover3d.h"

namespace vosk::qv::ai {

class BBTakeCover3d final : public BotBehaviour {
public:
    BBTakeCover3d(unsigned char id, unsigned char priority, BBPTakeCover3d* generator, std::list<unsigned char> bits,
                  UrgeCurve* curve, float* inhibitors);
    // A short update keeps the rating while the generator is initiated; a full one without any
    // danger (nothing spotted, nothing coming in) or without a positive sum stands down (0).
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;

private:
    float standDown(Bot* bot);
};

}  // namespace vosk::qv::ai
