/*
 * Carries a vehicle along its strategic path by writing its frame, with physics stopped. The
 * statement is checked first, then a point on the strategic path gives the heading, and top speed
 * and time step give the length of the move. lightStep takes that move and the ground normal is
 * used to tilt the hull before the frame is written.
 */
#include "AIPlanInterpreter/Main/EntryMoveToLight.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAMoveTo.h"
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
    reportUnlessCapable(*object, AOKPhysical, kLightPath, __LINE__, "info->getObject()->isPhysical()", "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, kLightPath, __LINE__, false);
    // Off its strategic path (none, or its position beyond it) the vehicle stands still.
    zarn::Vec2 q(0.0f, 0.0f);
    // Standing still counts as success and leaves finished alone, so the statement is not ended
    // here.
    if (!strategicPointOf(*bot, q)) {
        success = true;
        return true;
    }
    Information& info = *vehicleInformationOf(bot);
    zarn::Pos3 at = info.getPosition();
    const zarn::Mat4& frame = info.getTransformation();
    // Plane vectors hold world x and z, so q.y is set against at.z.
    zarn::Vec2 u = normalised2d(zarn::Vec2(q.x - at.x, q.y - at.z));
    // The length grows with the time step: a top speed of 20 and a step of 0.05 give 20 * 0.05 *
    // 0.65 = 0.65.
    float length = topSpeedOf(*object) * aiTimeStep() * kLightShare;
    // A zero direction cannot give the hull a heading, so the present nose stands in for it.
    if (u.x == 0.0f && u.y == 0.0f) {
        // On its strategic point it stays, keeping its heading.
        u = normalised2d(zarn::Vec2(frame[8], frame[10]));
        length = 0.0f;
    }
    reportRoughLightMove(*move, kLightPath, __LINE__);
    zarn::Vec3 normal;
    // This must come before the frame is built, because the normal has no value until then.
    lightStep(bot, at, u, length, normal);
    // The status is set to 0 only when the frame was written.
    if (writeCarriedFrame(*object, bot, tiltedFrame(frame, zarn::Vec3(u.x, 0.0f, u.y), normal, at), *move, "vehicle"))
        move->setStatus(0);
    return true;
}

}  // namespace vosk::qv::ai
