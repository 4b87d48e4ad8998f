/*
 * Moves a boat towards the next point of its move by placing its hull, with physics stopped and
 * the drive inputs released. After the start, body and arrival checks, the heading error sets the
 * speed, the speed sets the step, and the step with the turn radius limits how far the nose may
 * swing. The new position and nose then go to placeBoatHull, unless pathfinding holds the boat
 * back. The statement keeps the path state, which is updated before the point is read.
 */
#include "AIPlanInterpreter/EntryMoveToMediumBoat.h"

#include <cmath>

#include "AI/IAIPathfinding.h"
#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAMoveTo.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/Information.h"
#include "AIPlanInterpreter/BoatControl.h"
#include "AIPlanInterpreter/ControlFunctions.h"
#include "AIPlanInterpreter/MediumBoatMoves.h"
#include "AIPlanInterpreter/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kMediumBoatPath = "AIPlanInterpreter/EntryMoveToMediumBoat";
// Within this distance the boat is set on the point; closer it creeps on along its nose.
constexpr float kLandingDistance = 0.5f;
}  // namespace

bool EntryMoveToMediumBoat::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kMediumBoatPath, __LINE__);
    auto* move = dynamic_cast<BAPAMoveTo*>(statement);
    // This only reports; the step goes on with the bot as it is.
    if (bot != nullptr && bot->getBotType() != 0)
        reportAIAssertion(kMediumBoatPath, __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain implementation");
    if (const MoveStart start = startVehicleMove(move, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    Information* info = vehicleInformationOf(bot);
    AIObject* object = info != nullptr ? info->getAIObject() : nullptr;
    zarn::world::IObject* body = object != nullptr ? object->getObject() : nullptr;
    if (body == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    if ((object->getFlags() & (1u << AOKPhysical)) == 0)
        reportAIAssertion(kMediumBoatPath, __LINE__, "object->isPhysical()", "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, kMediumBoatPath, __LINE__);
    bool stopped = true;
    BoatControl::resetControls(bot, true, false, false, stopped);

    zarn::Pos3 at = body->getAbsolutePosition();
    const zarn::Vec2 p(at.x, at.z);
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
        // Short of the end of the path, an arrival leaves finished false and the boat is not moved
        // on this call.
        finished = bot->reachedEndOfPath();
        return true;
    }
    object->releaseObjectFromSpawner();
    if ((object->getFlags() & (1u << AOKMobile)) == 0)
        reportAIAssertion(kMediumBoatPath, __LINE__, "object->isMobile()", "Object is not mobile.");
    const auto* mobile = dynamic_cast<const AIObjectMobile*>(object->getPlugIn(AOKMobile));
    const float topSpeed = mobile != nullptr ? mobile->getMaxSpeed() : 0.0f;
    const float radius = mobile != nullptr ? mobile->getTurnRadius() : 0.0f;
    const float clearance = mobile != nullptr ? mobile->getLodHeight() : 0.0f;

    const zarn::Mat4 frame = body->getAbsoluteTransformation();
    const zarn::Vec2 f = normalised2d(zarn::Vec2(frame[8], frame[10]));
    const zarn::Vec2 dn(d.x / r, d.y / r);
    float c = 0.0f;
    const float alpha = headingErrorTowards(f, dn, c);
    // The floor of 0.2 keeps a boat that faces away moving, so it can still come round. frame[5]
    // is the upright part of the hull's up axis, 1 when level and less when tilted. With a top
    // speed of 10 and a level hull, c of 1 gives 9 and c of 0 or below gives 1.8.
    const float speed = std::max(c, 0.2f) * frame[5] * 0.9f * topSpeed;
    // Without a timer the step is 0, so the boat keeps its position.
    const float step = (IAITimer::instance != nullptr ? IAITimer::instance->getTimeIncrease() : 0.0f) * speed;
    const float limit = turnLimitOfStep(step, radius);
    const zarn::Vec3 g = turnedForward(f, zarn::Vec3(d.x, 0.0f, d.y), alpha, limit);
    // A full step would overshoot the point here. With a step of 1, a distance of 0.8 puts the
    // boat on the point, while 0.3 moves it 0.5 along its old nose instead.
    if (r < step) {
        if (r > kLandingDistance) {
            at.x += d.x;
            at.z += d.y;
        } else {
            at.x += kLandingDistance * frame[8];
            at.z += kLandingDistance * frame[10];
        }
    } else {
        // The hull moves straight at the point, not along its turned nose, so it can slide
        // sideways while still coming round.
        at.x += step * dn.x;
        at.z += step * dn.y;
    }
    if (move->usesPathfinding())
        if (const IAIPathfinding* pathfinding = IAIPathfinding::instance) {
            const int vehicle = mobile != nullptr ? mobile->getVehicleNumber() : 0;
            // The move is dropped only if both the old and the new position are invalid. A boat
            // standing on an invalid spot can therefore still leave it for a valid one. When
            // dropped, the turn is lost too, as the hull is not placed.
            if (!pathfinding->isValidPosition(vehicle, zarn::Pos2(p.x, p.y)) &&
                !pathfinding->isValidPosition(vehicle, zarn::Pos2(at.x, at.z)))
                return true;
        }
    placeBoatHull(*object, bot, frame, at, g, clearance, *move);
    return true;
}

}  // namespace vosk::qv::ai
