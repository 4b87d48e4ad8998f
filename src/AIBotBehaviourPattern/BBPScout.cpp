#include "AIBotBehaviourPattern/BBPScout.h"
#include "AIBotBehaviourPattern/BBPScoutInfantery.h"

namespace vosk::qv::ai {

BBPScout::BBPScout(int id) : BBPPattern(id), mDirections(slots().table(zarn::Vec3(0.0f, 0.0f, 0.0f))) {}

void BBPScout::init(const zarn::Vec3& direction, Bot* bot) {
    const int i = slots().index(bot);
    if (i < 0) return;
    mDirections[size_t(i)] = zarn::normalisedByEngineRule(direction);
    setInitiated(bot, true);
}

zarn::Vec3 BBPScout::getDirection(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mDirections[size_t(i)] : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

// The same preparation as the vehicles': the direction, normalised, and the initiated flag.
void BBPScoutInfantery::init(const zarn::Vec3& direction, Bot* bot) { BBPScout::init(direction, bot); }

}  // namespace vosk::qv::ai
