#include "AIBotActionPlan/PlanNodes.h"

#include <cmath>

#include "AIBotActionPlan/PlanChildren.h"
#include "AIPathFinding/MapPos.h"
#include "AIUtils/Checkpoint.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

bool BAPAUpdateVehicle::execute(Bot* bot, bool& success, bool& finished) {
    if (bot != nullptr) bot->updateBotVehicle(nullptr);
    success = true;
    finished = true;
    return true;
}

}  // namespace vosk::qv::ai
