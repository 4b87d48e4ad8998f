/*
 * Moves a boat after an object by placing its hull, with physics stopped. The statement first has
 * to resolve its object; then its path is updated, the next point read and the distance tested. A
 * boat still under way gets a speed from its heading error, a turn limited by step and radius, and
 * a new position along the turned nose. Coming near does not end the statement, but losing the
 * object does.
 */
#include "AIPlanInterpreter/EntryMoveToObjectMediumBoat.h"

#include <cmath>

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAMoveToObject.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/Information.h"
#include "AIPlanInterpreter/ControlFunctions.h"
#include "AIPlanInterpreter/MediumBoatMoves.h"
#include "AIPlanInterpreter/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kMediumBoatObjectPath = "AIPlanInterpreter/EntryMoveToObjectMediumBoat";
}  // namespace

bool EntryMoveToObjectMediumBoat::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    auto* move = dynamic_cast<BAPAMoveToObject*>(statement);
    if (const MoveStart start = startVehicleMove(move, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    Information* info = vehicleInformationOf(bot);
    AIObject* object = info != nullptr ? info->getAIObject() : nullptr;
    zarn::world::IObject* body = object != nullptr ? object->getObject() : nullptr;
    // A missing body of its own is a failure, in contrast to a missing target below.
    if (body == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    if ((object->getFlags() & (1u << AOKMobile)) == 0)
        reportAIAssertion(kMediumBoatObjectPath, __LINE__, "botObject->isMobile()", "No mobile bot");
    if ((object->getFlags() & (1u << AOKPhysical)) == 0)
        reportAIAssertion(kMediumBoatObjectPath, __LINE__, "botObject->isPhysical()", "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, kMediumBoatObjectPath, __LINE__);
    // Once the object can no longer be resolved there is nothing to follow, and the statement ends
    // as a success.
    if (resolvedInformation(move->getObject()) == nullptr) {
        success = true;
        finished = true;
        return true;
    }
    const zarn::Pos3& position = info->getPosition();
    const zarn::Vec2 p(position.x, position.z);
    move->update(bot, 0);
    const zarn::Pos2* point = move->getSecondPoint(success);
    if (!success || point == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    const zarn::Vec2 d(point->x - p.x, point->y - p.y);
    const float r = std::sqrt(dot2d(d, d));
    success = true;
    if (arrivedAt(*move, r)) {
        // Finished is held false so that the boat takes up the chase again if the object moves
        // off.
        finished = false;
        return true;
    }
    const auto* mobile = dynamic_cast<const AIObjectMobile*>(object->getPlugIn(AOKMobile));
    const float topSpeed = mobile != nullptr ? mobile->getMaxSpeed() : 0.0f;
    const float radius = mobile != nullptr ? mobile->getTurnRadius() : 0.0f;
    const float clearance = mobile != nullptr ? mobile->getLodHeight() : 0.0f;

    const zarn::Mat4 frame = body->getAbsoluteTransformation();
    const zarn::Vec2 f = normalised2d(zarn::Vec2(frame[8], frame[10]));
    const zarn::Vec2 dn(d.x / r, d.y / r);
    float c = 0.0f;
    const float alpha = headingErrorTowards(f, dn, c);
    // At least a fifth of the pace is kept however far the nose is off, and a tilted hull is
    // slowed through frame[5]. With a top speed of 10 and a level hull, c of 0.5 gives 0.5 * 0.6 *
    // 10 = 3, and c of 0.1 is raised to 0.2 and gives 1.2.
    const float speed = std::max(c, 0.2f) * frame[5] * 0.6f * topSpeed;
    const float step = (IAITimer::instance != nullptr ? IAITimer::instance->getTimeIncrease() : 0.0f) * speed;
    const zarn::Vec3 g = turnedForward(f, zarn::Vec3(dn.x, 0.0f, dn.y), alpha, turnLimitOfStep(step, radius));
    zarn::Pos3 at = position;
    // When the step would reach past the point, the boat is set exactly on it.
    if (r < step) {
        at.x += d.x;
        at.z += d.y;
    } else {
        // Moving along the turned nose makes the boat sail a curve whose tightness follows from
        // the turn limit.
        at.x += step * g.x;
        at.z += step * g.z;
    }
    placeBoatHull(*object, bot, frame, at, g, clearance, *move);
    return true;
}

}  // namespace vosk::qv::ai
