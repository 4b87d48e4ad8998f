#include "AIPlanInterpreter/VehicleEntries.h"

#include <cmath>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAMoveTo.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/Information.h"

namespace vosk::qv::ai {

MoveStart startVehicleMove(BAPAMoveTo* move, Bot* bot, bool& success, bool& finished) {
    if (move == nullptr || bot == nullptr || bot->getPlayerInput() == nullptr) {
        success = false;
        finished = true;
        return MoveStart::Refused;
    }
    if (BAPCondition* stop = move->getBreakCondition(); stop != nullptr && stop->evaluate(bot)) {
        success = true;
        finished = true;
        return MoveStart::Done;
    }
    finished = false;
    return MoveStart::Go;
}

bool arrivedAt(BAPAMoveTo& move, float distance) {
    return distance < move.getMaxPointRemovalDistance() || !(distance > 0.0f);
}

Information* resolvedInformation(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

Information* vehicleInformationOf(const Bot* bot) {
    return bot != nullptr ? resolvedInformation(bot->getCurrentEquipment()) : nullptr;
}

AIObjectPlugIn* physicalObjectOf(Information& info) {
    AIObject* object = info.getAIObject();
    return object != nullptr ? object->getPlugIn(AOKPhysical) : nullptr;
}

void enableVehiclePhysics(Information& info, AIObjectPlugIn& physical) {
    if (!physical.hasPhysicsEnabled()) physical.enablePhysics(info.getSide());
}

bool nextPointFrom(BAPAMoveTo& move, Bot* bot, Information& info, bool& success, zarn::Vec2& direction,
                   float& distance) {
    move.update(bot, 0);
    const zarn::Pos2* point = move.getSecondPoint(success);
    if (!success || point == nullptr) {
        success = false;
        return false;
    }
    const zarn::Pos3& at = info.getPosition();
    const float dx = point->x - at.x, dz = point->y - at.z;
    distance = std::sqrt(dx * dx + dz * dz);
    direction = distance > 0.0f ? zarn::Vec2(dx / distance, dz / distance) : zarn::Vec2(0.0f, 0.0f);
    return true;
}

}  // namespace vosk::qv::ai
