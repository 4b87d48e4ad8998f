/*
 * Moves a boat by setting its position directly, one time step per call. After the shared start,
 * physics stop and control reset, mediumStep works out step length, heading error and turn limit,
 * from which the new position and heading are computed separately. Pathfinding may veto the step
 * before placeBoatHull applies it.
 */
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumBoat.h"

#include <cmath>

#include "AI/IAIPathfinding.h"
#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/BoatControl.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/MediumMoves.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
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
    BAPAMoveTo* move = nullptr;
    zarn::world::IObject* body = nullptr;
    bool result = true;
    AIObject* object = beginCarriedMove(statement, bot, kMediumBoatPath, true, move, body, success, finished, result);
    if (object == nullptr) return result;
    reportUnlessCapable(*object, AOKPhysical, kMediumBoatPath, __LINE__, "object->isPhysical()",
                        "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, kMediumBoatPath, __LINE__);
    bool stopped = true;
    BoatControl::resetControls(bot, true, false, false, stopped);

    zarn::Pos3 at = body->getAbsolutePosition();
    // The starting position is kept apart because at is moved below, and the pathfinding test
    // needs both ends of the step.
    const zarn::Vec2 p(at.x, at.z);
    zarn::Vec2 d(0.0f, 0.0f);
    float r = 0.0f;
    if (!nextMediumPoint(*move, bot, p, d, r, success, finished)) return true;
    if (arrivedAt(*move, r)) {
        finished = bot->reachedEndOfPath();
        return true;
    }
    // Comes after the returns above, so a boat without a next point, or one that has arrived, is
    // not released here.
    object->releaseObjectFromSpawner();
    reportUnlessCapable(*object, AOKMobile, kMediumBoatPath, __LINE__, "object->isMobile()", "Object is not mobile.");
    const MediumStep step = mediumStep(*object, *body, d, r, 0.9f);
    const zarn::Mat4& frame = step.frame;
    const zarn::Vec2& dn = step.dn;
    // Only the heading is held to the turn limit. The position below advances along step.dn, so
    // while the boat is still turning it can travel in a direction its nose does not yet point in.
    const zarn::Vec3 g = turnedForward(step.f, zarn::Vec3(d.x, 0.0f, d.y), step.headingError, step.turnLimit);
    // With a step of 2, a point 1.2 away is landed on exactly, while one 0.3 away makes the boat
    // go 0.5 along its present nose instead.
    if (r < step.length) {
        if (r > kLandingDistance) {
            at.x += d.x;
            at.z += d.y;
        } else {
            at.x += kLandingDistance * frame[8];
            at.z += kLandingDistance * frame[10];
        }
    } else {
        at.x += step.length * dn.x;
        at.z += step.length * dn.y;
    }
    // The step is dropped only if both its ends are invalid for this vehicle number. A boat
    // already on an invalid spot can therefore still move to a valid one, and a step from a valid
    // spot is not stopped here. Without a pathfinding instance the test is skipped, and without a
    // mobile plug-in the number is 0.
    if (move->usesPathfinding())
        if (const IAIPathfinding* pathfinding = IAIPathfinding::instance) {
            const auto* mobile = cachedCast<const AIObjectMobile>(object->getPlugIn(AOKMobile));
            const int vehicle = mobile != nullptr ? mobile->getVehicleNumber() : 0;
            if (!pathfinding->isValidPosition(vehicle, zarn::Pos2(p.x, p.y)) &&
                !pathfinding->isValidPosition(vehicle, zarn::Pos2(at.x, at.z)))
                return true;
        }
    placeBoatHull(*object, bot, frame, at, g, step.clearance, *move);
    return true;
}

}  // namespace vosk::qv::ai
