#include "AIBotBehaviourPattern/BBPTakeCoverInfantry.h"

#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {
// The inputs a walking soldier drives.
constexpr unsigned long long kCoverWalkControls = 1ull << zarn::io::PIYaw | 1ull << zarn::io::PIThrottle |
                                             1ull << zarn::io::PIMouseLookX | 1ull << zarn::io::PIMouseLookY;
}  // namespace

BotScript* BBPTakeCoverInfantry::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, "AIBotBehaviourPattern/BBPTakeCoverInfantry");
    return moveToCover(bot, kCoverWalkControls, true);
}

}  // namespace vosk::qv::ai
