/*
 * Carries a vehicle along its route by writing its transformation directly, with no control input.
 * The shared opening checks the statement and yields the object, the physics are stopped, and a
 * target on the route is chosen. lightWalkStep then works out the new position and ground normal,
 * from which the tilted frame is built and written.
 */
#include "AIPlanInterpreter/Main/Entries/EntryMoveToLight.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/MediumMoves.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kLightPath = "AIPlanInterpreter/EntryMoveToLight";
constexpr float kLightShare = 0.65f;
}  // namespace

bool EntryMoveToLight::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kLightPath, __LINE__);
    BAPAMoveTo* move = nullptr;
    zarn::world::IObject* body = nullptr;
    bool result = true;
    AIObject* object = beginCarriedMove(statement, bot, kLightPath, true, move, body, success, finished, result);
    if (object == nullptr) return result;
    reportUnlessCapable(*object, AOKPhysical, kLightPath, __LINE__, "info->getObject()->isPhysical()",
                        "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, kLightPath, __LINE__, false);
    // It drives its route's local points, the legs laid round the obstacles, and only without them
    // straight at its strategic point; off both (or beyond its strategic path) it stands still.
    LightTarget target;
    // Leaves before a frame is written, so the vehicle keeps its present transformation while the
    // step still counts as a success.
    if (!lightTargetOf(*bot, target)) {
        success = true;
        return true;
    }
    Information& info = *vehicleInformationOf(bot);
    // Starts as the present position and is moved on by the walk step, which also supplies the
    // ground normal.
    zarn::Pos3 at = info.getPosition();
    const zarn::Mat4& frame = info.getTransformation();
    reportRoughLightMove(*move, kLightPath, __LINE__);
    zarn::Vec3 normal;
    // The length of the step is speed times time times the share: a top speed of 10 and a time
    // step of 0.1 allow 0.65.
    const zarn::Vec2 u =
        lightWalkStep(bot, *object, frame, target, topSpeedOf(*object) * aiTimeStep() * kLightShare, at, normal);
    // The walk direction is flat, so its two parts become x and z with no height, and the tilt
    // comes from the normal alone.
    if (writeCarriedFrame(*object, bot, tiltedFrame(frame, zarn::Vec3(u.x, 0.0f, u.y), normal, at), *move, "vehicle"))
        move->setStatus(0);
    return true;
}

}  // namespace vosk::qv::ai
