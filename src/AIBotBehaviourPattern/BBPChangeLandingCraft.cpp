/*
 * Supplies the landing craft's way out: one press of use, as a 64-bit control mask.
 */
#include "AIBotBehaviourPattern/BBPChangeLandingCraft.h"

#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

plan_nodes::PendingStatement BBPChangeLandingCraft::leave(Bot* /*bot*/) {
    return plan_nodes::pressOnce(zarn::io::PIUse, 1ull << zarn::io::PIUse, getId());
}

}  // namespace vosk::qv::ai
